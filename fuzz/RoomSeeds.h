// Seeds of fuzz_roomfile and fuzz_roomrecord: room files with every item kind, silhouettes, particles and
// both scene modes, and saved-game room records with every kind, silhouettes and particle paths.
#pragma once

#include <string>
#include <vector>

namespace roomseeds
{
// Returns the room file seeds. The first holds every item kind, a multi item with two children, a
// decoration, silhouettes and two particles, one with an empty animated value. The second has an
// items count with trailing letters, an unknown Shelf element, particles with an empty or missing
// path, and a second Room after the first. The third has a wrong root, and the fourth leaves a
// multi item of nameless children unclosed.
inline std::vector<std::string> RoomFileSeeds()
{
    return {
        "<Room background_path=\"images/none\" music_path=\"music/none.ogg\" items_needed=\"3\" "
        "flashlight_mode=\"true\" diff_mode=\"false\">\n"
        "\t<Item name=\"key\" path=\"images/none.png\" position=\"100,100\"/>\n"
        "\t<Item name=\"gem\" item_type=\"bonus_item\" bonus_type=\"2\" position=\"200,100\"/>\n"
        "\t<Item name=\"cat\" item_type=\"anim_bonus_item\" bonus_type=\"TimeBonus\" play_time=\"10\" "
        "start_point=\"0,0\" end_point=\"50,50\"/>\n"
        "\t<Item name=\"moth\" item_type=\"anim_item\" play_time=\"5\" play_frames=\"0,3\"/>\n"
        "\t<Item name=\"coin\" item_type=\"multi_item\">\n\t\t<Item name=\"a\" position=\"1,2\"/>\n"
        "\t\t<Item name=\"b\" position=\"3,4\"/>\n\t</Item>\n"
        "\t<Item name=\"rug\" decoration=\"true\" position=\"300,300\"/>\n"
        "\t<Silhouettes>\n\t\t<Item name=\"key\" position=\"700,450\"/>\n"
        "\t\t<Item name=\"gem\" item_type=\"bonus_item\" position=\"760,450\"/>\n\t</Silhouettes>\n"
        "\t<Particle path=\"data/particles/none.psi\" layer=\"1\" animated=\"\"/>\n"
        "\t<Particle path=\"data/particles/none.psi\" layer=\"2\"/>\n"
        "</Room>\n",
        "<Room items_needed=\"9abc\" diff_mode=\"true\"><Shelf><Item name=\"x\"/></Shelf><Particle "
        "path=\"\"/>"
        "<Particle/></Room><Room items_needed=\"1\"/>",
        "<Level><Item name=\"y\"/></Level>",
        "<Room items_needed=\"2\"><Item name=\"z\" item_type=\"multi_item\"><Item/><Item/></Room>",
    };
}

// Returns saved-game room records built from shared item lines, each item preceded by its kind
// name.
inline std::vector<std::string> RoomRecordSeeds()
{
    // The eleven lines of one plain item record, reused for every kind.
    const std::string item = "0\n0\n0\nkey\nimages/none.png\n0,0,40,40\n0\n255\n100,100\n255\n1\n";
    // An animated item's record is the plain item's eleven lines followed by eleven more.
    const std::string anim = item + "10\n0\n20\n5\n0,0\n0,0\n0,3\n0,0\n6\n4\n1\n";
    // The first record nests a two-item multi item, silhouettes and one particle path. The second
    // has an empty background line and a music path with spaces. The third lists two items and
    // then stops.
    return {
        "\nrooms/study.xml\nimages/none\nmusic/none.ogg\n1\n0\n1\n5\n"
        "item\n" +
            item + "bonus_item\n" + item + "2\n" + "anim_item\n" + anim + "anim_bonus_item\n" + anim + "1\n" +
            "multi_item\ncoin\n2\nitem\n" + item + "item\n" + item +
            "3\n0\n2\n4\n"
            "2\nitem\n" +
            item + "bonus_item\n" + item +
            "4\n"
            "1\ndata/particles/none.psi\n1\n\n",
        "rooms/empty.xml\n\nmusic/tweaked 2 fit in.mod\n0\n1\n0\n0\n0\n0\n0\n0\n",
        "rooms/bad.xml\nbg\nm\n0\n0\n0\n2\nitem\n" + item + "item\n" + item + "3\n1\n1\n7\n",
    };
}
} // namespace roomseeds
