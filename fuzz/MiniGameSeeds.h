// Seeds of the mini-game fuzz targets: match-3 tuning files and the mini-games hall's saved-game record.
#pragma once

#include <string>
#include <vector>

namespace minigameseeds
{
inline std::vector<std::string> Match3TuningSeeds()
{
    return {
        "<Match3>\n\t<Columns>6</Columns>\n\t<Rows>5</Rows>\n\t<MaxPieces>4</MaxPieces>\n\t<BoardX>0</"
        "BoardX>\n"
        "\t<BoardY>0</BoardY>\n\t<Combo3Score>100</Combo3Score>\n\t<Combo4Score>150</Combo4Score>\n"
        "\t<Combo5Score>200</Combo5Score>\n\t<Combo6Score>250</Combo6Score>\n"
        "\t<UltimateComboScore>300</UltimateComboScore>\n\t<PerPopMultiplier>5</PerPopMultiplier>\n"
        "\t<ProgressDecayMultiplier>100</ProgressDecayMultiplier>\n"
        "\t<ProgressDecayIntercept>0</ProgressDecayIntercept>\n\t<Level>1</Level>\n"
        "\t<Background>images/match3/none</Background>\n</Match3>\n",
        "<Match3><Columns>0</Columns><Rows>-5</Rows><MaxPieces>99999999999</MaxPieces></Match3>",
        "<Match3><Columns><Rows>3</Rows></Columns><Background/><Level>x</Level></Match3>",
        "<Match3><Columns>12abc</Columns>",
        "",
        // The picture the target writes beside the tuning file: a background that loads.
        "<Match3><Background>images/background</Background></Match3>",
    };
}

inline std::vector<std::string> HallRecordSeeds()
{
    return {std::string("6\n\xFF\n"),  std::string("2\n\x0A\n"), std::string("1\n \n"),
            std::string("0\n\0\n", 4), std::string("-7\n\x3F"),  std::string("99999999999\n\x01\n"),
            std::string("3")};
}
} // namespace minigameseeds
