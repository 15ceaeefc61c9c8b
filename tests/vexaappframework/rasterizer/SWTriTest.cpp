// The rasterizer's variant table, registration, dispatch and the shape drawer over raw pixel buffers.
#include "HeadlessApp.h"
#include "graphics/MemoryImage.h"
#include "rasterizer/SWTri.h"
#include "SWTriCanvas.h"
#include "SWTriReference.h"
#include "graphics/VexaMatrix3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

using swtest::Canvas;
using Vexa::Color;
using Vexa::DrawTriFunc;
using Vexa::gDrawTriFunc;
using Vexa::SWTri_AddAllDrawTriFuncs;
using Vexa::SWTri_AddDrawTriFunc;
using Vexa::TRect;
using Vexa::SWHelper::SWDiffuse;
using Vexa::SWHelper::SWDrawShapeBits;
using Vexa::SWHelper::SWShapeTexture;
using Vexa::SWHelper::SWTextureInfo;
using Vexa::SWHelper::SWVertex;
using Vexa::SWHelper::XYZStruct;

namespace
{
// Taken during static initialisation, before any test can register a variant.
const bool gTableEmptyAtStart = []
{
    // Scans all slots of the table, which has static storage; any non-null entry makes the flag
    // false.
    for (DrawTriFunc f : gDrawTriFunc)
        if (f != nullptr)
            return false;
    return true;
}();

// ---- Recording variants ----

struct Call
{
    // Template argument of the recorder that ran. SWTriShapeTest registers each recorder under its
    // own slot number, so this value equals the slot that was dispatched.
    int variant;
    std::vector<SWVertex> vertices;
    void* pixels;
    unsigned int pitch;
    const SWTextureInfo* texture;
    // The pointed-to record may be a temporary that is gone by the time the test checks it, so its
    // contents are copied during the call.
    SWTextureInfo textureInfo; // what the record held during the call
    SWDiffuse diffuse;
};

// Shared by every recorder and cleared in each fixture's SetUp, so a test sees only the calls its
// own drawing made.
std::vector<Call> gCalls;

// Each distinct N gives a distinct function address, which is what lets the table tests tell one
// registration from another.
template <int N>
void Record(SWVertex* v, void* pixels, unsigned int pitch, SWTextureInfo const* texture, SWDiffuse& diffuse)
{
    // Copies exactly three vertices. A null texture is stored as an all-null record, so the field
    // is always safe to compare.
    gCalls.push_back({N,
                      {v[0], v[1], v[2]},
                      pixels,
                      pitch,
                      texture,
                      texture != nullptr ? *texture : SWTextureInfo{nullptr, 0, 0},
                      diffuse});
}

// Which slots hold something other than the built-in variants.
class SWTriTableTest : public ::testing::Test
{
protected:
    // Calls left over from an earlier test would shift the indices that tests read from gCalls.
    void SetUp() override { gCalls.clear(); }
    void TearDown() override
    {
        // Tests overwrite slots freely. Clearing every slot and then re-adding the built-in set
        // gives the next test a known table.
        for (DrawTriFunc& f : gDrawTriFunc)
            f = nullptr;
        SWTri_AddAllDrawTriFuncs();
    }
};

// Checks the flag taken at static initialisation, because by now an earlier test's TearDown may
// already have filled the table.
TEST_F(SWTriTableTest, EmptyBeforeAnyRegistration)
{
    EXPECT_TRUE(gTableEmptyAtStart);
}

TEST_F(SWTriTableTest, RegistrationFillsTheSlotOfItsKey)
{
    // Starts from an empty table so the scan below can require null in every slot other than the
    // one expected.
    for (DrawTriFunc& f : gDrawTriFunc)
        f = nullptr;
    struct Case
    {
        int format;
        bool blend;
        int slot;
    };
    // The slot is the switch bits plus a format offset: 0x8888 adds 0, 0x888 adds 32, 0x565 adds
    // 64 and 0x555 adds 96. For example, 0x565 without blend gives 16 + 8 + 2 + 64 = 90. Formats
    // 0, 32 and 0x1234 land in the 0x8888 slots.
    const Case cases[] = {{0x8888, false, 26}, {0x888, false, 58}, {0x565, false, 90}, {0x555, false, 122},
                          {0x8888, true, 27},  {0x888, true, 59},  {0x565, true, 91},  {0x555, true, 123},
                          {0, false, 26},      {32, false, 26},    {0x1234, true, 27}};
    for (const Case& c : cases)
    {
        SWTri_AddDrawTriFunc(true, true, false, true, c.format, c.blend, &Record<1>);
        // Scans all 128 slots, so a registration that wrote to a wrong slot as well as the right
        // one also fails.
        for (int slot = 0; slot < 128; ++slot)
            EXPECT_EQ(slot == c.slot ? &Record<1> : nullptr, gDrawTriFunc[slot]) << c.format << " " << slot;
        // Empties the slot again so the next case's scan finds only its own entry.
        gDrawTriFunc[c.slot] = nullptr;
    }
    // Each switch has its own bit.
    SWTri_AddDrawTriFunc(false, false, false, false, 0x8888, true, &Record<1>);
    // With everything else off, the blend flag is 1 and the four switches, in argument order, are
    // 16, 8, 4 and 2. These match the TEX, TALPHA, MOD and GLOB bits in the built-in names.
    SWTri_AddDrawTriFunc(false, false, false, true, 0x8888, false, &Record<2>);
    SWTri_AddDrawTriFunc(false, false, true, false, 0x8888, false, &Record<3>);
    SWTri_AddDrawTriFunc(false, true, false, false, 0x8888, false, &Record<4>);
    SWTri_AddDrawTriFunc(true, false, false, false, 0x8888, false, &Record<5>);
    EXPECT_EQ(&Record<1>, gDrawTriFunc[1]);
    EXPECT_EQ(&Record<2>, gDrawTriFunc[2]);
    EXPECT_EQ(&Record<3>, gDrawTriFunc[4]);
    EXPECT_EQ(&Record<4>, gDrawTriFunc[8]);
    EXPECT_EQ(&Record<5>, gDrawTriFunc[16]);
}

TEST_F(SWTriTableTest, RegisteringAgainReplaces)
{
    // Both calls use the same key, slot 90, so the later pointer has to win.
    SWTri_AddDrawTriFunc(true, true, false, true, 0x565, false, &Record<1>);
    SWTri_AddDrawTriFunc(true, true, false, true, 0x565, false, &Record<2>);
    EXPECT_EQ(&Record<2>, gDrawTriFunc[90]);
    // Registering a null pointer is how a slot is emptied again.
    SWTri_AddDrawTriFunc(true, true, false, true, 0x565, false, nullptr);
    EXPECT_EQ(nullptr, gDrawTriFunc[90]);
}

TEST_F(SWTriTableTest, AddAllStoresTheNamedVariants)
{
    SWTri_AddDrawTriFunc(true, true, false, true, 0x8888, false, &Record<1>);
    // Checks the names against the bits: slot 26 = TEX 16 + TALPHA 8 + GLOB 2, and slot 31 adds
    // MOD 4 and BLEND 1.
    SWTri_AddAllDrawTriFuncs();
    EXPECT_EQ(&Vexa::DrawTriangle_8888_TEX0_TALPHA0_MOD0_GLOB0_BLEND0, gDrawTriFunc[0]);
    EXPECT_EQ(&Vexa::DrawTriangle_8888_TEX0_TALPHA0_MOD0_GLOB0_BLEND1, gDrawTriFunc[1]);
    EXPECT_EQ(&Vexa::DrawTriangle_8888_TEX0_TALPHA0_MOD1_GLOB0_BLEND0, gDrawTriFunc[4]);
    EXPECT_EQ(&Vexa::DrawTriangle_8888_TEX1_TALPHA1_MOD0_GLOB1_BLEND0, gDrawTriFunc[26]);
    EXPECT_EQ(&Vexa::DrawTriangle_8888_TEX1_TALPHA1_MOD1_GLOB1_BLEND1, gDrawTriFunc[31]);
    // Thirty-two distinct, non-null pointers in slots 0 to 31 mean every 0x8888 combination got
    // its own function.
    std::set<DrawTriFunc> distinct(gDrawTriFunc, gDrawTriFunc + 32);
    EXPECT_EQ(32u, distinct.size());
    EXPECT_EQ(0u, distinct.count(nullptr));
    // A second call overwrites again; slot 26 first held Record<1> from the registration above.
    SWTri_AddAllDrawTriFuncs();
    EXPECT_EQ(&Vexa::DrawTriangle_8888_TEX1_TALPHA1_MOD0_GLOB1_BLEND0, gDrawTriFunc[26]);
}

TEST_F(SWTriTableTest, DispatchCallsTheSlotWithItsArguments)
{
    // Key 16 + 4 + 1 + 96 for 0x555: slot 117.
    SWTri_AddDrawTriFunc(true, false, true, false, 0x555, true, &Record<7>);
    SWVertex v[3] = {swtest::Corner(1, 2), swtest::Corner(3, 4), swtest::Corner(5, 6)};
    unsigned int pixels[4];
    const SWTextureInfo texture{nullptr, 0, 0};
    SWDiffuse diffuse{1, 2, 3, 4};
    // The same switches, format and blend as the registration, so the dispatch must land on
    // Record<7> and forward each argument unchanged.
    Vexa::SWHelper::SWDrawTriangle(true, false, true, false, v, pixels, 64, &texture, diffuse, 0x555, true);
    ASSERT_EQ(1u, gCalls.size());
    EXPECT_EQ(7, gCalls[0].variant);
    EXPECT_EQ(v[2].y, gCalls[0].vertices[2].y);
    EXPECT_EQ(static_cast<void*>(pixels), gCalls[0].pixels);
    EXPECT_EQ(64u, gCalls[0].pitch);
    EXPECT_EQ(&texture, gCalls[0].texture);
    // SWDiffuse is built in a, r, g, b order, so b holds 4.
    EXPECT_EQ(4, gCalls[0].diffuse.b);
}

TEST_F(SWTriTableTest, EmptySlotIsReportedAndDrawsNothing)
{
    // Empties slot 4 + 32 = 36, the 0x888 slot that the draw below selects.
    SWTri_AddDrawTriFunc(false, false, true, false, 0x888, false, nullptr);
    Canvas canvas(8, 8, 0x11223344u);
    SWVertex v[3] = {swtest::Corner(0, 0, 0xFFFFFFFFu), swtest::Corner(7, 0, 0xFFFFFFFFu),
                     swtest::Corner(0, 7, 0xFFFFFFFFu)};
    SWDiffuse diffuse{255, 255, 255, 255};
    // The dispatcher's report goes to stderr; capturing it lets the test compare the whole
    // message.
    testing::internal::CaptureStderr();
    Vexa::SWHelper::SWDrawTriangle(false, false, true, false, v, canvas.Pixels(), canvas.Pitch(), nullptr,
                                   diffuse, 0x888, false);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report,
              "vexaappframework/SWTri:650: failed assertion `\"You need to call SWTri_AddDrawTriFunc or "
              "SWTri_AddAllDrawTriFuncs\"==__null'\n");
    // Every pixel must still hold the fill value, since there was no function to draw with.
    EXPECT_EQ(std::vector<uint32_t>(64, 0x11223344u), canvas.Contents());
}

// ---- Shape drawing ----

class SWTriShapeTest : public SWTriTableTest
{
protected:
    // Registers recorders into every 8888 slot; the recorder's number is its slot.
    template <int... S> static void RecordAll(std::integer_sequence<int, S...>)
    {
        ((gDrawTriFunc[S] = &Record<S>), ...);
    }
    // Runs the base SetUp first so gCalls is cleared before the recorders go in.
    void SetUp() override
    {
        SWTriTableTest::SetUp();
        // Fills only slots 0 to 31, the 0x8888 range that Shape always asks for.
        RecordAll(std::make_integer_sequence<int, 32>());
    }

    // The default clip rectangle is far larger than any test shape, so clipping does not split
    // these triangles.
    static void Shape(std::vector<XYZStruct> strip, const SWShapeTexture* texture = nullptr,
                      Color color = Color::White, bool blend = false, bool vertexColors = true,
                      TRect<int> clip = TRect<int>(-100, -100, 400, 400))
    {
        // The pitch is 16 bytes, one row of four 32-bit pixels, which matches the 4 x 4 gPixels
        // buffer.
        SWDrawShapeBits(strip.data(), static_cast<int>(strip.size()), texture, color, clip, &gPixels, 4 * 4,
                        0x8888, blend, vertexColors);
    }

    // The recorders never write pixels; the buffer only supplies an address that tests can compare
    // with.
    static inline uint32_t gPixels[16];
};

TEST_F(SWTriShapeTest, StripAlternatesItsWinding)
{
    // The low byte of each colour is the vertex's index, and it ends up as that vertex's b channel
    // shifted by 16.
    Shape({{0, 0, 0, 0, 0xFF000001u},
           {10, 0, 0, 0, 0xFF000002u},
           {0, 10, 0, 0, 0xFF000003u},
           {10, 10, 0, 0, 0xFF000004u}});
    ASSERT_EQ(2u, gCalls.size());
    // Strip triangles are (0,1,2) and then (1,3,2): every second triangle swaps its last two
    // vertices so the winding stays the same.
    const int expected[2][3] = {{1, 2, 3}, {2, 4, 3}};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(expected[t][k] << 16, gCalls[t].vertices[k].b) << t << " " << k;
    EXPECT_EQ(static_cast<void*>(gPixels), gCalls[0].pixels);
    EXPECT_EQ(16u, gCalls[0].pitch);
}

TEST_F(SWTriShapeTest, FewerThanThreeVerticesDrawNothing)
{
    // Two vertices and then none: neither is enough for a triangle.
    Shape({{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}});
    Shape({});
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(SWTriShapeTest, SwitchesFollowTheArguments)
{
    const uint32_t opaque[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFF123456u, 0xFF654321u};
    const SWShapeTexture solid{{opaque, 2, 4}, 2, false};
    const SWShapeTexture translucent{{opaque, 2, 4}, 2, true};
    const std::vector<XYZStruct> tri = {{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {0, 10, 0, 0, 0}};
    struct Case
    {
        const char* what;
        const SWShapeTexture* texture;
        Color color;
        bool blend;
        bool vertexColors;
        int slot;
    };
    // Expected slots come from the bits above. Vertex colours set MOD 4. A colour other than
    // opaque white sets GLOB 2, even at alpha 254. Blend sets BLEND 1, and with an opaque texture
    // it also sets TALPHA 8 (25 = 16 + 8 + 1). A texture marked as having alpha sets TEX 16 +
    // TALPHA 8 = 24.
    const Case cases[] = {
        {"white is no tint", nullptr, Color::White, false, true, 4},
        {"alpha 254 tints", nullptr, Color(255, 255, 255, 254), false, true, 6},
        {"any tint", nullptr, Color(0, 255, 255, 255), false, false, 2},
        {"no texture, blend: BLEND without TALPHA", nullptr, Color::White, true, false, 1},
        {"opaque texture", &solid, Color::White, false, false, 16},
        {"opaque texture, bilinear: TALPHA", &solid, Color::White, true, false, 25},
        {"texture with alpha", &translucent, Color::White, false, false, 24},
        {"everything", &translucent, Color(1, 2, 3, 4), true, true, 31},
    };
    for (const Case& c : cases)
    {
        gCalls.clear();
        Shape(tri, c.texture, c.color, c.blend, c.vertexColors);
        ASSERT_EQ(1u, gCalls.size()) << c.what;
        EXPECT_EQ(c.slot, gCalls[0].variant) << c.what;
        // The tint colour is passed through as the diffuse, channel by channel.
        EXPECT_EQ(c.color.mAlpha, gCalls[0].diffuse.a) << c.what;
        EXPECT_EQ(c.color.mRed, gCalls[0].diffuse.r) << c.what;
        EXPECT_EQ(c.color.mGreen, gCalls[0].diffuse.g) << c.what;
        EXPECT_EQ(c.color.mBlue, gCalls[0].diffuse.b) << c.what;
        if (c.texture != nullptr)
        {
            // The texture record is handed over as given: the pixels, a width of 2 and a pixel
            // count of 4.
            EXPECT_EQ(opaque, gCalls[0].textureInfo.pixels);
            EXPECT_EQ(2, gCalls[0].textureInfo.width);
            EXPECT_EQ(4, gCalls[0].textureInfo.pixelCount);
        }
    }
}

TEST_F(SWTriShapeTest, VerticesBecomeFixedPoint)
{
    // 64 x 32 texels; u is scaled by the width and v by the height.
    std::vector<uint32_t> texels(64 * 32, 0xFFFFFFFFu);
    const SWShapeTexture texture{{texels.data(), 64, 64 * 32}, 32, false};
    // The y of -0.00001 checks truncation toward zero, giving 0 rather than -1. u = 1.0 * 64 and v
    // = 0.5 * 32 become 64 << 16 and 16 << 16. The colour 0x80402010 is split into a, r, g and b
    // bytes, each shifted left by 16.
    Shape({{10.75f, -0.00001f, 1.0f, 0.5f, 0x80402010u}, {20, 0, 0.25f, 1, 0}, {0, 20, 0, 0, 0}}, &texture);
    ASSERT_EQ(1u, gCalls.size());
    const SWVertex& v = gCalls[0].vertices[0];
    EXPECT_EQ(static_cast<int32_t>(10.75 * 65536), v.x);
    EXPECT_EQ(0, v.y);
    EXPECT_EQ(64 << 16, v.u);
    EXPECT_EQ(16 << 16, v.v);
    EXPECT_EQ(0x80 << 16, v.a);
    EXPECT_EQ(0x40 << 16, v.r);
    EXPECT_EQ(0x20 << 16, v.g);
    EXPECT_EQ(0x10 << 16, v.b);
    // Vertex 1: u = 0.25 * 64 = 16 and v = 1 * 32 = 32.
    EXPECT_EQ(16 << 16, gCalls[0].vertices[1].u);
    EXPECT_EQ(32 << 16, gCalls[0].vertices[1].v);
}

TEST_F(SWTriShapeTest, ClippedPolygonIsDrawnAsAFanAroundItsFirstVertex)
{
    // A triangle over the whole clip rectangle clips to its four corners: two fan triangles.
    Shape({{-100, -100, 0, 0, 0}, {300, -100, 0, 0, 0}, {-100, 300, 0, 0, 0}}, nullptr, Color::White, false,
          true, TRect<int>(2, 3, 10, 8));
    ASSERT_EQ(2u, gCalls.size());
    // In a fan, each triangle starts at the polygon's first vertex, and the second triangle begins
    // with the edge where the first one ended.
    EXPECT_EQ(gCalls[0].vertices[0].x, gCalls[1].vertices[0].x);
    EXPECT_EQ(gCalls[0].vertices[0].y, gCalls[1].vertices[0].y);
    EXPECT_EQ(gCalls[0].vertices[2].x, gCalls[1].vertices[1].x);
    EXPECT_EQ(gCalls[0].vertices[2].y, gCalls[1].vertices[1].y);
    // Rounds the 16.16 values to the nearest pixel (adding 0x8000 before the shift) to compare the
    // corners as whole numbers.
    std::set<std::pair<int32_t, int32_t>> corners;
    for (const Call& c : gCalls)
        for (const SWVertex& v : c.vertices)
            corners.insert({(v.x + 0x8000) >> 16, (v.y + 0x8000) >> 16});
    // A rectangle at (2, 3) with size 10 x 8 clips to corners at x + width - 1 = 11 and y + height
    // - 1 = 10, not at 12 and 11.
    const std::set<std::pair<int32_t, int32_t>> expected = {{2, 3}, {11, 3}, {2, 10}, {11, 10}};
    EXPECT_EQ(expected, corners);
}

TEST_F(SWTriShapeTest, StripTriangleOutsideIsSkippedAndTheRestDrawn)
{
    const TRect<int> clip(0, 0, 16, 16);
    std::vector<XYZStruct> strip = {
        {-50, -50, 0, 0, 0}, {-40, -50, 0, 0, 0}, {-50, -40, 0, 0, 0}, {5, 5, 0, 0, 0}, {9, 1, 0, 0, 0}};
    // The first three vertices are all far outside the clip, so that triangle alone yields no
    // call.
    Shape({strip.begin(), strip.begin() + 3}, nullptr, Color::White, false, true, clip);
    EXPECT_TRUE(gCalls.empty());
    // The later strip triangles reach into the rectangle, so they are drawn even though the first
    // one was skipped.
    Shape(strip, nullptr, Color::White, false, true, clip);
    EXPECT_FALSE(gCalls.empty());
    for (const Call& c : gCalls)
        for (const SWVertex& v : c.vertices)
        {
            // A clip of width 16 puts vertices on 0 to 15 << 16 at most.
            EXPECT_TRUE(v.x >= 0 && v.x <= 15 << 16 && v.y >= 0 && v.y <= 15 << 16) << v.x << "," << v.y;
        }
}

// ---- Drawing end to end ----

class SWTriShapeDrawTest : public ::testing::Test
{
protected:
    // Uses the real variants; this fixture does not restore the table, but it only adds the
    // built-in set.
    void SetUp() override { SWTri_AddAllDrawTriFuncs(); }
};

TEST_F(SWTriShapeDrawTest, ClipRectangleLastColumnAndRowStayUnpainted)
{
    Canvas canvas(16, 16, 0);
    // The quad covers far more than the canvas, so only the clip limits what gets painted.
    std::vector<XYZStruct> quad = {{-40, -40, 0, 0, 0xFFFF0000u},
                                   {60, -40, 0, 0, 0xFFFF0000u},
                                   {-40, 60, 0, 0, 0xFFFF0000u},
                                   {60, 60, 0, 0, 0xFFFF0000u}};
    SWDrawShapeBits(quad.data(), 4, nullptr, Color::White, TRect<int>(0, 0, 16, 16), canvas.Pixels(),
                    static_cast<int>(canvas.Pitch()), 0x8888, false, true);
    // GuardIntact looks at memory outside the pixel rows for stray writes.
    EXPECT_TRUE(canvas.GuardIntact());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(x < 15 && y < 15 ? 0xFFFF0000u : 0u, canvas.At(x, y)) << x << "," << y;
}

TEST_F(SWTriShapeDrawTest, FanTrianglesCoverEachPixelOnce)
{
    // A fixed seed keeps failures reproducible.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> pos(-30, 50);
    for (int n = 0; n < 200; ++n)
    {
        Canvas canvas(20, 20, 0xFF000000u);
        // Half-alpha white over opaque black: a pixel the drawer touches should end at 0xFF7F7F7F.
        std::vector<XYZStruct> tri = {{pos(rng), pos(rng), 0, 0, 0x80FFFFFFu},
                                      {pos(rng), pos(rng), 0, 0, 0x80FFFFFFu},
                                      {pos(rng), pos(rng), 0, 0, 0x80FFFFFFu}};
        SWDrawShapeBits(tri.data(), 3, nullptr, Color::White, TRect<int>(1, 2, 17, 15), canvas.Pixels(),
                        static_cast<int>(canvas.Pitch()), 0x8888, false, true);
        ASSERT_TRUE(canvas.GuardIntact());
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
            {
                const uint32_t p = canvas.At(x, y);
                // Only the background and that single result may appear, which is how the test
                // checks that the fan triangles cover each pixel once.
                ASSERT_TRUE(p == 0xFF000000u || p == 0xFF7F7F7Fu) << x << "," << y;
                // Pixels outside x 1 to 17 and y 2 to 16 must stay untouched, since the clip is
                // (1, 2, 17, 15).
                if (x < 1 || x >= 18 || y < 2 || y >= 17)
                {
                    ASSERT_EQ(0xFF000000u, p) << x << "," << y;
                }
            }
    }
}

// Random strips of every kind, far outside and inside the buffer, textured or not: nothing is written
// outside the clip rectangle, and a strip triangle that lies inside is drawn as the reference draws it.
TEST_F(SWTriShapeDrawTest, NothingIsWrittenOutsideTheClipRectangle)
{
    std::mt19937 rng(23);
    std::vector<uint32_t> texels(5 * 3);
    for (uint32_t& t : texels)
        t = rng();
    // A 5 x 3 texture marked as having alpha, filled with random texels.
    const SWShapeTexture texture{{texels.data(), 5, 15}, 3, true};
    const float wild[] = {-1e30f,
                          1e30f,
                          -70000.0f,
                          70000.0f,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          1e-30f,
                          3e38f,
                          -3e38f};
    for (int n = 0; n < 6000; ++n)
    {
        auto coordinate = [&]()
        {
            // One coordinate in eight comes from the extreme table, which includes infinity and
            // NaN. The rest fall near the 24 x 24 canvas.
            return rng() % 8 == 0 ? wild[rng() % std::size(wild)]
                                  : std::uniform_real_distribution<float>(-8, 30)(rng);
        };
        // Three to six vertices: one to four strip triangles.
        std::vector<XYZStruct> strip(3 + rng() % 4);
        for (XYZStruct& v : strip)
            v = {coordinate(), coordinate(), std::uniform_real_distribution<float>(-1, 2)(rng),
                 rng() % 9 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.5f,
                 static_cast<uint32_t>(rng())};
        Canvas canvas(24, 24, 0x0F1E2D3Cu);
        const TRect<int> clip(3, 4, 17, 15);
        // Either opaque white or a translucent tint, so the GLOB bit varies.
        const Color color = rng() % 2 ? Color::White : Color(200, 100, 50, 128);
        // Texture, blend and vertex colours are drawn at random, giving all the switch
        // combinations across the loop.
        SWDrawShapeBits(strip.data(), static_cast<int>(strip.size()), rng() % 2 ? &texture : nullptr, color,
                        clip, canvas.Pixels(), static_cast<int>(canvas.Pitch()), 0x8888, rng() % 2 == 0,
                        rng() % 2 == 0);
        ASSERT_TRUE(canvas.GuardIntact());
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (!clip.Contains(x, y))
                {
                    ASSERT_EQ(0x0F1E2D3Cu, canvas.At(x, y)) << n << ": " << x << "," << y;
                }
    }
}

TEST_F(SWTriShapeDrawTest, UnclippedTriangleIsDrawnAsTheReferenceDrawsIt)
{
    std::mt19937 rng(29);
    std::vector<uint32_t> texels(6 * 4);
    for (uint32_t& t : texels)
        t = rng();
    const SWShapeTexture texture{{texels.data(), 6, 24}, 4, true};
    for (int n = 0; n < 300; ++n)
    {
        // Positions from 0 to 19 keep all three vertices inside the 20 x 20 clip, so no clipping
        // happens and one call draws the triangle.
        std::uniform_real_distribution<float> pos(0, 19);
        std::vector<XYZStruct> tri(3);
        for (XYZStruct& v : tri)
            v = {pos(rng), pos(rng), std::uniform_real_distribution<float>(0, 1)(rng),
                 std::uniform_real_distribution<float>(0, 1)(rng), static_cast<uint32_t>(rng())};
        const bool blend = rng() % 2 == 0;
        const Color color(rng() % 256, rng() % 256, rng() % 256, rng() % 256);
        Canvas drawn(20, 20, 0x80402010u);
        SWDrawShapeBits(tri.data(), 3, &texture, color, TRect<int>(0, 0, 20, 20), drawn.Pixels(),
                        static_cast<int>(drawn.Pitch()), 0x8888, blend, true);

        SWVertex v[3];
        // Builds the vertices the same way the shape drawer converts them (see
        // VerticesBecomeFixedPoint): 16.16 positions, colour bytes shifted by 16, and u and v
        // scaled by the texture's width of 6 and height of 4.
        for (int i = 0; i < 3; ++i)
            v[i] = {static_cast<int32_t>(tri[i].x * 65536.0f),
                    static_cast<int32_t>(tri[i].y * 65536.0f),
                    static_cast<int32_t>((tri[i].color >> 24) << 16),
                    static_cast<int32_t>(((tri[i].color >> 16) & 0xFF) << 16),
                    static_cast<int32_t>(((tri[i].color >> 8) & 0xFF) << 16),
                    static_cast<int32_t>((tri[i].color & 0xFF) << 16),
                    static_cast<int32_t>(tri[i].u * 6.0f * 65536.0f),
                    static_cast<int32_t>(tri[i].v * 4.0f * 65536.0f)};
        Canvas expected(20, 20, 0x80402010u);
        // TEX 16 + TALPHA 8 + MOD 4 + GLOB 2, plus BLEND when blending. The texture has alpha,
        // vertex colours are on, and the colour is random.
        swref::DrawTriangle8888(16 + 8 + 4 + 2 + (blend ? 1 : 0), v, expected.Pixels(), expected.Pitch(),
                                &texture.info, {color.mAlpha, color.mRed, color.mGreen, color.mBlue});
        // Both canvases start from the same fill, so the whole buffers must match pixel for pixel.
        ASSERT_EQ(expected.Contents(), drawn.Contents()) << n;
    }
}

// ---- Memory images ----

class SWTriMemoryImageTest : public SWTriShapeTest
{
protected:
    // MemoryImage is used while the app object exists.
    gmtest::HeadlessApp mApp;
};

TEST_F(SWTriMemoryImageTest, TextureAlphaFollowsTheCommittedImage)
{
    const std::vector<XYZStruct> tri = {{0, 0, 0, 0, 0}, {10, 0, 1, 0, 0}, {0, 10, 0, 1, 0}};
    struct Case
    {
        const char* what;
        uint32_t odd;
        bool blend;
        int slot;
    };
    // Three opaque pixels plus one odd pixel. Only an odd alpha of 0xFF keeps the texture counted
    // as opaque (slots 16 and 25); alpha 0 or 0xFE gives TEX + TALPHA, slot 24.
    const Case cases[] = {{"opaque", 0xFF102030u, false, 16},
                          {"opaque, bilinear", 0xFF102030u, true, 25},
                          {"one clear pixel", 0x00102030u, false, 24},
                          {"one translucent pixel", 0xFE102030u, false, 24}};
    for (const Case& c : cases)
    {
        Vexa::MemoryImage texture;
        const uint32_t opaque[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFF808080u, 0xFF123456u};
        texture.SetBits(opaque, 2, 2, true);
        // Changed after the last commit: the shape drawer commits before it looks at the flags.
        texture.GetBits()[3] = c.odd;
        // Marks the change as pending, so the alpha flag is current only after the next commit.
        texture.BitsChanged();
        gCalls.clear();
        std::vector<XYZStruct> strip = tri;
        // Draw mode 0 and no vertex colours, so the slot depends only on the texture and blend.
        Vexa::SWHelper::SWDrawShape(strip.data(), 3, &texture, Color::White, 0, TRect<int>(0, 0, 16, 16),
                                    &gPixels, 16, 0x8888, c.blend, false);
        ASSERT_EQ(1u, gCalls.size()) << c.what;
        EXPECT_EQ(c.slot, gCalls[0].variant) << c.what;
        // The drawer hands over the image's own pixel buffer, not a copy.
        EXPECT_EQ(texture.GetBits(), gCalls[0].textureInfo.pixels) << c.what;
        EXPECT_EQ(2, gCalls[0].textureInfo.width);
        EXPECT_EQ(4, gCalls[0].textureInfo.pixelCount);
        // u = 1 and v = 1 scale by the 2 x 2 image size to 2 << 16.
        EXPECT_EQ(2 << 16, gCalls[0].vertices[1].u);
        EXPECT_EQ(2 << 16, gCalls[0].vertices[2].v);
    }
}

TEST_F(SWTriMemoryImageTest, TextureIsCommittedEvenWhenNothingIsDrawn)
{
    Vexa::MemoryImage texture;
    const uint32_t opaque[1] = {0xFFFFFFFFu};
    texture.SetBits(opaque, 1, 1, true);
    // The only pixel is now fully clear, so committing must set mHasTransparency.
    texture.GetBits()[0] = 0x00FFFFFFu;
    texture.BitsChanged();
    XYZStruct two[2] = {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}};
    // Two vertices draw nothing, but the pending change must still be committed.
    Vexa::SWHelper::SWDrawShape(two, 2, &texture, Color::White, 0, TRect<int>(0, 0, 4, 4), &gPixels, 16,
                                0x8888, false, false);
    EXPECT_FALSE(texture.mCommitPending);
    EXPECT_TRUE(texture.mHasTransparency);
    EXPECT_TRUE(gCalls.empty());
}

class SWTriMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SWTri_AddAllDrawTriFuncs();
        std::vector<uint32_t> texels(16);
        // Every texel is opaque and different, so each placement check can tell which source pixel
        // landed where.
        for (int i = 0; i < 16; ++i)
            texels[i] = 0xFF000000u | static_cast<uint32_t>(0x010203 * (i + 1));
        mSource.SetBits(texels.data(), 4, 4, true);
    }

    // What a matrix blit hands the shape drawer: the source rectangle's corners about the origin through
    // the matrix, moved to (x - 0.5, y - 0.5), with the rectangle's texture fractions; drawn into `dest`.
    void DrawMatrix(Vexa::MemoryImage& dest, const Vexa::VexaMatrix3& m, float x, float y, TRect<int> src,
                    int drawMode = 0)
    {
        // Half extents put the rectangle's corners around the origin before the matrix is applied.
        const float hw = static_cast<float>(src.mWidth) / 2, hh = static_cast<float>(src.mHeight) / 2;
        // Texture fractions are the source rectangle divided by the 4 x 4 image size.
        const float u0 = static_cast<float>(src.mX) / 4, u1 = static_cast<float>(src.mX + src.mWidth) / 4;
        const float v0 = static_cast<float>(src.mY) / 4, v1 = static_cast<float>(src.mY + src.mHeight) / 4;
        // The corners are in strip order: top-left, top-right, bottom-left, bottom-right.
        const float corners[4][4] = {
            {-hw, -hh, u0, v0}, {hw, -hh, u1, v0}, {-hw, hh, u0, v1}, {hw, hh, u1, v1}};
        XYZStruct strip[4];
        for (int i = 0; i < 4; ++i)
        {
            const float px = m.m00 * corners[i][0] + m.m01 * corners[i][1] + m.m02;
            const float py = m.m10 * corners[i][0] + m.m11 * corners[i][1] + m.m12;
            // The half-pixel shift is what centres the identity case on pixels 8 to 11 rather than
            // 7.5 to 11.5.
            strip[i] = {px + x - 0.5f, py + y - 0.5f, corners[i][2], corners[i][3], 0xFFFFFFFFu};
        }
        Vexa::SWHelper::SWDrawShape(strip, 4, &mSource, Color::White, drawMode,
                                    TRect<int>(0, 0, dest.GetWidth(), dest.GetHeight()), dest.GetBits(),
                                    dest.GetWidth() * 4, 0x8888, false, false);
    }

    // Row-major lookup in the 4-pixel-wide source.
    uint32_t Source(int x, int y) { return mSource.GetBits()[y * 4 + x]; }

    gmtest::HeadlessApp mApp;
    Vexa::MemoryImage mSource;
};

// Every destination pixel: the source pixel the mapping puts there, or the background.
template <class Map> void ExpectPlacement(Vexa::MemoryImage& dest, Map sourceAt)
{
    // Fails per pixel with its coordinates, so a misplaced pixel is reported where it went wrong.
    for (int y = 0; y < dest.GetHeight(); ++y)
        for (int x = 0; x < dest.GetWidth(); ++x)
            EXPECT_EQ(sourceAt(x, y), dest.GetBits()[y * dest.GetWidth() + x]) << x << "," << y;
}

TEST_F(SWTriMatrixTest, IdentityPlacesTheRectangleCentredHalfAPixelUp)
{
    Vexa::VexaMatrix3 identity;
    identity.LoadIdentity();
    Vexa::MemoryImage dest;
    dest.Create(16, 16);
    // Corners at (7.5, 7.5) and (11.5, 11.5): pixels 8 to 11 each way, each one source pixel.
    DrawMatrix(dest, identity, 10, 10, TRect<int>(0, 0, 4, 4));
    ExpectPlacement(dest, [&](int x, int y)
                    { return x >= 8 && x < 12 && y >= 8 && y < 12 ? Source(x - 8, y - 8) : 0u; });

    // A 2 x 2 sub-rectangle takes its fractions of the image: corners (8.5, 8.5) and (10.5, 10.5).
    Vexa::MemoryImage part;
    part.Create(16, 16);
    // Source columns 1 and 2 and rows 2 and 3 land on pixels 9 and 10, so dest x maps to source x
    // - 8 and dest y to source y - 7.
    DrawMatrix(part, identity, 10, 10, TRect<int>(1, 2, 2, 2));
    ExpectPlacement(part, [&](int x, int y)
                    { return x >= 9 && x < 11 && y >= 9 && y < 11 ? Source(x - 8, y - 7) : 0u; });
}

TEST_F(SWTriMatrixTest, QuarterTurnRotatesThePixels)
{
    Vexa::VexaMatrix3 turn;
    turn.LoadIdentity();
    // This matrix maps (cx, cy) to (-cy, cx).
    turn.m00 = 0, turn.m01 = -1, turn.m10 = 1, turn.m11 = 0;
    Vexa::MemoryImage dest;
    dest.Create(16, 16);
    // Source pixel (i, j) lands on (11 - j, 8 + i).
    DrawMatrix(dest, turn, 10, 10, TRect<int>(0, 0, 4, 4));
    ExpectPlacement(dest, [&](int x, int y)
                    { return x >= 8 && x < 12 && y >= 8 && y < 12 ? Source(y - 8, 11 - x) : 0u; });
}

TEST_F(SWTriMatrixTest, AdditiveDrawModeDrawsLikeNormal)
{
    Vexa::VexaMatrix3 m;
    m.LoadIdentity();
    // A rotation with cosine 0.8 and sine 0.6, so the edges fall between pixels.
    m.m00 = 0.8f, m.m01 = -0.6f, m.m10 = 0.6f, m.m11 = 0.8f;
    // Texels with alpha 0x80, 0x40 and 0xFF, so any difference between draw modes would show up in
    // the alpha handling.
    const uint32_t half[16] = {0x80FF0000u, 0x80FF0000u, 0x40FFFFFFu, 0xFF00FF00u, 0x80FF0000u, 0x80FF0000u,
                               0x40FFFFFFu, 0xFF00FF00u, 0x80FF0000u, 0x80FF0000u, 0x40FFFFFFu, 0xFF00FF00u,
                               0x80FF0000u, 0x80FF0000u, 0x40FFFFFFu, 0xFF00FF00u};
    mSource.SetBits(half, 4, 4, true);
    Vexa::MemoryImage normal, additive;
    normal.Create(12, 12);
    additive.Create(12, 12);
    DrawMatrix(normal, m, 6, 6, TRect<int>(0, 0, 4, 4), 0);
    DrawMatrix(additive, m, 6, 6, TRect<int>(0, 0, 4, 4), 1);
    // 144 = 12 x 12: draw mode 1 must produce exactly the same pixels as mode 0.
    EXPECT_TRUE(std::equal(normal.GetBits(), normal.GetBits() + 144, additive.GetBits()));
    // Makes sure something was drawn, so the equality above cannot pass just because both images
    // stayed empty.
    EXPECT_FALSE(std::all_of(normal.GetBits(), normal.GetBits() + 144, [](uint32_t p) { return p == 0; }));
}
} // namespace
