// Writes the fifteen level files "data/levels/Level1.xml" to "Level15.xml" (all six doors, the visible ones
// leading to the house's rooms, "total_items" the sum of what those rooms ask for, the hallway's
// decoration, the facts file, the story pictures and the mini-games to win), the facts file and the
// hallway's decoration pictures.
#include <string>
#include <vector>

#include "demodata/DemoData.h"
#include "demodata/HouseTable.h"
#include "demodata/Pictograms.h"

namespace demodata
{
namespace
{
constexpr const char* kFactsPath = "data/facts/facts.xml";

// Mini-game attributes by game id (0 puzzle, 1 fly, 2 Simon, 3 ropes, 4 match-3, 5 fishing).
const char* const kGameAttributes[6] = {"puzzle", "fly", "simon", "ropes", "match3", "fish"};

// The games each level requires, by game id: two at first, all six at the end.
const std::vector<int> kLevelGames[15] = {
    {0, 4},
    {2, 3},
    {1, 5},
    {0, 3, 4},
    {1, 2, 5},
    {0, 2, 4},
    {1, 3, 4, 5},
    {0, 1, 2, 3},
    {2, 3, 4, 5},
    {0, 1, 3, 4, 5},
    {0, 1, 2, 4, 5},
    {0, 1, 2, 3, 5},
    {0, 1, 2, 3, 4, 5},
    {0, 1, 2, 3, 4, 5},
    {0, 1, 2, 3, 4, 5},
};

std::string LevelFile(int level)
{
    const std::vector<HouseRoom>& rooms = HouseRooms();
    std::string text = "<Level total_items=\"" + std::to_string(LevelTotalItems(level)) +
                       "\" story_screen=\"images/story/level" + std::to_string(level) +
                       "_a\" story_screen2=\"images/story/level" + std::to_string(level) + "_b\">\n";
    text += "\t<Map>\n";
    for (const LevelDoor& door : LevelDoors(level))
    {
        text += "\t\t<Door ID=\"" + std::to_string(door.mDoor) + "\"";
        if (door.mRoom < 0)
            text += " visible=\"false\" door_name=\"Locked\" room_name=\"\"/>\n";
        else
        {
            const HouseRoom& room = rooms[static_cast<size_t>(door.mRoom)];
            text += std::string(" visible=\"true\" door_name=\"") + room.mTitle + "\" room_name=\"" +
                    door.mPath + "\"/>\n";
        }
    }
    text += "\t\t<Item name=\"vase\" path=\"images/house/hallway/vase\" position=\"330,470\"/>\n";
    text += "\t\t<Item name=\"painting\" path=\"images/house/hallway/painting\" position=\"325,150\"/>\n";
    text += "\t</Map>\n";
    text += std::string("\t<Facts path=\"") + kFactsPath + "\"/>\n";
    text += "\t<MiniGames";
    for (int game : kLevelGames[level - 1])
        text += std::string(" ") + kGameAttributes[game] + "=\"\"";
    text += "/>\n</Level>\n";
    return text;
}

std::string FactsFile()
{
    static const char* const kFacts[] = {
        "The house was built in 1888 by a clockmaker who never finished a single clock.",
        "Every room hides exactly what its last owner could not bear to throw away.",
        "The elevator was the first in the county &amp;amp; still runs on its own fuses.",
        "The hallway lamps were lit every night for forty years, whether anyone lived here or not.",
        "Nobody has ever found the key to the sixth door twice.",
    };
    std::string text = "<Facts>\n";
    for (const char* fact : kFacts)
        text += std::string("\t<Fact text=\"") + fact + "\"/>\n";
    return text + "</Facts>\n";
}

// ---- Pictures ----

bool WriteHallwayDecoration(Output& out)
{
    return WritePictogram(out, "images/house/hallway/vase", "amphora", 80) &&
           WritePictogram(out, "images/house/hallway/painting", "picture", 90);
}

bool WriteLevels(Output& out)
{
    for (int level = 1; level <= 15; ++level)
    {
        const std::string name = "Level" + std::to_string(level);
        if (!out.WriteText("data/levels/" + name + ".xml", LevelFile(level)))
            return false;
    }
    return out.WriteText(kFactsPath, FactsFile()) && WriteHallwayDecoration(out);
}
} // namespace

static const WriterRegistration kRegistration("levels", &WriteLevels);
} // namespace demodata
