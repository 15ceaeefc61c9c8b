// The differences of a difference picture: the level's objects placed at spots of the room, painted into
// its picture, and for each a change that shows clearly and stands clear of the other objects.
#include "demodata/HouseDifferences.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "demodata/Art.h"

namespace demodata
{
namespace
{
constexpr int kPlateBottom = 58;      // the plate at the top of the picture that tells what to do
constexpr float kObjectShade = 0.9f;  // the objects in the room's light, like its furniture
constexpr int kApart = 4;             // the changes keep this far from each other and from other objects
constexpr int kDifferent = 40;        // a pixel shows the change when a channel differs by more
constexpr double kShowingShare = 0.3; // the least share of the object's pixels that a change alters
constexpr int kShowingPixels = 100;   // and the fewest pixels

enum class Change
{
    Colour,      // its colours turned round (red to green, green to blue, blue to red)
    PartMissing, // a part of it cut away
    Gone,        // the whole object missing
    Moved,       // moved aside
    Turned,      // turned further
    Mirrored     // mirrored left to right
};
const std::vector<Change> kChanges = {Change::Colour, Change::PartMissing, Change::Gone,
                                      Change::Moved,  Change::Turned,      Change::Mirrored};

// An object as a picture shows it: its (turned) picture centred on (mX, mY).
struct Shown
{
    PixelPicture mPicture;
    float mX = 0;
    float mY = 0;
};

PixelPicture Mirror(const PixelPicture& picture)
{
    PixelPicture mirrored = picture;
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x)
            mirrored.mPixels[static_cast<size_t>(y * picture.mWidth + x)] =
                picture.mPixels[static_cast<size_t>(y * picture.mWidth + picture.mWidth - 1 - x)];
    return mirrored;
}

// The pixels the object's drawing may touch.
Vexa::TRect<int> Bounds(const Shown& shown)
{
    const int left = static_cast<int>(std::floor(shown.mX - static_cast<float>(shown.mPicture.mWidth) / 2));
    const int top = static_cast<int>(std::floor(shown.mY - static_cast<float>(shown.mPicture.mHeight) / 2));
    return Vexa::TRect<int>(left - 2, top - 2, shown.mPicture.mWidth + 4, shown.mPicture.mHeight + 4);
}

Vexa::TRect<int> Union(const Vexa::TRect<int>& a, const Vexa::TRect<int>& b)
{
    const int left = std::min(a.mX, b.mX);
    const int top = std::min(a.mY, b.mY);
    return Vexa::TRect<int>(left, top, std::max(a.mX + a.mWidth, b.mX + b.mWidth) - left,
                            std::max(a.mY + a.mHeight, b.mY + b.mHeight) - top);
}

bool Overlap(const Vexa::TRect<int>& a, const Vexa::TRect<int>& b, int apart)
{
    return a.mX - apart < b.mX + b.mWidth && b.mX < a.mX + a.mWidth + apart &&
           a.mY - apart < b.mY + b.mHeight && b.mY < a.mY + a.mHeight + apart;
}

// Draws the object into the canvas, whose top-left pixel is (left, top) of the picture.
void Paint(Canvas& canvas, const Shown& shown, int left, int top)
{
    Placement at;
    at.mX = shown.mX - static_cast<float>(left);
    at.mY = shown.mY - static_cast<float>(top);
    at.mShade = kObjectShade;
    DrawPicture(canvas, shown.mPicture, at);
}

uint32_t Pixel(const PixelPicture& picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.mWidth || y >= picture.mHeight)
        return 0;
    return picture.mPixels[static_cast<size_t>(y * picture.mWidth + x)];
}

int Channel(uint32_t colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

bool Differs(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > kDifferent)
            return true;
    return false;
}

// The object after the change (Gone: nothing to draw), and which side of it a missing part is cut from.
struct Changed
{
    Change mKind;
    Shown mShown;
    int mCutSide = 0; // 0 top, 1 left, 2 right
};

Changed MakeChange(Change kind, const Thing& thing, const Spot& spot, const Shown& original, Dice& dice)
{
    Changed changed{kind, original};
    const float side = dice.Int(0, 1) == 0 ? -1.0f : 1.0f;
    switch (kind)
    {
    case Change::Moved:
        changed.mShown.mX += side * (static_cast<float>(spot.mSize) * 0.5f + 6);
        break;
    case Change::Turned:
        changed.mShown.mPicture = TurnedPictogram(thing.mPictogram, spot.mSize, spot.mRotation + side * 0.7f);
        break;
    case Change::Mirrored:
        changed.mShown.mPicture = Mirror(original.mPicture);
        break;
    case Change::PartMissing:
        changed.mCutSide = dice.Int(0, 2);
        break;
    case Change::Colour:
    case Change::Gone:
        break;
    }
    return changed;
}

// The changed object alone, drawn into a transparent canvas over the rectangle of the picture.
void PaintChanged(Canvas& layer, const Changed& changed, const Vexa::TRect<int>& rect)
{
    layer.Clear();
    if (changed.mKind == Change::Gone)
        return;
    Paint(layer, changed.mShown, rect.mX, rect.mY);
    const Vexa::TRect<int> box = Bounds(changed.mShown);
    for (int y = 0; y < rect.mHeight; ++y)
        for (int x = 0; x < rect.mWidth; ++x)
        {
            const uint32_t pixel = layer.Get(x, y);
            if (pixel == 0)
                continue;
            if (changed.mKind == Change::Colour)
                layer.Set(x, y,
                          Rgb(Channel(pixel, 0), Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 24)));
            else if (changed.mKind == Change::PartMissing)
            {
                // The share of the object's box from the cut side.
                const float across =
                    changed.mCutSide == 0
                        ? static_cast<float>(rect.mY + y - box.mY) / static_cast<float>(box.mHeight)
                    : changed.mCutSide == 1
                        ? static_cast<float>(rect.mX + x - box.mX) / static_cast<float>(box.mWidth)
                        : static_cast<float>(box.mX + box.mWidth - rect.mX - x) /
                              static_cast<float>(box.mWidth);
                if (across < 0.42f)
                    layer.Set(x, y, 0);
            }
        }
}

// The change's picture over the rectangle: the bare picture with the changed object on it, opaque where
// the object or its change has a pixel (and one pixel round them), transparent elsewhere. Empty when the
// change does not show clearly against the full picture.
PixelPicture ChangePicture(const PixelPicture& bare, const PixelPicture& full, const Shown& original,
                           const Changed& changed, const Vexa::TRect<int>& rect)
{
    Canvas before(rect.mWidth, rect.mHeight);
    before.Clear();
    Paint(before, original, rect.mX, rect.mY);
    Canvas after(rect.mWidth, rect.mHeight);
    PaintChanged(after, changed, rect);
    std::vector<uint8_t> touched(static_cast<size_t>(rect.mWidth * rect.mHeight), 0);
    int objectPixels = 0;
    for (int y = 0; y < rect.mHeight; ++y)
        for (int x = 0; x < rect.mWidth; ++x)
        {
            const bool object = (before.Get(x, y) >> 24) != 0;
            objectPixels += object ? 1 : 0;
            touched[static_cast<size_t>(y * rect.mWidth + x)] = object || (after.Get(x, y) >> 24) != 0;
        }
    const auto near = [&](int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < rect.mWidth && ny < rect.mHeight &&
                    touched[static_cast<size_t>(ny * rect.mWidth + nx)] != 0)
                    return true;
            }
        return false;
    };
    Canvas picture(rect.mWidth, rect.mHeight);
    picture.Clear();
    int showing = 0;
    for (int y = 0; y < rect.mHeight; ++y)
        for (int x = 0; x < rect.mWidth; ++x)
        {
            if (!near(x, y))
                continue;
            picture.Set(x, y, Pixel(bare, rect.mX + x, rect.mY + y) | 0xFF000000u);
            picture.Blend(x, y, after.Get(x, y));
            picture.Set(x, y, picture.Get(x, y) | 0xFF000000u);
            showing += Differs(picture.Get(x, y), Pixel(full, rect.mX + x, rect.mY + y)) ? 1 : 0;
        }
    PixelPicture result;
    if (showing < kShowingPixels || showing < kShowingShare * objectPixels)
        return result;
    result.mWidth = rect.mWidth;
    result.mHeight = rect.mHeight;
    for (int y = 0; y < rect.mHeight; ++y)
        for (int x = 0; x < rect.mWidth; ++x)
            result.mPixels.push_back(picture.Get(x, y));
    return result;
}

// One try at the level's differences with the dice: false when some object finds no change that shows and
// stands clear.
bool TryDifferences(const HouseRoom& room, const std::string& name, const PixelPicture& bare, Dice& dice,
                    DifferencePicture& out)
{
    const size_t count = room.mThings.size();
    std::vector<size_t> spots(room.mSpots.size());
    for (size_t i = 0; i < spots.size(); ++i)
        spots[i] = i;
    for (size_t i = spots.size(); i > 1; --i)
        std::swap(spots[i - 1], spots[dice.Next() % i]);
    std::vector<Shown> originals;
    std::vector<Vexa::TRect<int>> bounds;
    Canvas full(bare.mWidth, bare.mHeight);
    for (int y = 0; y < bare.mHeight; ++y)
        for (int x = 0; x < bare.mWidth; ++x)
            full.Set(x, y, Pixel(bare, x, y));
    for (size_t t = 0; t < count; ++t)
    {
        const Spot& spot = room.mSpots[spots[t]];
        originals.push_back({TurnedPictogram(room.mThings[t].mPictogram, spot.mSize, spot.mRotation),
                             static_cast<float>(spot.mX), static_cast<float>(spot.mY)});
        bounds.push_back(Bounds(originals.back()));
        Paint(full, originals.back(), 0, 0);
    }
    out.mPicture.mWidth = bare.mWidth;
    out.mPicture.mHeight = bare.mHeight;
    out.mPicture.mPixels.clear();
    for (int y = 0; y < bare.mHeight; ++y)
        for (int x = 0; x < bare.mWidth; ++x)
            out.mPicture.mPixels.push_back(full.Get(x, y));

    out.mChanges.clear();
    out.mLayout.mItems.clear();
    std::vector<Vexa::TRect<int>> taken;
    for (size_t t = 0; t < count; ++t)
    {
        const Thing& thing = room.mThings[t];
        const Spot& spot = room.mSpots[spots[t]];
        std::vector<Change> kinds = kChanges;
        for (size_t i = kinds.size(); i > 1; --i)
            std::swap(kinds[i - 1], kinds[dice.Next() % i]);
        PixelPicture picture;
        Vexa::TRect<int> rect;
        for (size_t k = 0; k < kinds.size() && picture.mWidth == 0; ++k)
        {
            const Changed changed = MakeChange(kinds[k], thing, spot, originals[t], dice);
            rect = changed.mKind == Change::Gone ? bounds[t] : Union(bounds[t], Bounds(changed.mShown));
            const bool inside = rect.mX >= 2 && rect.mY >= kPlateBottom &&
                                rect.mX + rect.mWidth <= bare.mWidth - 2 &&
                                rect.mY + rect.mHeight <= bare.mHeight - 2;
            bool clear = inside;
            for (size_t o = 0; o < count && clear; ++o)
                clear = o == t || !Overlap(rect, bounds[o], kApart);
            for (const Vexa::TRect<int>& other : taken)
                clear = clear && !Overlap(rect, other, kApart);
            if (clear)
                picture = ChangePicture(bare, out.mPicture, originals[t], changed, rect);
        }
        if (picture.mWidth == 0)
            return false;
        taken.push_back(rect);
        out.mChanges.push_back(std::move(picture));
        // In the left copy or the right one, which the room shows beside it.
        const int copy = dice.Int(0, 1) * bare.mWidth;
        Placed placed;
        placed.mThing = static_cast<int>(t);
        placed.mPictogram = thing.mPictogram;
        placed.mSize = spot.mSize;
        placed.mPicture = &out.mChanges.back();
        placed.mX = copy + rect.mX + rect.mWidth / 2;
        placed.mY = rect.mY + rect.mHeight / 2;
        placed.mRect = Vexa::TRect<int>(placed.mX - rect.mWidth / 2, placed.mY - rect.mHeight / 2,
                                        rect.mWidth, rect.mHeight);
        placed.mFile = "images/house/items/" + name + "_change" + std::to_string(t + 1);
        out.mLayout.mItems.push_back(placed);
    }
    return true;
}
} // namespace

bool MakeDifferences(const HouseRoom& room, int level, const PixelPicture& bare, DifferencePicture& out)
{
    if (room.mSpots.size() >= room.mThings.size())
    {
        const std::string name = std::string(room.mName) + "_" + std::to_string(level);
        for (int attempt = 0; attempt < 16; ++attempt)
        {
            Dice dice(RoomSeed(room.mName, level, attempt));
            if (TryDifferences(room, name, bare, dice, out) && Clickable(Measure(out.mLayout)))
                return true;
        }
    }
    std::fprintf(stderr, "demodata: the differences of the room \"%s\" of level %d find no places\n",
                 room.mName, level);
    return false;
}
} // namespace demodata
