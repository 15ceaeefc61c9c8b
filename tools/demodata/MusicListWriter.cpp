// The music list "properties/music.xml": the ten songs of the game by element name, each naming its
// file in the "music/" folder (the list's paths are looked up beside the data folder first, then in
// "music/"). The music files themselves are written by the music writer.
#include "DemoData.h"

namespace demodata
{
namespace
{
// Element name and file of each song, in song id order (0 to 9).
const char* const kSongs[][2] = {
    {"MainMenu", "main_menu.ogg"}, {"Credits", "credits.mod"},    {"Hallway", "hallway.ogg"},
    {"Puzzle", "puzzle.ogg"},      {"Match3", "match3.ogg"},      {"Ropes", "ropes.ogg"},
    {"FlyGame", "fly_game.ogg"},   {"FishGame", "fish_game.ogg"}, {"SimonSays", "simon_says.ogg"},
    {"LastItem", "last_item.ogg"},
};

bool WriteMusicList(Output& out)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Music>\n";
    for (const auto& song : kSongs)
        xml += std::string("  <") + song[0] + " path=\"" + song[1] + "\"/>\n";
    xml += "</Music>\n";
    return out.WriteText("properties/music.xml", xml);
}
} // namespace

static const WriterRegistration kRegistration("musiclist", &WriteMusicList);
} // namespace demodata
