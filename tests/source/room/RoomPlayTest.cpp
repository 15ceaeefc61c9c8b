// The room scene in play: clicks through the widget manager, the choice of the items to find, overlaps,
// silhouettes, misses and random clicking, hints, completion, and the two double-counting faults of bonus
// items.
#include <algorithm>
#include <set>

#include "RoomFixtures.h"
#include "items/AnimBonusItem.h"
#include "items/BonusItem.h"
#include "items/Item.h"
#include "room/HintWidget.h"

namespace
{
using GameScreens::RoomViewer;
using roomtest::RoomTest;

// Adds to the shared room fixture a lookup from a list entry of items to find to its item.
class RoomPlayTest : public RoomTest
{
protected:
    GameItems::Item* Hidden(RoomViewer& room, size_t entry)
    {
        // mHiddenItems holds indices into mItems; entry is not range-checked, so callers ask only
        // for entries the test has asserted to exist.
        return room.mItems[static_cast<size_t>(room.mHiddenItems[entry])];
    }
};

TEST_F(RoomPlayTest, ClicksAtItemCentresFindEveryListedItemAndCompleteTheRoom)
{
    // items_needed is 3 and cup, key and pen are the only candidates besides the decoration rug,
    // so all three are to be found.
    RoomViewer& room = LoadRoom(
        WriteRoom("items_needed=\"3\"",
                  Items({SquareItem("cup", 100, 100), SquareItem("key", 200, 100),
                         SquareItem("pen", 300, 100), SquareItem("rug", 400, 100, "decoration=\"true\"")})));
    Show(room);
    EXPECT_EQ(mModel.mEnterRoom, 1);
    EXPECT_EQ(room.mWidgets.size(), 3u) << "the three play buttons";
    ASSERT_EQ(room.GetNumItemsLeft(), 3);

    Click(400, 100);
    EXPECT_EQ(mApp.Count(roomtest::kItemMiss), 1) << "a decoration is never to be found";

    for (int found = 1; found <= 3; ++found)
    {
        // Always entry 0, since found entries leave the list and the next item to find moves to
        // the front.
        GameItems::Item* item = Hidden(room, 0);
        const Vexa::TPoint<int> centre = item->GetPosition();
        Click(centre.mX, centre.mY);
        ASSERT_EQ(room.mSelectedItem, item);
        EXPECT_EQ(mApp.Count(roomtest::kItemFound), found);
        EXPECT_EQ(mModel.mItemFound, found - 1) << "reported at the end of the fade, not at the click";
        Finish(room);
        EXPECT_EQ(mModel.mItemFound, found);
        EXPECT_EQ(room.GetNumItemsLeft(), 3 - found);
        // mFoundItems records indices into mItems, the latest last.
        EXPECT_EQ(room.mFoundItems.back(), IndexOf(room, item->GetName()));
    }
    EXPECT_TRUE(room.mLastItemMode) << "the room's last item is celebrated";
    EXPECT_EQ(mModel.mRoomComplete, 0);
    // Completion comes on the tick after the last sequence ends.
    Tick();
    EXPECT_EQ(mModel.mRoomComplete, 1);
    EXPECT_EQ(mApp.Count(roomtest::kRoomComplete), 1);
    EXPECT_TRUE(room.mWidgets.empty()) << "the play buttons leave with completion";
    // Five further ticks show the completion is reported only once.
    Tick(5);
    EXPECT_EQ(mModel.mRoomComplete, 1);

    // (10, 10) is empty, so nothing there can be found.
    Click(10, 10);
    EXPECT_EQ(mModel.mExitToMap, 1) << "a click on a complete room leads out";
    EXPECT_EQ(mApp.Count(roomtest::kItemMiss), 2) << "and counts as a miss with nothing left";
}

TEST_F(RoomPlayTest, TheItemsToFindAreChosenCandidatesThenSilhouetteItemsInFileOrder)
{
    // Only a, b, c, d and the animated bonus item cat are candidates; the decoration, the plain
    // bonus gem and the silhouette items s1 and s2 are not chosen at random.
    const std::string body =
        Items({SquareItem("a", 50, 50), SquareItem("b", 100, 50),
               SquareItem("deco", 150, 50, "decoration=\"true\""), SquareItem("c", 200, 50),
               SquareItem("gem", 250, 50, "item_type=\"bonus_item\" bonus_type=\"2\""),
               SquareItem("cat", 300, 50, "item_type=\"anim_bonus_item\" bonus_type=\"TimeBonus\""),
               SquareItem("s1", 350, 50), SquareItem("d", 400, 50), SquareItem("s2", 450, 50)}) +
        "<Silhouettes>" + Items({SquareItem("s1", 700, 450), SquareItem("s2", 700, 500)}) + "</Silhouettes>";
    const std::set<std::string> candidates = {"a", "b", "c", "cat", "d"};
    const struct
    {
        int mNeeded;
        size_t mChosen;
    } cases[] = {{0, 0}, {3, 3}, {5, 5}, {10, 5}};
    for (const auto& c : cases)
    {
        RoomViewer& room = LoadRoom(WriteRoom("items_needed=\"" + std::to_string(c.mNeeded) + "\"", body));
        // The silhouette items are appended after the chosen ones: with 3 needed the list has 3 +
        // 2 = 5 entries.
        ASSERT_EQ(room.mHiddenItems.size(), c.mChosen + 2) << "items_needed " << c.mNeeded;
        std::set<std::string> chosen;
        for (size_t i = 0; i < c.mChosen; ++i)
        {
            const std::string name = Hidden(room, i)->GetName();
            EXPECT_TRUE(candidates.count(name)) << name;
            chosen.insert(name);
        }
        EXPECT_EQ(chosen.size(), c.mChosen) << "no item twice";
        EXPECT_EQ(Hidden(room, c.mChosen)->GetName(), "s1");
        EXPECT_EQ(Hidden(room, c.mChosen + 1)->GetName(), "s2");
        EXPECT_TRUE(room.mSilhouettesInOrder) << "candidates beside silhouettes put them in order";
    }
}

TEST_F(RoomPlayTest, OverlapsAndTheSidebarResolveAsTheRulesSay)
{
    // back and front overlap at (115, 100); the bonus gem lies under pen; coin, a bonus, lies in the sidebar.
    RoomViewer& room = LoadRoom(WriteRoom(
        "items_needed=\"10\"",
        Items({SquareItem("back", 100, 100), SquareItem("front", 130, 100), SquareItem("pen", 300, 300),
               SquareItem("gem", 300, 300, "item_type=\"bonus_item\" bonus_type=\"4\""),
               SquareItem("coin", 720, 300, "item_type=\"bonus_item\" bonus_type=\"2\""),
               SquareItem("ring", 500, 500, "item_type=\"bonus_item\" bonus_type=\"2\"")})));
    Show(room);

    // The one earlier in the list of items to find wins.
    const auto& hidden = room.mHiddenItems;
    const int back = IndexOf(room, "back");
    const int front = IndexOf(room, "front");
    // The choice of items is random, so which of back and front comes first is read from the list
    // rather than assumed.
    const int first =
        *std::find_if(hidden.begin(), hidden.end(), [&](int i) { return i == back || i == front; });
    // (115, 100) lies in both 40 x 40 squares: back covers x 80 to 120 and front 110 to 150.
    Click(115, 100);
    EXPECT_EQ(room.mSelectedItem, room.mItems[static_cast<size_t>(first)]);
    const size_t missesBefore = static_cast<size_t>(mApp.Count(roomtest::kItemMiss));
    Click(500, 500);
    EXPECT_EQ(mApp.Count(roomtest::kItemMiss), static_cast<int>(missesBefore))
        << "a click while an item fades does nothing at all";
    EXPECT_EQ(mApp.Count(roomtest::kBonusFound), 0);
    Finish(room);

    // An item to find wins over a bonus item at the same spot.
    Click(300, 300);
    EXPECT_EQ(room.mSelectedItem->GetName(), "pen");
    // A click won by an item to find leaves all three bonus items (gem, coin and ring) listed.
    EXPECT_EQ(room.mBonusItems.size(), 3u);
    Finish(room);

    // A bonus item in the sidebar is not found: the click is a miss.
    Click(720, 300);
    EXPECT_EQ(room.mSelectedItem, nullptr);
    // One miss in all: the earlier click at (500, 500) during the fade was not counted.
    EXPECT_EQ(mApp.Count(roomtest::kItemMiss), 1);

    // A bonus item in the play area: its own sound, off the bonus list, its bonus at the end of the fade
    // and no item report.
    const int itemsFound = mModel.mItemFound;
    Click(500, 500);
    EXPECT_EQ(room.mSelectedItem->GetName(), "ring");
    EXPECT_EQ(mApp.Count(roomtest::kBonusFound), 1);
    EXPECT_EQ(room.mBonusItems.size(), 2u);
    // The bonus is reported only at the end of the fade.
    EXPECT_TRUE(mModel.mBonuses.empty());
    Finish(room);
    // The bonus_type from the file reaches the model unchanged.
    EXPECT_EQ(mModel.mBonuses, std::vector<int>{2});
    EXPECT_EQ(mModel.mItemFound, itemsFound);
}

TEST_F(RoomPlayTest, SilhouetteItemsAreFoundOnlyInTheOrderOfTheSilhouettes)
{
    RoomViewer& room = LoadRoom(WriteRoom(
        "", Items({SquareItem("cup", 400, 400), SquareItem("vase", 100, 100), SquareItem("bell", 200, 100)}) +
                "<Silhouettes>" + Items({SquareItem("vase", 700, 450), SquareItem("bell", 700, 500)}) +
                "</Silhouettes>"));
    Show(room);
    // The silhouettes list vase before bell, so vase must be found first.
    ASSERT_TRUE(room.mSilhouettesInOrder);
    GameItems::Item* vaseShadow = room.mSilhouettes[0];
    // Shade 0 while unfound; finding the item raises it to 255.
    EXPECT_EQ(vaseShadow->GetShade(), 0);

    Click(700, 450);
    EXPECT_EQ(room.mSelectedItem, nullptr) << "a silhouette is never hit itself";
    Click(200, 100);
    EXPECT_EQ(room.mSelectedItem, nullptr) << "bell waits for vase";
    EXPECT_EQ(mApp.Count(roomtest::kItemMiss), 2);

    Click(100, 100);
    ASSERT_NE(room.mSelectedItem, nullptr);
    EXPECT_EQ(room.mSelectedItem->GetName(), "vase");
    EXPECT_EQ(vaseShadow->GetShade(), 255) << "revealed";
    Finish(room);
    Click(200, 100);
    ASSERT_NE(room.mSelectedItem, nullptr);
    EXPECT_EQ(room.mSelectedItem->GetName(), "bell");
}

TEST_F(RoomPlayTest, ThreeMissesLessThanThirtyTicksApartReportRandomClicking)
{
    const struct
    {
        bool mDiff;
        std::vector<int> mTicks; // of each miss, from the first
        int mReports;
        int mMissSounds;
    } cases[] = {
        {false, {0, 29, 58}, 1, 3},
        {false, {0, 30, 31}, 0, 3},
        {false, {0, 29, 58, 60}, 2, 4},
        {false, {0, 1}, 0, 2},
        // In diff mode one miss records two clicks of the same tick.
        {true, {0, 10}, 2, 4},
        {true, {0, 40}, 0, 4},
    };
    for (const auto& c : cases)
    {
        mModel.mRandomClicks = 0;
        mApp.mSounds.clear();
        // A 300 x 600 picture is doubled side by side (offset 300) for diff mode.
        const std::string picture = Picture("half", 300, 600, 0xFF336699u);
        // The only item is far from (50, 50), so every click there is a miss.
        RoomViewer& room = LoadRoom(WriteRoom(std::string("background_path=\"") + picture +
                                                  "\" diff_mode=\"" + (c.mDiff ? "true" : "false") + "\"",
                                              Items({SquareItem("far", 250, 550)})));
        Show(room);
        int now = 0;
        for (int tick : c.mTicks)
        {
            // Ticks up to the next miss: with {0, 29, 58} each gap is 29, below 30, giving one
            // report; {0, 30, 31} has a first gap of 30 and none; {0, 29, 58, 60} gives two, one
            // for each run of three misses with gaps under 30.
            Tick(tick - now);
            now = tick;
            Click(50, 50);
        }
        // In diff mode {0, 10} gives four clicks, two at tick 0 and two at tick 10, and so two
        // runs of three; with {0, 40} the gap of 40 gives none.
        EXPECT_EQ(mModel.mRandomClicks, c.mReports)
            << "diff " << c.mDiff << ", " << c.mTicks.size() << " misses";
        EXPECT_EQ(mApp.Count(roomtest::kItemMiss), c.mMissSounds);
        // Hidden before the next case so that only one room is shown.
        Hide(room);
    }
}

TEST_F(RoomPlayTest, DiffModeFindsAnItemThroughTheOtherCopyOfTheDoubledPicture)
{
    const std::string picture = Picture("half", 300, 600, 0xFF336699u);
    // The spot lies in the left copy at (100, 120); its place in the right copy is (400, 120).
    RoomViewer& room = LoadRoom(WriteRoom("background_path=\"" + picture + "\" diff_mode=\"true\"",
                                          Items({SquareItem("spot", 100, 120)})));
    // The offset equals the picture's width of 300.
    ASSERT_EQ(room.mMirrorOffset.mX, 300);
    Show(room);
    Click(400, 120);
    ASSERT_NE(room.mSelectedItem, nullptr);
    EXPECT_EQ(room.mSelectedItem->GetName(), "spot");
    EXPECT_EQ(mApp.Count(roomtest::kItemMiss), 1) << "the click's own copy is tested first, and missed";
}

TEST_F(RoomPlayTest, TheHintButtonSpendsAHintAndMarksAnItemToFind)
{
    RoomViewer& room =
        LoadRoom(WriteRoom("", Items({SquareItem("cup", 100, 100), SquareItem("key", 300, 200)})));
    Show(room);
    // Gathered from the widget manager's top-level widgets each time it is called, so it shows
    // markers added since the last call.
    auto markers = [this]
    {
        std::vector<GameScreens::HintWidget*> found;
        for (Vexa::Widget* widget : mApp.mWidgetManager->mWidgets)
            if (auto* marker = dynamic_cast<GameScreens::HintWidget*>(widget))
                found.push_back(marker);
        return found;
    };

    mModel.mHints = 0;
    // The hint button in the sidebar; with no hints left the press plays sounds only.
    Click(690, 70);
    EXPECT_EQ(mApp.Count(roomtest::kMouseClick), 1);
    EXPECT_EQ(mApp.Count(roomtest::kNoMoreHints), 1);
    EXPECT_EQ(mModel.mHintsSpent, 0);
    EXPECT_TRUE(markers().empty());

    mModel.mHints = 5;
    Click(690, 70);
    EXPECT_EQ(mModel.mHintsSpent, 1);
    EXPECT_EQ(mApp.Count(roomtest::kHint), 1);
    // A spent hint restarts the eye animation.
    EXPECT_EQ(room.mEyeAnimTime, 0);
    ASSERT_EQ(markers().size(), 1u);
    const Vexa::TRect<int> marker = markers()[0]->GetRect();
    // The marker is 40 x 40, so adding 20 gives its centre, which must be one of the two items'
    // centres.
    const int x = marker.mX + 20;
    const int y = marker.mY + 20;
    EXPECT_TRUE((x == 100 && y == 100) || (x == 300 && y == 200)) << x << "," << y;
    EXPECT_EQ(mApp.Count(roomtest::kItemMiss), 0) << "a button press is not a miss";

    Click(100, 100);
    ASSERT_NE(room.mSelectedItem, nullptr);
    Click(690, 70);
    EXPECT_EQ(mModel.mHintsSpent, 1) << "no hint while an item fades";
    // Each of the three presses plays the click sound, the refused one included.
    EXPECT_EQ(mApp.Count(roomtest::kMouseClick), 3);
}

TEST_F(RoomPlayTest, ShowingTwiceKeepsOneSetOfButtonsAndFadesInTheRoomMusic)
{
    RoomViewer& room =
        LoadRoom(WriteRoom("music_path=\"music/attic.ogg\"", Items({SquareItem("cup", 100, 100)})));
    // Set at load from the model's answer for the music path.
    EXPECT_EQ(room.mMusicId, 10);
    Show(room);
    Hide(room);
    Show(room);
    // The second Show adds no second set of buttons.
    EXPECT_EQ(room.mWidgets.size(), 3u);
    EXPECT_EQ(mModel.mEnterRoom, 2);
    // Each Show fades out what plays and fades in the room's song, so the pair of calls appears
    // twice.
    EXPECT_EQ(mApp.mMusic->mCalls,
              (std::vector<std::string>{"FadeOutAll 1 0.004000", "FadeIn 10 -1 0.002000 0",
                                        "FadeOutAll 1 0.004000", "FadeIn 10 -1 0.002000 0"}));
    EXPECT_EQ(room.GetRect(), Vexa::TRect<int>(0, 0, 800, 600));
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, &room);
}

TEST_F(RoomPlayTest, ForcedCompletionMakesNoSoundAndNoReport)
{
    RoomViewer& room = LoadRoom(WriteRoom("", Items({SquareItem("cup", 100, 100)})));
    Show(room);
    // Forced completion removes the play buttons at once.
    room.ForceRoomComplete();
    EXPECT_TRUE(room.mWidgets.empty());
    Click(100, 100);
    Finish(room);
    // Later ticks still make no completion report and play no completion sound.
    Tick(2);
    EXPECT_EQ(mModel.mRoomComplete, 0);
    EXPECT_EQ(mApp.Count(roomtest::kRoomComplete), 0);
}

TEST_F(RoomPlayTest, InTheDarkWithoutBatteriesEveryClickLeadsOut)
{
    RoomViewer& room = LoadRoom(WriteRoom("flashlight_mode=\"true\"", Items({SquareItem("cup", 100, 100)})));
    Show(room);
    // Batteries are taken away after Show, so only the click sees the change.
    mModel.mBatteries = false;
    Click(100, 100);
    EXPECT_EQ(mModel.mExitToMap, 1);
    EXPECT_NE(room.mSelectedItem, nullptr) << "the click is still resolved";
}

// A found animated bonus item is both an item to find and a bonus: found through the list of items to
// find, it must not be found again through the bonus list.
TEST_F(RoomPlayTest, AnAnimatedBonusItemIsCountedAndGrantedOnce)
{
    RoomViewer& room = LoadRoom(WriteRoom(
        "", Items({SquareItem("cat", 100, 100, "item_type=\"anim_bonus_item\" bonus_type=\"TimeBonus\""),
                   SquareItem("cup", 300, 300)})));
    Show(room);
    // The animated bonus item is also on the bonus list, besides being an item to find.
    ASSERT_EQ(room.mBonusItems.size(), 1u);
    Click(100, 100);
    ASSERT_NE(room.mSelectedItem, nullptr);
    EXPECT_EQ(mApp.Count(roomtest::kItemFound), 1) << "found through the list of items to find";
    Finish(room);
    EXPECT_EQ(mModel.mItemFound, 1);
    EXPECT_EQ(mModel.mBonuses.size(), 1u);

    // A second click on the same spot finds nothing: the item has left both lists.
    Click(100, 100);
    EXPECT_EQ(room.mSelectedItem, nullptr);
    Finish(room);
    EXPECT_EQ(mModel.mItemFound, 1);
    EXPECT_EQ(mModel.mBonuses.size(), 1u);
}

// A bonus offer is a modal dialog whose nested main loop keeps ticking the room: the item whose sequence
// is ending must not be found again from inside it.
TEST_F(RoomPlayTest, TicksDuringABonusOfferDoNotFindTheItemAgain)
{
    RoomViewer& room = LoadRoom(WriteRoom(
        "", Items({SquareItem("cat", 100, 100, "item_type=\"anim_bonus_item\" bonus_type=\"TimeBonus\""),
                   SquareItem("gem", 300, 300, "item_type=\"bonus_item\" bonus_type=\"4\""),
                   SquareItem("cup", 500, 300)})));
    Show(room);
    // Each bonus report runs 20 ticks from inside OnBonusItem.
    mModel.mDuringBonus = [this] { Tick(20); };
    // The animated bonus item first, then the plain bonus item.
    for (const Vexa::TPoint<int> spot : {Vexa::TPoint<int>(100, 100), Vexa::TPoint<int>(300, 300)})
    {
        Click(spot.mX, spot.mY);
        ASSERT_NE(room.mSelectedItem, nullptr);
        Finish(room);
    }
    // Each bonus reported once, in the order found.
    EXPECT_EQ(mModel.mBonuses, (std::vector<int>{2, 4}));
    EXPECT_EQ(mModel.mItemFound, 1) << "the animated bonus item once, the plain bonus item never";
}
} // namespace
