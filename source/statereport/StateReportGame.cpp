// The state report's lines about the game's screens: the level in play, the room scene with the points at
// which its items answer a click, the hallway's doors, the mini-games hall and the mini-games.
//   game LEVEL ITEMS_LEFT   the board's model: the level's name and the items left in it
//   profile NAME LEVEL SECONDS
//                           the model's player: name, level (from 0) and total play time in seconds
#include <algorithm>
#include <ostream>

#include "dialogs/ListWidgetEx.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "items/Item.h"
#include "items/MultiItem.h"
#include "minigames/minigame.h"
#include "minigames/minigameshall.h"
#include "model/CurrentGameState.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "room/RoomViewer.h"
#include "screens/Board.h"
#include "screens/StoryScreen.h"
#include "statereport/StateReport.h"
#include "widgets/ButtonWidget.h"

namespace StateReport
{
void ReportMiniGame(std::ostream& out, MiniGames::MiniGame* game);
void ReportEndScreen(std::ostream& out, Vexa::Widget* widget);

namespace
{
const Vexa::TPoint<int> kNoPoint(-1, -1);

// Whether the item answers a click at the point, asked without what a click does besides it: an animated
// bonus item's own test also stops it as found, a multi-part item's makes the part it hits the part its
// found sequence acts on, or clears that part. This is the plain item's test (the picture's rectangle and
// the item's own pixel test, which an animated bonus item passes everywhere in its rectangle).
bool Answers(GameItems::Item* item, int x, int y)
{
    return item->Item::ContainsClick(x, y);
}

// The centre of the item's picture when the item answers there, else the nearest answering point on rings
// around that centre within the picture.
Vexa::TPoint<int> PictureHitPoint(GameItems::Item* item)
{
    const Vexa::TRect<int> rect = item->GetRect();
    if (rect.mWidth <= 0 || rect.mHeight <= 0)
        return kNoPoint;
    const int cx = rect.mX + rect.mWidth / 2;
    const int cy = rect.mY + rect.mHeight / 2;
    if (Answers(item, cx, cy))
        return Vexa::TPoint<int>(cx, cy);
    const int reach = std::max(rect.mWidth, rect.mHeight) / 2 + 1;
    for (int r = 2; r <= reach; r += 2)
        for (int d = -r; d <= r; d += 2)
        {
            const int ring[4][2] = {{cx + d, cy - r}, {cx + d, cy + r}, {cx - r, cy + d}, {cx + r, cy + d}};
            for (const auto& point : ring)
                if (Answers(item, point[0], point[1]))
                    return Vexa::TPoint<int>(point[0], point[1]);
        }
    return kNoPoint;
}
} // namespace

Vexa::TPoint<int> HitPoint(GameItems::Item* item)
{
    auto* multi = dynamic_cast<GameItems::MultiItem*>(item);
    if (multi == nullptr)
        return PictureHitPoint(item);
    for (GameItems::Item* part : multi->mParts)
    {
        const Vexa::TPoint<int> hit = PictureHitPoint(part);
        if (hit.mX >= 0)
            return hit;
    }
    return kNoPoint;
}

namespace
{
void ReportItem(std::ostream& out, const char* kind, GameItems::Item* item, Vexa::TPoint<int> origin)
{
    const Vexa::TPoint<int> hit = HitPoint(item);
    const bool found = hit.mX >= 0;
    out << kind << ' ' << Field(item->GetName()) << ' ' << (found ? origin.mX + hit.mX : -1) << ' '
        << (found ? origin.mY + hit.mY : -1) << '\n';
}

void ReportRoom(std::ostream& out, GameScreens::RoomViewer* room)
{
    const Vexa::TPoint<int> origin = room->GetAbsPos();
    out << "room " << Field(room->mRoomPath) << ' ' << (room->mRoomComplete ? 1 : 0) << ' '
        << (room->mSelectedItem != nullptr ? 1 : 0) << ' ' << (room->mLastItemMode ? 1 : 0) << ' '
        << room->mHiddenItems.size() << '\n';
    for (int index : room->mHiddenItems)
        if (index >= 0 && static_cast<size_t>(index) < room->mItems.size())
            ReportItem(out, "hidden", room->mItems[static_cast<size_t>(index)], origin);
    for (GameItems::Item* item : room->mBonusItems)
        ReportItem(out, "bonus", item, origin);
}

// A picture drawn at another size than its own: the 3D path filters it, the software path samples it, so
// the two paths' frames differ there by design.
void ReportScaled(std::ostream& out, const Vexa::TRect<int>& rect)
{
    if (rect.mWidth > 0 && rect.mHeight > 0)
        out << "scaled " << rect.mX << ' ' << rect.mY << ' ' << rect.mWidth << ' ' << rect.mHeight << '\n';
}

// The profile list's selection picture, stretched over the selected (and a filled highlighted) line.
void ReportSelectionPicture(std::ostream& out, ListWidgetEx* list)
{
    Vexa::Image* picture = list->mSelectionImage;
    if (picture == nullptr)
        return;
    const int rowHeight =
        list->mItemHeight != -1 ? list->mItemHeight : (list->mFont != nullptr ? list->mFont->GetHeight() : 0);
    if (rowHeight == picture->GetHeight() && list->mWidth == picture->GetWidth())
        return;
    const Vexa::TPoint<int> origin = list->GetAbsPos();
    const Vexa::TRect<int> rows(origin.mX, origin.mY + 4, list->mWidth, list->mHeight - 8);
    for (int index : {list->mSelectIdx, list->mFillHilite ? list->mHiliteIdx : -1})
        if (index >= 0 && static_cast<size_t>(index) < list->mLines.size())
        {
            const int y = static_cast<int>((index - list->mPosition) * rowHeight) + 4;
            ReportScaled(
                out, rows.Intersection(Vexa::TRect<int>(origin.mX, origin.mY + y, list->mWidth, rowHeight)));
        }
}

void ReportMap(std::ostream& out, GameScreens::Map* map)
{
    out << "map " << (map->mNextButton != nullptr ? 1 : 0) << '\n';
    for (size_t i = 0; i < map->mDoors.size(); ++i)
    {
        GameItems::Door* door = map->mDoors[i];
        out << "door " << i << ' ' << Field(door->GetRoomName()) << ' ' << (door->GetEnabled() ? 1 : 0) << ' '
            << (door->GetVisible() ? 1 : 0) << '\n';
    }
    // The name plates drawn at another size than their picture's.
    Vexa::Image* texture = Vexa::IMAGE_ROOM_NAME_TEX;
    if (map->mNextButton != nullptr || texture == nullptr)
        return;
    const Vexa::TPoint<int> origin = map->GetAbsPos();
    for (size_t i = 0; i < map->mDoors.size(); ++i)
    {
        GameItems::Door* door = map->mDoors[i];
        const Vexa::TRect<int> plate = map->PlateRect(static_cast<int>(i));
        if (!door->GetVisible() || !door->GetEnabled() ||
            (plate.mWidth == texture->GetWidth() && plate.mHeight == texture->GetHeight()))
            continue;
        ReportScaled(
            out, Vexa::TRect<int>(origin.mX + plate.mX, origin.mY + plate.mY, plate.mWidth, plate.mHeight));
    }
}

// The story page shown, the number of pages, and how much of the page is typed so far of its length.
void ReportStory(std::ostream& out, GameScreens::StoryScreen* story)
{
    const size_t page = static_cast<size_t>(story->mPage);
    const size_t length = page < story->mPages.size() ? story->mPages[page].mText.size() : 0;
    out << "story " << story->mPage << ' ' << story->mPages.size() << ' ' << story->mTypedCount << ' '
        << length << '\n';
}

void ReportGame(std::ostream& out, GamePlay::CurrentGameState* model)
{
    if (model == nullptr)
        return;
    out << "game " << Field(model->mLevelName) << ' ' << model->GetItemsLeft() << '\n';
    if (GamePlay::Profile* profile = model->GetProfile())
        out << "profile " << Field(profile->GetUserName()) << ' ' << profile->GetCurrentLevel() << ' '
            << profile->GetTotalTime() << '\n';
}

void ReportHall(std::ostream& out, GameScreens::MiniGamesHall* hall)
{
    out << "hall " << static_cast<int>(hall->mGamesToWin) << ' ' << hall->mSparkIndex << '\n';
}
} // namespace

void ReportGameWidget(std::ostream& out, Vexa::Widget* widget)
{
    if (auto* list = dynamic_cast<ListWidgetEx*>(widget))
        ReportSelectionPicture(out, list);
    else if (auto* board = dynamic_cast<Vexa::Board*>(widget))
        ReportGame(out, board->mGameState);
    else if (auto* room = dynamic_cast<GameScreens::RoomViewer*>(widget))
        ReportRoom(out, room);
    else if (auto* map = dynamic_cast<GameScreens::Map*>(widget))
        ReportMap(out, map);
    else if (auto* story = dynamic_cast<GameScreens::StoryScreen*>(widget))
        ReportStory(out, story);
    else if (auto* hall = dynamic_cast<GameScreens::MiniGamesHall*>(widget))
        ReportHall(out, hall);
    else if (auto* game = dynamic_cast<MiniGames::MiniGame*>(widget))
        ReportMiniGame(out, game);
    else
        ReportEndScreen(out, widget);
}
} // namespace StateReport
