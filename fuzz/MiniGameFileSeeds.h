// Seeds of the fuzz targets of the jigsaw, ropes and Simon files: well-formed files like the demo data's,
// and damaged ones (bad grids, huge numbers, missing attributes, truncation).
#pragma once

#include <string>
#include <vector>

namespace minigamefileseeds
{
// Puzzle files; their picture "images/p" is a small picture the target writes.
inline std::vector<std::string> PuzzleFileSeeds()
{
    return {
        "<Puzzle>\n\t<Image path=\"images/p\"/>\n\t<Cuts rows=\"3\" cols=\"4\"/>\n</Puzzle>\n",
        "<Puzzle><Image path=\"images/p\"/><Cuts rows=\"20\" cols=\"20\"/></Puzzle>",
        "<Puzzle><Image path=\"images/p\"/><Cuts rows=\"0\" cols=\"-3\"/></Puzzle>",
        "<Puzzle><Image path=\"images/p\"/><Cuts rows=\"99999999999\"/></Puzzle>",
        "<Puzzle><Image path=\"images/none\"/><Cuts rows=\"2\" cols=\"2\"/></Puzzle>",
        "<Puzzle><Image/><Cuts/></Puzzle>",
        "<Puzzle><Image path=\"images/p\"/><Cuts rows=\"2\" cols=\"2\"",
        "",
    };
}

inline std::vector<std::string> RopesFileSeeds()
{
    return {
        "<Ropes>\n\t<Vertex id=\"0\" connected_list=\"1,2\" position=\"520,290\"/>\n"
        "\t<Vertex id=\"1\" connected_list=\"2\" position=\"176,402\"/>\n"
        "\t<Vertex id=\"2\" connected_list=\"3\" position=\"389,471\"/>\n"
        "\t<Vertex id=\"3\" connected_list=\"0\" position=\"389,109\"/>\n</Ropes>\n",
        "<R><Vertex id=\"1\" connected_list=\"0,,5,-1,1\" position=\"99999999999,-99999999999\"/>"
        "<Vertex connected_list=\"\" position=\"3\"/><Vertex id=\"-2147483648\" position=\",,\"/></R>",
        "<Vertex id=\"0\" connected_list=\"1\"/><Vertex id=\"0\" connected_list=\"0\"/>",
        "<Ropes><Vertex id=\"0\" connected_list=\"1\" position=\"0,0\"/><Vertex id=\"1\" position=\"0,0\"/>",
        "",
    };
}

// Simon inputs: the first byte picks the file ('t' the tuning file, anything else the button layout), the
// second byte is the level; the rest is the file. The target writes the picture "images/b".
inline std::vector<std::string> SimonFileSeeds()
{
    return {
        std::string("b\x00", 2) + "<SimonSays>\n\t<Button image=\"images/b\" position=\"190,110\"/>\n"
                                  "\t<Button image=\"images/b\" position=\"340,110\"/>\n</SimonSays>\n",
        "b\x0E<S><Button image=\"images/b\" position=\"99999999999,-5,7\"/><Button position=\"1,1\"/>"
        "<Button image=\"images/none\"/></S>",
        std::string("t\x03", 2) + "<Simon><PlayDurationBase>500</PlayDurationBase>"
                                  "<PlayDurationReductionAmount>30</PlayDurationReductionAmount>"
                                  "<PlayDurationReductionMod>2</PlayDurationReductionMod><SequenceBase>5"
                                  "</SequenceBase><SequenceMod>3</SequenceMod><Level>1</Level></Simon>",
        "t\x0E<Simon><SequenceMod>0</SequenceMod><PlayDurationReductionMod>-1</PlayDurationReductionMod>"
        "<SequenceBase>2147483647</SequenceBase><PlayDurationReductionAmount>-2147483648"
        "</PlayDurationReductionAmount><Background>images/b</Background></Simon>",
        "t\x01<Simon><Background/><SequenceBase>",
    };
}
} // namespace minigamefileseeds
