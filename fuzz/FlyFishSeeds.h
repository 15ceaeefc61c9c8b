// Seeds of the fly and fishing game fuzz targets: their tuning files, the fishing game's holding the code
// words of the levels.
#pragma once

#include <string>
#include <vector>

namespace flyfishseeds
{
inline std::vector<std::string> FlyTuningSeeds()
{
    return {
        "<FlyGame>\n\t<Level>1</Level>\n\t<Background>images/FlyGame/none</Background>\n"
        "\t<PerLevelTimeMultiplier>1</PerLevelTimeMultiplier>\n\t<BaseTimeValue>30</BaseTimeValue>\n"
        "\t<PerLevelNeededMultiplier>1</PerLevelNeededMultiplier>\n\t<BaseNeededValue>40</BaseNeededValue>\n"
        "</FlyGame>\n",
        "<Fly><BaseTimeValue><Level>9</Level></BaseTimeValue><Background/><Background></Background></Fly>",
        // The background named is the tuning file itself.
        "<Fly><Background>data/GameTuning/fly.xml</Background></Fly>",
        "<Fly><BaseNeededValue>-99999999999</BaseNeededValue><PerLevelTimeMultiplier>12abc",
        "",
    };
}

inline std::vector<std::string> FishTuningSeeds()
{
    return {
        "<FishGame>\n\t<Level>1</Level>\n\t<BaseTimeValue>30</BaseTimeValue>\n"
        "\t<PerLetterTimeMultiplier>8</PerLetterTimeMultiplier>\n"
        "\t<VariableFishTimeOnScreen>200</VariableFishTimeOnScreen>\n"
        "\t<MinFishTimeOnScreen>300</MinFishTimeOnScreen>\n"
        "\t<CodeWord>KEY</CodeWord>\n\t<CodeWord>LAMP</CodeWord>\n\t<CodeWord>ATTIC</CodeWord>\n"
        "</FishGame>\n",
        "<Fish><CodeWord></CodeWord><CodeWord><BaseTimeValue>45</BaseTimeValue></CodeWord>"
        "<CodeWord>A &amp; B</CodeWord><CodeWord><CodeWord>X</CodeWord></CodeWord></Fish>",
        "<Fish><CodeWord>  spaced   word  </CodeWord><MinFishTimeOnScreen>x</MinFishTimeOnScreen><CodeWord>",
        "",
    };
}
} // namespace flyfishseeds
