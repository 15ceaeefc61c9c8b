// Writes "data/story/story.txt": one line of story per level, fifteen lines. The first is long enough for
// two pages of the story screen, its paragraphs apart by a blank line (the line-break entity twice); the
// second holds XML character entities. Each level's story names only rooms that the level opens
// (HouseRooms.cpp), and each picture of StoryPictureWriter.cpp shows what its level's story tells.
//
// The text runs on as the story screen wraps it: the story font and the item-count font it is measured in
// are one face at two sizes (FontWriter.cpp), so that the pages it cuts fill the paper's ruled lines.
#include <string>

#include "demodata/DemoData.h"

namespace demodata
{
namespace
{
const char* const kArrival[] = {
    "The letter came on a wet Tuesday, in handwriting you had not seen since you were a child. Your "
    "great-aunt Odile, who had not spoken to the family in twenty years, wrote that she was leaving "
    "Gravemont House to the one relative curious enough to come and look for it. She did not say "
    "what it was. She only said that the house would know you, and that you should bring a good "
    "lamp.",
    "The taxi left you at the iron gate just after dark. From the gate the house looked taller than any "
    "house has a right to be, its towers lost in the low cloud, its windows black except for one on the "
    "third floor where a candle seemed to burn and then, as you watched, went out. The gravel of the "
    "drive had long since given way to moss, and every step sounded like somebody whispering behind "
    "you.",
    "The front door was not locked. Inside, dust lay over everything like a second carpet, and the "
    "air smelled of candle wax, old paper and rain. Clocks stood in every corner, all stopped at the "
    "same minute past midnight.",
    "On the hall table lay a second envelope with your name on it: a list of things, each one hidden "
    "somewhere in the rooms of the ground floor. Find them all, Odile had written, and the old lift at "
    "the end of the hallway will carry you up to the next floor, where the next list waits. Be quick "
    "about it: the house does not like to be kept waiting.",
    "You wound the clock in the hall. Somewhere above you, very softly, a second clock began to tick "
    "in answer, and then a third, until the whole house seemed to breathe in time. You lifted your "
    "lamp, took a deep breath and opened the first door.",
};

const char* const kLevels[] = {
    "The lift groaned up to the first floor. Here the wallpaper was green and the portraits followed "
    "you with &quot;polite interest&quot;, as Odile&apos;s note put it. A new list lay on the "
    "landing: buttons, beads &amp; a broken compass.",
    "The second floor had been a nursery once. Rocking horses stood in rows and every music box "
    "played the same tune, a little out of step with the others.",
    "On the third floor you found the candle you had seen from the gate. It was still warm.",
    "Books lay stacked on every pew of the chapel on the fourth floor. Some of them had been hollowed out, "
    "and some of them had been written by Odile herself.",
    "The fifth floor smelled of the sea, though the sea is forty miles away. Shells lay in the "
    "drawers and sand in the corners of every room.",
    "On the sixth floor the plants had grown wild: ivy hid the frames in the gallery, ferns pushed "
    "through the cracked skylight of the attic, and something small moved under the leaves whenever you "
    "looked away.",
    "The seventh floor was all clocks: tall ones, small ones, clocks without hands. One of them was "
    "ticking backwards.",
    "On the eighth floor the kitchen stood the other way round, as if you saw it in a mirror, and the "
    "doors of the chapel opened the wrong way.",
    "The ninth floor had been shut for a very long time. The list there was older than the others "
    "and the ink had faded to brown.",
    "The parlour of the tenth floor had been cleared for a dance. Chairs stood along the walls as if the "
    "guests had only just stepped out, and the chandelier turned slowly by itself.",
    "Down in the cellar of the eleventh floor Odile had kept her workbench: lenses, wires, jars of "
    "coloured water and a map of the house with your name written at the top.",
    "Snow lay on the twelfth floor, indoors, untouched except for a single line of small footprints.",
    "The thirteenth floor was quiet. Every mirror had been turned to face the wall.",
    "At the top of the house the lift opened onto a kitchen still warm from the stove. A lamp was "
    "burning at the far end, and beside it someone had set out two cups of tea.",
};
} // namespace

bool WriteStory(Output& out)
{
    std::string text;
    for (const char* paragraph : kArrival)
        text += (text.empty() ? "" : "&cr;&cr;") + std::string(paragraph);
    text += '\n';
    for (const char* line : kLevels)
        text += std::string(line) + "\n";
    return out.WriteText("data/story/story.txt", text);
}

static const WriterRegistration kRegistration("story", &WriteStory);
} // namespace demodata
