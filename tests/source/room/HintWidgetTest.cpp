// The hint marker: placement, its 200 updates of life, drawing, and clicks passing through it.
#include "RoomFixtures.h"
#include "graphics/Graphics.h"
#include "items/Item.h"
#include "resids/Res.h"
#include "room/HintWidget.h"
#include "room/RoomViewer.h"

namespace
{
using GameScreens::HintWidget;

using HintWidgetTest = roomtest::RoomTest;

bool InManager(roomtest::RoomApp& app, Vexa::Widget* widget)
{
    return app.mWidgetManager->HasWidget(widget);
}

bool Queued(roomtest::RoomApp& app, Vexa::Widget* widget)
{
    return app.QueuedForDeletion(widget) > 0;
}

TEST_F(HintWidgetTest, LivesTwoHundredUpdatesCentredOnTheItem)
{
    // Near the window's edge the marker reaches past it.
    auto* marker = new HintWidget(Vexa::TPoint<int>(5, 301));
    EXPECT_EQ(marker->GetRect(), Vexa::TRect<int>(-15, 281, 40, 40));
    EXPECT_FALSE(marker->mAcceptsMouse);
    mApp.mWidgetManager->AddWidget(marker);
    Tick(200);
    EXPECT_TRUE(InManager(mApp, marker));
    EXPECT_EQ(marker->mUpdateCount, 200);
    Tick();
    EXPECT_FALSE(InManager(mApp, marker)) << "leaves in its 201st update";
    EXPECT_TRUE(Queued(mApp, marker)) << "for the deferred deletion";
    EXPECT_EQ(mApp.QueuedForDeletion(marker), 1) << "queued once, deleted once";
}

TEST_F(HintWidgetTest, TakenOffBeforeItsEndItStillGoes)
{
    // The application takes every top-level widget off when it ends; a marker still showing (a hint
    // given just before quitting) must not be left undeleted.
    auto* marker = new HintWidget(Vexa::TPoint<int>(100, 100));
    mApp.mWidgetManager->AddWidget(marker);
    Tick(20);
    mApp.mWidgetManager->RemoveAllWidgets(false, false);
    EXPECT_TRUE(Queued(mApp, marker));
    mApp.ProcessSafeDeleteList();
    EXPECT_FALSE(Queued(mApp, marker));
}

TEST_F(HintWidgetTest, TheRoomTakesItsMarkersWithItWhenItGoes)
{
    GameScreens::RoomViewer& room =
        LoadRoom(WriteRoom("", Items({SquareItem("cup", 100, 100), SquareItem("key", 300, 200)})));
    Show(room);
    Click(690, 70);
    ASSERT_EQ(room.mHintWidgets.size(), 1u);
    HintWidget* first = room.mHintWidgets[0];
    Tick(150);
    Click(690, 70);
    ASSERT_EQ(room.mHintWidgets.size(), 2u);
    HintWidget* second = room.mHintWidgets[1];
    EXPECT_TRUE(InManager(mApp, first) && InManager(mApp, second)) << "two markers at once";

    // The first marker's 201st update: it leaves and is deleted, and the room forgets it.
    Tick(51);
    EXPECT_FALSE(InManager(mApp, first));
    mApp.ProcessSafeDeleteList();
    EXPECT_EQ(room.mHintWidgets, std::vector<HintWidget*>{second});

    // The player leaves the room: its marker keeps running.
    Hide(room);
    Tick(10);
    EXPECT_TRUE(InManager(mApp, second));
    EXPECT_EQ(second->mUpdateCount, 61);

    // The room goes: its marker still showing goes with it, queued once for deletion.
    mRooms.back().reset();
    EXPECT_FALSE(InManager(mApp, second));
    EXPECT_EQ(mApp.QueuedForDeletion(second), 1);
    mApp.ProcessSafeDeleteList();
}

TEST_F(HintWidgetTest, DrawsTheAnimationAdditively)
{
    HintWidget marker(Vexa::TPoint<int>(20, 20));
    std::unique_ptr<Vexa::DDImage> screen(roomtest::MakeScreen(40, 40, 0xFF101010u));
    Vexa::Graphics g(screen.get());
    marker.Draw(&g);
    EXPECT_NEAR(static_cast<int>(screen->GetBits()[20 * 40 + 20] & 0xFF), 0x50, 1)
        << "0x40 grey added to 0x10";
}

TEST_F(HintWidgetTest, AClickReachesTheRoomBelow)
{
    GameScreens::RoomViewer& room = LoadRoom(WriteRoom("", Items({SquareItem("cup", 100, 100)})));
    Show(room);
    mApp.mWidgetManager->AddWidget(new HintWidget(Vexa::TPoint<int>(100, 100)));
    Click(100, 100);
    ASSERT_NE(room.mSelectedItem, nullptr);
    EXPECT_EQ(room.mSelectedItem->GetName(), "cup");
}
} // namespace
