// Seeds of the fuzz targets of the top-players table (its plain text, which the target scrambles), of the
// story file and of the music list: well-formed files and damaged ones (huge and negative counts,
// misplaced markers, truncation, lines without breaks, stray entities).
#pragma once

#include <string>
#include <vector>

namespace menuseeds
{
inline std::vector<std::string> HighScoresSeeds()
{
    return {
        "1\n0\n10500\nQ\n",
        "3\n0\n10500\nAgatha\n0\n12000\nBarnaby\n0\n-5\nNeg\n",
        "3\n0\n5\nA\n",
        "2\n7\n5\nA\n0\n9\nB\n",
        "1\n0\n20 Same Line\n",
        "99999999\n0\n5\nA\n",
        "-1\n0\n5\nA\n",
        "0\n",
        "",
    };
}

inline std::vector<std::string> StorySeeds()
{
    return {
        "The letter came on a wet Tuesday. The house &quot;would know you&quot;.\nSecond level.\nThird\n",
        std::string(3000, 'x') + "\n",
        "Lines&cr;broken&cr;by&cr;entities&amp;more &unknown; &\r\nand a last line without its end",
        "\n\n\n \r \n",
        "",
    };
}
// The music list as the demo data writes it, and damaged ones.
inline std::vector<std::string> MusicListSeeds()
{
    return {
        "<Music>\n\t<MainMenu path=\"music/main_menu.ogg\"/>\n\t<Credits path=\"music/credits.ogg\"/>\n"
        "\t<Hallway path=\"music/hallway.ogg\"/>\n\t<Puzzle path=\"music/puzzle.ogg\"/>\n"
        "\t<Match3 path=\"music/match3.mod\"/>\n\t<Ropes path=\"music/ropes.ogg\"/>\n"
        "\t<FlyGame path=\"music/fly_game.ogg\"/>\n\t<FishGame path=\"music/fish_game.ogg\"/>\n"
        "\t<SimonSays path=\"music/simon_says.ogg\"/>\n\t<LastItem "
        "path=\"music/last_item.mod\"/>\n</Music>\n",
        "<a><b><Hallway path=\"x.ogg\">t</Hallway></b><Puzzle/><Ropes path=\"\"/><ropes path=\"y\"/></a>",
        "<Music><Credits path=\"../../etc/passwd\"/><MainMenu path=\"a&amp;b.ogg\"/><LastItem path=\"z",
        "\xFF\xFE<\0M\0a\0i\0n\0M\0e\0n\0u\0/\0>\0",
        "",
    };
}
} // namespace menuseeds
