// GameScreens::RoomRules: what a room asks the player to find and where it shows its picture, decided in
// one place for the room screen and for the check that reads a level's room files before it is played.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Point.h"
#include "core/Rect.h"

namespace GameItems
{
class Item;
}

namespace GamePlay
{
class CurrentGameState;
}

namespace GameScreens
{
class RoomRules
{
public:
    // The room covers the whole window.
    static constexpr int kRoomWidth = 800;
    static constexpr int kRoomHeight = 600;
    // Ordinary items a room asks for when its file does not say.
    static constexpr int kDefaultItemsNeeded = 5;

    // A new item of the kind a room file's item_type names, not yet parsed: "multi_item", "bonus_item",
    // "anim_bonus_item", "anim_item", anything else a plain item. The bonus kinds report to the game model
    // (null: to none). The caller owns the item.
    static GameItems::Item* NewItem(const std::string& kind, GamePlay::CurrentGameState* gameState);
    // Whether NewItem makes one of the bonus kinds of that word, which the room also lists as bonus items.
    static bool IsBonusKind(const std::string& kind);

    // Whether an item of the room's list can be asked for: it is neither a decoration nor a still bonus item
    // (an animated bonus item can be).
    static bool CanBeAskedFor(GameItems::Item* item);

    // The items to find, as indices into items: those that can be asked for and have no silhouette, in the
    // random order of a uniform shuffle (randomIndex(n) gives 0 .. n - 1), cut to the first itemsNeeded
    // (compared as unsigned numbers, so a negative count keeps them all); then every one that has a
    // silhouette, in list order.
    static std::vector<int> ChooseItemsToFind(const std::vector<GameItems::Item*>& items,
                                              const std::function<bool(GameItems::Item*)>& hasSilhouette,
                                              int itemsNeeded, const std::function<int(int)>& randomIndex);

    // Whether the items with a silhouette can only be found in the order of the silhouettes: the room has
    // silhouettes and something to ask for without one.
    static bool SilhouettesInOrder(const std::vector<GameItems::Item*>& items,
                                   const std::function<bool(GameItems::Item*)>& hasSilhouette,
                                   bool anySilhouette);

    // Between the two copies of a room picture of that size: a picture lower than the room is shown twice,
    // one copy below the other; one narrower than half of the room left of the sidebar (sidebarWidth) twice,
    // side by side; any other once, (0, 0).
    static Vexa::TPoint<int> MirrorOffset(int pictureWidth, int pictureHeight, int sidebarWidth);

    // Where the room shows its picture to the player: the picture (doubled as MirrorOffset says) within the
    // room, left of the sidebar that covers the room's right side.
    static Vexa::TRect<int> ShownArea(int pictureWidth, int pictureHeight, int sidebarWidth);

    // Whether a player can click the item in the area where it stands now: at least half of the points where
    // the item's own hit test answers lie in it (and there is such a point). For a multi-part item ask of
    // each part. The points go to the item's hit test, which some kinds take as a click (an animated bonus
    // item): for items that are not in play.
    static bool CanBeClickedIn(GameItems::Item* item, const Vexa::TRect<int>& area);

    // Every place the item shows while the room plays, as the room moves it: where it was read, and for the
    // animated kinds their start point and their travel to the end point (AnimPlayback::Places). One place
    // for any other kind, a multi-part item's parts among them.
    static std::vector<Vexa::TPoint<int>> Places(GameItems::Item* item);

    enum class Reach
    {
        kClickable,     // at one of its places at least
        kOutside,       // at none of its places, though its picture has points to click
        kNothingToClick // its hit test answers at no point of its picture, wherever it stands
    };
    // Whether a player can click the item in the area at one of its places (CanBeClickedIn at each of
    // Places). The item is left where it stood. For items that are not in play, as CanBeClickedIn.
    static Reach WhereClickable(GameItems::Item* item, const Vexa::TRect<int>& area);
};
} // namespace GameScreens
