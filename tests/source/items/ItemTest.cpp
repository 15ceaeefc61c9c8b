// The plain scene item: hit test, attributes of its Item element, scale, drawing with tint, glow and
// bloom, and both round trips (Item element and saved-game record).
#include "items/Item.h"

#include <cmath>
#include <functional>

#include "ItemFixtures.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "xmlwriter/XMLWriter.h"

namespace
{
using GameItems::Item;
using itemtest::FirstStartTag;
using itemtest::WritePicture;
using Vexa::TPoint;
using Vexa::TRect;

// Pi / 2 as a float, the quarter turn that stands the bars upright.
constexpr float kHalfPi = 1.5707964f;

// An opaque bar of width x height in a flat colour.
std::function<uint32_t(int, int)> Flat(uint32_t colour)
{
    // Every pixel gets the same colour. Callers pass alpha 0xFF for an opaque picture.
    return [colour](int, int) { return colour; };
}

// A 200 x 200 canvas filled with opaque black.
struct Canvas
{
    // The black fill makes any drawn pixel stand out in red and green.
    Canvas()
    {
        mImage.Create(200, 200);
        Vexa::Graphics g(&mImage);
        g.SetColor(Vexa::Color::Black);
        g.FillRect(0, 0, 200, 200);
    }

    // Reads row-major with no bounds check, so callers keep x and y within 0 to 199.
    uint32_t At(int x, int y) { return mImage.GetBits()[y * 200 + x]; }
    static int Red(uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xFF); }

    Vexa::MemoryImage mImage;
};

class ItemFixture : public itemtest::ItemTest
{
protected:
    // A plain item read from the attributes given, as a room file holds them.
    void Parse(Item& item, const std::string& attributes)
    {
        Vexa::XMLParser parser;
        Vexa::XMLElement element;
        ASSERT_TRUE(FirstStartTag(parser, element, "<Item " + attributes + "/>"));
        item.ParseXML(&parser, &element);
    }

    // The ramp picture at (100, 100): rectangle (80, 80, 40, 40).
    void PlaceRamp(Item& item)
    {
        // The 40 x 40 ramp centred on (100, 100) has the rectangle (80, 80, 40, 40).
        Parse(item, "path=\"" + Ramp() + "\" position=\"100,100\"");
        ASSERT_NE(item.GetImage(), nullptr);
    }
};

// ---- Hit test ----

TEST_F(ItemFixture, HitTestFollowsTheAlphaOfThePictureAndTheHalfOpenRectangle)
{
    Item item;
    PlaceRamp(item);
    ASSERT_EQ(item.GetRect().mX, 80);
    ASSERT_EQ(item.GetRect().mWidth, 40);
    struct Case
    {
        int x, y;
        bool hit;
        const char* what;
    };
    // Alpha 31 misses and alpha 32 hits, so the threshold lies between them. x = 120 and y = 120
    // miss because the right and bottom edges are excluded.
    const Case cases[] = {
        {80 + 31, 80, false, "alpha 31"},
        {80 + 32, 80, true, "alpha 32"},
        {80, 80 + 1, true, "alpha 40"},
        {80, 80, false, "alpha 0"},
        {119, 110, true, "last column"},
        {120, 110, false, "x = rect x + width"},
        {100, 119, true, "last row"},
        {100, 120, false, "y = rect y + height"},
        {79, 110, false, "left of the rectangle"},
        {100, 79, false, "above the rectangle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(item.ContainsClick(c.x, c.y), c.hit) << c.what;

    // Opacity, shade and visibility play no part.
    item.SetAlpha(0);
    item.SetShade(0);
    item.SetVisible(false);
    EXPECT_TRUE(item.ContainsClick(119, 110));
    EXPECT_FALSE(item.ContainsClick(80 + 31, 80));
}

TEST_F(ItemFixture, HitTestUndoesTheRotationAboutThePosition)
{
    // The 40 x 10 bar at (100, 100) covers x = 80 to 119 and y = 95 to 104.
    const std::string bar = WritePicture(mFolder, "bar.png", 40, 10, Flat(0xFF00FF00u));
    struct Case
    {
        float rotation;
        int x, y;
        bool hit;
        const char* what;
    };
    // Turned a quarter, the bar spans x = 95 to 104 and y = 80 to 119. (115, 100) falls outside
    // and (100, 115) inside, the reverse of the unrotated rectangle.
    const Case cases[] = {
        {0.0f, 115, 100, true, "unrotated: inside the bar"},
        {0.0f, 100, 115, false, "unrotated: below the bar"},
        {kHalfPi, 115, 100, false, "turned upright: inside the unrotated rectangle only"},
        {kHalfPi, 100, 115, true, "turned upright: outside the unrotated rectangle"},
        {kHalfPi, 100, 100, true, "turned upright: centre"},
        {0.0f, 80, 104, true, "exactly 0: the left edge is used as it is"},
        // Undone, 1e-4 radians move the left edge's point to x = 79.9996, truncated to 79.
        {1e-4f, 80, 104, false, "any other angle goes through the rotation"},
    };
    for (const Case& c : cases)
    {
        Item item;
        Parse(item, "path=\"" + bar + "\" position=\"100,100\"");
        item.SetRotationRadians(c.rotation);
        EXPECT_EQ(item.ContainsClick(c.x, c.y), c.hit) << c.what;
    }
}

TEST_F(ItemFixture, HitTestAgreesWithTheRotatedDrawing)
{
    // Only the left half of the bar is opaque, so each turn puts it somewhere else.
    const std::string half =
        WritePicture(mFolder, "half.png", 40, 10, [](int x, int) { return x < 20 ? 0xFFFFFFFFu : 0u; });
    for (float rotation : {0.5f, kHalfPi, 2.0f, -1.0f, 3.1415927f})
    {
        SCOPED_TRACE(rotation);
        Item item;
        Parse(item, "path=\"" + half + "\" position=\"100,100\"");
        item.SetRotationRadians(rotation);
        Canvas canvas;
        Vexa::Graphics g(&canvas.mImage);
        item.Draw(&g, false);
        int compared = 0;
        // The 5 x 5 neighbourhood reaches x and y = 68 to 131, which stays within the 200 x 200
        // canvas.
        for (int y = 70; y < 130; ++y)
            for (int x = 70; x < 130; ++x)
            {
                // Pixels near an edge are left out: the drawing samples pixel centres, the hit test
                // truncates.
                int lowest = 255;
                int highest = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                    {
                        const int red = Canvas::Red(canvas.At(x + dx, y + dy));
                        lowest = std::min(lowest, red);
                        highest = std::max(highest, red);
                    }
                // Only pixels whose whole neighbourhood is lit (red 250 or more) or dark (5 or
                // less) are compared, so sampling differences at edges cannot fail the test.
                if (lowest >= 250 || highest <= 5)
                {
                    ASSERT_EQ(item.ContainsClick(x, y), lowest >= 250) << x << "," << y;
                    ++compared;
                }
            }
        // Of the 3600 pixels scanned, more than 2000 must be unambiguous, so the test cannot pass
        // by skipping almost everything.
        EXPECT_GT(compared, 2000);
    }
}

// ---- Attributes ----

TEST_F(ItemFixture, AttributesOfTheItemElement)
{
    const std::string ramp = Ramp();
    struct Case
    {
        std::string attributes;
        std::function<void(Item&)> check;
    };
    // Read from the cases: a missing or unparsable coordinate reads as 0 and extra numbers are
    // ignored. Scale is clamped to 0.25 to 1, with "abc" ending at 0.25. Only the exact word
    // "true" sets a flag.
    const Case cases[] = {
        {"position=\"12\"",
         [](Item& i)
         {
             EXPECT_EQ(i.GetPosition().mX, 12);
             EXPECT_EQ(i.GetPosition().mY, 0);
         }},
        {"position=\"1,2,3\"",
         [](Item& i)
         {
             EXPECT_EQ(i.GetPosition().mX, 1);
             EXPECT_EQ(i.GetPosition().mY, 2);
         }},
        {"position=\" -7,x9\"",
         [](Item& i)
         {
             EXPECT_EQ(i.GetPosition().mX, -7);
             EXPECT_EQ(i.GetPosition().mY, 0);
         }},
        {"rect=\"1,2\"",
         [](Item& i)
         {
             const TRect<int> r = i.GetRect();
             EXPECT_EQ(r.mX, 1);
             EXPECT_EQ(r.mY, 2);
             EXPECT_EQ(r.mWidth, 0);
             EXPECT_EQ(r.mHeight, 0);
         }},
        {"rect=\"1,2,3,4,5\" position=\"50,50\"",
         [](Item& i)
         {
             // Without a picture the position leaves the rectangle as read.
             const TRect<int> r = i.GetRect();
             EXPECT_EQ(r.mX, 1);
             EXPECT_EQ(r.mY, 2);
             EXPECT_EQ(r.mWidth, 3);
             EXPECT_EQ(r.mHeight, 4);
         }},
        {"rect=\"1,2,3,4\" path=\"" + ramp + "\" position=\"50,50\"",
         [](Item& i)
         {
             const TRect<int> r = i.GetRect();
             // With a picture, the rectangle is rebuilt from the picture's size around the
             // position: 40 x 40 at (50, 50) starts at (30, 30). The rect attribute is discarded.
             EXPECT_EQ(r.mX, 30);
             EXPECT_EQ(r.mY, 30);
             EXPECT_EQ(r.mWidth, 40);
             EXPECT_EQ(r.mHeight, 40);
         }},
        {"scale=\"0.1\"", [](Item& i) { EXPECT_EQ(i.GetScale(), 0.25f); }},
        {"scale=\"3\"", [](Item& i) { EXPECT_EQ(i.GetScale(), 1.0f); }},
        {"scale=\"abc\"", [](Item& i) { EXPECT_EQ(i.GetScale(), 0.25f); }},
        {"name=\"x\"", [](Item& i) { EXPECT_EQ(i.GetScale(), 1.0f); }},
        {"glow=\"1\"", [](Item& i) { EXPECT_FALSE(i.GetGlow()); }},
        {"glow=\"true\"", [](Item& i) { EXPECT_TRUE(i.GetGlow()); }},
        {"additive=\"TRUE\" decoration=\"true\"",
         [](Item& i)
         {
             EXPECT_FALSE(i.GetAdditive());
             EXPECT_TRUE(i.IsDecoration());
         }},
        {"alpha=\"300\" shade=\"-5\" rotation=\"0.5\"",
         [](Item& i)
         {
             // The attribute keeps 300 and -5 in the fields. The setters below bring values into 0
             // to 255.
             EXPECT_EQ(i.mAlpha, 300); // stored as read
             EXPECT_EQ(i.mShade, -5);
             EXPECT_EQ(i.GetRotationRadians(), 0.5f);
         }},
        {"name=\"Old brass key\"", [](Item& i) { EXPECT_EQ(i.GetFoundText(), "Found: Old brass key"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        Item item;
        Parse(item, c.attributes);
        c.check(item);
    }
}

TEST_F(ItemFixture, ScaleRebuildsThePictureTruncatedAndCentred)
{
    const std::string picture = WritePicture(mFolder, "p.png", 50, 30, Flat(0xFF102030u));
    struct Case
    {
        std::string attributes;
        int x, y, width, height;
    };
    const Case cases[] = {
        // 50 x 0.35 = 17.5 and 30 x 0.35 = 10.5 truncate to 17 x 10; halves 8 and 5.
        {"scale=\"0.35\" path=\"" + picture + "\" position=\"100,100\"", 92, 95, 17, 10},
        {"path=\"" + picture + "\" scale=\"0.35\" position=\"100,100\"", 92, 95, 17, 10},
        {"path=\"" + picture + "\" scale=\"0.1\" position=\"100,100\"", 94, 97, 12, 7},
        {"path=\"" + picture + "\" position=\"100,100\"", 75, 85, 50, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        Item item;
        Parse(item, c.attributes);
        ASSERT_NE(item.GetImage(), nullptr);
        EXPECT_EQ(item.GetImage()->GetWidth(), c.width);
        EXPECT_EQ(item.GetImage()->GetHeight(), c.height);
        const TRect<int> r = item.GetRect();
        EXPECT_EQ(r.mX, c.x);
        EXPECT_EQ(r.mY, c.y);
        EXPECT_EQ(r.mWidth, c.width);
        EXPECT_EQ(r.mHeight, c.height);
    }
}

TEST_F(ItemFixture, PictureIsAPrivateCopyWithTheFilesAlphaAtFullScale)
{
    Item item;
    PlaceRamp(item);
    // The item holds its own memory image, so its pixels can be read directly.
    auto* image = dynamic_cast<Vexa::MemoryImage*>(item.GetImage());
    ASSERT_NE(image, nullptr);
    const uint32_t* bits = image->GetBits();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const uint32_t expected = itemtest::AlphaRamp(x, y);
            const uint32_t copied = bits[y * 40 + x];
            ASSERT_EQ(copied >> 24, expected >> 24) << x << "," << y;
            // Colour is compared only where the ramp is fully opaque. Alpha is checked everywhere,
            // exactly.
            if (expected >> 24 != 255)
                continue;
            for (int shift = 0; shift <= 16; shift += 8)
            {
                ASSERT_NEAR(static_cast<int>(copied >> shift & 0xFF),
                            static_cast<int>(expected >> shift & 0xFF), 1);
            }
        }
}

TEST_F(ItemFixture, MissingPictureDrawsNothingAndIsNeverHit)
{
    Item item;
    // The picture file does not exist, and glow is asked for as well.
    Parse(item, "rect=\"10,10,20,20\" path=\"" + mFolder + "/none.png\" position=\"100,100\" glow=\"true\"");
    EXPECT_EQ(item.GetImage(), nullptr);
    EXPECT_EQ(item.GetPosition().mX, 100);
    // Without a picture the rectangle is not rebuilt, yet (15, 15) inside it still never hits.
    EXPECT_EQ(item.GetRect().mX, 10) << "the rectangle stays as read";
    EXPECT_FALSE(item.ContainsClick(15, 15));
    EXPECT_FALSE(item.MakeGlow());

    Canvas canvas;
    Vexa::Graphics g(&canvas.mImage);
    item.SetBloom(4);
    item.Draw(&g, false);
    item.DrawBloom(&g);
    // Every fifth pixel must still be the opaque black fill after both drawing calls.
    for (int y = 0; y < 200; y += 5)
        for (int x = 0; x < 200; x += 5)
            ASSERT_EQ(canvas.At(x, y), 0xFF000000u);
}

TEST_F(ItemFixture, FailedReloadLeavesNoPictures)
{
    const std::string picture = WritePicture(mFolder, "gone.png", 10, 10, Flat(0xFFFFFFFFu));
    Item item;
    Parse(item, "path=\"" + picture + "\" glow=\"true\"");
    // The glow image exists before the file is removed.
    ASSERT_TRUE(item.MakeGlow());
    std::remove(picture.c_str());
    // Changing the scale reloads the picture from its file. When that fails, both the picture and
    // its glow are dropped, while the new scale is kept.
    item.SetScale(0.5f);
    EXPECT_EQ(item.GetImage(), nullptr);
    EXPECT_EQ(item.mGlowImage, nullptr);
    EXPECT_EQ(item.GetScale(), 0.5f);
}

TEST_F(ItemFixture, ValueSetters)
{
    Item item;
    item.SetAlpha(300);
    // 300 - 256 = 44 and 511 - 256 = 255. Both results match keeping the low eight bits.
    EXPECT_EQ(item.GetAlpha(), 44);
    item.SetShade(511);
    EXPECT_EQ(item.GetShade(), 255);
    item.SetRotationDegrees(90.0f);
    EXPECT_NEAR(item.GetRotationDegrees(), 90.0f, 1e-4f);
    EXPECT_NEAR(item.GetRotationRadians(), kHalfPi, 1e-6f);
    // An item is removed when found unless it is a decoration. A new item's name reads "(null)".
    EXPECT_TRUE(item.RemoveIfFound());
    item.SetDecoration(true);
    EXPECT_FALSE(item.RemoveIfFound());
    EXPECT_EQ(item.GetName(), "(null)");
}

// ---- Round trips ----

// Every field the Item element and the record carry, set to values unlike the defaults.
void Prepare(Item& item, const std::string& picture)
{
    // The doubled space checks that both round trips keep whitespace inside the name.
    item.SetName("Old  brass key");
    item.SetImagePath(picture);
    // Scale 0.5 makes the 40 x 40 ramp 20 x 20, centred on (100, 120) at (90, 110).
    item.SetScale(0.5f);
    item.SetPosition(TPoint<int>(100, 120));
    item.SetRotationRadians(0.785398f);
    item.SetAlpha(200);
    item.SetShade(128);
    item.SetAdditive(true);
    item.SetDecoration(true);
    item.SetGlow(true);
}

void ExpectSame(Item& a, Item& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetImagePath(), b.GetImagePath());
    EXPECT_EQ(a.GetScale(), b.GetScale());
    EXPECT_EQ(a.GetPosition().mX, b.GetPosition().mX);
    EXPECT_EQ(a.GetPosition().mY, b.GetPosition().mY);
    EXPECT_EQ(a.GetRect().mX, b.GetRect().mX);
    EXPECT_EQ(a.GetRect().mY, b.GetRect().mY);
    EXPECT_EQ(a.GetRect().mWidth, b.GetRect().mWidth);
    EXPECT_EQ(a.GetRect().mHeight, b.GetRect().mHeight);
    EXPECT_NEAR(a.GetRotationRadians(), b.GetRotationRadians(), 1e-6f);
    EXPECT_EQ(a.GetAlpha(), b.GetAlpha());
    EXPECT_EQ(a.GetShade(), b.GetShade());
    EXPECT_EQ(a.GetAdditive(), b.GetAdditive());
    EXPECT_EQ(a.IsDecoration(), b.IsDecoration());
    EXPECT_EQ(a.GetGlow(), b.GetGlow());
    // b's picture is checked before either is dereferenced. a must already have one.
    ASSERT_NE(b.GetImage(), nullptr);
    EXPECT_EQ(a.GetImage()->GetWidth(), b.GetImage()->GetWidth());
}

TEST_F(ItemFixture, ItemElementRoundTrip)
{
    Item item;
    Prepare(item, Ramp());
    const std::string path = mFolder + "/room.xml";
    {
        Vexa::XMLWriter writer;
        ASSERT_TRUE(writer.OpenFile(path));
        item.SaveXML(&writer);
        // Passing a null writer must not crash.
        item.SaveXML(nullptr);
        ASSERT_TRUE(writer.CloseFile());
    }
    const std::string text = gmtest::ReadFile(path);
    // A plain item writes no item_type, unlike the animated and bonus items.
    EXPECT_EQ(text.find("item_type"), std::string::npos) << text;
    EXPECT_NE(text.find("rect=\"90,110,20,20\""), std::string::npos) << text;

    Vexa::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    Vexa::XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element));
    ASSERT_EQ(element.mValue, "Item");
    Item read;
    read.ParseXML(&parser, &element);
    ExpectSame(item, read);
}

TEST_F(ItemFixture, RecordHoldsTwelveLinesAndReadsBack)
{
    const std::string ramp = Ramp();
    Item item;
    Prepare(item, ramp);
    std::ostringstream out;
    item.Save(out);
    // Twelve lines in all: the tag, the additive, decoration and glow flags, name, path,
    // rectangle, rotation, alpha, position, shade and scale.
    EXPECT_EQ(out.str(), "item\n1\n1\n1\nOld  brass key\n" + ramp +
                             "\n90,110,20,20\n0.785398\n200\n100,120\n128\n0.5\n");

    std::istringstream in(out.str());
    std::string tag;
    in >> tag;
    Item read;
    ASSERT_TRUE(read.Load(in));
    ExpectSame(item, read);
    // Visibility is not in the record, so it reads back as visible, and bloom reads back as 0.
    EXPECT_TRUE(read.mVisible);
    EXPECT_EQ(read.GetBloom(), 0);
}

TEST_F(ItemFixture, ShortRecordIsRefusedAndBuildsNothing)
{
    const std::string ramp = Ramp();
    Item item;
    Prepare(item, ramp);
    std::ostringstream out;
    item.Save(out);
    const std::string record = out.str();
    // Cut after each line but the last (the tag line included) and inside a number.
    std::vector<size_t> cuts;
    // Each cut falls just after a newline. The loop stops before the record's final newline, so
    // every cut leaves at least one line missing.
    for (size_t at = record.find('\n'); at + 1 < record.size(); at = record.find('\n', at + 1))
        cuts.push_back(at + 1);
    for (size_t cut : cuts)
    {
        std::istringstream in(record.substr(0, cut));
        std::string tag;
        in >> tag;
        Item read;
        EXPECT_FALSE(read.Load(in)) << "cut at " << cut;
        // A refused record leaves no picture loaded and the default name "(null)".
        EXPECT_EQ(read.GetImage(), nullptr);
        EXPECT_EQ(read.GetName(), "(null)");
    }
    // "x" stands where the additive flag's number belongs, so the load fails on the first flag.
    std::istringstream damaged("item\nx\n0\n0\nname\n" + ramp + "\n");
    std::string tag;
    damaged >> tag;
    Item read;
    EXPECT_FALSE(read.Load(damaged));
}

// ---- Drawing ----

TEST_F(ItemFixture, DrawsThePictureTintedOrAdditive)
{
    const std::string square = WritePicture(mFolder, "sq.png", 10, 10, Flat(0xFFC86432u));
    struct Case
    {
        const char* what;
        std::function<void(Item&)> set;
        bool found;
        uint32_t background;
        uint32_t expected; // at the centre; each channel within 2
    };
    // Expected centres follow from 0xC8, 0x64, 0x32. Shade 128 scales each by 128 / 255, giving
    // about 0x64, 0x32, 0x19. Alpha 128 over 0x40 gives about 200 * 0.5 + 64 * 0.5 = 0x84.
    // Additive sums clamp at 0xFF. A found item ignores additive mode.
    const Case cases[] = {
        {"plain", [](Item&) {}, false, 0xFF000000u, 0xFFC86432u},
        {"shade 0 is a black silhouette", [](Item& i) { i.SetShade(0); }, false, 0xFF404040u, 0xFF000000u},
        {"shade 128", [](Item& i) { i.SetShade(128); }, false, 0xFF000000u, 0xFF643219u},
        {"alpha 128 over grey 64", [](Item& i) { i.SetAlpha(128); }, false, 0xFF404040u, 0xFF84523Au},
        {"additive over grey 64", [](Item& i) { i.SetAdditive(true); }, false, 0xFF404040u, 0xFFFFA472u},
        {"additive but found", [](Item& i) { i.SetAdditive(true); }, true, 0xFF404040u, 0xFFC86432u},
        {"alpha 0 draws nothing", [](Item& i) { i.SetAlpha(0); }, false, 0xFF404040u, 0xFF404040u},
        {"invisible", [](Item& i) { i.SetVisible(false); }, false, 0xFF404040u, 0xFF404040u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Item item;
        Parse(item, "path=\"" + square + "\" position=\"50,50\"");
        c.set(item);
        Vexa::MemoryImage canvas;
        canvas.Create(100, 100);
        Vexa::Graphics g(&canvas);
        g.SetColor(Vexa::Color((c.background >> 16) & 0xFF, (c.background >> 8) & 0xFF, c.background & 0xFF));
        g.FillRect(0, 0, 100, 100);
        item.Draw(&g, c.found);
        // Each draw must leave the draw mode and image colourising as they were.
        EXPECT_EQ(g.GetDrawMode(), 0) << "the state is restored";
        EXPECT_FALSE(g.GetColorizeImages());
        const uint32_t shown = canvas.GetBits()[50 * 100 + 50];
        for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_NEAR(static_cast<int>(shown >> shift & 0xFF), static_cast<int>(c.expected >> shift & 0xFF),
                        2)
                << std::hex << shown;
        // The rectangle is (45, 45, 10, 10): nothing outside it.
        EXPECT_EQ(canvas.GetBits()[50 * 100 + 44], c.background);
        EXPECT_EQ(canvas.GetBits()[44 * 100 + 50], c.background);
    }
}

// The red channel along the row through the centre, from x = 0 to 99, of the item drawn over black.
std::vector<int> RedAlongRow(Item& item, int row, bool bloom)
{
    Vexa::MemoryImage canvas;
    canvas.Create(100, 100);
    Vexa::Graphics g(&canvas);
    g.SetColor(Vexa::Color::Black);
    g.FillRect(0, 0, 100, 100);
    if (bloom)
        item.DrawBloom(&g);
    else
        item.Draw(&g, false);
    std::vector<int> red;
    for (int x = 0; x < 100; ++x)
        red.push_back(static_cast<int>(canvas.GetBits()[row * 100 + x] >> 16 & 0xFF));
    return red;
}

TEST_F(ItemFixture, GlowFadesOutFourPixelsBeyondThePicture)
{
    // A dark 20 x 10 bar: the pale glow shows around it.
    const std::string bar = WritePicture(mFolder, "bar.png", 20, 10, Flat(0xFF000010u));
    Item item;
    Parse(item, "path=\"" + bar + "\" position=\"50,50\" glow=\"true\"");
    // The bar's red is 0, so any red on this row comes from the pale glow.
    const std::vector<int> red = RedAlongRow(item, 50, false); // the bar covers x = 40 to 59
    // The glow runs 4 pixels beyond the bar, from x = 36 to 63, and brightens toward the picture.
    EXPECT_EQ(red[35], 0);
    EXPECT_GT(red[36], 0);
    EXPECT_GT(red[39], red[36]);
    EXPECT_EQ(red[40], 0) << "the picture covers its glow";
    EXPECT_GT(red[63], 0);
    EXPECT_EQ(red[64], 0);
    ASSERT_NE(item.mGlowImage, nullptr);
    // The glow image is the 20 x 10 bar plus 4 pixels on each side: 28 x 18.
    EXPECT_EQ(item.mGlowImage->GetWidth(), 28);
    EXPECT_EQ(item.mGlowImage->GetHeight(), 18);

    // Turned upright, the glow stays centred on the picture: the bar covers y = 40 to 59 at x = 50.
    Item upright;
    Parse(upright, "path=\"" + bar + "\" position=\"50,50\" glow=\"true\"");
    upright.SetRotationRadians(kHalfPi);
    Vexa::MemoryImage canvas;
    canvas.Create(100, 100);
    Vexa::Graphics g(&canvas);
    g.SetColor(Vexa::Color::Black);
    g.FillRect(0, 0, 100, 100);
    upright.Draw(&g, false);
    auto redAt = [&](int x, int y) { return static_cast<int>(canvas.GetBits()[y * 100 + x] >> 16 & 0xFF); };
    // Upright, the glow spans y = 36 to 63 and x = 41 to 58 around the bar at x = 45 to 54, so 38,
    // 61, 43 and 56 are lit and 34, 65, 39 and 60 are dark.
    EXPECT_GT(redAt(50, 38), 0);
    EXPECT_GT(redAt(50, 61), 0);
    EXPECT_EQ(redAt(50, 34), 0);
    EXPECT_EQ(redAt(50, 65), 0);
    EXPECT_GT(redAt(43, 50), 0);
    EXPECT_GT(redAt(56, 50), 0);
    EXPECT_EQ(redAt(39, 50), 0);
    EXPECT_EQ(redAt(60, 50), 0);
}

TEST_F(ItemFixture, BloomGrowsThePictureOnEverySide)
{
    const std::string square = WritePicture(mFolder, "sq.png", 10, 10, Flat(0xFF808080u));
    Item item;
    Parse(item, "path=\"" + square + "\" position=\"50,50\"");
    // A bloom of 3 on each side turns 10 into 16 pixels, so the bloom covers x = 42 to 57. Columns
    // 40 and 59 stay black.
    item.SetBloom(3); // 16 x 16 centred on (50, 50): x = 42 to 57
    const std::vector<int> red = RedAlongRow(item, 50, true);
    EXPECT_EQ(red[40], 0);
    EXPECT_GT(red[44], 100);
    EXPECT_GT(red[55], 100);
    EXPECT_EQ(red[59], 0);

    item.SetAlpha(128);
    const std::vector<int> faded = RedAlongRow(item, 50, true);
    // Grey 128 at alpha 128 over black gives about 128 * 128 / 255 = 64.
    EXPECT_NEAR(faded[50], 64, 3);
}

TEST_F(ItemFixture, BoundingRectOutlinesTheRotatedRectangle)
{
    const std::string bar = WritePicture(mFolder, "bar.png", 40, 10, Flat(0xFFFFFFFFu));
    Item item;
    Parse(item, "path=\"" + bar + "\" position=\"100,100\"");
    Canvas flat;
    Vexa::Graphics g(&flat.mImage);
    item.DrawBoundingRect(&g, Vexa::Color(0, 255, 0));
    // After drawing, the graphics keep the colour passed in.
    EXPECT_EQ(g.GetColor().mGreen, 255);
    // The outline is drawn on x = 80 and x = 120, both edges included, and on y = 95 and y = 105.
    EXPECT_EQ(flat.At(80, 100), 0xFF00FF00u);
    EXPECT_EQ(flat.At(120, 100), 0xFF00FF00u);
    EXPECT_EQ(flat.At(100, 95), 0xFF00FF00u);
    EXPECT_EQ(flat.At(100, 105), 0xFF00FF00u);

    // Upright: the sides run from y = 80 to 120 at x = 95 and 105 (within a pixel of truncation).
    item.SetRotationRadians(kHalfPi);
    Canvas turned;
    Vexa::Graphics tg(&turned.mImage);
    item.DrawBoundingRect(&tg, Vexa::Color(255, 0, 0));
    auto redNear = [&](int x, int y)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (turned.At(x + dx, y + dy) == 0xFFFF0000u)
                    return true;
        return false;
    };
    EXPECT_TRUE(redNear(95, 100));
    EXPECT_TRUE(redNear(105, 100));
    EXPECT_TRUE(redNear(100, 80));
    EXPECT_TRUE(redNear(100, 120));
    // Once turned, the old left edge at x = 80 is no longer drawn, so nothing red lies near (82,
    // 100).
    EXPECT_FALSE(redNear(82, 100));
}
} // namespace
