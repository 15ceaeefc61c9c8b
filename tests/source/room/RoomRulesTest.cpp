// The room's rules shared with the level check: where a room shows its picture, and whether a player can
// click an item where it lies (at least half of the points its hit test answers inside that area).
#include <cmath>

#include "RoomFixtures.h"
#include "items/Item.h"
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
} // namespace
