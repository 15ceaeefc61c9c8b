// The room's rules shared with the level check: where a room shows its picture, and whether a player can
// click an item where it lies (at least half of the points its hit test answers inside that area), or, for a
// thing that moves, at one place at least of those it shows.
#include <cmath>

#include "RoomFixtures.h"
#include "items/Item.h"
#include "items/MultiItem.h"
#include "room/RoomRules.h"

namespace
{
using GameScreens::RoomRules;

using RoomRulesTest = roomtest::RoomTest;

TEST_F(RoomRulesTest, TheShownAreaIsThePictureDoubledWhenSmallAndLeftOfTheSidebar)
{
    struct Case
    {
        int mWidth;
        int mHeight;
        Vexa::TPoint<int> mOffset;
        Vexa::TRect<int> mArea;
    };
    // A sidebar 150 wide leaves 650 pixels; half of that is 325.
    const Case cases[] = {
        {800, 600, {0, 0}, {0, 0, 650, 600}},   // a whole room, cut at the sidebar
        {650, 300, {0, 300}, {0, 0, 650, 600}}, // lower than the room: one copy below the other
        {325, 600, {325, 0}, {0, 0, 650, 600}}, // half the play area wide: side by side
        {326, 600, {0, 0}, {0, 0, 326, 600}},   // wider than half: once, and no more is shown
        {200, 200, {0, 200}, {0, 0, 200, 400}}, // small both ways: doubled downwards only
        {1000, 900, {0, 0}, {0, 0, 650, 600}},  // larger than the room: cut to it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mWidth) + " x " + std::to_string(c.mHeight));
        const Vexa::TPoint<int> offset = RoomRules::MirrorOffset(c.mWidth, c.mHeight, 150);
        EXPECT_EQ(offset.mX, c.mOffset.mX);
        EXPECT_EQ(offset.mY, c.mOffset.mY);
        EXPECT_EQ(RoomRules::ShownArea(c.mWidth, c.mHeight, 150), c.mArea);
    }
}

TEST_F(RoomRulesTest, AnItemCanBeClickedWhenAtLeastHalfOfItLiesInTheArea)
{
    const Vexa::TRect<int> area = RoomRules::ShownArea(800, 600, 150);
    struct Case
    {
        const char* mName;
        int mX;
        int mY;
        float mDegrees;
        bool mClickable;
    };
    // A 40 x 40 square centred on (x, y) covers x - 20 .. x + 19.
    const Case cases[] = {
        {"in the room", 300, 300, 0, true},
        {"half across the left edge", 0, 300, 0, true},
        {"one column more than half outside", -1, 300, 0, false},
        {"half under the sidebar", 650, 300, 0, true},
        {"one column more than half under the sidebar", 651, 300, 0, false},
        {"half below the room", 300, 600, 0, true},
        {"far off the room", 99999, 99999, 0, false},
        {"above the top left corner", -40, -40, 0, false},
        {"turned in the room", 300, 300, 45, true},
        {"turned with its centre on the left edge", 0, 300, 45, true},
        {"turned and mostly outside", -5, 300, 45, false},
    };
    GameScreens::RoomViewer& room = LoadRoom(WriteRoom(
        "background_path=\"" + Picture("bg", 800, 600, 0xFF112233) + "\"", Items({SquareItem("cup", 0, 0)})));
    ASSERT_EQ(room.mItems.size(), 1u);
    GameItems::Item* cup = room.mItems[0];
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        cup->SetPosition(Vexa::TPoint<int>(c.mX, c.mY));
        cup->SetRotationDegrees(c.mDegrees);
        EXPECT_EQ(RoomRules::CanBeClickedIn(cup, area), c.mClickable);
    }
}

TEST_F(RoomRulesTest, AnItemWithNoOpaquePixelCannotBeClicked)
{
    GameScreens::RoomViewer& room =
        LoadRoom(WriteRoom("background_path=\"" + Picture("bg", 800, 600, 0xFF112233) + "\"",
                           Items({"name=\"ghost\" path=\"" + Picture("clear", 40, 40, 0x1FFFFFFF) +
                                  "\" position=\"300,300\""})));
    ASSERT_EQ(room.mItems.size(), 1u);
    EXPECT_FALSE(RoomRules::CanBeClickedIn(room.mItems[0], RoomRules::ShownArea(800, 600, 150)));
}

TEST_F(RoomRulesTest, AThingThatMovesCanBeClickedAtAnyPlaceItShows)
{
    using Reach = RoomRules::Reach;
    const Vexa::TRect<int> area = RoomRules::ShownArea(800, 600, 150); // 0, 0, 650 x 600
    struct Case
    {
        const char* mName;
        std::string mItem; // attributes of the room's one item, a 40 x 40 square
        Reach mReach;
    };
    const std::string square = "name=\"mouse\" path=\"" + Square("mouse", 0xFF336699) + "\" ";
    const std::string animated = square + "item_type=\"anim_item\" ";
    const Case cases[] = {
        {"travelling in from off the picture",
         animated + "position=\"-160,45\" start_point=\"-160,45\" end_point=\"300,45\" play_time=\"100\"",
         Reach::kClickable},
        // Only the middle of its way, ticks 25 to 75 of 100, crosses the picture.
        {"crossing the picture from off one side to off the other",
         animated + "position=\"-400,300\" start_point=\"-400,300\" end_point=\"1100,300\" play_time=\"100\"",
         Reach::kClickable},
        {"reaching the picture at the last tick of its play phase",
         animated + "position=\"-400,300\" start_point=\"-400,300\" end_point=\"0,300\" play_time=\"1000\"",
         Reach::kClickable},
        {"travelling in at once, with a play phase of no duration",
         animated + "position=\"-160,45\" start_point=\"-160,45\" end_point=\"300,45\" play_time=\"0\"",
         Reach::kClickable},
        {"standing in the picture before its first start phase",
         animated + "position=\"300,300\" start_point=\"-160,45\" end_point=\"-160,500\" play_time=\"100\"",
         Reach::kClickable},
        {"an animated bonus item travelling in",
         square + "item_type=\"anim_bonus_item\" position=\"-160,45\" start_point=\"-160,45\" "
                  "end_point=\"300,45\" play_time=\"100\"",
         Reach::kClickable},
        {"travelling wholly off the picture",
         animated + "position=\"-160,45\" start_point=\"-160,45\" end_point=\"-100,500\" play_time=\"100\"",
         Reach::kOutside},
        {"travelling under the sidebar",
         animated + "position=\"720,45\" start_point=\"720,45\" end_point=\"720,500\" play_time=\"100\"",
         Reach::kOutside},
        {"resting off the picture without travel",
         animated + "position=\"-160,45\" start_point=\"-160,45\" end_point=\"-160,45\" play_time=\"100\"",
         Reach::kOutside},
        // A start point without an end point travels toward (0, 0), where three quarters of it lie outside.
        {"travelling from off the picture toward its corner",
         animated + "position=\"-160,45\" start_point=\"-160,45\" play_time=\"100\"", Reach::kOutside},
        {"a still item off the picture", square + "position=\"-160,45\"", Reach::kOutside},
        {"a picture with no opaque pixel",
         "name=\"ghost\" path=\"" + Picture("clear", 40, 40, 0x1FFFFFFF) +
             "\" item_type=\"anim_item\" position=\"-160,45\" start_point=\"-160,45\" end_point=\"300,45\" "
             "play_time=\"100\"",
         Reach::kNothingToClick},
        {"a picture with no opaque pixel far off the room",
         "name=\"ghost\" path=\"" + Picture("clear", 40, 40, 0x1FFFFFFF) + "\" position=\"99999,99999\"",
         Reach::kNothingToClick},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        GameScreens::RoomViewer& room = LoadRoom(
            WriteRoom("background_path=\"" + Picture("bg", 800, 600, 0xFF112233) + "\"", Items({c.mItem})));
        ASSERT_EQ(room.mItems.size(), 1u);
        GameItems::Item* item = room.mItems[0];
        const Vexa::TPoint<int> position = item->GetPosition();
        const Vexa::TRect<int> rect = item->GetRect();
        EXPECT_EQ(RoomRules::WhereClickable(item, area), c.mReach);
        // The item is left where it was read.
        EXPECT_FALSE(item->GetPosition() != position);
        EXPECT_EQ(item->GetRect(), rect);
    }
}

TEST_F(RoomRulesTest, AThingThatMovesShowsAtItsRestingPlaceAndAlongItsTravel)
{
    // The part of the multi-part item carries the travel of an animated item.
    const std::string keysElement = "\t<Item name=\"keys\" item_type=\"multi_item\">\n" +
                                    Items({SquareItem("key", -100, 50,
                                                      "item_type=\"anim_item\" start_point=\"-100,50\" "
                                                      "end_point=\"300,50\" play_time=\"100\"")}) +
                                    "\t</Item>\n";
    GameScreens::RoomViewer& room = LoadRoom(WriteRoom(
        "background_path=\"" + Picture("bg", 800, 600, 0xFF112233) + "\"",
        Items(
            {SquareItem("still", 100, 100),
             SquareItem("mouse", 5, 6,
                        "item_type=\"anim_item\" start_point=\"10,20\" end_point=\"13,16\" play_time=\"3\""),
             SquareItem(
                 "long", 0, 0,
                 "item_type=\"anim_item\" start_point=\"0,0\" end_point=\"2,0\" play_time=\"100000\"")}) +
            keysElement));
    ASSERT_EQ(room.mItems.size(), 4u);
    using Points = std::vector<std::pair<int, int>>;
    const auto places = [](GameItems::Item* item)
    {
        Points points;
        for (const Vexa::TPoint<int>& place : RoomRules::Places(item))
            points.emplace_back(place.mX, place.mY);
        return points;
    };
    EXPECT_EQ(places(room.mItems[0]), Points({{100, 100}}));
    // Its read position, its start point, then play ticks 0 to 3: the way (3, -4) times 0, 1/3, 2/3 and 1,
    // each truncated toward zero.
    EXPECT_EQ(places(room.mItems[1]), Points({{5, 6}, {10, 20}, {11, 19}, {12, 18}, {13, 16}}));
    // A long play phase over a short way: every pixel of the way, once.
    EXPECT_EQ(places(room.mItems[2]), Points({{0, 0}, {1, 0}, {2, 0}}));
    // A multi-part item's parts are plain items, which stay where they are read.
    auto* keys = dynamic_cast<GameItems::MultiItem*>(room.mItems[3]);
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->mParts.size(), 1u);
    EXPECT_EQ(places(keys->mParts[0]), Points({{-100, 50}}));
    EXPECT_EQ(RoomRules::WhereClickable(keys->mParts[0], RoomRules::ShownArea(800, 600, 150)),
              RoomRules::Reach::kOutside);
}
} // namespace
