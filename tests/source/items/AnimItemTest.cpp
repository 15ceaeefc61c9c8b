// The animated item: phase clock, cel choice, travel, the one-cel rectangle and hit test, cel drawing, and
// both round trips.
#include "items/AnimItem.h"

#include "ItemFixtures.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "xmlwriter/XMLWriter.h"

namespace
{
using GameItems::AnimItem;
using Vexa::TPoint;

// 400 x 30, ten cels of 40 x 30 in one row; cel c is red 10 + 20c. Cel 0 is opaque in its left half only,
// every other cel is opaque throughout.
uint32_t Strip(int x, int)
{
    // The cel index comes from the column alone: pixel x = 130 lies in cel 130 / 40 = 3, so its
    // red is 10 + 20 * 3 = 70, the value the drawing test looks for.
    const int cel = x / 40;
    // Only cel 0 has a transparent right half (local x 20 to 39). The hit test relies on this to
    // show that clicks read cel 0 whatever cel is showing.
    if (cel == 0 && x >= 20)
        return 0;
    // Alpha is 0xFF and red sits in bits 16 to 23. The largest cel, 9, gives 190, so the value
    // never spills into the alpha byte.
    return 0xFF000000u | static_cast<uint32_t>(10 + 20 * cel) << 16;
}

class AnimItemTest : public itemtest::ItemTest
{
protected:
    // Wraps the attributes in an Item start tag that already carries item_type="anim_item". The
    // item reads only the first start tag. A failed ASSERT_TRUE here returns from this helper
    // only, not from the test.
    void Parse(AnimItem& item, const std::string& attributes)
    {
        Vexa::XMLParser parser;
        Vexa::XMLElement element;
        ASSERT_TRUE(
            itemtest::FirstStartTag(parser, element, "<Item item_type=\"anim_item\" " + attributes + "/>"));
        item.ParseXML(&parser, &element);
    }

    // Rewrites strip.png in the test's folder on each call and returns its path.
    std::string StripPicture() { return itemtest::WritePicture(mFolder, "strip.png", 400, 30, Strip); }

    // The strip at (100, 100) in ten columns: rectangle (80, 85, 40, 30).
    std::string StripAttributes()
    {
        // With ten columns a cel is 40 x 30, so centring it on (100, 100) gives x = 100 - 20 = 80
        // and y = 100 - 15 = 85.
        return "path=\"" + StripPicture() + "\" cols=\"10\" rows=\"1\" position=\"100,100\"";
    }
};

TEST_F(AnimItemTest, PhasesChangeWhenTheTimerPassesTheirDuration)
{
    AnimItem item;
    // Durations are idle 3, start 0, play 2 and stop 1. So the phases last 3 updates for the first
    // idle, then 1, 3 and 2 updates, then 4 for the next idle, which is the expected sequence
    // below.
    Parse(item, "idle_time=\"3\" start_time=\"0\" play_time=\"2\" stop_time=\"1\" start_point=\"5,6\" "
                "position=\"40,40\"");
    // A phase entered by a change lasts its duration plus one tick; the first idle phase its duration.
    const int expected[] = {0, 0, 0, 1, 2, 2, 2, 3, 3, 0, 0, 0, 0, 1, 2};
    for (int tick = 0; tick < 15; ++tick)
    {
        item.Update();
        // The message counts updates from 1, so a mismatch names the update the way the
        // expectations are written.
        EXPECT_EQ(item.mState, expected[tick]) << "update " << tick + 1;
        if (tick == 2)
        {
            EXPECT_EQ(item.GetPosition().mX, 40) << "idle: still where it was read";
        }
        if (tick == 3)
        {
            // Update 4 is the first in the start phase, and entering it moves the item to
            // start_point's x of 5.
            EXPECT_EQ(item.GetPosition().mX, 5) << "the start phase begins at the start point";
        }
    }

    // A default item, never parsed, leaves idle and start after one update each. So its default
    // idle and start durations behave like 0, and the start point set here is taken on entering
    // the start phase.
    AnimItem fresh;
    fresh.mStart = TPoint<int>(9, 9);
    fresh.Update();
    EXPECT_EQ(fresh.mState, 1);
    EXPECT_EQ(fresh.GetPosition().mX, 9);
    fresh.Update();
    EXPECT_EQ(fresh.mState, 2);
}

// Starts the play phase of an item with idle and start durations 0: two updates.
void EnterPlay(AnimItem& item)
{
    // With idle and start durations 0, the first update enters start and the second enters play.
    // The timer reads 0 on the update that enters a phase.
    item.Update();
    item.Update();
    ASSERT_EQ(item.mState, 2);
    ASSERT_EQ(item.mTimer, 0);
}

TEST_F(AnimItemTest, TravelsFromTheStartToTheEndWhilePlaying)
{
    AnimItem item;
    // Travel runs over 100 play ticks from (0, 0) to (10, -10). The position attribute is
    // overwritten as soon as the start phase begins.
    Parse(item,
          "play_time=\"100\" stop_time=\"5\" start_point=\"0,0\" end_point=\"10,-10\" position=\"70,70\"");
    EnterPlay(item);
    EXPECT_EQ(item.GetPosition().mX, 0);
    struct Stop
    {
        int tick, x, y;
    };
    // The tick count accumulates across the stops and is never reset, so each stop is an absolute
    // number of updates into the play phase.
    int tick = 0;
    // 3.3 and -3.3 truncate toward zero.
    for (const Stop& stop : {Stop{33, 3, -3}, Stop{50, 5, -5}, Stop{99, 9, -9}, Stop{100, 10, -10}})
    {
        // At tick 33 the item has gone 33 / 100 of the way: x = 10 * 0.33 = 3.3 and y = -3.3, both
        // truncated toward zero to 3 and -3.
        while (tick < stop.tick)
        {
            item.Update();
            ++tick;
        }
        EXPECT_EQ(item.GetPosition().mX, stop.x) << "tick " << stop.tick;
        EXPECT_EQ(item.GetPosition().mY, stop.y) << "tick " << stop.tick;
    }
    // The stop and idle phases show it at the end point; the next start puts it back.
    for (int i = 0; i < 7; ++i)
    {
        item.Update();
        EXPECT_EQ(item.GetPosition().mX, 10);
    }
    EXPECT_EQ(item.mState, 0);
    item.Update();
    EXPECT_EQ(item.mState, 1);
    EXPECT_EQ(item.GetPosition().mX, 0);
}

TEST_F(AnimItemTest, TravelEndsAtOnceWithoutAPlayDuration)
{
    AnimItem item;
    // Without play_time the play duration is 0, so the very update that enters play already shows
    // the end point.
    Parse(item, "start_point=\"0,0\" end_point=\"10,-10\"");
    EnterPlay(item);
    EXPECT_EQ(item.GetPosition().mX, 10);
    EXPECT_EQ(item.GetPosition().mY, -10);

    AnimItem fromStartOnly;
    // No end_point is given, so travel heads for (0, 0). After 5 of 10 ticks the item is at (20 *
    // 0.5, 40 * 0.5) = (10, 20).
    Parse(fromStartOnly, "play_time=\"10\" start_point=\"20,40\" position=\"1,1\"");
    EnterPlay(fromStartOnly);
    for (int i = 0; i < 5; ++i)
        fromStartOnly.Update();
    EXPECT_EQ(fromStartOnly.GetPosition().mX, 10) << "half way toward (0, 0)";
    EXPECT_EQ(fromStartOnly.GetPosition().mY, 20);
}

TEST_F(AnimItemTest, CelsStepThroughThePhasesRange)
{
    struct Case
    {
        const char* attributes;
        std::vector<int> cels; // after each update from the one that enters the start phase
    };
    // Reading the cases: 2 to 5 with delay 3 holds each cel 3 updates and wraps back to 2. A
    // reversed range with a positive delay stays on 5. Delay -2 alternates 5 and 4, two updates
    // each. Delay 0 never touches the preset cel.
    const Case cases[] = {
        {"start_frames=\"2,5\" frame_delay=\"3\"",
         {2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
        {"start_frames=\"5,2\" frame_delay=\"3\"", std::vector<int>(21, 5)},
        {"start_frames=\"5,2\" frame_delay=\"-2\"",
         {5, 5, 4, 4, 5, 5, 4, 4, 5, 5, 4, 4, 5, 5, 4, 4, 5, 5, 4, 4, 5}},
        {"start_frames=\"2,5\" frame_delay=\"0\"", std::vector<int>(21, 7)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        AnimItem item;
        // start_time 20 keeps all 21 updates in the start phase. The default idle duration lets
        // the first update enter it.
        Parse(item, std::string(c.attributes) + " start_time=\"20\" " + StripAttributes());
        // Cel 7 lies in no case's range, so any case that leaves it shows that no cel was chosen.
        item.mFrame = 7;
        std::vector<int> cels;
        for (int tick = 0; tick < 21; ++tick)
        {
            item.Update();
            cels.push_back(item.mFrame);
        }
        EXPECT_EQ(cels, c.cels);
    }
}

TEST_F(AnimItemTest, RectangleIsOneCelAndTheHitTestReadsTheFirstCel)
{
    AnimItem item;
    Parse(item, StripAttributes());
    EXPECT_EQ(item.GetRect().mX, 80);
    EXPECT_EQ(item.GetRect().mY, 85);
    EXPECT_EQ(item.GetRect().mWidth, 40);
    EXPECT_EQ(item.GetRect().mHeight, 30);
    item.mFrame = 3;
    // (85, 100) is local (5, 15), in the opaque left half of cel 0, so it hits even though cel 3
    // is current.
    EXPECT_TRUE(item.ContainsClick(85, 100));
    // Local x 25 is at or past 20, where cel 0 is transparent.
    EXPECT_FALSE(item.ContainsClick(105, 100)) << "transparent in cel 0, whatever cel shows";
    // x 125 is past the rectangle's right edge at 80 + 40 = 120.
    EXPECT_FALSE(item.ContainsClick(125, 100)) << "outside the cel";

    // Without a picture the grid attributes are not read.
    AnimItem bare;
    // The picture does not load, so cols and frame_delay are skipped: the delay keeps its default
    // 1 and the rectangle keeps rect's width 3.
    Parse(bare, "path=\"" + mFolder + "/missing.png\" cols=\"10\" frame_delay=\"4\" rect=\"1,2,3,4\"");
    EXPECT_EQ(bare.mFrameDelay, 1);
    EXPECT_EQ(bare.GetRect().mWidth, 3);

    // A grid of no columns would leave no cel size: it is ignored.
    AnimItem noColumns;
    // Zero columns and negative rows would give a cel of no size, so the whole 400 x 30 picture is
    // the rectangle.
    Parse(noColumns, "path=\"" + StripPicture() + "\" cols=\"0\" rows=\"-3\" position=\"100,100\"");
    EXPECT_EQ(noColumns.GetRect().mWidth, 400);
    EXPECT_EQ(noColumns.GetRect().mHeight, 30);
}

TEST_F(AnimItemTest, DrawsTheCurrentCelWithoutGlow)
{
    AnimItem item;
    Parse(item, StripAttributes() + " glow=\"true\"");
    // Glow is set both by attribute and by setter, yet the checks below expect no glow pixels.
    item.SetGlow(true);
    // Each call draws into a new 200 x 200 canvas and returns a copy of its pixels. The zero
    // checks below count on untouched pixels reading 0.
    auto draw = [&](float rotation, bool bloom)
    {
        item.SetRotationRadians(rotation);
        Vexa::MemoryImage canvas;
        canvas.Create(200, 200);
        Vexa::Graphics g(&canvas);
        if (bloom)
            item.DrawBloom(&g);
        else
            item.Draw(&g, false);
        std::vector<uint32_t> bits(canvas.GetBits(), canvas.GetBits() + 200 * 200);
        return bits;
    };
    auto red = [](uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xFF); };

    // Cel 3 has red 10 + 20 * 3 = 70, which separates it from every other cel.
    item.mFrame = 3;
    std::vector<uint32_t> shown = draw(0.0f, false);
    EXPECT_NEAR(red(shown[100 * 200 + 100]), 70, 2);
    // The rectangle's top-left pixel (80, 85) already shows cel 3, so the source is offset to the
    // current cel rather than starting at the picture's left edge.
    EXPECT_NEAR(red(shown[85 * 200 + 80]), 70, 2) << "the cel's top-left at the rectangle's";
    // x = 78 is two pixels left of the rectangle, where a glow would show.
    EXPECT_EQ(shown[100 * 200 + 78], 0u) << "no glow";
    EXPECT_EQ(shown[100 * 200 + 120], 0u);

    // A half turn about (100, 100) keeps the centre on cel 3. x = 76 stays empty because the cel
    // still spans x = 80 to 119.
    shown = draw(3.1415927f, false);
    EXPECT_NEAR(red(shown[100 * 200 + 100]), 70, 2) << "turned about the cel's centre";
    EXPECT_EQ(shown[100 * 200 + 76], 0u);

    // A bloom of 4 grows the 40-pixel cel to x = 76 to 123, so x = 78 is covered and x = 70 is
    // not.
    item.SetBloom(4);
    shown = draw(0.0f, true);
    EXPECT_NEAR(red(shown[100 * 200 + 78]), 70, 2) << "the cel grown by 4 pixels";
    EXPECT_EQ(shown[100 * 200 + 70], 0u);

    // Cel 12 is beyond the ten cels of the grid. Both drawing paths, rotated or not, must then
    // draw nothing.
    item.mFrame = 12; // outside the grid
    for (float rotation : {0.0f, 1.0f})
    {
        shown = draw(rotation, false);
        EXPECT_EQ(shown[100 * 200 + 100], 0u);
        shown = draw(rotation, true);
        EXPECT_EQ(shown[100 * 200 + 100], 0u);
    }
}

// The doubled space in the name checks that whitespace survives both round trips. The trailing
// space separates this string from the attributes appended after it.
const char* kEveryAttribute =
    "name=\"cat on  the roof\" idle_time=\"10\" start_time=\"11\" play_time=\"12\" "
    "stop_time=\"13\" idle_frames=\"0,1\" start_frames=\"2,3\" play_frames=\"4,5\" "
    "stop_frames=\"6,9\" frame_delay=\"2\" start_point=\"3,4\" end_point=\"-5,6\" "
    "alpha=\"200\" shade=\"100\" rotation=\"0.5\" additive=\"true\" decoration=\"true\" ";

TEST_F(AnimItemTest, ItemElementRoundTrip)
{
    AnimItem item;
    Parse(item, kEveryAttribute + StripAttributes());
    const std::string path = mFolder + "/room.xml";
    {
        Vexa::XMLWriter writer;
        ASSERT_TRUE(writer.OpenFile(path));
        item.SaveXML(&writer);
        ASSERT_TRUE(writer.CloseFile());
    }
    const std::string text = gmtest::ReadFile(path);
    // rfind at position 0 equals 0 only when the text begins with this prefix. This pins additive
    // and decoration before the name.
    EXPECT_EQ(text.rfind("<Item item_type=\"anim_item\" additive=\"true\" decoration=\"true\" name=", 0), 0u)
        << text;
    // cols and rows are written between frame_delay and start_point, and end_point closes the
    // element.
    EXPECT_NE(text.find("stop_frames=\"6,9\" frame_delay=\"2\" cols=\"10\" rows=\"1\" start_point=\"3,4\" "
                        "end_point=\"-5,6\"/>"),
              std::string::npos)
        << text;
    // The glow flag, set by the attribute, is never written to the Item element.
    EXPECT_EQ(text.find("glow"), std::string::npos);

    Vexa::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    Vexa::XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element));
    AnimItem read;
    read.ParseXML(&parser, &element);
    EXPECT_EQ(read.GetName(), "cat on  the roof");
    for (int phase = 0; phase < 4; ++phase)
    {
        // The timings and frame ranges are indexed by phase, 0 to 3, in the order idle, start,
        // play, stop used by mState.
        EXPECT_EQ(read.mTimingMap[phase], item.mTimingMap[phase]);
        EXPECT_EQ(read.mFrameRanges[phase].mX, item.mFrameRanges[phase].mX);
        EXPECT_EQ(read.mFrameRanges[phase].mY, item.mFrameRanges[phase].mY);
    }
    EXPECT_EQ(read.mFrameDelay, 2);
    EXPECT_EQ(read.mStart.mX, 3);
    EXPECT_EQ(read.mDestination.mX, -5);
    EXPECT_EQ(read.GetImage()->mNumCols, 10);
    EXPECT_EQ(read.GetRect().mX, 80);
    EXPECT_EQ(read.GetAlpha(), 200);
    EXPECT_EQ(read.GetShade(), 100);
    EXPECT_EQ(read.GetRotationRadians(), 0.5f);
    EXPECT_TRUE(read.GetAdditive());
    EXPECT_TRUE(read.IsDecoration());
}

TEST_F(AnimItemTest, RecordKeepsTheItemWhereItWasSaved)
{
    AnimItem item;
    Parse(item, kEveryAttribute + StripAttributes());
    // Idle 10 takes updates 1 to 10, and update 11 enters the start phase of 11 + 1 updates.
    // Update 15 is therefore still in it, at the start point.
    for (int i = 0; i < 15; ++i)
        item.Update(); // into the start phase, at the start point (3, 4)
    ASSERT_EQ(item.mState, 1);
    std::ostringstream out;
    item.Save(out);
    const std::string record = out.str();
    // After the tag come the additive, decoration and glow flags. Glow was never set here, so they
    // read 1, 1, 0.
    EXPECT_EQ(record.rfind("anim_item\n1\n1\n0\ncat on  the roof\n", 0), 0u) << record;
    // The tail is position, shade, scale, the four durations, the four frame ranges, the delay,
    // then cols and rows. No start or end point appears in it.
    const std::string tail = "\n3,4\n100\n1\n10\n11\n12\n13\n0,1\n2,3\n4,5\n6,9\n2\n10\n1\n";
    EXPECT_EQ(record.substr(record.size() - tail.size()), tail) << record;

    std::istringstream in(record);
    std::string tag;
    in >> tag;
    AnimItem read;
    ASSERT_TRUE(read.Load(in));
    // Loading restarts the cycle at the idle phase, whatever phase was saved.
    EXPECT_EQ(read.mState, 0);
    EXPECT_EQ(read.mFrameRanges[3].mY, 9);
    EXPECT_EQ(read.GetImage()->mNumCols, 10);
    EXPECT_EQ(read.GetRect().mWidth, 40);
    // The 40-pixel cel is centred on the saved x of 3, so the rectangle starts at 3 - 20 = -17.
    EXPECT_EQ(read.GetRect().mX, 3 - 20);
    // Through every phase it stays at the saved position.
    for (int i = 0; i < 60; ++i)
    {
        read.Update();
        ASSERT_EQ(read.GetPosition().mX, 3);
        ASSERT_EQ(read.GetPosition().mY, 4);
    }

    // Dropping the last 5 characters removes the cols and rows lines ("10\n1\n"), and the load
    // must then fail.
    std::istringstream cut(record.substr(0, record.size() - 5));
    cut >> tag;
    AnimItem partial;
    EXPECT_FALSE(partial.Load(cut));
}
} // namespace
