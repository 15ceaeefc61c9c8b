// Seeds of fuzz_items: Item elements of every kind as a room file holds them, and a saved-game record of
// every kind.
#pragma once

#include <string>
#include <vector>

namespace itemseeds
{
// Returns the corpus of fuzz_items. The XML seeds carry values outside plain ranges, such as alpha
// 300, shade -5, zero cols and the int extremes as points. Each record seed begins with a kind
// name and a line break, which the target reads as its tag. The last multi_item claims 2000000000
// members but holds only one record.
inline std::vector<std::string> ItemSeeds()
{
    // The record lines shared by all kinds. Every record seed below starts from this one.
    const std::string base =
        "0\n1\n1\nold key\nimages/none.png\n10,20,30,40\n0.785398\n200\n100,120\n128\n0.5\n";
    // The animated kinds append their own eleven lines to the shared record. The animated bonus
    // seed then adds three more.
    const std::string anim = base + "10\n11\n12\n13\n0,1\n2,3\n4,5\n6,9\n2\n10\n1\n";
    return {
        "<Item name=\"key\" path=\"images/none.png\" position=\"100,100\" rect=\"1,2,3,4\" rotation=\"0.5\" "
        "alpha=\"300\" shade=\"-5\" scale=\"0.1\" glow=\"true\" additive=\"true\" decoration=\"false\"/>",
        "<Item name=\"keys\" item_type=\"multi_item\">\n\t<Item name=\"a\" position=\"1,2\"/>\n"
        "\t<Item item_type=\"bonus_item\" position=\"3,4\"></Item>\n</Item>",
        "<Item item_type=\"bonus_item\" bonus_type=\"2\" path=\"x.png\" position=\"5,6\"/>",
        "<Item item_type=\"anim_item\" idle_time=\"3\" start_time=\"0\" play_time=\"0\" stop_time=\"-4\" "
        "idle_frames=\"2,5\" play_frames=\"5,2\" frame_delay=\"-3\" cols=\"0\" rows=\"10\" "
        "start_point=\"2147483647,-2147483648\" end_point=\"-2147483648,2147483647\"/>",
        "<Item item_type=\"anim_bonus_item\" bonus_type=\"TimeBonus\" play_time=\"100\" start_point=\"0,0\" "
        "end_point=\"10,-10\"/>",
        "item\n" + base,
        "bonus_item\n" + base + "7\n",
        "anim_item\n" + anim,
        "anim_bonus_item\n" + anim + "8\n3,4\n-5,6\n",
        "multi_item\nkeys\n2\nitem\n" + base + "item\n" + base,
        "multi_item\nkeys\n2000000000\nitem\n" + base,
    };
}
} // namespace itemseeds
