// Seeds of the game model's fuzz targets: level files (naming the facts file that the level target writes
// beside them), facts files, player profiles and saved games (scrambled as the game writes them).
#pragma once

#include <string>
#include <vector>

#include "model/CurrentGameState.h"

namespace modelseeds
{
inline std::vector<std::string> LevelFileSeeds()
{
    return {
        "<Level total_items=\"22\" story_screen=\"images/story/level1_a\" story_screen2=\"b\">\n"
        "\t<Map>\n"
        "\t\t<Door ID=\"0\" visible=\"true\" door_name=\"Kitchen\" room_name=\"data/rooms/k.xml\"/>\n"
        "\t\t<Door ID=\"4\" visible=\"false\" door_name=\"Locked\" room_name=\"\"/>\n"
        "\t\t<Item name=\"vase\" path=\"images/vase\" position=\"330,470\" scale=\"1.5\" rotation=\"20\"/>\n"
        "\t\t<Particle path=\"data/particles/none.psi\" animated=\"\"/>\n"
        "\t</Map>\n"
        "\t<Facts path=\"data/facts/facts.xml\"/>\n"
        "\t<MiniGames puzzle=\"\" fly=\"\" simon=\"\" ropes=\"\" match3=\"\" fish=\"\"/>\n"
        "</Level>\n",
        "<Level total_items=\"0\"><Map><Door ID=\"2x\"/><Door ID=\"-1\"/><Door "
        "ID=\"99999999999\"/><Map/></Level>",
        "<Level total_items=\"-3\"><MiniGames/><Map><Item item_type=\"multi_item\"><Item/></Item>",
        "<Other><Level/><Map><Door ID=\"\"",
        "",
    };
}

// The facts file as the demo data writes it, which the level target also puts beside its levels.
inline std::string FactsFile()
{
    return "<Facts>\n"
           "\t<Fact text=\"The house was built in 1891 &amp; never sold.\"/>\n"
           "\t<Fact text=\"Its clocks all stop at &quot;seven&quot;.\"/>\n"
           "</Facts>\n";
}

inline std::vector<std::string> FactsSeeds()
{
    return {
        FactsFile(),
        "<x><Fact text=\"a&amp;lt;b &nbsp;c&cr;d\"/><Fact/><Fact text=\"\"></Fact><y><Fact "
        "text=\"deep\"/></y>",
        "\xEF\xBB\xBF<Facts><Fact text=\"\xC3\xA9t\xC3\xA9\"/></Facts>",
        "<Facts><Fact text=\"unclosed",
        "<Facts><Fact text=\"ok\"/>\x01</Facts>",
        "",
    };
}

inline std::vector<std::string> ProfileSeeds()
{
    return {
        "<Profile>\n\t<User current_level=\"3\" name=\"Player\" hints_on=\"TRUE\" time=\"120\"/>\n"
        "\t<Hints 3=\"3\" 12=\"12\"/>\n</Profile>\n",
        "<Profile><User current_level=\"-5\" name=\"../../x\" hints_on=\"true\" time=\"99999999999\"/>"
        "<Hints 17=\"17\" -1=\"\" abc=\"\" 0=\"0\"/><Hints 0=\"0\"/></Profile>",
        "<User name=\"\"/><Hints",
        "",
    };
}

inline std::string Scramble(std::string plain)
{
    for (char& c : plain)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ GamePlay::CurrentGameState::kSaveKey);
    return plain;
}

inline std::vector<std::string> SavedGameSeeds()
{
    // The hallway's six flags, the hall's count, mask byte and line feed, then the rooms.
    const std::string head = "Level1\nimages/story\n3\n-10\n5\n0\n1\n0\n0\n1\n0\n2\n\x11\n";
    const std::string room = "data/rooms/x.xml\nimages/none\nmusic/none.ogg\n0\n1\n0\n"
                             "2\nitem\nkey\nimages/none\n100\n100\n0\n0\n0\n0\n255\n0\n0\n1\n0\n"
                             "bonus_item\nstar\nimages/none\n200\n100\n0\n0\n0\n0\n255\n0\n0\n1\n0\n4\n"
                             "1\n0\n0\n0\n0\n";
    return {
        Scramble(head + "0\n"),
        Scramble(head + "2\n\n" + room + room),
        Scramble(head + "1\n" + room.substr(0, room.size() / 2)),
        Scramble("Level1\nimages/story\n3\n"),
        Scramble(head + "4294967295\n"),
        "",
    };
}
} // namespace modelseeds
