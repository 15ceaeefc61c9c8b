// Software blitters of display images: every instance (32-bit and 16-bit surfaces, direct and palettised
// sources, plain and mirrored) against slow per-pixel references of the blend formulas, plus the worked
// cases of fills, lines, the antialiased line, the stretch paths and the rotated blit.
#include "display/DDImage.h"

#include "display/DDInterface.h"
#include "DisplayTestSupport.h"
#include "graphics/Graphics.h"
#include "HeadlessApp.h"
#include "graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
using Vexa::Color;
using Vexa::DDImage;
using Vexa::MemoryImage;
using Vexa::TRect;

// Pixel layout of a test surface: bits per pixel and the red, green and blue masks; the three
// 16-bit layouts differ only in their masks.
struct Format
{
    const char* name;
    uint32_t bits, r, g, b;
};

const Format k32{"32", 32, 0x00FF0000, 0x0000FF00, 0x000000FF};
const Format k565{"565", 16, 0xF800, 0x07E0, 0x001F};
const Format k555{"555", 16, 0x7C00, 0x03E0, 0x001F};
const Format k444{"444", 16, 0x0F00, 0x00F0, 0x000F};
// The four layouts the blit tests loop over; the stretch tests use a subset.
const Format kFormats[] = {k32, k565, k555, k444};

// A display image whose lock hands out a memory buffer in any format, with a padded pitch.
class MemSurfaceImage : public DDImage
{
public:
    // Each row is width times the pixel size plus padding bytes, e.g. 320 pixels of 565 with the
    // default 12 give a 652-byte pitch; the store starts zeroed, so tests read 0 as untouched, and
    // the padding shows writes past a row's end.
    MemSurfaceImage(Vexa::DDInterface* display, const Format& f, int width, int height, int padding = 12)
        : DDImage(display), mFormat(f), mPixelSize(f.bits / 8), mPitch(width * (f.bits / 8) + padding),
          mStore(static_cast<size_t>(mPitch) * height)
    {
        mWidth = width;
        mHeight = height;
    }

    // Counts every call in mLocks but fills the surface description only for the outermost lock,
    // tracked in mLockCount; it always succeeds, so the blitters never see a failed lock.
    bool LockSurface() override
    {
        ++mLocks;
        if (mLockCount++ == 0)
        {
            std::memset(&mLockedSurfaceDesc, 0, sizeof(mLockedSurfaceDesc));
            mLockedSurfaceDesc.lPitch = mPitch;
            mLockedSurfaceDesc.lpSurface = mStore.data();
            mLockedSurfaceDesc.ddpfPixelFormat.dwRGBBitCount = mFormat.bits;
            mLockedSurfaceDesc.ddpfPixelFormat.dwRBitMask = mFormat.r;
            mLockedSurfaceDesc.ddpfPixelFormat.dwGBitMask = mFormat.g;
            mLockedSurfaceDesc.ddpfPixelFormat.dwBBitMask = mFormat.b;
        }
        return true;
    }
    // Tests expect mLockCount back at 0 after each drawing call, which shows every lock was paired
    // with an unlock.
    bool UnlockSurface() override
    {
        --mLockCount;
        return true;
    }

    // Reads the word at byte y * pitch + x * pixel size, skipping the padding; a 16-bit pixel
    // comes back zero-extended.
    uint32_t Get(int x, int y) const
    {
        const uint8_t* p = mStore.data() + static_cast<size_t>(y) * mPitch + x * mPixelSize;
        if (mPixelSize == 4)
            return *reinterpret_cast<const uint32_t*>(p);
        return *reinterpret_cast<const uint16_t*>(p);
    }
    // On a 16-bit surface only the low 16 bits of v are kept, so random words from Fill are
    // truncated.
    void Set(int x, int y, uint32_t v)
    {
        uint8_t* p = mStore.data() + static_cast<size_t>(y) * mPitch + x * mPixelSize;
        if (mPixelSize == 4)
            *reinterpret_cast<uint32_t*>(p) = v;
        else
            *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(v);
    }
    // Row by row without the padding, so two surfaces of one size compare pixel for pixel.
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x)
                out.push_back(Get(x, y));
        return out;
    }
    // Random full words: on a 32-bit surface the top byte is random as well, which the
    // rotated-blend test overwrites before drawing.
    void Fill(std::mt19937& rand)
    {
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x)
                Set(x, y, rand());
    }

    Format mFormat;
    int mPixelSize;
    int mPitch;
    std::vector<uint8_t> mStore;
    int mLocks = 0;
};

// Source pictures with long runs of transparent, opaque and translucent pixels, using at most 200 distinct
// words so that the same picture can also be held palettised.
std::vector<uint32_t> RunPicture(std::mt19937& rand, int width, int height)
{
    // A palette of 100 colours, each transparent, opaque or with alpha 1 to 254, with random red,
    // green and blue.
    std::vector<uint32_t> colours(100);
    for (uint32_t& c : colours)
    {
        const uint32_t kind = rand() % 3;
        const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rand() % 254;
        c = alpha << 24 | (rand() & 0xFFFFFF);
    }
    // Two fixed entries: index 0 is all zero, index 1 opaque black.
    colours[0] = 0; // black transparent
    colours[1] = 0xFF000000u;
    std::vector<uint32_t> bits;
    for (int y = 0; y < height; ++y)
    {
        int x = 0;
        while (x < width)
        {
            // About half the runs are 1 to 400 pixels long and the rest 1 to 6, so both long spans
            // and quick alternations occur; a run stops at the row's end.
            const int run = 1 + static_cast<int>(rand() % (rand() % 2 ? 400 : 6));
            // 0 makes a transparent run, 1 an opaque run, 2 takes palette entries as they are.
            const uint32_t kind = rand() % 3;
            for (int i = 0; i < run && x < width; ++i, ++x)
            {
                uint32_t c = colours[rand() % colours.size()];
                if (kind == 0)
                    c = colours[rand() % 2 == 0 ? 0 : 2 + (rand() % 10) * 3] & 0x00FFFFFFu;
                else if (kind == 1)
                    c |= 0xFF000000u;
                // In a transparent run a word with odd colour bits keeps its colour at alpha 0 and
                // an even one becomes 0, so both kinds of transparent word appear.
                bits.push_back(kind == 0 ? (c & 0xFFFFFF) % 2 ? c & 0xFFFFFFu : 0u : c);
            }
        }
    }
    return bits;
}

// ---- Reference formulas ----

struct Ref
{
    // shift[i] is the lowest set bit of channel i's mask and count[i] its width in bits.
    Format f;
    int shift[3], count[3];
    uint32_t mask[3];

    // For 565 green (0x07E0) the loops give shift 5 and count 6; each mask needs at least one set
    // bit for the first loop to stop.
    explicit Ref(const Format& fmt) : f(fmt), mask{fmt.r, fmt.g, fmt.b}
    {
        for (int i = 0; i < 3; ++i)
        {
            shift[i] = 0;
            while (((mask[i] >> shift[i]) & 1) == 0)
                ++shift[i];
            count[i] = 0;
            while (((mask[i] >> (shift[i] + count[i])) & 1) != 0)
                ++count[i];
        }
    }
    bool Is32() const { return f.bits == 32; }
    // 16-bit words keep only their low 16 bits.
    uint32_t Wrap(uint32_t v) const { return Is32() ? v : v & 0xFFFF; }
    // The native-alpha word of a 0xAARRGGBB pixel.
    uint32_t Native(uint32_t p) const
    {
        // The alpha byte stays in the top byte even for 16-bit layouts, where Alpha and
        // StretchNormal read it back from there.
        const uint32_t a = p >> 24;
        uint32_t n = a << 24;
        for (int i = 0; i < 3; ++i)
        {
            const uint32_t c = (p >> (16 - 8 * i)) & 0xFF;
            // Premultiplies by (a + 1) / 256 and keeps the channel's top bits: c = 200, a = 128
            // gives 200 * 129 >> 8 = 100, which as 565 red is 100 >> 3 = 12 at bit 11. An alpha-0
            // pixel always becomes 0, because c * 1 >> 8 is 0.
            const uint32_t pre = (c * (a + 1)) >> 8;
            n |= ((pre >> (8 - count[i])) << shift[i]) & mask[i];
        }
        return n;
    }
    // Channel i's value, e.g. bits 5..10 for 565 green.
    uint32_t Field(uint32_t p, int i) const { return (p & mask[i]) >> shift[i]; }
    // Caps a channel sum at the channel's maximum: 20 + 15 in a 5-bit field gives 31.
    uint32_t Add(int i, uint32_t sum) const
    {
        const uint32_t m = (1u << count[i]) - 1;
        return sum < m ? sum : m;
    }
    // S copies the low half into the high half and masks with k, so in 565 red and blue sit in the
    // low half and green in the high half, with room above each field for one multiply by a 5-bit
    // weight; F folds the halves back together.
    static uint32_t S(uint32_t p, uint32_t k) { return ((p & 0xFFFF) | (p & 0xFFFF) << 16) & k; }
    static uint32_t F(uint32_t v) { return ((v >> 16) | v) & 0xFFFF; }
    // The spread mask for 565, else the one for 555; Spread limits its use to those two layouts,
    // so 444 goes channel by channel.
    uint32_t K() const { return f.g == 0x7E0 ? 0x07E0F81F : 0x03E07C1F; }
    bool Spread() const { return f.bits == 16 && (f.g == 0x7E0 || f.g == 0x3E0); }

    // The normal blit of one native word (run-length alpha family), or nullopt-like skip (false).
    bool Alpha(uint32_t& d, uint32_t n, const Color& c) const
    {
        // A white colour means no tint.
        const bool white = c == Color::White;
        const uint32_t ca = c.mAlpha;
        // Tint channels premultiplied by the colour's alpha: Color(200, 100, 50, 77) gives 60, 30
        // and 15.
        const uint32_t r = c.mRed * c.mAlpha / 255, g = c.mGreen * c.mAlpha / 255,
                       b = c.mBlue * c.mAlpha / 255;
        const uint32_t k3[3] = {r, g, b};
        // An equal tint on all channels lets one multiplier scale every channel at once.
        const bool grey = r == g && g == b;
        const uint32_t pa = n >> 24;
        // A source alpha of 0 leaves the destination as it is and returns false.
        if (pa == 0)
            return false;
        // Only a fully opaque source, untinted or under a tint of alpha 255, replaces the
        // destination outright.
        const bool opaque = pa == 255 && (white || ca == 255);
        // Weight left to the destination out of 256: untinted pa = 128 gives 128; a tint of alpha
        // 77 gives 256 - 128 * 77 / 255 = 256 - 38 = 218.
        const uint32_t ia = white ? 256 - pa : 256 - (pa * ca) / 255;
        uint32_t out = 0;
        if (white && Spread())
            out = opaque ? n & 0xFFFF : (F(((S(d, K()) * (ia >> 3)) >> 5) & K()) + n) & 0xFFFF;
        else if (white)
        {
            if (opaque)
                out = Wrap(n);
            else if (Is32())
                out = (((d & 0xFF00FF) * ia) >> 8 & 0xFF00FF) + n + (((d & 0xFF00) * ia) >> 8 & 0xFF00);
            else
            {
                // Layouts without the spread form (444) scale each channel in place.
                for (int i = 0; i < 3; ++i)
                    out += ((d & mask[i]) * ia) >> 8 & mask[i];
                out = (out + n) & 0xFFFF;
            }
        }
        else if (grey && Spread())
            out = opaque ? F(((S(n, K()) * (r >> 3)) >> 5) & K())
                         : F((((ia >> 3) * S(d, K())) + ((r >> 3) * S(n, K()))) >> 5 & K());
        else if (grey && Is32())
            out = opaque ? (((n & 0xFF00FF) * r) >> 8 & 0xFF00FF) + (((n & 0xFF00) * r) >> 8 & 0xFF00) +
                               0xFF000000
                         : ((((d & 0xFF00FF) * ia) + ((n & 0xFF00FF) * r)) >> 8 & 0xFF00FF) +
                               ((((d & 0xFF00) * ia) + ((n & 0xFF00) * r)) >> 8 & 0xFF00);
        else
        {
            // Each channel mixes the destination's share with the source scaled by its tint
            // channel; on 32 bits only the translucent result gets the top byte set.
            for (int i = 0; i < 3; ++i)
                out += opaque ? ((n & mask[i]) * k3[i]) >> 8 & mask[i]
                              : (((d & mask[i]) * ia) + ((n & mask[i]) * k3[i])) >> 8 & mask[i];
            if (Is32() && !opaque)
                out += 0xFF000000u;
            out = Wrap(out);
        }
        d = out;
        return true;
    }

    // Saturating add of a native word (additive blit, additive stretch).
    uint32_t Additive(uint32_t d, uint32_t n, const Color& c) const
    {
        const bool white = c == Color::White;
        const uint32_t k[3] = {static_cast<uint32_t>(c.mRed * c.mAlpha / 255),
                               static_cast<uint32_t>(c.mGreen * c.mAlpha / 255),
                               static_cast<uint32_t>(c.mBlue * c.mAlpha / 255)};
        uint32_t out = 0;
        for (int i = 0; i < 3; ++i)
        {
            // Untinted adds the native field as is; tinted scales it first, e.g. a field of 200
            // under tint 60 adds 200 * 60 >> 8 = 46.
            const uint32_t s = white ? Field(n, i) : (Field(n, i) * k[i]) >> 8;
            // The sum is capped per channel, then put back at its position.
            out |= Add(i, Field(d, i) + s) << shift[i];
        }
        // On 32 bits the top byte is always set.
        return Is32() ? out + 0xFF000000u : out;
    }

    // Normal stretch of a native word; false when the pixel is skipped.
    bool StretchNormal(uint32_t& d, uint32_t s, const Color& c) const
    {
        const bool white = c == Color::White;
        // Under a tint the source alpha is scaled by the colour's alpha: 128 and 77 give 38.
        const uint32_t a = white ? s >> 24 : ((s >> 24) * c.mAlpha) / 255;
        if (a == 0)
            return false;
        const uint32_t k[3] = {static_cast<uint32_t>(c.mRed * c.mAlpha / 255),
                               static_cast<uint32_t>(c.mGreen * c.mAlpha / 255),
                               static_cast<uint32_t>(c.mBlue * c.mAlpha / 255)};
        uint32_t sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += white ? (((d & mask[i]) * (256 - a)) >> 8) & mask[i]
                         : ((((d & mask[i]) * (256 - a)) + ((s & mask[i]) * k[i])) >> 8) & mask[i];
        if (white)
            d = Is32() ? sum + s : (sum + (s & 0xFFFF)) & 0xFFFF;
        else
            d = Is32() ? sum + 0xFF000000u : sum & 0xFFFF;
        return true;
    }
};

class DDImageBltTest : public ::testing::Test
{
protected:
    // Several tests change the global optimisation flag, so it is saved here and put back in
    // TearDown.
    void SetUp() override { gOptimizeSaved = Vexa::gOptimizeSoftwareDrawing; }
    void TearDown() override { Vexa::gOptimizeSoftwareDrawing = gOptimizeSaved; }

    // Tests call this before making sources and destinations of a layout, so the display's layout
    // matches the surface under test.
    void UseFormat(const Format& f) { mApp.mDDInterface->SetPixelFormat(f.bits, f.r, f.g, f.b); }

    // A direct source and its palettised twin holding the same picture.
    void MakeSources(MemoryImage& direct, MemoryImage& palette, const std::vector<uint32_t>& bits, int w,
                     int h)
    {
        // An ASSERT here ends only this helper if palettising fails; the calling test records the
        // failure and carries on.
        direct.SetBits(bits.data(), w, h);
        palette.SetBits(bits.data(), w, h);
        ASSERT_TRUE(palette.Palletize());
        ASSERT_NE(palette.mPalette, nullptr);
    }

    gmtest::HeadlessApp mApp;
    // Fixed seed, so pictures and fills repeat from run to run.
    std::mt19937 mRand{1234};
    bool gOptimizeSaved = false;
};

// One colour per branch of Ref::Alpha: untinted, translucent white, opaque grey, opaque and
// translucent tint, and a colour of alpha 0.
const Color kColours[] = {Color::White,
                          Color(255, 255, 255, 200),
                          Color(90, 90, 90, 255),
                          Color(200, 100, 50, 255),
                          Color(200, 100, 50, 77),
                          Color(0, 0, 0, 0)};

// Every normal, mirrored and additive blit instance against the per-pixel reference.
TEST_F(DDImageBltTest, BlitsMatchTheReferenceInEveryFormatColourAndSourceForm)
{
    // The 290 by 5 source rectangle lands at (9, 4), covering columns 9..298 of rows 4..8 on the
    // 320 by 12 destination, so pixels on every side must stay untouched.
    const int sw = 300, sh = 7, dw = 320, dh = 12;
    const TRect<int> src(5, 1, 290, 5);
    const int dx = 9, dy = 4;
    for (const Format& f : kFormats)
    {
        UseFormat(f);
        const Ref ref(f);
        const std::vector<uint32_t> bits = RunPicture(mRand, sw, sh);
        MemoryImage direct(&mApp), palette(&mApp);
        MakeSources(direct, palette, bits, sw, sh);
        // Per layout: 2 modes times 2 directions times 6 colours times 2 sources, each on a
        // freshly randomised destination.
        for (int mode = 0; mode < 2; ++mode)
            for (bool mirror : {false, true})
                for (const Color& colour : kColours)
                    for (MemoryImage* source : {&direct, &palette})
                    {
                        SCOPED_TRACE(testing::Message()
                                     << f.name << " mode " << mode << " mirror " << mirror << " colour "
                                     << colour.mRed << "," << colour.mGreen << "," << colour.mBlue << ","
                                     << colour.mAlpha << " palette " << (source == &palette));
                        // A fresh destination with random words, so blends over every kind of
                        // destination word are checked.
                        MemSurfaceImage dest(mApp.mDDInterface, f, dw, dh);
                        dest.Fill(mRand);
                        // The expected pixels start as the destination's own; the loops below
                        // overwrite only the drawn ones.
                        std::vector<uint32_t> expected = dest.Pixels();
                        for (int r = 0; r < src.mHeight; ++r)
                            for (int i = 0; i < src.mWidth; ++i)
                            {
                                // Mirrored, source column i goes to the far end: i = 0 lands at 9
                                // + 290 - 1 = 298.
                                const int x = mirror ? dx + src.mWidth - 1 - i : dx + i;
                                uint32_t& d = expected[static_cast<size_t>(dy + r) * dw + x];
                                // The reference works on the source pixel's native word, not on
                                // its 0xAARRGGBB value.
                                const uint32_t n = ref.Native(bits[(src.mY + r) * sw + src.mX + i]);
                                if (mode == 1)
                                {
                                    // The additive blit skips native words with no colour bits,
                                    // which includes every alpha-0 pixel since Native turns those
                                    // into 0.
                                    if ((n & 0xFFFFFF) != 0)
                                        d = ref.Additive(d, n, colour);
                                }
                                else
                                    ref.Alpha(d, n, colour);
                            }
                        if (mode == 0 && !mirror)
                            dest.NormalBlt(source, dx, dy, src, colour);
                        else if (mode == 0)
                            dest.NormalBltMirror(source, dx, dy, src, colour);
                        else if (!mirror)
                            dest.AdditiveBlt(source, dx, dy, src, colour);
                        else
                            dest.AdditiveBltMirror(source, dx, dy, src, colour);
                        // Comparing the whole surface also shows nothing outside the rectangle
                        // changed.
                        ASSERT_EQ(dest.Pixels(), expected);
                        EXPECT_EQ(dest.mLockCount, 0);
                        // Drawing a source marks it drawn.
                        EXPECT_TRUE(source->mDrawn);
                    }
    }
}

// Sources without partial alpha take the no-alpha copy; volatile ones blend straight from their bits.
TEST_F(DDImageBltTest, NoAlphaAndVolatileBlitsMatchTheReference)
{
    // The 35 by 4 source rectangle is drawn at (6, 3) on a 48 by 9 destination.
    const int sw = 40, sh = 6, dw = 48, dh = 9;
    const TRect<int> src(2, 1, 35, 4);
    for (const Format& f : kFormats)
        for (bool optimize : {false, true})
        {
            Vexa::gOptimizeSoftwareDrawing = optimize;
            UseFormat(f);
            const Ref ref(f);
            std::vector<uint32_t> bits = RunPicture(mRand, sw, sh);
            std::vector<uint32_t> solid = bits;
            // Every visible pixel is made opaque, so the picture holds only alpha 0 and 255 and
            // the blit can take its no-alpha copy.
            for (uint32_t& p : solid)
                p = (p >> 24) == 0 ? p : p | 0xFF000000u;
            for (int kind = 0; kind < 2; ++kind)
                for (bool usePalette : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << f.name << " optimize " << optimize << " kind " << kind
                                                    << " palette " << usePalette);
                    const std::vector<uint32_t>& pic = kind == 0 ? solid : bits;
                    MemoryImage direct(&mApp), palette(&mApp);
                    MakeSources(direct, palette, pic, sw, sh);
                    MemoryImage& source = usePalette ? palette : direct;
                    // The second kind keeps partial alpha and marks the source volatile, so the
                    // blit blends straight from its bits.
                    if (kind == 1)
                        source.SetVolatile(true);
                    MemSurfaceImage dest(mApp.mDDInterface, f, dw, dh);
                    dest.Fill(mRand);
                    std::vector<uint32_t> expected = dest.Pixels();
                    for (int r = 0; r < src.mHeight; ++r)
                        for (int i = 0; i < src.mWidth; ++i)
                        {
                            uint32_t& d = expected[static_cast<size_t>(3 + r) * dw + 6 + i];
                            const uint32_t s = pic[(src.mY + r) * sw + src.mX + i];
                            const uint32_t a = s >> 24;
                            if (kind == 0)
                            {
                                // An opaque pixel is copied as its native word cut to the surface
                                // width; a transparent one is skipped.
                                if (a != 0)
                                    d = ref.Wrap(ref.Native(s));
                                continue;
                            }
                            // The optimised 565 and 555 blend reads the raw 0xAARRGGBB source, not
                            // its native word, and moves its channels into spread form: for 565,
                            // (s & 0xFC00) << 11 puts green's top six bits at bits 21..26, the
                            // high-half green field of the mask.
                            if (f.bits == 16 && ref.Spread() && optimize)
                            {
                                const uint32_t D = Ref::S(d, ref.K());
                                const uint32_t P =
                                    f.g == 0x7E0
                                        ? ((s & 0xFC00) << 11) + ((s >> 8) & 0xF800) + ((s >> 3) & 0x1F)
                                        : ((s & 0xF800) << 10) + ((s >> 9) & 0x7C00) + ((s >> 3) & 0x1F);
                                // Moves D toward P by a >> 3 of 32, a 5-bit alpha.
                                d = Ref::F((D + (((P - D) * (a >> 3)) >> 5)) & ref.K());
                            }
                            else if (f.bits == 32 && optimize)
                                d = ((((((s & 0xFF00FF) - (d & 0xFF00FF)) * a) >> 8) + (d & 0xFF00FF)) &
                                     0xFF00FF) |
                                    ((((((s & 0xFF00) - (d & 0xFF00)) * a) >> 8) + (d & 0xFF00)) & 0xFF00);
                            else
                            {
                                uint32_t out = 0;
                                for (int c = 0; c < 3; ++c)
                                {
                                    const uint32_t m = ref.mask[c];
                                    const uint32_t ch = (s >> (16 - 8 * c)) & 0xFF;
                                    out +=
                                        f.bits == 16
                                            ? ((((d & m) * (256 - a)) + ((ch * a * m) >> 8) + (m >> 1)) >>
                                               8) &
                                                  m
                                            : ((((d & m) * (256 - a)) + (((ch * a) >> 8) * m) + (m >> 1)) >>
                                               8) &
                                                  m;
                                }
                                d = f.bits == 16 ? out & 0xFFFF : out + 0xFF000000u;
                            }
                        }
                    // Only the untinted blit is checked here.
                    dest.NormalBlt(&source, 6, 3, src, Color::White);
                    ASSERT_EQ(dest.Pixels(), expected);
                }
        }
}

// A 24-bit or 8-bit surface is locked and unlocked, but none of the blit, fill or line calls
// changes a byte.
TEST_F(DDImageBltTest, NothingIsDrawnWithoutLockOrForOtherBitCounts)
{
    UseFormat(k32);
    MemoryImage source(&mApp);
    std::vector<uint32_t> bits(16, 0xFF808080u);
    source.SetBits(bits.data(), 4, 4);
    for (uint32_t count : {24u, 8u})
    {
        Format odd = k32;
        odd.bits = count;
        MemSurfaceImage dest(mApp.mDDInterface, odd, 8, 8);
        const auto before = dest.mStore;
        dest.NormalBlt(&source, 0, 0, TRect<int>(0, 0, 4, 4), Color::White);
        dest.AdditiveBlt(&source, 0, 0, TRect<int>(0, 0, 4, 4), Color::White);
        dest.NormalFillRect(TRect<int>(0, 0, 4, 4), Color(1, 2, 3));
        dest.NormalDrawLine(0, 0, 5, 3, Color(1, 2, 3));
        EXPECT_EQ(dest.mStore, before);
        EXPECT_EQ(dest.mLockCount, 0);
        // The calls did lock the surface, yet wrote nothing and released every lock.
        EXPECT_GT(dest.mLocks, 0);
    }
    MemSurfaceImage dest(mApp.mDDInterface, k32, 8, 8);
    // On a video-only image the normal blit and fill do not lock at all.
    dest.mVideoOnly = true;
    dest.NormalBlt(&source, 0, 0, TRect<int>(0, 0, 4, 4), Color::White);
    dest.NormalFillRect(TRect<int>(0, 0, 4, 4), Color(1, 2, 3));
    EXPECT_EQ(dest.mLocks, 0);
    dest.NormalDrawLineAA(0, 0, 5, 3, Color(1, 2, 3));
    EXPECT_EQ(dest.mLocks, 1); // the antialiased line draws whatever the flag
}

// ---- Fills ----

struct FillCase
{
    // before fills the whole surface; after is what each pixel inside the rectangle must hold.
    Format f;
    bool additive;
    Color colour;
    uint32_t before, after;
};

TEST_F(DDImageBltTest, FillsGiveTheWorkedPixels)
{
    // Normal fills scale each channel by alpha >> 8: (200, 100, 50, 255) gives 200 * 255 >> 8 =
    // 199 = 0xC7, so full white reads 0xFE; the destination keeps (256 - alpha) of 256, so 0xFF
    // under alpha 128 leaves 0x7F. Additive fills use channel * alpha / 255 and saturate: 0x10
    // plus 255 * 128 / 255 = 128 gives 0x90, with top byte 0. An alpha-0 normal fill keeps a 565
    // pixel but sets the 32-bit top byte.
    const FillCase cases[] = {
        {k32, false, Color(255, 255, 255, 255), 0x12345678, 0xFFFEFEFE},
        {k32, false, Color(200, 100, 50, 255), 0, 0xFFC76331},
        {k32, false, Color(1, 1, 1, 255), 0, 0xFF000000},
        {k565, false, Color(255, 255, 255, 255), 0, 0xFFFF},
        {k565, false, Color(128, 128, 128, 255), 0, 15u << 11 | 31u << 5 | 15u},
        {k32, false, Color(255, 0, 0, 128), 0xFF0000FF, 0xFF7F007F},
        {k32, false, Color(255, 255, 255, 254), 0, 0xFFFDFDFD},
        {k32, false, Color(0, 0, 0, 254), 0xFFFFFFFF, 0xFF010101},
        {k565, false, Color(255, 0, 0, 128), 31, 15u << 11 | 15u},
        {k565, false, Color(9, 9, 9, 0), 0x1234, 0x1234},
        {k32, false, Color(9, 9, 9, 0), 0x00123456, 0xFF123456},
        {k32, true, Color(255, 128, 0, 255), 0x80808080u, 0x00FFFF80},
        {k32, true, Color(255, 128, 0, 128), 0xFF102030u, 0x00906030},
        {k565, true, Color(255, 255, 255, 255), 0, 0xFFFF},
        {k565, true, Color(8, 4, 8, 255), 0, 1u << 11 | 1u << 5 | 1u},
        {k565, true, Color(7, 3, 7, 255), 0, 0},
        {k32, true, Color(400, -20, 999, 300), 0x00101010, 0x00FF10FF}, // channels clamped
    };
    // A rectangle inside a padded surface, and the whole of a surface without padding (its rows are filled
    // as one run of pixels).
    struct Shape
    {
        int width, height, padding;
        TRect<int> rect;
    };
    // The second shape has no padding, so its rows join into one run of pixels.
    const Shape shapes[] = {{6, 5, 12, TRect<int>(1, 2, 3, 2)}, {160, 120, 0, TRect<int>(0, 0, 160, 120)}};
    for (const FillCase& c : cases)
        for (const Shape& shape : shapes)
        {
            UseFormat(c.f);
            MemSurfaceImage dest(mApp.mDDInterface, c.f, shape.width, shape.height, shape.padding);
            for (int y = 0; y < shape.height; ++y)
                for (int x = 0; x < shape.width; ++x)
                    dest.Set(x, y, c.before);
            const TRect<int>& rect = shape.rect;
            c.additive ? dest.AdditiveFillRect(rect, c.colour) : dest.NormalFillRect(rect, c.colour);
            int wrong = 0;
            for (int y = 0; y < shape.height; ++y)
                for (int x = 0; x < shape.width; ++x)
                {
                    const bool inside = x >= rect.mX && x < rect.mX + rect.mWidth && y >= rect.mY &&
                                        y < rect.mY + rect.mHeight;
                    // At most three mismatches are reported per case and shape, keeping the output
                    // short.
                    if (dest.Get(x, y) != (inside ? c.after : c.before) && wrong++ < 3)
                        ADD_FAILURE() << c.f.name << " " << c.colour.mRed << "," << c.colour.mAlpha << " at "
                                      << x << "," << y << " of " << shape.width << "x" << shape.height;
                }
        }
}

// ---- Lines ----

std::set<std::pair<int, int>> Changed(const MemSurfaceImage& image, uint32_t background)
{
    // Every pixel whose word differs from the background, as (x, y) pairs.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.mHeight; ++y)
        for (int x = 0; x < image.mWidth; ++x)
            if (image.Get(x, y) != background)
                out.insert({x, y});
    return out;
}

TEST_F(DDImageBltTest, LinesPlotTheWorkedPixels)
{
    UseFormat(k32);
    using Pixels = std::set<std::pair<int, int>>;
    MemSurfaceImage normal(mApp.mDDInterface, k32, 12, 6);
    normal.NormalDrawLine(2.5, 0.5, 9.7, 3.2, Color(255, 255, 255, 255));
    // The pixels the normal line lights; the opaque white word is 0xFE per channel with top byte
    // 0.
    EXPECT_EQ(Changed(normal, 0), (Pixels{{2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}}));
    EXPECT_EQ(normal.Get(2, 0), 0x00FEFEFEu);
    MemSurfaceImage additive(mApp.mDDInterface, k32, 12, 6);
    additive.AdditiveDrawLine(2.5, 0.5, 9.7, 3.2, Color(10, 20, 30, 255));
    // Same end points, but the additive line takes (3, 0) where the normal one took (3, 1); adding
    // (10, 20, 30) to 0 leaves the top byte 0.
    EXPECT_EQ(Changed(additive, 0), (Pixels{{2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}}));
    EXPECT_EQ(additive.Get(3, 0), 0x000A141Eu);

    // An exact diagonal: n + 1 pixels, both coordinates move every step.
    MemSurfaceImage diagonal(mApp.mDDInterface, k32, 8, 8);
    // From (1, 1) to (5, 5) both coordinates move every step: five pixels.
    diagonal.NormalDrawLine(1, 1, 5, 5, Color(1, 2, 3, 100));
    EXPECT_EQ(Changed(diagonal, 0), (Pixels{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));

    // Alpha 0: the colour fields stay, the alpha byte is cleared; additive fields at their maximum stay.
    MemSurfaceImage clear(mApp.mDDInterface, k32, 8, 8);
    clear.Set(1, 1, 0xFF123456);
    clear.NormalDrawLine(1, 1, 5, 3, Color(200, 200, 200, 0));
    EXPECT_EQ(clear.Get(1, 1), 0x00123456u);

    // A near-diagonal picks x major only in the 16-bit opaque instance.
    UseFormat(k565);
    MemSurfaceImage wide(mApp.mDDInterface, k565, 8, 8);
    wide.NormalDrawLine(0.2, 0.3, 3.8, 3.5, Color(255, 255, 255, 255));
    MemSurfaceImage tall(mApp.mDDInterface, k565, 8, 8);
    tall.NormalDrawLine(0.2, 0.3, 3.8, 3.5, Color(255, 255, 255, 200));
    EXPECT_EQ(Changed(wide, 0).size(), 4u); // columns 0..3
    EXPECT_EQ(Changed(tall, 0).size(), 4u); // rows 0..3
    EXPECT_EQ(wide.Get(0, 0), 0xF7DEu);     // (30, 62, 30): the opaque line rounds by half the mask
}

TEST_F(DDImageBltTest, AntialiasedLineWeightsAndMendedEdges)
{
    UseFormat(k32);
    // Near-vertical (10, 0)-(12, 40): step 3276; row 1 weighs 243 on the line and 12 beside it.
    MemSurfaceImage dest(mApp.mDDInterface, k32, 20, 42);
    dest.NormalDrawLineAA(10, 0, 12, 40, Color(255, 255, 255, 255));
    const uint32_t pc = 0x00FEFEFE;
    // pc is the untinted white word the line writes, 0xFE per channel; blend mixes it over d with
    // weight w of 256, red with blue and green alone.
    auto blend = [&](uint32_t d, uint32_t w)
    {
        return ((((pc & 0xFF00FF) * w + (d & 0xFF00FF) * (256 - w)) >> 8) & 0xFF00FF) |
               ((((pc & 0xFF00) * w + (d & 0xFF00) * (256 - w)) >> 8) & 0xFF00);
    };
    EXPECT_EQ(dest.Get(10, 0), blend(0, 255));
    // 3276 is 2 / 40 * 65536 truncated; after one row its fraction 3276 >> 8 = 12 goes to the
    // neighbour and 255 - 12 = 243 stays on the line.
    EXPECT_EQ(dest.Get(10, 1), blend(0, 243));
    EXPECT_EQ(dest.Get(11, 1), blend(0, 12));
    // After 20 rows the carried 65520 >> 8 is 255, so (10, 20) gets weight 0 and stays 0.
    EXPECT_EQ(dest.Get(10, 20), blend(0, 255 - ((20 * 3276 >> 8) & 0xFF)));
    // One row later the walk has moved into column 11.
    EXPECT_NE(dest.Get(11, 21), 0u);
    EXPECT_EQ(dest.Get(12, 40), blend(0, 12));

    // End points in one pixel: the start and end pixel only, no walk.
    MemSurfaceImage one(mApp.mDDInterface, k32, 6, 6);
    // Both end points fall in pixel (2, 3), so that one pixel changes.
    one.NormalDrawLineAA(2.2, 3.1, 2.7, 3.9, Color(255, 255, 255, 255));
    EXPECT_EQ(Changed(one, 0), (std::set<std::pair<int, int>>{{2, 3}}));

    // A vertical walk whose exact x difference is negative steps by 0 and stays in its column.
    MemSurfaceImage back(mApp.mDDInterface, k32, 6, 12);
    back.NormalDrawLineAA(3.7, 0.0, 3.2, 10.0, Color(255, 255, 255, 255));
    for (const auto& [x, y] : Changed(back, 0))
        EXPECT_TRUE(x == 3 || x == 4) << x << "," << y;

    // A walk to the left reaching column 0 never writes its neighbour into the row above (here: the padding
    // at the end of the row above).
    MemSurfaceImage left(mApp.mDDInterface, k32, 6, 12);
    left.NormalDrawLineAA(1.9, 0.0, 0.0, 10.0, Color(255, 255, 255, 255));
    EXPECT_NE(left.Get(0, 9), 0u);
    // Bytes from 24 (six 4-byte pixels) up to the pitch are each row's padding, which must stay
    // zero.
    for (int y = 0; y < 12; ++y)
        for (int b = 6 * 4; b < left.mPitch; ++b)
            EXPECT_EQ(left.mStore[static_cast<size_t>(y) * left.mPitch + b], 0) << "row " << y;
}

TEST_F(DDImageBltTest, AntialiasedLineWalkingPastColumnZeroStaysInItsRow)
{
    // (3.9, 0.9)-(0.1, 9.5): the walk along y carries four columns over a whole difference of three, so
    // the line pixel of row 8 falls left of column 0. On a surface without row padding that pixel would be
    // (15, 7); every pixel the line draws lies in columns 0 to 4.
    for (const Format& f : {k32, k565})
    {
        UseFormat(f);
        MemSurfaceImage dest(mApp.mDDInterface, f, 16, 12, 0);
        dest.NormalDrawLineAA(3.9, 0.9, 0.1, 9.5, Color(255, 255, 255, 255));
        const auto changed = Changed(dest, 0);
        EXPECT_TRUE(changed.count({0, 7})) << f.name;
        EXPECT_TRUE(changed.count({0, 9})) << f.name;
        for (const auto& [x, y] : changed)
            EXPECT_LE(x, 4) << f.name << " wrote (" << x << ", " << y << ")";
    }
}

// ---- Stretched blits ----

TEST_F(DDImageBltTest, FastStretchSamplesAndBlendsLikeTheReference)
{
    // 60 by 9 source; the 444 layout checks the plain per-channel formulas.
    const int sw = 60, sh = 9;
    for (const Format& f : {k32, k565, k444})
    {
        UseFormat(f);
        const Ref ref(f);
        const std::vector<uint32_t> bits = RunPicture(mRand, sw, sh);
        MemoryImage direct(&mApp), palette(&mApp);
        MakeSources(direct, palette, bits, sw, sh);
        // The reference treats every mode other than 0 as additive, so mode 3 must match mode 1.
        for (int mode : {0, 1, 3})
            for (bool mirror : {false, true})
                for (const Color& colour : {Color::White, Color(200, 100, 50, 150)})
                    for (MemoryImage* source : {&direct, &palette})
                    {
                        SCOPED_TRACE(testing::Message()
                                     << f.name << " mode " << mode << " mirror " << mirror);
                        MemSurfaceImage dest(mApp.mDDInterface, f, 100, 20);
                        dest.Fill(mRand);
                        // The clip removes columns on both sides of the destination rectangle; the
                        // helper returns the clipped destination d and the matching source
                        // rectangle s in fractional pixels.
                        const TRect<int> destRect(0, 2, 100, 15), srcRect(3, 1, 50, 7), clip(10, 0, 85, 20);
                        TRect<double> s;
                        TRect<int> d;
                        ASSERT_TRUE(
                            mirror ? MemoryImage::StretchBltMirrorClipHelper(srcRect, clip, destRect, s, d)
                                   : MemoryImage::StretchBltClipHelper(srcRect, clip, destRect, s, d));
                        std::vector<uint32_t> expected = dest.Pixels();
                        // 16.16 fixed-point source step per destination pixel: 50 source columns
                        // over 100 would give 32768, half a pixel.
                        const int64_t stepX = static_cast<int64_t>(s.mWidth * 65536.0 / d.mWidth);
                        const int64_t stepY = static_cast<int64_t>(s.mHeight * 65536.0 / d.mHeight);
                        for (int r = 0; r < d.mHeight; ++r)
                            for (int j = 0; j < d.mWidth; ++j)
                            {
                                // Nearest sample: the fixed-point start plus j steps, truncated to
                                // a whole column.
                                const int sx = static_cast<int>(
                                    (static_cast<int64_t>(s.mX * 65536.0) + j * stepX) >> 16);
                                const int sy = static_cast<int>(
                                    (static_cast<int64_t>(s.mY * 65536.0) + r * stepY) >> 16);
                                // Mirrored, the first sample goes to d's last column.
                                const int x = mirror ? d.mX + d.mWidth - 1 - j : d.mX + j;
                                uint32_t& px = expected[static_cast<size_t>(d.mY + r) * 100 + x];
                                const uint32_t n = ref.Native(bits[sy * sw + sx]);
                                if (mode == 0)
                                    ref.StretchNormal(px, n, colour);
                                else if (n != 0)
                                    px = ref.Additive(px, n, colour);
                            }
                        if (mirror)
                            dest.StretchBltMirror(source, destRect, srcRect, clip, colour, mode, true);
                        else
                            dest.StretchBlt(source, destRect, srcRect, clip, colour, mode, true);
                        ASSERT_EQ(dest.Pixels(), expected);
                    }
    }
}

TEST_F(DDImageBltTest, AreaAveragedStretchIsSlowStretchThenABlit)
{
    UseFormat(k32);
    const std::vector<uint32_t> bits = RunPicture(mRand, 30, 12);
    MemoryImage source(&mApp);
    source.SetBits(bits.data(), 30, 12);
    const TRect<int> destRect(3, 2, 47, 19), srcRect(2, 1, 25, 10), clip(5, 0, 40, 30);
    for (const Color& colour : {Color::White, Color(100, 200, 50, 180)})
        for (int mode : {0, 1})
        {
            MemSurfaceImage viaStretch(mApp.mDDInterface, k32, 50, 30);
            MemSurfaceImage viaBlit(mApp.mDDInterface, k32, 50, 30);
            viaStretch.Fill(mRand);
            // Both destinations start from the same random bytes.
            viaBlit.mStore = viaStretch.mStore;
            viaStretch.StretchBlt(&source, destRect, srcRect, clip, colour, mode, false);
            TRect<double> s;
            TRect<int> d;
            ASSERT_TRUE(MemoryImage::StretchBltClipHelper(srcRect, clip, destRect, s, d));
            MemoryImage temp(&mApp);
            temp.Create(d.mWidth, d.mHeight);
            // The clipped source area filtered into a temporary of d's size, then blitted at d
            // with the same colour and mode; the stretch must match this pair byte for byte.
            temp.SlowStretchBlt(&source, TRect<int>(0, 0, d.mWidth, d.mHeight), s, colour, 0);
            if (mode == 0)
                viaBlit.NormalBlt(&temp, d.mX, d.mY, TRect<int>(0, 0, d.mWidth, d.mHeight), colour);
            else
                viaBlit.AdditiveBlt(&temp, d.mX, d.mY, TRect<int>(0, 0, d.mWidth, d.mHeight), colour);
            EXPECT_EQ(viaStretch.mStore, viaBlit.mStore) << "mode " << mode;
        }
}

// The filtered copy kept with the source serves only while the source is unchanged: drawn again after its
// pixels change, or at another size, the stretch gives what filtering the new pixels gives.
TEST_F(DDImageBltTest, AreaAveragedStretchFollowsTheSourceThroughItsChanges)
{
    UseFormat(k32);
    MemoryImage source(&mApp);
    source.SetBits(RunPicture(mRand, 30, 12).data(), 30, 12);
    const TRect<int> srcRect(0, 0, 30, 12), clip(0, 0, 50, 30);
    // Compares the area-averaged stretch against filtering the source's current pixels, as the
    // previous test does.
    auto expect = [&](const TRect<int>& destRect, const char* what)
    {
        MemSurfaceImage viaStretch(mApp.mDDInterface, k32, 50, 30);
        MemSurfaceImage viaBlit(mApp.mDDInterface, k32, 50, 30);
        viaStretch.Fill(mRand);
        viaBlit.mStore = viaStretch.mStore;
        viaStretch.StretchBlt(&source, destRect, srcRect, clip, Color::White, 0, false);
        TRect<double> s;
        TRect<int> d;
        ASSERT_TRUE(MemoryImage::StretchBltClipHelper(srcRect, clip, destRect, s, d));
        MemoryImage temp(&mApp);
        temp.Create(d.mWidth, d.mHeight);
        temp.SlowStretchBlt(&source, TRect<int>(0, 0, d.mWidth, d.mHeight), s, Color::White, 0);
        viaBlit.NormalBlt(&temp, d.mX, d.mY, TRect<int>(0, 0, d.mWidth, d.mHeight), Color::White);
        EXPECT_EQ(viaStretch.mStore, viaBlit.mStore) << what;
    };
    expect(TRect<int>(1, 1, 45, 20), "first draw");
    // The same size again must still match, whatever was kept from the first draw.
    expect(TRect<int>(1, 1, 45, 20), "same size again");
    expect(TRect<int>(2, 3, 17, 9), "another size");
    uint32_t* bits = source.GetBits();
    for (int i = 0; i < 30 * 12; ++i)
        bits[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    source.BitsChanged();
    expect(TRect<int>(1, 1, 45, 20), "after the pixels changed");
    // Replacing the pixels with SetBits must be picked up as well.
    source.SetBits(RunPicture(mRand, 30, 12).data(), 30, 12);
    expect(TRect<int>(2, 3, 17, 9), "after new pixels were set");
}

TEST_F(DDImageBltTest, StretchSourcesBeyond32767AndEmptyDestinationsStayInside)
{
    UseFormat(k32);
    // Two rows of 40000; only columns 33000 (blue) and 39999 (white) differ from the grey fill.
    std::vector<uint32_t> bits(40000 * 2, 0xFF102030u);
    bits[40000 - 1] = 0xFFFFFFFFu;
    bits[33000] = 0xFF0000FFu;
    MemoryImage source(&mApp);
    source.SetBits(bits.data(), 40000, 2);
    MemSurfaceImage dest(mApp.mDDInterface, k32, 4, 2);
    // As a 16.16 value, 33000 * 65536 exceeds the signed 32-bit range; the one-pixel stretch must
    // still sample exactly that column.
    dest.StretchBlt(&source, TRect<int>(0, 0, 1, 1), TRect<int>(33000, 0, 1, 1), TRect<int>(0, 0, 4, 2),
                    Color::White, 0, true);
    EXPECT_EQ(dest.Get(0, 0), 0xFF0000FFu);
    dest.StretchBlt(&source, TRect<int>(1, 0, 1, 1), TRect<int>(39999, 0, 1, 1), TRect<int>(0, 0, 4, 2),
                    Color::White, 0, true);
    EXPECT_EQ(dest.Get(1, 0), 0xFFFFFFFFu);
    // A clip that leaves no destination: nothing is drawn, no step is computed.
    const auto before = dest.mStore;
    // A clip that leaves no destination but a source residue (2 - 49 * (2 / 49.0) > 0): nothing is drawn and
    // no step is computed, on both the nearest-sample and the area-averaging path.
    TRect<double> s;
    TRect<int> d;
    // The clip begins at column 49, just past the 49-wide destination, so d comes out empty.
    ASSERT_TRUE(MemoryImage::StretchBltClipHelper(TRect<int>(0, 0, 2, 2), TRect<int>(49, 0, 1, 2),
                                                  TRect<int>(0, 0, 49, 2), s, d));
    ASSERT_EQ(d.mWidth, 0);
    // The nearest-sample and area-averaging paths, then the mirrored additive one, must all leave
    // the store untouched.
    for (bool fast : {true, false})
        dest.StretchBlt(&source, TRect<int>(0, 0, 49, 2), TRect<int>(0, 0, 2, 2), TRect<int>(49, 0, 1, 2),
                        Color::White, 0, fast);
    dest.StretchBltMirror(&source, TRect<int>(0, 0, 49, 2), TRect<int>(0, 0, 2, 2), TRect<int>(49, 0, 1, 2),
                          Color::White, 1, true);
    EXPECT_EQ(dest.mStore, before);
}

// Copies between display surfaces treat the source as opaque: words whose top byte a formula left 0 are
// copied, with the top byte set.
TEST_F(DDImageBltTest, SurfaceCopiesTakeWordsWithoutAlphaAsOpaque)
{
    // A DirectDraw object lets the images get real surfaces; it is deleted and cleared at the end.
    mApp.mDDInterface->mDD = new DIRECTDRAW2();
    UseFormat(k32);
    std::vector<uint32_t> grey(8 * 4, 0xFF404040u);
    DDImage source(mApp.mDDInterface);
    source.SetBits(grey.data(), 8, 4);
    ASSERT_NE(source.GetSurface(), nullptr);
    source.DrawLine(0, 0, 7, 3, Color(200, 10, 10, 100), 0); // the translucent line writes top byte 0
    ASSERT_EQ(source.mSurface->mPixels[0] >> 24, 0u);
    const uint32_t lineWord = source.mSurface->mPixels[0];
    std::vector<uint32_t> black(8 * 4, 0xFF000000u);
    DDImage dest(mApp.mDDInterface);
    dest.SetBits(black.data(), 8, 4);
    ASSERT_NE(dest.GetSurface(), nullptr);
    dest.Blt(&source, 0, 0, TRect<int>(0, 0, 8, 4), Color::White, 0); // the surfaces' own blit
    // The copy sets the top byte the line had left 0 and keeps the colour bits.
    EXPECT_EQ(dest.mSurface->mPixels[0], lineWord | 0xFF000000u);
    // Pixel 7 of row 0 is off the line and keeps the source grey.
    EXPECT_EQ(dest.mSurface->mPixels[7], 0xFF404040u);
    delete mApp.mDDInterface->mDD;
    mApp.mDDInterface->mDD = nullptr;
}

// ---- Rotated blit ----

TEST_F(DDImageBltTest, RotatedBlitWorkedPixels)
{
    UseFormat(k32);
    std::vector<uint32_t> white(5 * 4, 0xFFFFFFFFu);
    MemoryImage source(&mApp);
    source.SetBits(white.data(), 5, 4);
    const TRect<int> clip(0, 0, 30, 30);
    Vexa::gOptimizeSoftwareDrawing = true;
    MemSurfaceImage n5(mApp.mDDInterface, k32, 30, 30);
    // Angle 0 at (10, 20) with the optimisation flag on: pixels x 11..13, y 20..22 change, each
    // 0xFD per channel with top byte 0.
    n5.BltRotated(&source, 10, 20, TRect<int>(0, 0, 5, 4), clip, Color::White, 0, 0.0, 0, 0);
    std::set<std::pair<int, int>> expected;
    for (int y = 20; y <= 22; ++y)
        for (int x = 11; x <= 13; ++x)
            expected.insert({x, y});
    EXPECT_EQ(Changed(n5, 0), expected);
    EXPECT_EQ(n5.Get(11, 20), 0x00FDFDFDu);
    Vexa::gOptimizeSoftwareDrawing = false;
    MemSurfaceImage n1(mApp.mDDInterface, k32, 30, 30);
    n1.BltRotated(&source, 10, 20, TRect<int>(0, 0, 5, 4), clip, Color::White, 0, 0.0, 0, 0);
    // With the flag off the same blit sets the top byte.
    EXPECT_EQ(n1.Get(12, 21), 0xFFFDFDFDu);
    MemSurfaceImage n2(mApp.mDDInterface, k32, 30, 30);
    // A red tint at alpha 128 gives red 0x7E and zero green and blue.
    n2.BltRotated(&source, 10, 20, TRect<int>(0, 0, 5, 4), clip, Color(255, 0, 0, 128), 0, 0.0, 0, 0);
    EXPECT_EQ(n2.Get(12, 21), 0xFF7E0000u);
    MemSurfaceImage a1(mApp.mDDInterface, k32, 30, 30);
    // Mode 1 adds onto the black destination, here 0xFC per channel.
    a1.BltRotated(&source, 10, 20, TRect<int>(0, 0, 5, 4), clip, Color::White, 1, 0.0, 0, 0);
    EXPECT_EQ(a1.Get(12, 21), 0xFFFCFCFCu);
    UseFormat(k565);
    Vexa::gOptimizeSoftwareDrawing = true;
    MemoryImage source565(&mApp);
    source565.SetBits(white.data(), 5, 4);
    MemSurfaceImage n3(mApp.mDDInterface, k565, 30, 30);
    // In 565 the opaque white blit gives full white, the additive one 0xF7FF.
    n3.BltRotated(&source565, 10, 20, TRect<int>(0, 0, 5, 4), clip, Color::White, 0, 0.0, 0, 0);
    EXPECT_EQ(n3.Get(12, 21), 0xFFFFu);
    MemSurfaceImage add565(mApp.mDDInterface, k565, 30, 30);
    add565.BltRotated(&source565, 10, 20, TRect<int>(0, 0, 5, 4), clip, Color::White, 1, 0.0, 0, 0);
    EXPECT_EQ(add565.Get(12, 21), 0xF7FFu);
}

TEST_F(DDImageBltTest, RotatedBlitTouchesTheSamePixelsAsTheMemoryImage)
{
    UseFormat(k32);
    const std::vector<uint32_t> bits = RunPicture(mRand, 40, 30);
    std::vector<uint32_t> opaque = bits;
    for (uint32_t& p : opaque)
        p |= 0xFF404040u; // every texel adds or blends something
    MemoryImage source(&mApp);
    source.SetBits(opaque.data(), 40, 30);
    // Five angles including a quarter turn, each in both modes.
    for (double angle : {0.3, 1.2, 2.5, -0.7, 3.14159265 / 2})
        for (int mode : {0, 1})
        {
            const TRect<int> clip(5, 3, 70, 60);
            MemSurfaceImage dest(mApp.mDDInterface, k32, 80, 70);
            dest.BltRotated(&source, 20.5f, 15.25f, TRect<int>(3, 2, 30, 25), clip, Color(200, 150, 100, 255),
                            mode, angle, 14.0f, 11.0f);
            // The memory image draws the same rotated blit; its nonzero words give the reference
            // set of touched pixels.
            MemoryImage memory(&mApp);
            memory.Create(80, 70);
            memory.BltRotated(&source, 20.5f, 15.25f, TRect<int>(3, 2, 30, 25), clip,
                              Color(200, 150, 100, 255), mode, angle, 14.0f, 11.0f);
            std::set<std::pair<int, int>> inMemory;
            const uint32_t* m = memory.GetBits();
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 80; ++x)
                    if (m[y * 80 + x] != 0)
                        inMemory.insert({x, y});
            EXPECT_EQ(Changed(dest, 0), inMemory) << "angle " << angle << " mode " << mode;
            // An empty reference would let the comparison pass with nothing drawn.
            EXPECT_FALSE(inMemory.empty());
        }
}

// Every drawn pixel of the rotated blit's 32-bit blends against the sampling and blend formulas, worked
// per pixel from the row's start position. Which pixels are drawn shows in the alpha byte: N5 clears it,
// N1, N2 and A1 set it, so the destination starts with the other value.
TEST_F(DDImageBltTest, RotatedBlendsFollowTheFormulasAtEveryDrawnPixel)
{
    UseFormat(k32);
    const int sw = 40, sh = 30;
    const std::vector<uint32_t> bits = RunPicture(mRand, sw, sh);
    MemoryImage source(&mApp);
    source.SetBits(bits.data(), sw, sh);
    const TRect<int> src(3, 2, 30, 25), clip(5, 3, 70, 60);
    const float cx = 14.0f, cy = 11.0f;
    struct Blend
    {
        const char* name;
        Color colour;
        int mode;
        bool optimize;
    };
    // The name picks the formula below: N5 writes top byte 0, a second character '2' selects the
    // tinted blend, mode 1 the additive one.
    const Blend blends[] = {{"N5", Color::White, 0, true},
                            {"N1", Color::White, 0, false},
                            {"N2", Color(200, 150, 100, 255), 0, true},
                            {"N2 alpha 254", Color(255, 255, 255, 254), 0, true},
                            {"A1", Color::White, 1, true},
                            {"A1 tinted", Color(90, 200, 255, 150), 1, true}};
    // A whole-pixel position at angle 0 is a fractional-position blit at no fraction (BltF).
    const std::pair<float, float> positions[] = {{20.5f, 15.25f}, {20.0f, 15.0f}};
    for (const auto& [x, y] : positions)
        for (double angle : {0.0, 0.3, 1.2, 2.5, -0.7, 3.14159265 / 2})
            for (const Blend& blend : blends)
            {
                SCOPED_TRACE(testing::Message()
                             << blend.name << " angle " << angle << " at " << x << "," << y);
                Vexa::gOptimizeSoftwareDrawing = blend.optimize;
                const bool clears = std::string(blend.name) == "N5";
                MemSurfaceImage dest(mApp.mDDInterface, k32, 80, 70);
                dest.Fill(mRand);
                // Each destination word gets the top byte the blend will not write, so a drawn
                // pixel is found by its changed top byte.
                for (int py = 0; py < 70; ++py)
                    for (int px = 0; px < 80; ++px)
                        dest.Set(px, py, (dest.Get(px, py) & 0x00FFFFFFu) | (clears ? 0xFF000000u : 0u));
                const std::vector<uint32_t> before = dest.Pixels();
                dest.BltRotated(&source, x, y, src, clip, blend.colour, blend.mode, angle, cx, cy);

                float bx = x, by = y;
                TRect<double> box;
                // The clip helper returns the drawn box; X0 is the column each row's walk starts
                // from.
                ASSERT_TRUE(MemoryImage::BltRotatedClipHelper(bx, by, src, clip, angle, box, cx, cy));
                const int X0 = static_cast<int>(box.mX);
                const double c = std::cos(angle), n = std::sin(angle);
                // Per-pixel source steps in 16.16: at angle 0, du = 65536 and dv = 0, one source
                // pixel per destination pixel.
                const int32_t du = static_cast<int32_t>(c * 65536.0), dv = static_cast<int32_t>(n * 65536.0);
                const Color& k = blend.colour;
                int drawn = 0;
                for (int py = 0; py < 70; ++py)
                    for (int px = 0; px < 80; ++px)
                    {
                        const uint32_t d = before[static_cast<size_t>(py) * 80 + px];
                        const uint32_t got = dest.Get(px, py);
                        if ((got >> 24) == (d >> 24))
                        {
                            EXPECT_EQ(got, d) << "untouched pixel " << px << "," << py;
                            continue;
                        }
                        ++drawn;
                        // The row's start relative to the draw position and centre, rotated by the
                        // angle and moved back by the centre, gives the source position u0, v0.
                        const float fx = static_cast<float>(X0) - cx - x;
                        const float fy = static_cast<float>(py) - cy - y;
                        const int32_t u0 = static_cast<int32_t>(
                            (static_cast<double>(fx) * c - static_cast<double>(fy) * n + cx) * 65536.0);
                        const int32_t v0 = static_cast<int32_t>(
                            (static_cast<double>(fy) * c + static_cast<double>(fx) * n + cy) * 65536.0);
                        // Each later pixel adds its distance from X0 times the steps, as a walk
                        // along the row would.
                        const int32_t u = u0 + (px - X0) * du, v = v0 + (px - X0) * dv;
                        // Bilinear sampling reads the texel to the right and below, so the integer
                        // position must leave one column and one row spare.
                        ASSERT_TRUE(u >= 0 && v >= 0 && (u >> 16) < src.mWidth - 1 &&
                                    (v >> 16) < src.mHeight - 1);
                        uint32_t p[4];
                        // p[0] and p[1] are the upper pair, p[2] and p[3] the lower, left before
                        // right.
                        for (int t = 0; t < 4; ++t)
                            p[t] = bits[static_cast<size_t>(src.mY + (v >> 16) + t / 2) * sw + src.mX +
                                        (u >> 16) + t % 2];
                        // The fraction's low bit is cleared and 1 added, so it is always odd: a
                        // fraction of 0 becomes 1, 0x8000 becomes 0x8001.
                        const uint32_t fu = (static_cast<uint32_t>(u) & 0xFFFE) + 1,
                                       fv = (static_cast<uint32_t>(v) & 0xFFFE) + 1;
                        // Bilinear weights out of 65536 for the four texels, in p's order.
                        const uint32_t w[4] = {((0x10000 - fu) * (0x10000 - fv)) >> 16,
                                               ((0x10000 - fv) * fu) >> 16, ((0x10000 - fu) * fv) >> 16,
                                               (fu * fv) >> 16};
                        uint32_t a[4], total = 0;
                        for (int t = 0; t < 4; ++t)
                        {
                            // Each texel's alpha weighted by its share; the tinted blends also
                            // scale it by the colour's alpha over 256.
                            a[t] = ((p[t] >> 24) * w[t]) >> 16;
                            if (blend.name[1] == '2')
                                a[t] = (a[t] * static_cast<uint32_t>(k.mAlpha)) >> 8;
                            total += a[t];
                        }
                        auto sum = [&](uint32_t m)
                        {
                            uint32_t s = 0;
                            for (int t = 0; t < 4; ++t)
                                s += (p[t] & m) * a[t];
                            return s;
                        };
                        // Weight left to the destination out of 256.
                        const uint32_t f = 256 - total;
                        const uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
                        const int downs[3] = {24, 16, 8}, shifts[3] = {16, 8, 0};
                        const int channels[3] = {k.mRed, k.mGreen, k.mBlue};
                        uint32_t expected = 0;
                        // N5 sums red with blue under one mask and green alone, keeps the upper
                        // byte of each channel sum and adds it to the scaled destination; the
                        // masks leave the top byte 0.
                        if (clears)
                            expected = ((((d & 0x00FF00FFu) * f + (sum(0x00FF00FFu) & 0xFF00FF00u)) >> 8) &
                                        0x00FF00FFu) |
                                       ((((d & 0x0000FF00u) * f + (sum(0x0000FF00u) & 0x00FF0000u)) >> 8) &
                                        0x0000FF00u);
                        else if (blend.mode == 0)
                        {
                            for (int ch = 0; ch < 3; ++ch)
                            {
                                const uint32_t m = masks[ch];
                                // Tinted: each channel sum is cut by 8 bits, multiplied by the
                                // tint channel plus 1 and shifted down to the channel's byte;
                                // untinted shifts straight down.
                                const uint32_t s =
                                    blend.name[1] == '2'
                                        ? (((sum(m) >> 8) * static_cast<uint32_t>(channels[ch] + 1)) >>
                                           downs[ch])
                                              << shifts[ch]
                                        : (sum(m) >> downs[ch]) << shifts[ch];
                                expected |= ((((d & m) * f) >> 8) & m) + s;
                            }
                            expected |= 0xFF000000u;
                        }
                        else
                        {
                            // Additive tints premultiplied by alpha, as in Ref: (90, 200, 255) at
                            // 150 gives 52, 117 and 150.
                            const uint32_t pre[3] = {static_cast<uint32_t>(k.mRed * k.mAlpha / 255),
                                                     static_cast<uint32_t>(k.mGreen * k.mAlpha / 255),
                                                     static_cast<uint32_t>(k.mBlue * k.mAlpha / 255)};
                            const uint32_t terms[3] = {((sum(masks[0]) >> 24) * pre[0]) >> 8,
                                                       (sum(masks[1]) * pre[1]) >> 24,
                                                       (sum(masks[2]) * pre[2]) >> 16};
                            // Each channel is capped at 255 before it goes back in place.
                            for (int ch = 0; ch < 3; ++ch)
                                expected |=
                                    std::min<uint32_t>(((d & masks[ch]) >> shifts[ch]) + terms[ch], 255)
                                    << shifts[ch];
                            expected |= 0xFF000000u;
                        }
                        ASSERT_EQ(got, expected) << "pixel " << px << "," << py;
                    }
                // More than 200 drawn pixels, so the formulas are checked over a real area.
                EXPECT_GT(drawn, 200);
            }
}

// ---- The whole screen in 2D mode ----

// A frame drawn by the software blitters onto the screen image (background, sprites plain, mirrored and
// additive, a rotated item, stretched pictures, fills, lines and an antialiased line) is what the window
// shows, pixel for pixel, although several of the formulas leave the words' top byte 0 or partial.
TEST(DDImageBltScreenTest, WholeFrameIsPresentedWithoutStalePixels)
{
    gmtest::HeadlessApp app;
    app.mWidth = 800;
    app.mHeight = 600;
    WindowRef window = gmtest::MakeGameWindow(800, 600);
    // Without a display the test is skipped instead of failing.
    if (window == nullptr)
        GTEST_SKIP() << "no display to make a window on";
    Vexa::DDInterface* display = app.mDDInterface;
    // 2D mode, so drawing goes through the software blitters.
    display->mIs3D = false;
    ASSERT_EQ(display->Init(window, true), Vexa::DDInterface::RESULT_OK) << display->mErrorString;
    DDImage* screen = display->GetScreenImage();
    ASSERT_NE(screen, nullptr);

    // Stale content first: a frame of bright yellow that the next frame must cover everywhere it draws.
    screen->FillRect(TRect<int>(0, 0, 800, 600), Color(255, 255, 0), 0);
    // Presents the yellow frame, so any pixel the next frame failed to cover would show yellow.
    ASSERT_TRUE(display->Redraw(nullptr));

    std::mt19937 rand(77);
    // Opaque gradient: red rising along x, green along y, blue fixed at 0x40.
    std::vector<uint32_t> background(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            background[y * 800 + x] = 0xFF000000u | static_cast<uint32_t>(x * 255 / 800) << 16 |
                                      static_cast<uint32_t>(y * 255 / 600) << 8 | 0x40;
    MemoryImage back(&app);
    back.SetBits(background.data(), 800, 600);
    MemoryImage sprite(&app);
    const std::vector<uint32_t> spriteBits = RunPicture(rand, 120, 90);
    sprite.SetBits(spriteBits.data(), 120, 90);
    std::vector<uint32_t> itemBits(64 * 48);
    // Opaque words from a multiplicative scramble of the index.
    for (size_t i = 0; i < itemBits.size(); ++i)
        itemBits[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u) >> 8;
    MemoryImage item(&app);
    item.SetBits(itemBits.data(), 64, 48);

    Vexa::Graphics g(screen);
    g.DrawImage(&back, 0, 0);
    g.DrawImage(&sprite, 40, 30);
    g.DrawImageMirror(&sprite, 200, 30, TRect<int>(0, 0, 120, 90));
    // The third sprite is drawn in mode 1, additive, then mode 0 is restored.
    g.SetDrawMode(1);
    g.DrawImage(&sprite, 360, 30);
    g.SetDrawMode(0);
    g.DrawImageRotated(&item, 500, 60, 0.6);
    g.DrawImage(&item, TRect<int>(40, 200, 200, 120), TRect<int>(0, 0, 64, 48));
    // Stretches after this call take the fast path; the stretch above was drawn before it.
    g.SetFastStretch(true);
    g.DrawImage(&item, TRect<int>(260, 200, 150, 160), TRect<int>(0, 0, 64, 48));
    g.SetColor(Color(30, 200, 90, 140));
    g.FillRect(450, 220, 120, 90);
    g.SetColor(Color(250, 20, 200));
    g.DrawLine(20, 590, 780, 380);
    g.DrawLineAA(30, 400, 700, 560);
    g.SetColor(Color(90, 90, 255, 100));
    g.DrawLine(600, 20, 790, 300);

    ASSERT_TRUE(display->Redraw(nullptr));
    // The drawing surface's own words after presenting the frame.
    const uint32_t* surface = display->mDrawSurface->mPixels;
    std::vector<uint32_t> shown(800 * 600);
    ASSERT_TRUE(DDReadShownPixels(0, 0, 800, 600, shown.data()));
    // Saves the shown frame as an image for inspection.
    gmtest::WritePng(gmtest::ArtefactFolder() + "blitters_scene.png", shown.data(), 800, 600);
    int mismatches = 0;
    int notOpaque = 0;
    for (int i = 0; i < 800 * 600; ++i)
    {
        notOpaque += (surface[i] >> 24) != 0xFF;
        // Each shown pixel must equal its surface word with the top byte forced to 0xFF; only the
        // first five mismatches are reported.
        if (shown[i] != (surface[i] | 0xFF000000u) && mismatches++ < 5)
            ADD_FAILURE() << "pixel (" << i % 800 << ", " << i / 800 << ") shows " << std::hex << shown[i]
                          << " where the drawing surface holds " << surface[i];
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(notOpaque, 0); // the frame does hold words whose top byte is not 0xFF
    EXPECT_EQ(shown[599 * 800 + 799], background[599 * 800 + 799]); // the opaque background is copied
    // Releases the display before the window it was made on.
    display->Cleanup();
    gmtest::DestroyGameWindow(window);
}
} // namespace
