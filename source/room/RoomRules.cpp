// GameScreens::RoomRules: the choice of the items to find, the room picture's doubling and shown area, and
// whether a player can click an item where it lies.
#include "room/RoomRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "graphics/Image.h"
#include "items/AnimBonusItem.h"
#include "items/AnimItem.h"
#include "items/AnimPlayback.h"
#include "items/BonusItem.h"
#include "items/Item.h"
#include "items/MultiItem.h"

namespace GameScreens
{
namespace
{
// At most this many points of an item are put to its hit test: a large item is sampled on a coarser grid,
// which judges "at least half" as well.
constexpr int64_t kMostSamples = 16384;
} // namespace

GameItems::Item* RoomRules::NewItem(const std::string& kind, GamePlay::CurrentGameState* gameState)
{
    if (kind == "multi_item")
        return new GameItems::MultiItem();
    if (kind == "bonus_item")
        return new GameItems::BonusItem(gameState);
    if (kind == "anim_bonus_item")
        return new GameItems::AnimBonusItem(gameState);
    if (kind == "anim_item")
        return new GameItems::AnimItem();
    return new GameItems::Item();
}

bool RoomRules::IsBonusKind(const std::string& kind)
{
    return kind == "bonus_item" || kind == "anim_bonus_item";
}

bool RoomRules::CanBeAskedFor(GameItems::Item* item)
{
    return !item->IsDecoration() && dynamic_cast<GameItems::BonusItem*>(item) == nullptr;
}

std::vector<int> RoomRules::ChooseItemsToFind(const std::vector<GameItems::Item*>& items,
                                              const std::function<bool(GameItems::Item*)>& hasSilhouette,
                                              int itemsNeeded, const std::function<int(int)>& randomIndex)
{
    std::vector<int> chosen;
    for (size_t i = 0; i < items.size(); ++i)
        if (CanBeAskedFor(items[i]) && !hasSilhouette(items[i]))
            chosen.push_back(static_cast<int>(i));
    for (int i = static_cast<int>(chosen.size()) - 1; i > 0; --i)
        std::swap(chosen[static_cast<size_t>(i)], chosen[static_cast<size_t>(randomIndex(i + 1))]);
    if (chosen.size() > static_cast<unsigned int>(itemsNeeded))
        chosen.resize(static_cast<unsigned int>(itemsNeeded));
    for (size_t i = 0; i < items.size(); ++i)
        if (CanBeAskedFor(items[i]) && hasSilhouette(items[i]))
            chosen.push_back(static_cast<int>(i));
    return chosen;
}

bool RoomRules::SilhouettesInOrder(const std::vector<GameItems::Item*>& items,
                                   const std::function<bool(GameItems::Item*)>& hasSilhouette,
                                   bool anySilhouette)
{
    return anySilhouette &&
           std::any_of(items.begin(), items.end(),
                       [&](GameItems::Item* item) { return CanBeAskedFor(item) && !hasSilhouette(item); });
}

Vexa::TPoint<int> RoomRules::MirrorOffset(int pictureWidth, int pictureHeight, int sidebarWidth)
{
    if (pictureHeight < kRoomHeight)
        return Vexa::TPoint<int>(0, pictureHeight);
    if (pictureWidth > (kRoomWidth - sidebarWidth) / 2)
        return Vexa::TPoint<int>(0, 0);
    return Vexa::TPoint<int>(pictureWidth, 0);
}

Vexa::TRect<int> RoomRules::ShownArea(int pictureWidth, int pictureHeight, int sidebarWidth)
{
    const Vexa::TPoint<int> offset = MirrorOffset(pictureWidth, pictureHeight, sidebarWidth);
    const int64_t width = static_cast<int64_t>(pictureWidth) * (offset.mX != 0 ? 2 : 1);
    const int64_t height = static_cast<int64_t>(pictureHeight) * (offset.mY != 0 ? 2 : 1);
    return Vexa::TRect<int>(0, 0, static_cast<int>(std::clamp<int64_t>(width, 0, kRoomWidth - sidebarWidth)),
                            static_cast<int>(std::clamp<int64_t>(height, 0, kRoomHeight)));
}

namespace
{
// The points round an item where its hit test can answer: its rectangle, cut to its picture, turned about its
// position, with a pixel's margin for the hit test's truncation. Empty (x0 >= x1) without a picture.
struct HitBounds
{
    int64_t mX0 = 0;
    int64_t mY0 = 0;
    int64_t mX1 = 0;
    int64_t mY1 = 0;
};

HitBounds BoundsOf(GameItems::Item* item)
{
    HitBounds bounds;
    Vexa::Image* picture = item->GetImage();
    if (picture == nullptr)
        return bounds;
    const Vexa::TRect<int> rect = item->GetRect();
    const double width = std::min(rect.mWidth, picture->GetWidth());
    const double height = std::min(rect.mHeight, picture->GetHeight());
    if (width <= 0 || height <= 0)
        return bounds;
    const Vexa::TPoint<int> position = item->GetPosition();
    const double angle = item->GetRotationRadians();
    const double cosine = std::isfinite(angle) ? std::cos(angle) : 1.0;
    const double sine = std::isfinite(angle) ? std::sin(angle) : 0.0;
    double left = HUGE_VAL;
    double top = HUGE_VAL;
    double right = -HUGE_VAL;
    double bottom = -HUGE_VAL;
    for (const auto& [cornerX, cornerY] :
         {std::pair<double, double>{0, 0}, {width, 0}, {0, height}, {width, height}})
    {
        const double dx = rect.mX + cornerX - position.mX;
        const double dy = rect.mY + cornerY - position.mY;
        const double x = position.mX + dx * cosine - dy * sine;
        const double y = position.mY + dx * sine + dy * cosine;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bounds.mX0 = static_cast<int64_t>(std::floor(left)) - 1;
    bounds.mY0 = static_cast<int64_t>(std::floor(top)) - 1;
    bounds.mX1 = static_cast<int64_t>(std::ceil(right)) + 1;
    bounds.mY1 = static_cast<int64_t>(std::ceil(bottom)) + 1;
    return bounds;
}

bool Meets(const HitBounds& bounds, const Vexa::TRect<int>& area)
{
    return bounds.mX0 < static_cast<int64_t>(area.mX) + area.mWidth && area.mX < bounds.mX1 &&
           bounds.mY0 < static_cast<int64_t>(area.mY) + area.mHeight && area.mY < bounds.mY1;
}

// The points of the bounds where the item's hit test answers, and how many of them lie in the area.
struct HitCount
{
    int64_t mHits = 0;
    int64_t mShown = 0;

    // A player can click the item: there is a point to click, and at least half of them lie in the area.
    bool Clickable() const { return mHits > 0 && 2 * mShown >= mHits; }
};

HitCount CountHits(GameItems::Item* item, const HitBounds& bounds, const Vexa::TRect<int>& area)
{
    HitCount count;
    if (bounds.mX0 >= bounds.mX1 || bounds.mY0 >= bounds.mY1)
        return count;
    const int64_t area64 = (bounds.mX1 - bounds.mX0) * (bounds.mY1 - bounds.mY0);
    int64_t step = 1;
    while (area64 / (step * step) > kMostSamples)
        ++step;
    for (int64_t y = bounds.mY0; y < bounds.mY1; y += step)
    {
        if (y < INT32_MIN || y > INT32_MAX)
            continue;
        for (int64_t x = bounds.mX0; x < bounds.mX1; x += step)
        {
            if (x < INT32_MIN || x > INT32_MAX ||
                !item->ContainsClick(static_cast<int>(x), static_cast<int>(y)))
                continue;
            ++count.mHits;
            if (x >= area.mX && y >= area.mY && x < static_cast<int64_t>(area.mX) + area.mWidth &&
                y < static_cast<int64_t>(area.mY) + area.mHeight)
                ++count.mShown;
        }
    }
    return count;
}
} // namespace

bool RoomRules::CanBeClickedIn(GameItems::Item* item, const Vexa::TRect<int>& area)
{
    const HitBounds bounds = BoundsOf(item);
    // Nothing of an item wholly outside the area lies in it.
    if (!Meets(bounds, area))
        return false;
    return CountHits(item, bounds, area).Clickable();
}

std::vector<Vexa::TPoint<int>> RoomRules::Places(GameItems::Item* item)
{
    if (auto* animated = dynamic_cast<GameItems::AnimItem*>(item))
        return GameItems::AnimPlayback::Places(*animated);
    if (auto* animated = dynamic_cast<GameItems::AnimBonusItem*>(item))
        return GameItems::AnimPlayback::Places(*animated);
    return {item->GetPosition()};
}

RoomRules::Reach RoomRules::WhereClickable(GameItems::Item* item, const Vexa::TRect<int>& area)
{
    // The item is first judged where it stands, as it is. Elsewhere it stands where the room's SetPosition
    // puts it, and it is put back as it was afterwards.
    const Vexa::TPoint<int> resting = item->GetPosition();
    const Vexa::TRect<int> restingRect = item->GetRect();
    const auto putBack = [&]
    {
        item->SetPosition(resting);
        item->SetRect(restingRect);
    };
    const HitCount here = CountHits(item, BoundsOf(item), area);
    if (here.Clickable())
        return Reach::kClickable;
    if (here.mHits == 0)
    {
        // Asked again at the room's corner, where the hit test's arithmetic is exact whatever the place.
        item->SetPosition(Vexa::TPoint<int>(0, 0));
        const bool nothing = CountHits(item, BoundsOf(item), area).mHits == 0;
        putBack();
        if (nothing)
            return Reach::kNothingToClick;
    }
    const std::vector<Vexa::TPoint<int>> places = Places(item);
    Reach reach = Reach::kOutside;
    for (size_t i = 1; i < places.size() && reach == Reach::kOutside; ++i)
    {
        item->SetPosition(places[i]);
        if (CanBeClickedIn(item, area))
            reach = Reach::kClickable;
    }
    if (places.size() > 1)
        putBack();
    return reach;
}

} // namespace GameScreens
