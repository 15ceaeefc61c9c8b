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

bool RoomRules::CanBeClickedIn(GameItems::Item* item, const Vexa::TRect<int>& area)
{
    Vexa::Image* picture = item->GetImage();
    if (picture == nullptr)
        return false;
    // The hit test answers only within the item's rectangle and its picture, turned about its position.
    const Vexa::TRect<int> rect = item->GetRect();
    const double width = std::min(rect.mWidth, picture->GetWidth());
    const double height = std::min(rect.mHeight, picture->GetHeight());
    if (width <= 0 || height <= 0)
        return false;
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
    // A pixel's margin round the turned rectangle for the hit test's truncation.
    const int64_t x0 = static_cast<int64_t>(std::floor(left)) - 1;
    const int64_t y0 = static_cast<int64_t>(std::floor(top)) - 1;
    const int64_t x1 = static_cast<int64_t>(std::ceil(right)) + 1;
    const int64_t y1 = static_cast<int64_t>(std::ceil(bottom)) + 1;
    const int64_t area64 = (x1 - x0) * (y1 - y0);
    int64_t step = 1;
    while (area64 / (step * step) > kMostSamples)
        ++step;

    int64_t hits = 0;
    int64_t shown = 0;
    for (int64_t y = y0; y < y1; y += step)
    {
        if (y < INT32_MIN || y > INT32_MAX)
            continue;
        for (int64_t x = x0; x < x1; x += step)
        {
            if (x < INT32_MIN || x > INT32_MAX ||
                !item->ContainsClick(static_cast<int>(x), static_cast<int>(y)))
                continue;
            ++hits;
            if (x >= area.mX && y >= area.mY && x < static_cast<int64_t>(area.mX) + area.mWidth &&
                y < static_cast<int64_t>(area.mY) + area.mHeight)
                ++shown;
        }
    }
    return hits > 0 && 2 * shown >= hits;
}
} // namespace GameScreens
