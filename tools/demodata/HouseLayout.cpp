// Laying out a room of the demo house: clutter heaped row by row on each place where things lie (the back
// rows first, piles rising in their middle), then each thing to find tried at many spots among it, each spot
// measured as the game draws it, and the one closest to the cover the difficulty asks for kept.
#include "demodata/HouseLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace demodata
{
namespace
{
constexpr int kPlayWidth = kSidebarLeft;
constexpr int kScreenHeight = 600;
constexpr uint32_t kClickableAlpha = 31; // the game's hit test takes a pixel whose alpha is above it
constexpr int kBody = 6;                 // the side of the square a pointer needs to hit a thing
constexpr int kNear = 40;                // how far around a thing its neighbours are counted
constexpr int kMargin = 3;               // things to find keep this far from the screen's edges
constexpr int kApart = 4;                // and from each other, so that no click is ambiguous

// What a difficulty asks of a room.
struct TierRules
{
    int mFindSmallest; // the things' longer sides
    int mFindLargest;
    int mSmallestClickable; // the longer side of a thing's clickable part, at least
    float mSpacing;         // the step between neighbours in a row of clutter, in their sizes
    int mLineRows;          // the rows standing on one shelf, one behind the other
    float mCoveredShare;    // the share of things that lie partly behind clutter
    float mCoverLow;        // how much of such a thing is covered
    float mCoverHigh;
    int mNeighbours;             // the fewest pictures around a thing
    std::vector<int> mFindTurns; // the turns of the things, in degrees
    int mMostClutter;            // what the frame's drawing can afford on both display paths
};

const TierRules& Rules(int tier)
{
    static const TierRules kRules[kTiers] = {
        {46, 54, 42, 0.90f, 1, 0.60f, 0.12f, 0.28f, 5, {0, 0, -10, 10}, 70},
        {42, 50, 40, 0.80f, 1, 0.65f, 0.15f, 0.35f, 6, {0, -10, 10, -20, 20}, 80},
        {40, 46, 38, 0.72f, 1, 0.80f, 0.18f, 0.42f, 7, {0, -10, 10, -20, 20, -30, 30}, 90},
        {36, 42, 36, 0.68f, 2, 1.00f, 0.22f, 0.46f, 8, {-10, 10, -20, 20, -30, 30, -40, 40}, 100},
    };
    return kRules[std::clamp(tier, 0, kTiers - 1)];
}

// The sizes clutter comes in (few, so that the pictures are shared between rooms and difficulties), by
// how large the thing is.
const std::vector<int>& ClutterSizes(Bulk bulk)
{
    static const std::vector<int> kSmall = {24, 30, 36};
    static const std::vector<int> kMiddling = {30, 36, 42, 48, 56};
    static const std::vector<int> kLarge = {42, 48, 56, 64, 70};
    return bulk == Bulk::Small ? kSmall : bulk == Bulk::Large ? kLarge : kMiddling;
}

// The distance between the rows of a pile.
constexpr int kRowStep = 34;

bool ClickablePixel(const Placed& placed, int x, int y)
{
    const PixelPicture& picture = *placed.mPicture;
    return (picture.mPixels[static_cast<size_t>(y) * static_cast<size_t>(picture.mWidth) +
                            static_cast<size_t>(x)] >>
            24) > kClickableAlpha;
}

// The first clickable row of the picture (one cel) and the row past its last.
std::pair<int, int> ClickableRows(const Placed& placed)
{
    int first = placed.mRect.mHeight, last = 0;
    for (int y = 0; y < placed.mRect.mHeight; ++y)
        for (int x = 0; x < placed.mRect.mWidth; ++x)
            if (ClickablePixel(placed, x, y))
            {
                first = std::min(first, y);
                last = y + 1;
                break;
            }
    return {first, last};
}

// The longer side of the picture's (one cel's) clickable pixels.
int ClickableSize(const Placed& placed)
{
    int left = placed.mRect.mWidth, right = 0;
    for (int y = 0; y < placed.mRect.mHeight; ++y)
        for (int x = 0; x < placed.mRect.mWidth; ++x)
            if (ClickablePixel(placed, x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    const auto [top, foot] = ClickableRows(placed);
    return std::max(right - left, foot - top);
}

Placed MakePicture(int thing, const char* pictogram, int size, int degrees, const Motion* motion)
{
    Placed placed;
    placed.mThing = thing;
    placed.mPictogram = pictogram;
    placed.mSize = size;
    placed.mDegrees = motion != nullptr ? 0 : degrees;
    placed.mPicture =
        motion != nullptr
            ? &PictogramCels(pictogram, size, *motion)
            : &TurnedPictogram(pictogram, size, static_cast<float>(degrees) * 3.14159265f / 180.0f);
    const int width = motion != nullptr ? placed.mPicture->mWidth / kCels : placed.mPicture->mWidth;
    placed.mRect = Vexa::TRect<int>(0, 0, width, placed.mPicture->mHeight);
    return placed;
}

// Puts the picture on the heap at x, its visible foot on the line (hanging: its visible top under it); the
// game centres the picture on its position, so the position follows from where the picture lies.
void Rest(Placed& placed, const Heap& heap, int heapIndex, int line, float depth, int x, Dice& dice)
{
    const auto [top, foot] = ClickableRows(placed);
    const float half = static_cast<float>(heap.mRight - heap.mLeft) / 2 + 1;
    const float off = (static_cast<float>(x - heap.mLeft) - half) / half;
    const float mound = static_cast<float>(heap.mMound) * std::max(0.0f, 1 - off * off) * (1 - 0.6f * depth);
    const int rectTop =
        heap.mHanging ? line + dice.Int(0, 4) - top : line - static_cast<int>(mound) + dice.Int(-2, 3) - foot;
    placed.mHeap = heapIndex;
    placed.mBottom = heap.mHanging ? line : rectTop + foot;
    placed.mX = x;
    placed.mY = rectTop + placed.mRect.mHeight / 2;
    placed.mRect.mX = placed.mX - placed.mRect.mWidth / 2;
    placed.mRect.mY = placed.mY - placed.mRect.mHeight / 2;
}

int Light(const Heap& heap, float depth, Dice& dice)
{
    const float light = heap.mLight * (0.84f + 0.16f * depth) * (0.94f + 0.06f * dice.Real());
    return std::clamp(static_cast<int>(std::lround(255 * light)), 90, 255);
}

int Rows(const Heap& heap, const TierRules& rules)
{
    if (heap.mHanging)
        return 1;
    return heap.mFront > heap.mBack ? 1 + (heap.mFront - heap.mBack) / kRowStep : rules.mLineRows;
}

int RowLine(const Heap& heap, int row, int rows)
{
    return rows > 1 ? heap.mBack + (heap.mFront - heap.mBack) * row / (rows - 1) : heap.mBack;
}

float RowDepth(int row, int rows)
{
    return rows > 1 ? static_cast<float>(row) / static_cast<float>(rows - 1) : 1.0f;
}

bool Overlap(const Vexa::TRect<int>& a, const Vexa::TRect<int>& b)
{
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight &&
           b.mY < a.mY + a.mHeight;
}

Vexa::TRect<int> Grown(const Vexa::TRect<int>& rect, int by)
{
    return Vexa::TRect<int>(rect.mX - by, rect.mY - by, rect.mWidth + 2 * by, rect.mHeight + 2 * by);
}

// ---- Measuring ----

// How the pictures drawn from `from` on cover the picture: its clickable pixels, how many of them are
// covered, and whether a 6 x 6 square of clickable pixels stays uncovered.
struct Cover
{
    int mClickable = 0;
    int mCovered = 0;
    bool mBody = false;

    double Share() const { return mClickable > 0 ? static_cast<double>(mCovered) / mClickable : 1.0; }
};

Cover Covered(const Placed& placed, const std::vector<Placed>& items, size_t from)
{
    const Vexa::TRect<int>& rect = placed.mRect;
    // Per pixel: 0 not clickable, 1 clickable and seen, 2 clickable and covered.
    std::vector<uint8_t> state(static_cast<size_t>(rect.mWidth) * static_cast<size_t>(rect.mHeight), 0);
    Cover cover;
    for (int y = 0; y < rect.mHeight; ++y)
        for (int x = 0; x < rect.mWidth; ++x)
            if (ClickablePixel(placed, x, y))
            {
                state[static_cast<size_t>(y * rect.mWidth + x)] = 1;
                ++cover.mClickable;
            }
    for (size_t j = from; j < items.size(); ++j)
    {
        const Placed& later = items[j];
        if (!Overlap(rect, later.mRect))
            continue;
        const int x0 = std::max(rect.mX, later.mRect.mX);
        const int x1 = std::min(rect.mX + rect.mWidth, later.mRect.mX + later.mRect.mWidth);
        const int y0 = std::max(rect.mY, later.mRect.mY);
        const int y1 = std::min(rect.mY + rect.mHeight, later.mRect.mY + later.mRect.mHeight);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                uint8_t& s = state[static_cast<size_t>((y - rect.mY) * rect.mWidth + (x - rect.mX))];
                if (s == 1 && ClickablePixel(later, x - later.mRect.mX, y - later.mRect.mY))
                {
                    s = 2;
                    ++cover.mCovered;
                }
            }
    }
    // A 6 x 6 square of seen pixels, by running counts of seen pixels down each column.
    std::vector<int> run(static_cast<size_t>(rect.mWidth), 0);
    for (int y = 0; y < rect.mHeight && !cover.mBody; ++y)
    {
        int across = 0;
        for (int x = 0; x < rect.mWidth && !cover.mBody; ++x)
        {
            int& down = run[static_cast<size_t>(x)];
            down = state[static_cast<size_t>(y * rect.mWidth + x)] == 1 ? down + 1 : 0;
            across = down >= kBody ? across + 1 : 0;
            cover.mBody = across >= kBody;
        }
    }
    return cover;
}

int Neighbours(const Vexa::TRect<int>& rect, const std::vector<Placed>& items, const Placed* self)
{
    const Vexa::TRect<int> around = Grown(rect, kNear);
    int count = 0;
    for (const Placed& other : items)
        if (&other != self && Overlap(around, other.mRect))
            ++count;
    return count;
}

// ---- Clutter ----

// The few looks a clutter pictogram comes in: three sizes (those that fit the heap) and three turns, the
// same for the pictogram everywhere, so that its pictures are shared between rooms and difficulties.
struct Look
{
    int mSize;
    int mDegrees;
};

Look ClutterLook(const Heap& heap, int rows, const char* pictogram, Dice& dice)
{
    static const std::vector<int> kStanding = {0, -10, 10};
    static const std::vector<int> kHeaped = {0, -15, 15, -30, 30, 90};
    uint64_t hash = 0;
    for (const char* c = pictogram; *c != '\0'; ++c)
        hash = hash * 31 + static_cast<unsigned char>(*c);
    const uint64_t variant = static_cast<uint64_t>(dice.Int(0, 2));
    std::vector<int> fits;
    for (int size : ClutterSizes(PictogramBulk(pictogram)))
        if (size <= heap.mLargest)
            fits.push_back(size);
    if (fits.empty())
        fits.push_back(ClutterSizes(Bulk::Small).front());
    const std::vector<int>& turns = rows > 1 || heap.mMound > 0 ? kHeaped : kStanding;
    return Look{fits[(hash + variant) % fits.size()], turns[(hash / 7 + 2 * variant) % turns.size()]};
}

// A thing's size within the difficulty's range: small things in its lower half, large ones in its upper.
int FindSize(const TierRules& rules, const char* pictogram, Dice& dice)
{
    const int middle = (rules.mFindSmallest + rules.mFindLargest) / 2;
    const Bulk bulk = PictogramBulk(pictogram);
    return dice.Int(bulk == Bulk::Large ? middle : rules.mFindSmallest,
                    bulk == Bulk::Small ? middle : rules.mFindLargest);
}

void HeapClutter(const HouseRoom& room, const TierRules& rules, Dice& dice, std::vector<Placed>& items)
{
    std::set<std::string> finds;
    for (const Thing& thing : room.mThings)
        finds.insert(thing.mPictogram);
    for (size_t h = 0; h < room.mHeaps.size(); ++h)
    {
        const Heap& heap = room.mHeaps[h];
        std::vector<const char*> palette;
        for (const char* pictogram : heap.mClutter)
            if (finds.count(pictogram) == 0)
                palette.push_back(pictogram);
        if (palette.empty())
            continue;
        const size_t first = items.size();
        const int rows = Rows(heap, rules);
        const char* previous = nullptr;
        for (int row = 0; row < rows; ++row)
        {
            const float depth = RowDepth(row, rows);
            for (int x = heap.mLeft + dice.Int(0, 14); x <= heap.mRight;)
            {
                const char* pictogram = dice.Pick(palette);
                for (int again = 0; again < 3 && pictogram == previous; ++again)
                    pictogram = dice.Pick(palette);
                const Look look = ClutterLook(heap, rows, pictogram, dice);
                const int size = look.mSize;
                Placed placed = MakePicture(-1, pictogram, size, look.mDegrees, nullptr);
                Rest(placed, heap, static_cast<int>(h), RowLine(heap, row, rows), depth, x, dice);
                placed.mShade = Light(heap, depth, dice);
                items.push_back(placed);
                previous = pictogram;
                // A pile's objects lie closer together than a shelf's.
                const float step = rules.mSpacing * (rows > 1 && heap.mFront > heap.mBack ? 0.85f : 1.0f);
                x += std::max(
                    10, static_cast<int>(static_cast<float>(size) * step * (0.8f + 0.4f * dice.Real())));
            }
        }
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(first), items.end(),
                         [](const Placed& a, const Placed& b) { return a.mBottom < b.mBottom; });
    }
    // Thinned out to what the frame can afford, always from the fullest heap, where one object fewer
    // leaves no gap.
    while (static_cast<int>(items.size()) > rules.mMostClutter)
    {
        std::vector<int> counts(room.mHeaps.size(), 0);
        for (const Placed& placed : items)
            ++counts[static_cast<size_t>(placed.mHeap)];
        const int fullest = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
        int skip = dice.Int(0, counts[static_cast<size_t>(fullest)] - 1);
        const auto victim =
            std::find_if(items.begin(), items.end(),
                         [&](const Placed& placed) { return placed.mHeap == fullest && skip-- == 0; });
        items.erase(victim);
    }
}

// ---- Things to find ----

// Where a picture resting on heap h at `bottom` is drawn: after everything of the heaps before and of its
// own heap resting further back.
size_t DrawingPlace(const std::vector<Placed>& items, int heap, int bottom)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].mHeap > heap || (items[i].mHeap == heap && items[i].mBottom > bottom))
            return i;
    return items.size();
}

struct Candidate
{
    Placed mPlaced;
    size_t mPlace = 0;
    double mScore = 1e9;
};

// Tries the part of the thing at many spots of its heap and keeps the best: inside the screen, clear of
// the other things, showing a clickable body, covered as the band asks, among enough neighbours. A part
// after the first is drawn next to the first (`place`).
bool PlacePart(const HouseRoom& room, int thingIndex, int heapIndex, const TierRules& rules, float low,
               float high, const std::vector<Vexa::TRect<int>>& taken, size_t place, Dice& dice,
               std::vector<Placed>& items, size_t& placedAt)
{
    const Thing& thing = room.mThings[static_cast<size_t>(thingIndex)];
    const Heap& heap = room.mHeaps[static_cast<size_t>(heapIndex)];
    const int rows = Rows(heap, rules);
    Candidate best;
    // A few sizes and turns (each a picture to render), each tried at many spots.
    for (int look = 0; look < 8 && best.mScore > 0; ++look)
    {
        int size = std::min(heap.mLargest, FindSize(rules, thing.mPictogram, dice));
        const int degrees = dice.Pick(rules.mFindTurns);
        const Motion* motion = Animated(thing.mKind) ? &thing.mMotion : nullptr;
        Placed picture = MakePicture(thingIndex, thing.mPictogram, size, degrees, motion);
        // A thing with faint edges (glass, thin rims) is drawn larger until its clickable part is large
        // enough to see what it is.
        while (ClickableSize(picture) < rules.mSmallestClickable && size < heap.mLargest)
            picture = MakePicture(thingIndex, thing.mPictogram, ++size, degrees, motion);
        const int half = picture.mRect.mWidth / 2;
        const int left = std::max(heap.mLeft, kMargin + half);
        const int right = std::min(heap.mRight, kPlayWidth - kMargin - picture.mRect.mWidth + half);
        for (int spot = 0; spot < 20 && left <= right && best.mScore > 0; ++spot)
        {
            const int row = dice.Int(0, rows - 1);
            const float depth = RowDepth(row, rows);
            Placed placed = picture;
            Rest(placed, heap, heapIndex, RowLine(heap, row, rows), depth, dice.Int(left, right), dice);
            placed.mShade = Light(heap, depth, dice);
            const Vexa::TRect<int>& rect = placed.mRect;
            if (rect.mY < kMargin || rect.mY + rect.mHeight > kScreenHeight - kMargin)
                continue;
            if (std::any_of(taken.begin(), taken.end(),
                            [&](const Vexa::TRect<int>& other)
                            { return Overlap(Grown(rect, kApart), other); }))
                continue;
            const size_t at =
                place != static_cast<size_t>(-1) ? place : DrawingPlace(items, heapIndex, placed.mBottom);
            const Cover cover = Covered(placed, items, at);
            if (!cover.mBody)
                continue;
            const double share = cover.Share();
            double score = share < low ? low - share : share > high ? share - high : 0.0;
            const int around = Neighbours(rect, items, nullptr);
            if (around < rules.mNeighbours)
                score += 0.05 * (rules.mNeighbours - around);
            if (score < best.mScore)
                best = Candidate{placed, at, score};
        }
    }
    if (best.mScore >= 1e9)
        return false;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(best.mPlace), best.mPlaced);
    placedAt = best.mPlace;
    return true;
}

bool PlaceThings(const HouseRoom& room, const TierRules& rules, Dice& dice, std::vector<Placed>& items)
{
    int parts = 0;
    for (const Thing& thing : room.mThings)
        parts += thing.mKind == ThingKind::Multi ? thing.mParts : 1;
    // Which things lie partly behind clutter: enough of them for the share of all parts, at random; the
    // others, and the later parts of a multi-part item (drawn together with its first), lie in front.
    std::vector<uint8_t> behind(room.mThings.size(), 0);
    const int covered = static_cast<int>(std::ceil(rules.mCoveredShare * static_cast<float>(parts)));
    for (size_t i = 0; i < behind.size() && static_cast<int>(i) < covered; ++i)
        behind[i] = 1;
    for (size_t i = behind.size(); i > 1; --i)
        std::swap(behind[i - 1], behind[dice.Next() % i]);

    std::vector<Vexa::TRect<int>> taken;
    for (size_t t = 0; t < room.mThings.size(); ++t)
    {
        const Thing& thing = room.mThings[t];
        const int count = thing.mKind == ThingKind::Multi ? thing.mParts : 1;
        // A part's heap in turn from the thing's heaps, from a place chosen at random; the parts of a
        // multi-part item are drawn together, at the place of the one in the heap drawn last, so that the
        // others stand in front of everything in their own heaps.
        std::vector<int> heaps;
        const size_t start = dice.Next() % thing.mHeaps.size();
        for (int p = 0; p < count; ++p)
            heaps.push_back(thing.mHeaps[(start + static_cast<size_t>(p)) % thing.mHeaps.size()]);
        std::sort(heaps.rbegin(), heaps.rend());
        size_t place = static_cast<size_t>(-1);
        for (int p = 0; p < count; ++p)
        {
            const bool back = behind[t] != 0 && p == 0;
            size_t at = 0;
            if (!PlacePart(room, static_cast<int>(t), heaps[static_cast<size_t>(p)], rules,
                           back ? rules.mCoverLow : 0.0f, back ? rules.mCoverHigh : 0.06f, taken, place, dice,
                           items, at))
                return false;
            taken.push_back(items[at].mRect);
            place = at + 1;
        }
    }
    return true;
}
} // namespace

SearchFigures Measure(const RoomLayout& layout)
{
    SearchFigures figures;
    std::vector<int> neighbours;
    for (size_t i = 0; i < layout.mItems.size(); ++i)
    {
        const Placed& placed = layout.mItems[i];
        if (placed.mThing < 0)
        {
            if (placed.mX < kPlayWidth)
                ++figures.mDecorations;
            continue;
        }
        const Cover cover = Covered(placed, layout.mItems, i + 1);
        const double share = cover.Share();
        ++figures.mThings;
        figures.mPartlyCovered += share >= 0.10 && share <= 0.50 ? 1 : 0;
        figures.mMostCovered = std::max(figures.mMostCovered, share);
        figures.mMeanCovered += share;
        figures.mMeanSize += placed.mSize;
        figures.mAllClickable = figures.mAllClickable && cover.mBody;
        figures.mLeastBody = std::min(figures.mLeastBody, BodyShare(*placed.mPicture, placed.mRect.mWidth));
        neighbours.push_back(Neighbours(placed.mRect, layout.mItems, &placed));
    }
    if (figures.mThings > 0)
    {
        figures.mMeanCovered /= figures.mThings;
        figures.mMeanSize /= figures.mThings;
        std::sort(neighbours.begin(), neighbours.end());
        const size_t n = neighbours.size();
        figures.mNeighbours =
            n % 2 == 1 ? neighbours[n / 2] : (neighbours[n / 2 - 1] + neighbours[n / 2]) / 2.0;
    }
    return figures;
}

bool Clickable(const SearchFigures& figures)
{
    return figures.mAllClickable && figures.mLeastBody >= kLeastBody;
}

bool WorthSearching(const SearchFigures& figures)
{
    return Clickable(figures) && figures.mDecorations >= 40 && figures.mNeighbours >= 5 &&
           2 * figures.mPartlyCovered >= figures.mThings && figures.mMostCovered <= 0.60;
}

double BodyShare(const PixelPicture& picture, int celWidth)
{
    const auto clickable = [&](int x, int y)
    {
        return (picture.mPixels[static_cast<size_t>(y) * static_cast<size_t>(picture.mWidth) +
                                static_cast<size_t>(x)] >>
                24) > kClickableAlpha;
    };
    // Mark every pixel of every fully clickable 6 x 6 square.
    std::vector<bool> body(static_cast<size_t>(celWidth) * static_cast<size_t>(picture.mHeight), false);
    int total = 0, inBody = 0;
    for (int y = 0; y + kBody <= picture.mHeight; ++y)
        for (int x = 0; x + kBody <= celWidth; ++x)
        {
            bool full = true;
            for (int dy = 0; dy < kBody && full; ++dy)
                for (int dx = 0; dx < kBody && full; ++dx)
                    full = clickable(x + dx, y + dy);
            if (full)
                for (int dy = 0; dy < kBody; ++dy)
                    for (int dx = 0; dx < kBody; ++dx)
                        body[static_cast<size_t>((y + dy) * celWidth + x + dx)] = true;
        }
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < celWidth; ++x)
            if (clickable(x, y))
            {
                ++total;
                inBody += body[static_cast<size_t>(y * celWidth + x)] ? 1 : 0;
            }
    return total > 0 ? static_cast<double>(inBody) / total : 0.0;
}

bool LayOut(const HouseRoom& room, int level, RoomLayout& layout)
{
    layout.mItems.clear();
    const TierRules& rules = Rules(LevelTier(level));
    SearchFigures last;
    bool placed = false;
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        Dice dice(RoomSeed(room.mName, level, attempt));
        RoomLayout tried;
        HeapClutter(room, rules, dice, tried.mItems);
        placed = PlaceThings(room, rules, dice, tried.mItems);
        if (!placed)
            continue;
        last = Measure(tried);
        if (WorthSearching(last))
        {
            layout = std::move(tried);
            return true;
        }
    }
    std::fprintf(stderr,
                 "demodata: no layout of the room \"%s\" of level %d is worth searching (%s; last tried: %d "
                 "decorations, %.1f neighbours, %d of %d things partly covered, at most %.0f %%, %s)\n",
                 room.mName, level, placed ? "every thing placed" : "a thing found no place",
                 last.mDecorations, last.mNeighbours, last.mPartlyCovered, last.mThings,
                 last.mMostCovered * 100, Clickable(last) ? "all clickable" : "not all clickable");
    return false;
}
} // namespace demodata
