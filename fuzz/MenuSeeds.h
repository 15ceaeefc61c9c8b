// Seeds of the fuzz targets of the top-players table (its plain text, which the target scrambles) and of
// the story file: well-formed files and damaged ones (huge and negative counts, misplaced markers,
// truncation, lines without breaks, stray entities).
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
} // namespace menuseeds
