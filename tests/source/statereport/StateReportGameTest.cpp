// The state report's room lines: written on every tick of a play, they leave the play as it is (a multi-part
// item's found sequence, a running animated bonus item, the program's random numbers) and name points at
// which the items to find answer a click.
#include <sstream>

#include "../room/RoomFixtures.h"
#include "core/Common.h"
#include "items/AnimBonusItem.h"
#include "items/MultiItem.h"
#include "statereport/StateReport.h"

namespace
{
using GameScreens::RoomViewer;

// A cup, a cat that runs along the bottom of the room (an animated bonus item, also one of the things to
// find) and three keys of one multi-part entry, which are found last.
class StateReportGameTest : public roomtest::RoomTest
{
protected:
    std::string PlayRoom()
    {
        const std::string keys = "<Item name=\"key\" item_type=\"multi_item\">\n" +
                                 Items({SquareItem("key1", 300, 100), SquareItem("key2", 400, 100),
                                        SquareItem("key3", 500, 100)}) +
                                 "</Item>\n";
        return WriteRoom("", Items({SquareItem("cup", 100, 100),
                                    SquareItem("cat", 50, 500,
                                               "item_type=\"anim_bonus_item\" bonus_type=\"TimeBonus\" "
                                               "idle_time=\"20\" start_time=\"0\" play_time=\"600\" "
                                               "stop_time=\"20\" start_point=\"50,500\" "
                                               "end_point=\"550,500\"")}) +
                                 keys);
    }

    // What a tick leaves of the play: the room's lists and celebration, what the model was told, and every
    // item's drawing state (a multi-part item's parts one by one, with its current part).
    std::string State(RoomViewer& room)
    {
        std::ostringstream out;
        out << room.mUpdateCount << " selected " << (room.mSelectedItem != nullptr) << " hidden "
            << room.mHiddenItems.size() << " found " << room.mFoundItems.size() << " dark "
            << room.mLastItemDarkness << " reported " << mModel.mItemFound << " bonuses "
            << mModel.mBonuses.size() << " complete " << room.mRoomComplete;
        for (GameItems::Item* item : room.mItems)
        {
            if (auto* multi = dynamic_cast<GameItems::MultiItem*>(item))
            {
                out << " | parts " << multi->mParts.size();
                for (GameItems::Item* part : multi->mParts)
                    out << ' ' << part->GetName() << (part == multi->mCurrentPart ? "*" : "") << ' '
                        << part->GetAlpha() << ' ' << part->GetPosition().mX << ',' << part->GetPosition().mY;
                continue;
            }
            out << " | " << item->GetName() << ' ' << item->GetAlpha() << ' ' << item->GetPosition().mX << ','
                << item->GetPosition().mY;
            if (auto* animated = dynamic_cast<GameItems::AnimBonusItem*>(item))
                out << " state " << animated->mState;
        }
        return out.str();
    }

    // Plays the room from the same random numbers: the cup, then the cat where it runs, then the keys in
    // turn, each clicked at the first tick no found sequence runs. With report set, the room's report
    // lines are written after every tick and each point named for an item to find is checked to find it.
    // Returns the state after every tick and the program's next random number at the end.
    std::vector<std::string> Play(bool report)
    {
        Vexa::SRand(7);
        mModel.mItemFound = 0;
        mModel.mItemsLeft = 99;
        mModel.mBonuses.clear();
        RoomViewer& room = LoadRoom(PlayRoom());
        Show(room);
        const int cat = IndexOf(room, "cat");
        const std::vector<Vexa::TPoint<int>> keys = {{300, 100}, {400, 100}, {500, 100}};
        size_t clicked = 0;
        std::vector<std::string> states;
        for (int tick = 0; tick < 3000 && !room.mRoomComplete; ++tick)
        {
            if (tick > 3 && room.mSelectedItem == nullptr && clicked < 2 + keys.size())
            {
                const Vexa::TPoint<int> point = clicked == 0 ? Vexa::TPoint<int>(100, 100)
                                                : clicked == 1
                                                    ? room.mItems[static_cast<size_t>(cat)]->GetPosition()
                                                    : keys[clicked - 2];
                Click(point.mX, point.mY);
                EXPECT_NE(room.mSelectedItem, nullptr) << "click " << clicked << " found nothing";
                clicked++;
            }
            Tick();
            if (report)
                CheckReport(room);
            states.push_back(State(room));
        }
        states.push_back("next random " + std::to_string(Vexa::Rand()));
        Hide(room);
        return states;
    }

    // Writes the room's report lines; while no found sequence runs, every point named for an item to find
    // lies on one of its pictures (the hit test of a plain picture, which is what a click asks a part).
    void CheckReport(RoomViewer& room)
    {
        std::ostringstream out;
        StateReport::ReportGameWidget(out, &room);
        if (room.mSelectedItem != nullptr)
            return;
        std::istringstream lines(out.str());
        size_t entry = 0;
        for (std::string line; std::getline(lines, line);)
        {
            std::istringstream words(line);
            std::string kind;
            std::string name;
            int x = 0;
            int y = 0;
            if (!(words >> kind >> name >> x >> y) || kind != "hidden")
                continue;
            // The lines follow the list of items to find.
            ASSERT_LT(entry, room.mHiddenItems.size()) << line;
            GameItems::Item* item = room.mItems[static_cast<size_t>(room.mHiddenItems[entry++])];
            std::vector<GameItems::Item*> pictures = {item};
            if (auto* multi = dynamic_cast<GameItems::MultiItem*>(item))
                pictures = multi->mParts;
            bool onPicture = false;
            for (GameItems::Item* picture : pictures)
                onPicture = onPicture || picture->Item::ContainsClick(x, y);
            EXPECT_TRUE(onPicture) << line << " at update " << room.mUpdateCount;
        }
    }
};

TEST_F(StateReportGameTest, WritingTheReportEveryTickLeavesThePlayAsItIs)
{
    const std::vector<std::string> without = Play(false);
    const std::vector<std::string> with = Play(true);
    ASSERT_EQ(with.size(), without.size());
    for (size_t i = 0; i < with.size(); ++i)
        ASSERT_EQ(with[i], without[i]) << "tick " << i;
    EXPECT_EQ(mModel.mItemFound, 3) << "the cup, the cat and the keys";
    EXPECT_NE(with[with.size() - 2].find("complete 1"), std::string::npos);
}
} // namespace
