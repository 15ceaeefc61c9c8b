// The animated bonus item: bonus types by name, the found state, the calls the mini-games steer it with,
// and both round trips.
#include "items/AnimBonusItem.h"

#include "ItemFixtures.h"
#include "graphics/Image.h"
#include "items/AnimItem.h"
#include "xmlwriter/XMLWriter.h"

namespace
{
using GameItems::AnimBonusItem;
using Vexa::TPoint;

// Parse wraps the attributes in an Item element of type anim_bonus_item and hands its first start
// tag to ParseXML. mModel records the bonuses that found items report.
class AnimBonusItemTest : public itemtest::ItemTest
{
protected:
    void Parse(AnimBonusItem& item, const std::string& attributes)
    {
        Vexa::XMLParser parser;
        Vexa::XMLElement element;
        ASSERT_TRUE(itemtest::FirstStartTag(parser, element,
                                            "<Item item_type=\"anim_bonus_item\" " + attributes + "/>"));
        item.ParseXML(&parser, &element);
    }

    // The ramp at (100, 100): rectangle (80, 80, 40, 40), transparent in its top-left corner.
    std::string RampAt100() { return "path=\"" + Ramp() + "\" position=\"100,100\""; }

    itemtest::RecordingGameState mModel;
};

TEST_F(AnimBonusItemTest, BonusTypeIsReadByName)
{
    const std::string ramp = RampAt100();
    struct Case
    {
        std::string value;
        int type;
    };
    // Only exact, case-sensitive names map to a type. "timebonus", a number, an empty value and
    // "0" all give 0, and no name gives 4.
    const Case cases[] = {
        {"PuzzleGame", 1}, {"TimeBonus", 2}, {"FlyGame", 3},    {"MatchBonus", 5},
        {"FishBonus", 6},  {"RopeBonus", 7}, {"SimonBonus", 8}, {"timebonus", 0},
        {"2", 0},          {"", 0},          {"0", 0},
    };
    for (const Case& c : cases)
    {
        AnimBonusItem item(&mModel);
        Parse(item, "bonus_type=\"" + c.value + "\" " + ramp);
        EXPECT_EQ(item.mBonusType, c.type) << c.value;
    }
    AnimBonusItem noPicture(&mModel);
    // When the picture cannot be loaded, the bonus type falls back to 0 and the found text is
    // "Bonus Item".
    Parse(noPicture, "bonus_type=\"TimeBonus\" path=\"" + mFolder + "/missing.png\"");
    EXPECT_EQ(noPicture.mBonusType, 0);
    EXPECT_EQ(noPicture.GetFoundText(), "Bonus Item");
    // Casting up to Item and back down to AnimItem gives null, so this type is not an AnimItem.
    EXPECT_EQ(dynamic_cast<GameItems::AnimItem*>(static_cast<GameItems::Item*>(&noPicture)), nullptr)
        << "told apart from the animated item by its type";
}

TEST_F(AnimBonusItemTest, WithoutTravelPointsItKeepsItsPlace)
{
    AnimBonusItem item(&mModel);
    Parse(item, "idle_time=\"2\" start_time=\"3\" play_time=\"4\" stop_time=\"1\" " + RampAt100());
    int states = 0;
    // With no start or end point, the item stays at (100, 100) for all 40 updates while passing
    // through states 0 to 3; setting bit 1 << state for each state seen gives 0xF.
    for (int i = 0; i < 40; ++i)
    {
        item.Update();
        states |= 1 << item.GetState();
        ASSERT_EQ(item.GetPosition().mX, 100);
        ASSERT_EQ(item.GetPosition().mY, 100);
    }
    EXPECT_EQ(states, 0xF) << "every phase was passed";
}

TEST_F(AnimBonusItemTest, AHitAnywhereInTheRectangleFindsIt)
{
    AnimBonusItem item(&mModel);
    Parse(item, "bonus_type=\"FishBonus\" play_time=\"50\" end_point=\"300,100\" " + RampAt100());
    // The rectangle runs from x 80 to 119, so x 79 misses.
    EXPECT_FALSE(item.ContainsClick(79, 80));
    EXPECT_EQ(item.GetState(), 0);
    EXPECT_TRUE(item.ContainsClick(80, 80)) << "a fully transparent pixel is a hit";
    EXPECT_EQ(item.GetState(), AnimBonusItem::STATE_FOUND);

    // Found, it stands still on its cel while its timer counts.
    const int timer = item.mTimer;
    // Once found, updates still advance the timer by one each, but the state and position do not
    // change.
    for (int i = 0; i < 30; ++i)
        item.Update();
    EXPECT_EQ(item.mTimer, timer + 30);
    EXPECT_EQ(item.GetState(), AnimBonusItem::STATE_FOUND);
    EXPECT_EQ(item.GetPosition().mX, 100);

    EXPECT_TRUE(mModel.mBonuses.empty());
    // RemoveIfFound reports the bonus type (6, FishBonus) to the model.
    EXPECT_TRUE(item.RemoveIfFound());
    EXPECT_EQ(mModel.mBonuses, std::vector<int>{6});

    // The decoration has no model and type 0, so RemoveIfFound returns false, and the item is in
    // the found state afterwards.
    AnimBonusItem sprite(nullptr);
    Parse(sprite, "bonus_type=\"0\" decoration=\"true\" " + RampAt100());
    EXPECT_FALSE(sprite.RemoveIfFound());
    EXPECT_EQ(sprite.GetState(), AnimBonusItem::STATE_FOUND);
    EXPECT_EQ(mModel.mBonuses.size(), 1u);
}

TEST_F(AnimBonusItemTest, SteeringCalls)
{
    AnimBonusItem item(nullptr);
    Parse(item, "idle_time=\"10\" play_time=\"100\" " + RampAt100());

    // SetStart moves the item at once. Its rectangle's x becomes 5 - 20, half of the 40-wide ramp
    // to the left.
    item.SetStart(TPoint<int>(5, 6));
    EXPECT_EQ(item.GetStart().mX, 5);
    EXPECT_EQ(item.GetStart().mY, 6);
    EXPECT_EQ(item.GetPosition().mX, 5) << "moved there at once";
    EXPECT_EQ(item.GetRect().mX, 5 - 20);

    // Indexes 4 and -1 are ignored. Slot 0 keeps idle_time 10, and slot 3 stays 0 because no
    // stop_time was given.
    item.SetTimingMapItem(4, 100);
    item.SetTimingMapItem(-1, 100);
    EXPECT_EQ(item.mTimingMap[0], 10);
    EXPECT_EQ(item.mTimingMap[3], 0);
    item.SetTimingMapItem(3, 7);
    EXPECT_EQ(item.mTimingMap[3], 7);

    // Reset in the middle of the play phase: idle again with the timer kept, so the next update starts.
    item.SetState(2);
    item.mTimer = 40;
    // The state goes back to idle but the timer stays at 40. That is already past the idle time of
    // 10, so the next Update moves to state 1 and puts the item back at its start point, x 5.
    item.ResetState();
    EXPECT_EQ(item.GetState(), 0);
    EXPECT_EQ(item.mTimer, 40);
    item.SetPosition(TPoint<int>(60, 60));
    item.Update();
    EXPECT_EQ(item.GetState(), 1);
    EXPECT_EQ(item.GetPosition().mX, 5);
}

TEST_F(AnimBonusItemTest, AMiniGameTripEndsAtTheDestinationInTheStopPhase)
{
    AnimBonusItem fish(nullptr);
    Parse(fish, "bonus_type=\"0\" " + RampAt100());
    fish.ResetState();
    fish.SetStart(TPoint<int>(0, 300));
    fish.SetDestination(TPoint<int>(800, 200));
    // With an idle time of 0 and a play time of 80, the trip takes 83 updates: 1 in idle, 1 in
    // start and 81 in play, before the stop state.
    fish.SetTimingMapItem(0, 0);
    fish.SetTimingMapItem(2, 80);
    int ticks = 0;
    while (fish.GetState() != 3 && ticks < 1000)
    {
        fish.Update();
        ++ticks;
        if (fish.GetState() == 2 && fish.mTimer == 40)
        {
            // Halfway through play (timer 40 of 80), x has gone halfway from 0 to 800, to 400.
            EXPECT_EQ(fish.GetPosition().mX, 400);
        }
    }
    EXPECT_EQ(ticks, 83); // idle 1, start 1, play 81
    EXPECT_EQ(fish.GetPosition().mX, 800);
    EXPECT_EQ(fish.GetPosition().mY, 200);
    EXPECT_EQ(fish.GetDestination().mX, 800);
}

// The name holds two spaces, which must survive both round trips.
const char* kEveryAttribute =
    "name=\"silver  bell\" bonus_type=\"SimonBonus\" idle_time=\"10\" start_time=\"11\" "
    "play_time=\"12\" stop_time=\"13\" idle_frames=\"0,0\" start_frames=\"0,0\" "
    "play_frames=\"0,0\" stop_frames=\"0,0\" frame_delay=\"2\" cols=\"2\" rows=\"2\" "
    "start_point=\"3,4\" end_point=\"-5,6\" alpha=\"200\" shade=\"100\" ";

TEST_F(AnimBonusItemTest, ItemElementRoundTrip)
{
    AnimBonusItem item(&mModel);
    Parse(item, kEveryAttribute + RampAt100());
    // cols="2" halves the 40-wide ramp, so the rectangle is 20 wide, and centred on x 100 it
    // starts at x 90.
    ASSERT_EQ(item.GetRect().mWidth, 20);
    const std::string path = mFolder + "/room.xml";
    {
        Vexa::XMLWriter writer;
        ASSERT_TRUE(writer.OpenFile(path));
        item.SaveXML(&writer);
        // Type 4 has no name, so the second element writes it as the number 4.
        item.mBonusType = 4;
        item.SaveXML(&writer);
        ASSERT_TRUE(writer.CloseFile());
    }
    const std::string text = gmtest::ReadFile(path);
    EXPECT_NE(
        text.find("frame_delay=\"2\" cols=\"2\" rows=\"2\" bonus_type=\"SimonBonus\" start_point=\"3,4\" "
                  "end_point=\"-5,6\"/>"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("bonus_type=\"4\""), std::string::npos) << "a type without a name as its number";

    Vexa::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    Vexa::XMLElement element;
    // Reading takes the first element, the one written with SimonBonus (8).
    ASSERT_TRUE(parser.NextElement(&element));
    AnimBonusItem read(&mModel);
    read.ParseXML(&parser, &element);
    EXPECT_EQ(read.GetName(), "silver  bell");
    EXPECT_EQ(read.mBonusType, 8);
    EXPECT_EQ(read.mTimingMap[3], 13);
    EXPECT_EQ(read.mFrameDelay, 2);
    EXPECT_EQ(read.GetStart().mX, 3);
    EXPECT_EQ(read.GetDestination().mX, -5);
    EXPECT_EQ(read.GetImage()->mNumRows, 2);
    EXPECT_EQ(read.GetRect().mX, 90);
    EXPECT_EQ(read.GetAlpha(), 200);
    EXPECT_EQ(read.GetShade(), 100);
}

TEST_F(AnimBonusItemTest, RecordAddsTypeAndPointsAndRestoresAFoundItemIdle)
{
    AnimBonusItem item(&mModel);
    Parse(item, kEveryAttribute + RampAt100());
    ASSERT_TRUE(item.ContainsClick(100, 100));
    // The item is now found and on frame 3; the record read back below must still start idle at
    // timer 0 and frame 0.
    item.mFrame = 3;
    std::ostringstream out;
    item.Save(out);
    const std::string record = out.str();
    EXPECT_EQ(record.rfind("anim_bonus_item\n0\n0\n0\nsilver  bell\n", 0), 0u) << record;
    // The record ends with the four frame lists, the frame delay 2, cols 2, rows 2, the bonus type
    // 8 and the two points.
    const std::string tail = "\n0,0\n2\n2\n2\n8\n3,4\n-5,6\n";
    EXPECT_EQ(record.substr(record.size() - tail.size()), tail) << record;

    std::istringstream in(record);
    std::string tag;
    in >> tag;
    AnimBonusItem read(&mModel);
    ASSERT_TRUE(read.Load(in));
    EXPECT_EQ(read.GetState(), 0);
    EXPECT_EQ(read.mTimer, 0);
    EXPECT_EQ(read.mFrame, 0);
    EXPECT_EQ(read.mBonusType, 8);
    EXPECT_EQ(read.GetStart().mY, 4);
    EXPECT_EQ(read.GetDestination().mY, 6);
    EXPECT_EQ(read.GetPosition().mX, 100) << "not moved to the start point";
    EXPECT_EQ(read.GetRect().mWidth, 20);

    // Cutting the last 5 characters removes the "-5,6" end-point line and its newline, so Load
    // fails on the shortened record.
    std::istringstream cut(record.substr(0, record.size() - 5));
    cut >> tag;
    AnimBonusItem partial(&mModel);
    EXPECT_FALSE(partial.Load(cut));
}
} // namespace
