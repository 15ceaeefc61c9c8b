// Pictures of things from the colour pictogram font: the name table, trimming and sizing, and drawing a
// picture turned and stretched into a canvas.
#include "demodata/Pictograms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "PlatformPictogram.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
// The things the rooms and the story pictures show, by name, with their code points.
const std::map<std::string, uint32_t>& CodePoints()
{
    // Names map to code points in the pictogram font. A name not in this table makes
    // RenderedPictogram return an empty picture, which Known then reports.
    static const std::map<std::string, uint32_t> table = {
        {"accordion", 0x1FA97},
        {"alarmclock", 0x23F0},
        {"alembic", 0x2697},
        {"amphora", 0x1F3FA},
        {"anchor", 0x2693},
        {"apple", 0x1F34E},
        {"axe", 0x1FA93},
        {"babybottle", 0x1F37C},
        {"backpack", 0x1F392},
        {"baguette", 0x1F956},
        {"balloon", 0x1F388},
        {"banjo", 0x1FA95},
        {"basket", 0x1F9FA},
        {"basketball", 0x1F3C0},
        {"bat", 0x1F987},
        {"battery", 0x1F50B},
        {"beads", 0x1F4FF},
        {"bed", 0x1F6CF},
        {"bell", 0x1F514},
        {"blossom", 0x1F338},
        {"blouse", 0x1F45A},
        {"bluebook", 0x1F4D8},
        {"bone", 0x1F9B4},
        {"book", 0x1F4D5},
        {"bookmark", 0x1F516},
        {"books", 0x1F4DA},
        {"boomerang", 0x1FA83},
        {"boot", 0x1F462},
        {"bottle", 0x1F37E},
        {"bouquet", 0x1F490},
        {"bowl", 0x1F963},
        {"bread", 0x1F35E},
        {"brick", 0x1F9F1},
        {"briefcase", 0x1F4BC},
        {"broccoli", 0x1F966},
        {"broom", 0x1F9F9},
        {"brush", 0x1F58C},
        {"bucket", 0x1FAA3},
        {"bulb", 0x1F4A1},
        {"butter", 0x1F9C8},
        {"butterfly", 0x1F98B},
        {"cabinet", 0x1F5C4},
        {"cactus", 0x1F335},
        {"camera", 0x1F4F7},
        {"can", 0x1F96B},
        {"candle", 0x1F56F},
        {"candy", 0x1F36C},
        {"car", 0x1F697},
        {"cardfile", 0x1F5C3},
        {"cards", 0x1F3B4},
        {"carrot", 0x1F955},
        {"cat", 0x1F408},
        {"chains", 0x26D3},
        {"chair", 0x1FA91},
        {"cheese", 0x1F9C0},
        {"cherries", 0x1F352},
        {"clipboard", 0x1F4CB},
        {"clock", 0x1F570},
        {"closedumbrella", 0x1F302},
        {"coat", 0x1F9E5},
        {"coffin", 0x26B0},
        {"coin", 0x1FA99},
        {"compass", 0x1F9ED},
        {"cookie", 0x1F36A},
        {"corn", 0x1F33D},
        {"couch", 0x1F6CB},
        {"crayon", 0x1F58D},
        {"crown", 0x1F451},
        {"crystalball", 0x1F52E},
        {"cup", 0x1F375},
        {"dice", 0x1F3B2},
        {"dolls", 0x1FA86},
        {"door", 0x1F6AA},
        {"dove", 0x1F54A},
        {"dress", 0x1F457},
        {"drum", 0x1F941},
        {"duck", 0x1F986},
        {"egg", 0x1F95A},
        {"eggplant", 0x1F346},
        {"elevator", 0x1F6D7},
        {"envelope", 0x2709},
        {"extinguisher", 0x1F9EF},
        {"fan", 0x1FAAD},
        {"feather", 0x1FAB6},
        {"fireengine", 0x1F692},
        {"fishingpole", 0x1F3A3},
        {"flame", 0x1F525},
        {"flute", 0x1FA88},
        {"folder", 0x1F4C1},
        {"footprints", 0x1F463},
        {"frog", 0x1F438},
        {"garlic", 0x1F9C4},
        {"gear", 0x2699},
        {"gem", 0x1F48E},
        {"gift", 0x1F381},
        {"glasses", 0x1F453},
        {"globe", 0x1F30D},
        {"gloves", 0x1F9E4},
        {"gradcap", 0x1F393},
        {"grapes", 0x1F347},
        {"greenbook", 0x1F4D7},
        {"hammer", 0x1F528},
        {"handbag", 0x1F45C},
        {"hat", 0x1F452},
        {"headstone", 0x1FAA6},
        {"heel", 0x1F460},
        {"herb", 0x1F33F},
        {"honey", 0x1F36F},
        {"hook", 0x1FA9D},
        {"horse", 0x1F3A0},
        {"hourglass", 0x231B},
        {"house", 0x1F3DA},
        {"jar", 0x1FAD9},
        {"jeans", 0x1F456},
        {"joker", 0x1F0CF},
        {"key", 0x1F511},
        {"kimono", 0x1F458},
        {"kite", 0x1FA81},
        {"knife", 0x1F52A},
        {"knot", 0x1FAA2},
        {"ladder", 0x1FA9C},
        {"ladybug", 0x1F41E},
        {"lamp", 0x1FA94},
        {"lantern", 0x1F3EE},
        {"leaves", 0x1F343},
        {"ledger", 0x1F4D2},
        {"lemon", 0x1F34B},
        {"lipstick", 0x1F484},
        {"lock", 0x1F512},
        {"log", 0x1FAB5},
        {"lollipop", 0x1F36D},
        {"longdrum", 0x1FA98},
        {"lotion", 0x1F9F4},
        {"magnet", 0x1F9F2},
        {"magnifier", 0x1F50D},
        {"mahjong", 0x1F004},
        {"map", 0x1F5FA},
        {"maracas", 0x1FA87},
        {"masks", 0x1F3AD},
        {"memo", 0x1F4DD},
        {"milk", 0x1F95B},
        {"mirror", 0x1FA9E},
        {"moon", 0x1F319},
        {"mouse", 0x1F401},
        {"mousetrap", 0x1FAA4},
        {"mushroom", 0x1F344},
        {"necktie", 0x1F454},
        {"newspaper", 0x1F5DE},
        {"note", 0x1F3B5},
        {"notebook", 0x1F4D3},
        {"nutbolt", 0x1F529},
        {"oildrum", 0x1F6E2},
        {"oldkey", 0x1F5DD},
        {"onion", 0x1F9C5},
        {"openbook", 0x1F4D6},
        {"orangebook", 0x1F4D9},
        {"owl", 0x1F989},
        {"package", 0x1F4E6},
        {"page", 0x1F4C4},
        {"palette", 0x1F3A8},
        {"pan", 0x1F373},
        {"pawn", 0x265F},
        {"pear", 0x1F350},
        {"pen", 0x1F58B},
        {"pencil", 0x270F},
        {"pepper", 0x1FAD1},
        {"picture", 0x1F5BC},
        {"pinata", 0x1FA85},
        {"plant", 0x1FAB4},
        {"plate", 0x1F37D},
        {"pot", 0x1F372},
        {"potato", 0x1F954},
        {"purse", 0x1F45B},
        {"puzzle", 0x1F9E9},
        {"rabbit", 0x1F407},
        {"radio", 0x1F4FB},
        {"rat", 0x1F400},
        {"ribbon", 0x1F380},
        {"ring", 0x1F48D},
        {"rollerskate", 0x1F6FC},
        {"rose", 0x1F339},
        {"ruler", 0x1F4CF},
        {"salt", 0x1F9C2},
        {"saw", 0x1FA9A},
        {"saxophone", 0x1F3B7},
        {"scarf", 0x1F9E3},
        {"scissors", 0x2702},
        {"screwdriver", 0x1FA9B},
        {"scroll", 0x1F4DC},
        {"setsquare", 0x1F4D0},
        {"shell", 0x1F41A},
        {"shirt", 0x1F455},
        {"skull", 0x1F480},
        {"snail", 0x1F40C},
        {"sneaker", 0x1F45F},
        {"snowflake", 0x2744},
        {"soap", 0x1F9FC},
        {"soccer", 0x26BD},
        {"sock", 0x1F9E6},
        {"softball", 0x1F94E},
        {"spider", 0x1F577},
        {"sponge", 0x1F9FD},
        {"spool", 0x1F9F5},
        {"spoon", 0x1F944},
        {"suitcase", 0x1F9F3},
        {"sunflower", 0x1F33B},
        {"taxi", 0x1F695},
        {"teacup", 0x2615},
        {"teapot", 0x1FAD6},
        {"teddy", 0x1F9F8},
        {"telescope", 0x1F52D},
        {"tennis", 0x1F3BE},
        {"tomato", 0x1F345},
        {"toolbox", 0x1F9F0},
        {"toothbrush", 0x1FAA5},
        {"tophat", 0x1F3A9},
        {"train", 0x1F682},
        {"trophy", 0x1F3C6},
        {"trumpet", 0x1F3BA},
        {"tulip", 0x1F337},
        {"umbrella", 0x2602},
        {"urn", 0x26B1},
        {"violin", 0x1F3BB},
        {"web", 0x1F578},
        {"window", 0x1FA9F},
        {"wine", 0x1F377},
        {"wrench", 0x1F527},
        {"yarn", 0x1F9F6},
        {"yoyo", 0x1FA80},
    };
    return table;
}

// The strike size the font's bitmaps are drawn at: rendering at it needs no resampling, so the picture's
// visible box is measured exactly.
constexpr int kMeasureSize = 109;

// A half-open pixel rectangle. The all-zero default also means "nothing visible", because its
// longer side is then 0.
struct Box
{
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0; // exclusive
    int mBottom = 0;
};

// Left and top start at the far edges and right and bottom at 0, so the first visible pixel sets
// all four. A pixel counts as visible when its alpha (top byte) is above 8, which leaves faint
// haze out. For example, a single visible pixel at (3,5) gives {3,5,4,6}. When no pixel qualifies,
// right stays at or below left and an empty Box is returned.
Box OpaqueBox(const Platform::Pictogram& p)
{
    Box box{p.mWidth, p.mHeight, 0, 0};
    for (int y = 0; y < p.mHeight; ++y)
        for (int x = 0; x < p.mWidth; ++x)
            if ((p.mPixels[static_cast<size_t>(y * p.mWidth + x)] >> 24) > 8)
            {
                box.mLeft = std::min(box.mLeft, x);
                box.mTop = std::min(box.mTop, y);
                box.mRight = std::max(box.mRight, x + 1);
                box.mBottom = std::max(box.mBottom, y + 1);
            }
    if (box.mRight <= box.mLeft)
        return Box{};
    return box;
}

// The picture kept in cache under key, made by make() the first time it is asked for (an empty picture
// when it cannot be made). Each kind of picture has its cache, and pictures are asked for many times
// over: every room draws its clutter from the same few sizes and turns.
template <class Key, class Make>
const PixelPicture& Memoised(std::map<Key, PixelPicture>& cache, const Key& key, Make make)
{
    // std::map keeps references to its elements valid when other keys are inserted, so the
    // reference returned here stays usable as more pictures are cached. An empty result from
    // make() is cached too, so it is never tried again.
    const auto known = cache.find(key);
    if (known != cache.end())
        return known->second;
    return cache[key] = make();
}
} // namespace

// Names in neither set, unknown names included, count as Middling.
Bulk PictogramBulk(const std::string& name)
{
    static const std::set<std::string> kSmall = {
        "alarmclock", "apple",    "battery",   "bell",    "blossom",   "bone",     "bookmark",   "butter",
        "candy",      "cherries", "coin",      "compass", "cookie",    "crayon",   "cup",        "dice",
        "egg",        "envelope", "feather",   "garlic",  "gem",       "glasses",  "herb",       "honey",
        "hook",       "joker",    "key",       "ladybug", "leaves",    "lemon",    "lipstick",   "lock",
        "lollipop",   "magnet",   "magnifier", "memo",    "mousetrap", "mushroom", "note",       "nutbolt",
        "oldkey",     "onion",    "page",      "pawn",    "pear",      "pen",      "pencil",     "potato",
        "ribbon",     "ring",     "rose",      "salt",    "scissors",  "snail",    "soap",       "sock",
        "softball",   "spool",    "spoon",     "teacup",  "tennis",    "tomato",   "toothbrush", "yoyo"};
    static const std::set<std::string> kLarge = {
        "accordion",  "amphora", "backpack",  "baguette", "banjo",     "basket",
        "basketball", "bed",     "books",     "bottle",   "briefcase", "broccoli",
        "broom",      "bucket",  "cabinet",   "cardfile", "chair",     "closedumbrella",
        "coat",       "couch",   "drum",      "dress",    "eggplant",  "extinguisher",
        "fireengine", "gift",    "globe",     "horse",    "kimono",    "ladder",
        "lantern",    "log",     "longdrum",  "map",      "mirror",    "newspaper",
        "oildrum",    "package", "picture",   "pinata",   "plant",     "pot",
        "radio",      "saw",     "saxophone", "soccer",   "suitcase",  "teddy",
        "toolbox",    "trumpet", "umbrella",  "violin"};
    return kSmall.count(name) != 0 ? Bulk::Small : kLarge.count(name) != 0 ? Bulk::Large : Bulk::Middling;
}

// Without the font, every pictogram would come out empty. This prints the message on stderr and
// returns false.
bool RequirePictograms()
{
    if (Platform::HasPictogramFace())
        return true;
    std::fprintf(stderr,
                 "demodata: the colour pictogram font is missing (run scripts/deps.sh, which installs "
                 "fonts-noto-color-emoji)\n");
    return false;
}

namespace
{
// The pictogram rendered so that its visible box's longer side is size pixels, trimmed to that box.
PixelPicture RenderedPictogram(const std::string& name, int size)
{
    PixelPicture picture;
    const auto code = CodePoints().find(name);
    if (code == CodePoints().end() || size < 1)
        return picture;
    // The visible box at the strike size, measured once per pictogram.
    static std::map<uint32_t, Box> measured;
    if (measured.count(code->second) == 0)
    {
        Platform::Pictogram full;
        measured[code->second] =
            Platform::RenderPictogram(code->second, kMeasureSize, full) ? OpaqueBox(full) : Box{};
    }
    const Box visible = measured[code->second];
    const int longer = std::max(visible.mRight - visible.mLeft, visible.mBottom - visible.mTop);
    if (longer <= 0)
        return picture;
    // Rendered again at the size that makes the visible box's longer side `size` pixels, then trimmed.
    const int em =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(kMeasureSize) * static_cast<float>(size) /
                                                 static_cast<float>(longer))));
    Platform::Pictogram sized;
    if (!Platform::RenderPictogram(code->second, em, sized))
        return picture;
    // The sized render is trimmed by measuring it again. If nothing is visible at that size, width
    // and height are 0 and the pixel list stays empty.
    const Box box = OpaqueBox(sized);
    picture.mWidth = box.mRight - box.mLeft;
    picture.mHeight = box.mBottom - box.mTop;
    picture.mPixels.reserve(static_cast<size_t>(picture.mWidth) * static_cast<size_t>(picture.mHeight));
    for (int y = box.mTop; y < box.mBottom; ++y)
        for (int x = box.mLeft; x < box.mRight; ++x)
            picture.mPixels.push_back(sized.mPixels[static_cast<size_t>(y * sized.mWidth + x)]);
    return picture;
}
} // namespace

const PixelPicture& Pictogram(const std::string& name, int size)
{
    // One cache entry per name and size. Rooms ask for the same pairs many times, and each pair is
    // rendered only once.
    static std::map<std::pair<std::string, int>, PixelPicture> cache;
    return Memoised(cache, std::make_pair(name, size), [&] { return RenderedPictogram(name, size); });
}

// Each target pixel near the placement is mapped back into the picture and sampled bilinearly. mX
// and mY are the picture's centre on the canvas, mAngle turns it, mScaleX and mScaleY stretch it,
// mShade scales its colour and mAlpha its coverage. An empty picture or a scale of zero or less
// draws nothing.
void DrawPicture(Canvas& canvas, const PixelPicture& picture, const Placement& at)
{
    if (picture.mWidth == 0 || at.mScaleX <= 0 || at.mScaleY <= 0)
        return;
    const float c = std::cos(at.mAngle);
    const float s = std::sin(at.mAngle);
    const float halfW = static_cast<float>(picture.mWidth) * at.mScaleX / 2;
    const float halfH = static_cast<float>(picture.mHeight) * at.mScaleY / 2;
    // Half the scaled diagonal plus one pixel holds the picture at any angle. A 40 by 20 picture
    // at scale 1 gives halfW 20, halfH 10 and a reach of about 23.4, so the loops scan a square
    // about 48 pixels wide.
    const float reach = std::sqrt(halfW * halfW + halfH * halfH) + 1;
    const int x0 = static_cast<int>(std::floor(at.mX - reach));
    const int y0 = static_cast<int>(std::floor(at.mY - reach));
    const int x1 = static_cast<int>(std::ceil(at.mX + reach));
    const int y1 = static_cast<int>(std::ceil(at.mY + reach));
    // A transparent border around the picture, so that edges fade out instead of ending hard.
    const auto sample = [&](int x, int y) -> uint32_t
    {
        // Outside the picture the value is 0, which has zero alpha, so edge taps fade into
        // nothing.
        if (x < 0 || y < 0 || x >= picture.mWidth || y >= picture.mHeight)
            return 0;
        return picture
            .mPixels[static_cast<size_t>(y) * static_cast<size_t>(picture.mWidth) + static_cast<size_t>(x)];
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            // The target pixel's centre taken back into the picture's own pixels.
            const float dx = static_cast<float>(x) + 0.5f - at.mX;
            const float dy = static_cast<float>(y) + 0.5f - at.mY;
            // Turning dx and dy by minus the angle and dividing by the scale undoes the placement.
            // The offset puts the canvas centre at (width/2 - 0.5, height/2 - 0.5) in pixel-centre
            // coordinates.
            const float u = (c * dx + s * dy) / at.mScaleX + static_cast<float>(picture.mWidth) / 2 - 0.5f;
            const float v = (-s * dx + c * dy) / at.mScaleY + static_cast<float>(picture.mHeight) / 2 - 0.5f;
            // Points up to one pixel beyond the picture on each side are still sampled, so the
            // bilinear taps can blend the edge into the transparent border.
            if (u < -1 || v < -1 || u > static_cast<float>(picture.mWidth) ||
                v > static_cast<float>(picture.mHeight))
                continue;
            const int iu = static_cast<int>(std::floor(u));
            const int iv = static_cast<int>(std::floor(v));
            const float fu = u - static_cast<float>(iu);
            const float fv = v - static_cast<float>(iv);
            const uint32_t p00 = sample(iu, iv), p10 = sample(iu + 1, iv);
            const uint32_t p01 = sample(iu, iv + 1), p11 = sample(iu + 1, iv + 1);
            // Premultiplied interpolation, so that transparent neighbours add no dark fringe.
            float sum[4] = {0, 0, 0, 0};
            const std::pair<uint32_t, float> taps[4] = {
                {p00, (1 - fu) * (1 - fv)}, {p10, fu * (1 - fv)}, {p01, (1 - fu) * fv}, {p11, fu * fv}};
            for (const auto& [pixel, weight] : taps)
            {
                const float a = static_cast<float>(pixel >> 24) / 255.0f * weight;
                sum[0] += a;
                sum[1] += a * static_cast<float>((pixel >> 16) & 0xFF);
                sum[2] += a * static_cast<float>((pixel >> 8) & 0xFF);
                sum[3] += a * static_cast<float>(pixel & 0xFF);
            }
            if (sum[0] <= 0.002f)
                continue;
            // Dividing by the summed alpha takes the colour back out of premultiplied form. For
            // example, with one opaque pure-red tap and one transparent tap at half weight each,
            // sum[0] is 0.5 and sum[1] is 127.5. The red channel comes back as 255, and alpha
            // becomes lround(127.5) = 128 at an mAlpha of 1.
            const float shade = at.mShade / sum[0];
            canvas.Blend(x, y,
                         Rgb(static_cast<int>(std::lround(sum[1] * shade)),
                             static_cast<int>(std::lround(sum[2] * shade)),
                             static_cast<int>(std::lround(sum[3] * shade)),
                             static_cast<int>(std::lround(255 * sum[0] * at.mAlpha))));
        }
}

// Four overlapping ellipses centred 2 pixels above bottom, each at a quarter of the alpha (27 each
// at strength 1). They grow horizontally from 0.45·w to 0.81·w and vertically from 0.07·w to about
// 0.142·w, so the overlaps stack darkest at the middle.
void GroundShadow(Canvas& canvas, float x, float bottom, float w, float strength)
{
    const int alpha = static_cast<int>(std::lround(110 * strength));
    for (int i = 0; i < 4; ++i)
    {
        const float grow = static_cast<float>(i) * 0.12f;
        canvas.Ellipse(x, bottom - 2, w * (0.45f + grow), w * (0.07f + grow * 0.2f), Rgb(0, 0, 0, alpha / 4));
    }
}
namespace
{
// One cel of an animated thing: the picture turned, squashed or folded as its motion has it at that cel.
// No cel moves the thing off the place it has at rest (cel 0), whose pixels are the ones the game's hit
// test reads whatever cel is shown: a hop crouches on the spot, its feet where they were, and a thing on a
// thread swings without bobbing.
Placement CelPlacement(Motion motion, int cel, float cx, float cy, float height)
{
    // One value per cel. Cel 0 takes the first entry of each table, which leaves the thing
    // unchanged.
    static const float kCrouch[kCels] = {1, 0.9f, 0.82f, 0.9f};
    static const float kFold[kCels] = {1, 0.72f, 0.45f, 0.72f};
    static const float kSway[kCels] = {0, 0.12f, 0, -0.12f};
    Placement at;
    at.mX = cx;
    at.mY = cy;
    switch (motion)
    {
    case Motion::Hop:
        at.mScaleY = kCrouch[cel];
        // Squashing about the centre would lift the bottom edge, so the centre moves down by half
        // the height lost. For example, a height of 60 at cel 2 (0.82) loses 10.8 pixels, and y
        // grows by 5.4, which keeps the feet in place.
        at.mY += (1 - kCrouch[cel]) * height / 2;
        at.mAngle = kSway[cel] * 0.5f;
        break;
    case Motion::Flap:
        at.mScaleX = kFold[cel];
        break;
    case Motion::Sway:
        at.mAngle = kSway[cel];
        break;
    case Motion::Dangle:
        at.mAngle = kSway[cel] * 0.7f;
        break;
    }
    return at;
}

// Returns null, with a message on stderr, for a name missing from the table or a render that came
// out empty. The picture is cached either way.
const PixelPicture* Known(const std::string& pictogram, int size)
{
    const PixelPicture& picture = Pictogram(pictogram, size);
    if (picture.mWidth > 0)
        return &picture;
    std::fprintf(stderr, "demodata: no pictogram \"%s\"\n", pictogram.c_str());
    return nullptr;
}

// Commits first, then copies width × height pixels from the image bits in row order.
PixelPicture FromCanvas(Canvas& canvas)
{
    canvas.Commit();
    PixelPicture picture;
    picture.mWidth = canvas.Width();
    picture.mHeight = canvas.Height();
    const uint32_t* bits = canvas.Image()->GetBits();
    picture.mPixels.assign(bits,
                           bits + static_cast<size_t>(picture.mWidth) * static_cast<size_t>(picture.mHeight));
    return picture;
}

} // namespace

namespace
{
// The picture turned by angle (radians) on a canvas just large enough to hold it.
PixelPicture Turned(const PixelPicture& picture, float angle)
{
    // An angle of exactly 0 returns an unchanged copy. Otherwise the canvas is the turned bounding
    // box plus 2 pixels. For example, 40 by 20 at 0.5 radians gives ceil(44.69) + 2 = 47 by
    // ceil(36.73) + 2 = 39.
    if (picture.mWidth == 0 || angle == 0.0f)
        return picture;
    const float w = static_cast<float>(picture.mWidth);
    const float h = static_cast<float>(picture.mHeight);
    const float c = std::fabs(std::cos(angle));
    const float s = std::fabs(std::sin(angle));
    Canvas canvas(static_cast<int>(std::ceil(w * c + h * s)) + 2,
                  static_cast<int>(std::ceil(w * s + h * c)) + 2);
    Placement at;
    at.mX = static_cast<float>(canvas.Width()) / 2;
    at.mY = static_cast<float>(canvas.Height()) / 2;
    at.mAngle = angle;
    DrawPicture(canvas, picture, at);
    return FromCanvas(canvas);
}
} // namespace

// Copies the pixels into a canvas of the same size and writes it as file plus ".png".
bool WritePicture(Output& out, const std::string& file, const PixelPicture& picture)
{
    Canvas canvas(picture.mWidth, picture.mHeight);
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x)
            canvas.Set(x, y, picture.mPixels[static_cast<size_t>(y * picture.mWidth + x)]);
    canvas.Commit();
    return out.WritePNG(file + ".png", canvas.Image());
}
// Keyed on the exact float angle, so angles that differ by any amount are cached and turned
// separately.
const PixelPicture& TurnedPictogram(const std::string& pictogram, int size, float angle)
{
    static std::map<std::tuple<std::string, int, float>, PixelPicture> cache;
    return Memoised(cache, std::make_tuple(pictogram, size, angle),
                    [&] { return Turned(Pictogram(pictogram, size), angle); });
}

namespace
{
// The picture's kCels cels of the motion side by side, each with room round the picture for its motion.
PixelPicture Cels(const PixelPicture& picture, int size, Motion motion)
{
    if (picture.mWidth == 0)
        return picture;
    // Room around the picture for its motion; a dangling thing hangs from a thread above it.
    const int pad = size / 6 + 4;
    const int celWidth = picture.mWidth + 2 * pad;
    const int celHeight = picture.mHeight + 2 * pad;
    Canvas canvas(celWidth * kCels, celHeight);
    for (int cel = 0; cel < kCels; ++cel)
    {
        const float cx = static_cast<float>(cel * celWidth) + static_cast<float>(celWidth) / 2;
        const float cy = static_cast<float>(celHeight) / 2;
        const Placement at = CelPlacement(motion, cel, cx, cy, static_cast<float>(picture.mHeight));
        // The thread runs from the top of the cel at its centre to 4 pixels below the picture's
        // top edge at its moved position, so it stays attached as the thing swings.
        if (motion == Motion::Dangle)
            canvas.Line(cx, 0, at.mX, at.mY - static_cast<float>(picture.mHeight) / 2 + 4, 1,
                        Rgb(230, 230, 230, 110));
        DrawPicture(canvas, picture, at);
    }
    // What a cel shows beyond the clickable pixels of the thing at rest (the rim a turn or a fold moves out)
    // is left out, so that every pixel a player sees of the moving thing answers a click.
    constexpr uint32_t kClickableAlpha = 31; // the game's hit test takes a pixel whose alpha is above it
    // Walks cel 0's pixels. Wherever cel 0 is at or below the clickable alpha, the same spot in
    // every other cel is cleared to transparent. The other cels therefore show nothing outside the
    // shape that cel 0 makes clickable.
    for (int y = 0; y < celHeight; ++y)
        for (int x = 0; x < celWidth; ++x)
            if ((canvas.Get(x, y) >> 24) <= kClickableAlpha)
                for (int cel = 1; cel < kCels; ++cel)
                    canvas.Set(cel * celWidth + x, y, 0);
    return FromCanvas(canvas);
}
} // namespace

// Cached per name, size and motion, from the same cached Pictogram that the still pictures use.
const PixelPicture& PictogramCels(const std::string& pictogram, int size, Motion motion)
{
    static std::map<std::tuple<std::string, int, Motion>, PixelPicture> cache;
    return Memoised(cache, std::make_tuple(pictogram, size, motion),
                    [&] { return Cels(Pictogram(pictogram, size), size, motion); });
}

// Known comes first, so an unknown name is reported and returns false instead of writing an empty
// PNG. The picture it renders is cached and used again by TurnedPictogram.
bool WritePictogram(Output& out, const std::string& file, const std::string& pictogram, int size, float angle)
{
    if (Known(pictogram, size) == nullptr)
        return false;
    return WritePicture(out, file, TurnedPictogram(pictogram, size, angle));
}

// Same check as WritePictogram, then the row of cels is written as one PNG.
bool WritePictogramCels(Output& out, const std::string& file, const std::string& pictogram, int size,
                        Motion motion)
{
    if (Known(pictogram, size) == nullptr)
        return false;
    return WritePicture(out, file, PictogramCels(pictogram, size, motion));
}
} // namespace demodata
