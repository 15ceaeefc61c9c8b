// The found sequence: the fade in steps of 5 ticks with a growing bloom, the last-item celebration
// (jingle, darkening, fountains, flight to the centre of the play area), which items are celebrated, a
// sequence paused while its room is away, and a multi-part entry's sequences ending whatever happens
// meanwhile.
#include <functional>
#include <sstream>

#include "RoomFixtures.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleManager.h"
#include "statereport/StateReport.h"

namespace
{
using GameScreens::RoomViewer;

// Adds to the shared room fixture a helper that samples an item's fade tick by tick; the tests
// read the room's public state (mSelectedItem, mUpdateCount, mLastItemMode, mLastItemDarkness)
// directly.
class RoomFoundSequenceTest : public roomtest::RoomTest
{
protected:
    // One observed change of the fading item, recorded only on a tick where its alpha differs from
    // the tick before, so the number of steps is the number of distinct alpha values the fade
    // passed through.
    struct Step
    {
        int mTick; // the room's update count
        int mAlpha;
        // Bloom at that change; the first test expects it to grow by one with each step.
        int mBloom;
    };

    // Ticks until the sequence of item ends, recording every change of its alpha.
    std::vector<Step> FadeSteps(RoomViewer& room, GameItems::Item* item)
    {
        std::vector<Step> steps;
        // Starts from the item's current alpha, so when it is called mid-fade only the steps still
        // to come are recorded, as the pause test relies on.
        int alpha = item->GetAlpha();
        // Stops once the room clears mSelectedItem, which ends the sequence, or after 2000 ticks,
        // so that a sequence that never ends fails the checks instead of hanging the test.
        for (int i = 0; i < 2000 && room.mSelectedItem != nullptr; ++i)
        {
            Tick();
            if (item->GetAlpha() != alpha)
            {
                alpha = item->GetAlpha();
                // The tick is the room's own update count rather than the loop index, so that
                // steps can be compared with the room's schedule of every fifth update.
                steps.push_back({room.mUpdateCount, alpha, item->GetBloom()});
            }
        }
        return steps;
    }
};

TEST_F(RoomFoundSequenceTest, AFoundItemFadesInStepsOfFiveTicksAndIsReportedAtTheTwentySixth)
{
    // Three items, so that the cup is not the room's last and its sequence is the plain fade
    // without the celebration.
    RoomViewer& room = LoadRoom(WriteRoom(
        "", Items({SquareItem("cup", 100, 100), SquareItem("key", 200, 100), SquareItem("pen", 300, 100)})));
    Show(room);
    // Three ticks before the click put the room's update count between multiples of 5, so the
    // first step at update 5 comes from the room's schedule rather than from the moment of the
    // click.
    Tick(3);
    Click(100, 100);
    GameItems::Item* cup = room.mSelectedItem;
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->GetAlpha(), 255);

    // The 1-based step at which the model first holds the report; expected to equal the step
    // count, so the report comes with the final change to alpha 0.
    int itemFoundAtStep = -1;
    std::vector<Step> steps;
    int alpha = 255;
    for (int i = 0; i < 2000 && room.mSelectedItem != nullptr; ++i)
    {
        Tick();
        if (cup->GetAlpha() != alpha)
        {
            alpha = cup->GetAlpha();
            steps.push_back({room.mUpdateCount, alpha, cup->GetBloom()});
            // Checked only on a changing tick, which ties the report to the step that carried it.
            if (mModel.mItemFound == 1 && itemFoundAtStep < 0)
                itemFoundAtStep = static_cast<int>(steps.size());
        }
    }
    // 25 drops of 10 from 255 down to 5 (k = 24 gives 245 - 240 = 5), then one last step to 0: 26
    // steps.
    ASSERT_EQ(steps.size(), 26u);
    EXPECT_EQ(itemFoundAtStep, 26);
    EXPECT_EQ(steps[0].mTick, 5) << "the first tick whose count is a multiple of 5";
    for (size_t k = 0; k < 25; ++k)
    {
        EXPECT_EQ(steps[k].mAlpha, 245 - 10 * static_cast<int>(k)) << k;
        EXPECT_EQ(steps[k].mBloom, static_cast<int>(k) + 1) << k;
        // Consecutive steps 5 updates apart, so the first 25 steps lie at updates 5, 10, up to
        // 125, and the last step at 130.
        EXPECT_EQ(steps[k + 1].mTick - steps[k].mTick, 5) << k;
    }
    EXPECT_EQ(steps[25].mAlpha, 0);
    EXPECT_FALSE(room.mLastItemMode);
    EXPECT_EQ(room.mLastItemDarkness, 0);
}

TEST_F(RoomFoundSequenceTest, TheRoomsLastItemIsCelebratedThenFliesToTheCentreAndFades)
{
    // The key is found first, which leaves the cup as the room's last item.
    RoomViewer& room =
        LoadRoom(WriteRoom("", Items({SquareItem("cup", 125, 300), SquareItem("key", 500, 500)})));
    Show(room);
    Click(500, 500);
    Finish(room);
    // Cleared so that only the calls made by the celebration are checked.
    mApp.mMusic->mCalls.clear();

    Click(125, 300);
    GameItems::Item* cup = room.mSelectedItem;
    ASSERT_NE(cup, nullptr);
    Tick();
    EXPECT_EQ(mApp.mMusic->mCalls, (std::vector<std::string>{"StopAllMusic", "PlayMusic 9 0 1"}))
        << "song 9 from its start, once, at the start tick";
    EXPECT_EQ(room.mLastItemDarkness, 0);

    std::vector<int> darkness;
    std::vector<int> fountainsAt;
    std::vector<int> flight;
    // Starts at the cup's own x, 125, so only moves of the flight are recorded.
    int lastX = cup->GetPosition().mX;
    int lastDarkness = 0;
    for (int i = 0; i < 3000 && room.mSelectedItem != nullptr; ++i)
    {
        Tick();
        if (room.mLastItemDarkness != lastDarkness)
        {
            lastDarkness = room.mLastItemDarkness;
            darkness.push_back(lastDarkness);
            // The particle count at each change of darkness pins the tick at which the fountains
            // start.
            fountainsAt.push_back(room.mParticleManager->mCount);
        }
        // The selected-item check keeps the tick that ends the sequence out of the flight record.
        if (room.mSelectedItem != nullptr && cup->GetPosition().mX != lastX)
        {
            lastX = cup->GetPosition().mX;
            flight.push_back(lastX);
            EXPECT_EQ(cup->GetAlpha(), 255) << "no fade while flying";
        }
    }
    // Darkness rises in 15 steps of 15, so the last is 15 × 15 = 225.
    ASSERT_EQ(darkness.size(), 15u);
    for (size_t k = 0; k < 15; ++k)
    {
        EXPECT_EQ(darkness[k], 15 * static_cast<int>(k + 1));
        EXPECT_EQ(fountainsAt[k], k < 14 ? 0 : 2) << "both fountains once, at 225";
    }
    // From (125, 300) to (325, 300): 40 steps of 5 pixels.
    ASSERT_EQ(flight.size(), 40u);
    for (size_t k = 0; k < 40; ++k)
        EXPECT_EQ(flight[k], 130 + 5 * static_cast<int>(k));
    EXPECT_EQ(cup->GetPosition().mX, 325);
    EXPECT_EQ(cup->GetPosition().mY, 300);
    EXPECT_EQ(cup->GetAlpha(), 0);
    // Two reports: the key earlier and the cup at the end of its fade.
    EXPECT_EQ(mModel.mItemFound, 2);
    EXPECT_EQ(mApp.mMusic->mCalls.size(), 2u);
    EXPECT_TRUE(room.mLastItemMode) << "the room stays darkened";
    EXPECT_EQ(room.mLastItemDarkness, 225);
    // Completion is reported on the tick after the sequence ends, not within it.
    Tick();
    EXPECT_EQ(mModel.mRoomComplete, 1);
}

TEST_F(RoomFoundSequenceTest, WhichItemsAreCelebrated)
{
    const struct
    {
        const char* mWhat;
        std::string mItem; // attributes of the item clicked at (100, 100)
        bool mRoomsLast;   // the only item to find (else a second item stays)
        int mLevelItemsLeft;
        bool mCelebrated;
        int mItemFound;     // reports at the end of the sequence
        size_t mHiddenLeft; // entries of the list of items to find afterwards
    } cases[] = {
        {"the level's last, the room having more", "name=\"cup\"", false, 1, true, 1, 1},
        {"the room's last, the level having more", "name=\"cup\"", true, 5, true, 1, 0},
        {"a bonus item with one item left in the level",
         "name=\"gem\" item_type=\"bonus_item\" bonus_type=\"2\"", false, 1, false, 0, 1},
        {"an animated bonus item last in the room", "name=\"cat\" item_type=\"anim_bonus_item\"", true, 5,
         false, 1, 0},
    };
    // Numbers each case's picture file so that every case writes a file of its own in the shared
    // folder.
    int row = 0;
    for (const auto& c : cases)
    {
        mModel.mItemFound = 0;
        // The model's level-wide count; 1 makes the clicked item the level's last.
        mModel.mItemsLeft = c.mLevelItemsLeft;
        const std::string picture = Square("clicked" + std::to_string(++row), 0xFF00AA00);
        const std::string clicked = "<Item " + c.mItem + " path=\"" + picture + "\" position=\"100,100\"/>\n";
        RoomViewer& room =
            LoadRoom(WriteRoom("", clicked + (c.mRoomsLast ? "" : Items({SquareItem("far", 500, 500)}))));
        Show(room);
        Click(100, 100);
        ASSERT_NE(room.mSelectedItem, nullptr) << c.mWhat;
        // After five ticks any celebration has begun, so mLastItemMode tells whether the item is
        // celebrated.
        Tick(5);
        EXPECT_EQ(room.mLastItemMode, c.mCelebrated) << c.mWhat;
        Finish(room);
        EXPECT_EQ(mModel.mItemFound, c.mItemFound) << c.mWhat;
        EXPECT_EQ(room.mHiddenItems.size(), c.mHiddenLeft) << c.mWhat;
        // Each room is hidden before the next case so that only one room is shown; the rooms
        // themselves stay in mRooms until the test ends.
        Hide(room);
    }
}

TEST_F(RoomFoundSequenceTest, APartThatIsNotTheLastFadesButStaysToFind)
{
    // A single multi-part entry: it is the room's only item to find, but its two parts are clicked
    // and found one at a time.
    RoomViewer& room = LoadRoom(
        WriteRoom("", "<Item name=\"keys\" item_type=\"multi_item\">\n" +
                          Items({SquareItem("key1", 100, 100), SquareItem("key2", 300, 100)}) + "</Item>\n"));
    Show(room);
    Click(100, 100);
    ASSERT_NE(room.mSelectedItem, nullptr);
    Tick(5);
    EXPECT_FALSE(room.mLastItemMode) << "the room's only entry, but not its last part";
    Finish(room);
    // The first part fades without a report and its entry stays, with one part left.
    EXPECT_EQ(mModel.mItemFound, 0);
    EXPECT_EQ(room.GetNumItemsLeft(), 1);

    Click(300, 100);
    ASSERT_NE(room.mSelectedItem, nullptr);
    Tick(5);
    EXPECT_TRUE(room.mLastItemMode) << "its last part";
    Finish(room);
    EXPECT_EQ(mModel.mItemFound, 1);
    EXPECT_EQ(room.GetNumItemsLeft(), 0);
}

TEST_F(RoomFoundSequenceTest, ASequencePausesWhileItsRoomIsAway)
{
    RoomViewer& room =
        LoadRoom(WriteRoom("", Items({SquareItem("cup", 100, 100), SquareItem("key", 200, 100)})));
    Show(room);
    Click(100, 100);
    GameItems::Item* cup = room.mSelectedItem;
    ASSERT_NE(cup, nullptr);
    // 23 ticks is past several steps of 5, so the fade is part-way when the room is hidden.
    Tick(23);
    const int alpha = cup->GetAlpha();
    EXPECT_LT(alpha, 255);
    Hide(room);
    // 200 ticks is more than the whole fade of 130 updates, so an unchanged alpha shows the room
    // is not updated while off the widget manager.
    Tick(200);
    EXPECT_EQ(cup->GetAlpha(), alpha);
    Show(room);
    const std::vector<Step> rest = FadeSteps(room, cup);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.front().mAlpha, alpha - 10) << "continues where it stopped";
    EXPECT_EQ(rest.back().mAlpha, 0);
    EXPECT_EQ(mModel.mItemFound, 1);
}

TEST_F(RoomFoundSequenceTest, AMultiPartEntryLastInItsRoomIsFoundToTheEndWhateverHappensMeanwhile)
{
    // One file, loaded again as a fresh room for each case.
    const std::string path =
        WriteRoom("", "<Item name=\"key\" item_type=\"multi_item\">\n" +
                          Items({SquareItem("key1", 100, 100), SquareItem("key2", 300, 100)}) + "</Item>\n");
    // Done at every tick of each found sequence.
    const struct
    {
        const char* mWhat;
        // Run before each tick of a part's sequence, with t counting that sequence's ticks from 0.
        std::function<void(RoomViewer&, int)> mMeanwhile;
    } cases[] = {
        {"nothing", [](RoomViewer&, int) {}},
        {"clicks beside the parts", [this](RoomViewer&, int) { Click(600, 500); }},
        {"clicks on both parts' places",
         [this](RoomViewer&, int t) { t % 2 == 0 ? Click(100, 100) : Click(300, 100); }},
        {"the pointer over both parts",
         [this](RoomViewer&, int t) { mApp.mWidgetManager->MouseMove(t % 2 == 0 ? 100 : 300, 100); }},
        {"the hint button", [this](RoomViewer&, int) { Click(690, 76); }},
        {"the state report",
         [](RoomViewer& room, int)
         {
             std::ostringstream out;
             // Taken at every tick; the checks below require the report to leave the sequence
             // running to its end.
             StateReport::ReportGameWidget(out, &room);
         }},
        {"leaving to the map and coming back",
         [this](RoomViewer& room, int t)
         {
             // Only every 25th tick leaves, so each sequence still advances between absences.
             if (t % 25 != 0)
                 return;
             Hide(room);
             Tick(10);
             Show(room);
         }},
    };
    for (const auto& c : cases)
    {
        // The model is shared by all cases, so its counters are reset for each.
        mModel.mItemFound = 0;
        mModel.mHintsSpent = 0;
        RoomViewer& room = LoadRoom(path);
        Show(room);
        for (const int x : {100, 300})
        {
            Click(x, 100);
            ASSERT_NE(room.mSelectedItem, nullptr) << c.mWhat;
            // Bounded by 2000 ticks so that a sequence that never ends fails the next check
            // instead of hanging.
            for (int t = 0; t < 2000 && room.mSelectedItem != nullptr; ++t)
            {
                c.mMeanwhile(room, t);
                Tick();
            }
            ASSERT_EQ(room.mSelectedItem, nullptr) << c.mWhat << ": the sequence of the part at " << x;
            EXPECT_EQ(mModel.mItemFound, x == 100 ? 0 : 1)
                << c.mWhat << ": found once its last part has gone";
        }
        EXPECT_TRUE(room.mLastItemMode) << c.mWhat;
        EXPECT_TRUE(room.mHiddenItems.empty()) << c.mWhat;
        // Hint button clicks during the fades spend no hint.
        EXPECT_EQ(mModel.mHintsSpent, 0) << c.mWhat;
        // Completion is reported on the tick after the last part's sequence ends.
        Tick();
        EXPECT_TRUE(room.mRoomComplete) << c.mWhat;
        Hide(room);
    }
}
} // namespace
