// RoomViewer in room creation mode: selecting, moving, turning, scaling, fading, shading, flagging,
// reordering and deleting scene items, the editor buttons and saving the room file.
#include <algorithm>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "dialogs/OptionPane.h"
#include "display/DDImage.h"
#include "editors/ChooseImageDlg.h"
#include "editors/ChooseRoomDlg.h"
#include "editors/EditorInput.h"
#include "editors/EditorNames.h"
#include "graphics/Image.h"
#include "items/Item.h"
#include "items/MultiItem.h"
#include "model/RoomListener.h"
#include "room/RoomViewer.h"
#include "widgets/WidgetManager.h"

namespace GameScreens
{
namespace
{
// Ids of the editor buttons as EditorButtonPress receives them; only these five ids trigger an
// action, and any other id falls to the default case.
enum EditorButton
{
    BUTTON_EXIT = 1,
    BUTTON_NEW_ITEM = 3,
    BUTTON_LOAD = 5,
    BUTTON_SAVE = 6,
    BUTTON_BACKGROUND = 8
};

// Passed to GameEditors::WheelItem with each wheel delta while an item is selected.
constexpr float kWheelScaleStep = 0.01f;
// Folder used both for new picture items and for the background image chooser; the background path
// is built with the same text.
constexpr const char* kPictureFolder = "images/rooms";

// Looks up a localized string by key through the app object.
std::string Text(const char* key)
{
    return Vexa::gVexaAppBase->GetString(key);
}

// Remaps a list of indices into mItems after an entry moved from one place to another.
void Renumber(std::vector<int>& indices, int from, int to)
{
    // Swaps the two values in place, so a list that pointed at either position still points at the
    // same item after the swap. For example, with from 2 and to 3, the list [2,3,5] becomes
    // [3,2,5].
    for (int& index : indices)
        if (index == from)
            index = to;
        else if (index == to)
            index = from;
}
} // namespace

using GameEditors::ControlHeld;
using GameEditors::FirstAt;

// ---- Mouse ----

void RoomViewer::EditorMouseUp(int x, int y)
{
    // While an item is selected, a Ctrl-click cycles to the next item under the pointer. A plain
    // click inside the selection keeps it. Any other click replaces the selection with a fresh hit
    // test.
    if (mSelectedItem != nullptr)
    {
        if (ControlHeld())
        {
            // If nothing else lies under the pointer, the current selection stays.
            if (GameItems::Item* next = NextItemAt(x, y))
                mSelectedItem = next;
            return;
        }
        // A plain click cannot reach an item lying beneath the selected one; only a Ctrl-click
        // can.
        if (mSelectedItem->ContainsClick(x, y))
            return;
        mSelectedItem = nullptr;
    }
    // Scene items are tested before silhouettes, so a scene item under the pointer wins over a
    // silhouette at the same point.
    mSelectedItem = FirstAt(mItems, x, y);
    if (mSelectedItem == nullptr)
        mSelectedItem = FirstAt(mSilhouettes, x, y);
}

// Returns nullptr when no entry other than the selection is under the point. If the selection is
// in neither list, this is a plain first hit.
GameItems::Item* RoomViewer::NextItemAt(int x, int y)
{
    // Scene items and silhouettes as one sequence, searched from the entry after the selection round to it.
    std::vector<GameItems::Item*> sequence(mItems);
    sequence.insert(sequence.end(), mSilhouettes.begin(), mSilhouettes.end());
    const auto selected = std::find(sequence.begin(), sequence.end(), mSelectedItem);
    if (selected == sequence.end())
        return FirstAt(sequence, x, y);
    const size_t start = static_cast<size_t>(selected - sequence.begin());
    // Steps 1 to size-1 visit every other position once. For example, with 4 entries and the
    // selection at 2, positions 3, 0 and 1 are tried in that order.
    for (size_t step = 1; step < sequence.size(); ++step)
    {
        GameItems::Item* item = sequence[(start + step) % sequence.size()];
        // Null entries and further copies of the selected pointer are skipped, so the result is
        // always a different item.
        if (item != nullptr && item != mSelectedItem && item->ContainsClick(x, y))
            return item;
    }
    return nullptr;
}

void RoomViewer::MouseDrag(int x, int y)
{
    // The item only moves while the pointer is still over it. It moves by the distance since the
    // position recorded at the previous drag call.
    if (mRoomCreationMode && mSelectedItem != nullptr && mSelectedItem->ContainsClick(x, y))
    {
        const Vexa::TPoint<int> position = mSelectedItem->GetPosition();
        mSelectedItem->SetPosition(
            Vexa::TPoint<int>(position.mX + (x - mLastMouseX), position.mY + (y - mLastMouseY)));
    }
    // Recorded even when nothing moved, so each drag step is measured from the last reported
    // point.
    mLastMouseX = x;
    mLastMouseY = y;
}

void RoomViewer::MouseWheel(int delta)
{
    // The wheel does nothing outside creation mode or without a selection.
    if (!mRoomCreationMode || mSelectedItem == nullptr)
        return;
    GameEditors::WheelItem(mSelectedItem, delta, kWheelScaleStep);
}

// ---- Keys ----

void RoomViewer::KeyDown(Vexa::KeyCode key)
{
    if (!mRoomCreationMode)
        return;
    // F toggles the flashlight mode whether or not an item is selected.
    if (static_cast<int>(key) == GameEditors::KEY_F)
    {
        mFlashlightMode = !mFlashlightMode;
        return;
    }
    GameItems::Item* item = mSelectedItem;
    // Keys that GameEditors::EditItemKey reports as handled stop here, so they take priority over
    // the cases below.
    if (item == nullptr || GameEditors::EditItemKey(item, static_cast<int>(key)))
        return;
    switch (static_cast<int>(key))
    {
    case GameEditors::KEY_DELETE:
        DeleteItem(item);
        break;
    case GameEditors::KEY_D:
        // With Ctrl held and the dialog confirmed, every scene item, including the one just
        // toggled, ends up a decoration. Silhouettes are left unchanged.
        item->SetDecoration(!item->IsDecoration());
        if (ControlHeld())
        {
            if (Dialogs::OptionPane::showConfirmDialog(Text("IDS_DEBUG_MAKE_ALL_DECORATIONS"), nullptr))
                for (GameItems::Item* each : mItems)
                    each->SetDecoration(true);
            // Focus is taken back after the dialog whether or not it was confirmed.
            TakeFocus();
        }
        break;
    case GameEditors::KEY_G:
        // MultiItem entries ignore the glow key.
        if (dynamic_cast<GameItems::MultiItem*>(item) == nullptr)
            item->SetGlow(!item->GetGlow());
        break;
    case GameEditors::KEY_NUMPAD_PLUS:
    {
        auto at = std::find(mItems.begin(), mItems.end(), item);
        if (at == mItems.end())
            break;
        // Moves the item to the end of mItems by adjacent swaps, so the hidden and found indices
        // follow at each step. For example, an item at 1 of 4 is swapped with 2, then with 3.
        for (size_t i = static_cast<size_t>(at - mItems.begin()); i + 1 < mItems.size(); ++i)
            SwapItems(i, i + 1);
        break;
    }
    case GameEditors::KEY_NUMPAD_MINUS:
    {
        auto at = std::find(mItems.begin(), mItems.end(), item);
        // Moves the item one place toward the front; an item already first, or not in mItems,
        // stays where it is.
        if (at != mItems.end() && at != mItems.begin())
        {
            const auto i = static_cast<size_t>(at - mItems.begin());
            SwapItems(i, i - 1);
        }
        break;
    }
    default:
        break;
    }
}

// Both positions must be valid indices into mItems. The hidden and found lists are renumbered in
// the same step so they keep naming the same items.
void RoomViewer::SwapItems(size_t a, size_t b)
{
    std::swap(mItems[a], mItems[b]);
    Renumber(mHiddenItems, static_cast<int>(a), static_cast<int>(b));
    Renumber(mFoundItems, static_cast<int>(a), static_cast<int>(b));
}

// Every copy of the pointer is removed from mItems. For example, deleting B from [A,B,C,D] gives
// newIndex [0,-1,1,2], and a hidden list of [1,3] becomes [2].
void RoomViewer::DeleteItem(GameItems::Item* item)
{
    // Indices of the hidden and found lists follow their items: those of a removed entry go, those after it
    // move up by one for each removed entry before them.
    std::vector<int> newIndex(mItems.size(), -1);
    std::vector<GameItems::Item*> kept;
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i] != item)
        {
            newIndex[i] = static_cast<int>(kept.size());
            kept.push_back(mItems[i]);
        }
    mItems.swap(kept);
    for (std::vector<int>* indices : {&mHiddenItems, &mFoundItems})
    {
        std::vector<int> remapped;
        // Negative and out-of-range indices are dropped along with those of the removed item.
        for (int index : *indices)
            if (index >= 0 && static_cast<size_t>(index) < newIndex.size() &&
                newIndex[static_cast<size_t>(index)] >= 0)
                remapped.push_back(newIndex[static_cast<size_t>(index)]);
        indices->swap(remapped);
    }
    mSilhouettes.erase(std::remove(mSilhouettes.begin(), mSilhouettes.end(), item), mSilhouettes.end());
    mBonusItems.erase(std::remove(mBonusItems.begin(), mBonusItems.end(), item), mBonusItems.end());
    // The object is freed only after it has left all four lists, and the selection is cleared so
    // no freed pointer stays selected.
    delete item;
    mSelectedItem = nullptr;
}

// ---- Buttons ----

void RoomViewer::TakeFocus()
{
    // Called after each modal dialog so that keys reach the viewer again. It does nothing while
    // there is no widget manager.
    if (mWidgetManager != nullptr)
        mWidgetManager->SetFocus(this);
}

void RoomViewer::EditorButtonPress(int id)
{
    switch (id)
    {
    case BUTTON_EXIT:
        // Declining to save still leaves the room.
        if (Dialogs::OptionPane::showConfirmDialog(Text("IDS_DEBUG_SAVE_ROOM_CHANGES"), nullptr))
            Save();
        if (mListener != nullptr)
            mListener->OnRoomExitToMap();
        break;
    case BUTTON_NEW_ITEM:
    {
        const std::string name =
            Dialogs::OptionPane::showInputDialog(Text("IDS_DEBUG_NEW_ITEM_NAME"), nullptr);
        // An empty name, which is what a cancelled dialog gives, creates nothing. A new item is
        // appended to mItems at (325, 300) and becomes the selection.
        if (!name.empty())
        {
            mSelectedItem = GameEditors::NewPictureItem(name, kPictureFolder, Vexa::TPoint<int>(325, 300));
            mItems.push_back(mSelectedItem);
        }
        TakeFocus();
        MarkDirty();
        break;
    }
    case BUTTON_LOAD:
    {
        // Offers to save the current room before another is chosen; an empty room name loads
        // nothing.
        if (Dialogs::OptionPane::showConfirmDialog(Text("IDS_DEBUG_SAVE_ROOM_CHANGES"), nullptr))
            Save();
        const std::string name = Dialogs::ChooseRoomDlg::GetRoomName();
        if (!name.empty())
        {
            ParseXML(Vexa::StrFormat("data/rooms/%s.xml", name.c_str()));
            MarkDirty();
        }
        TakeFocus();
        break;
    }
    case BUTTON_SAVE:
        Save();
        // The message shows whatever mRoomPath holds after Save.
        Dialogs::OptionPane::showMessageDialog(
            Vexa::StrFormat("%s: %s", Text("IDS_DEBUG_SAVE_ROOM_CONFIRM").c_str(), mRoomPath.c_str()),
            nullptr);
        TakeFocus();
        MarkDirty();
        break;
    case BUTTON_BACKGROUND:
    {
        // The chosen name is appended to the rooms image folder.
        const std::string path =
            Vexa::StrFormat("images/rooms/%s", Dialogs::ChooseImageDlg::GetImageName(kPictureFolder).c_str());
        // If the image fails to load, the old background and its path are kept. Otherwise the old
        // picture is deleted before the new one replaces it.
        if (Vexa::Image* picture = Vexa::gVexaAppBase->GetDataImage(path))
        {
            delete mBackgroundPicture;
            mBackgroundPicture = picture;
            mBackgroundPath = path;
        }
        TakeFocus();
        break;
    }
    default:
        break;
    }
}

void RoomViewer::Save()
{
    // Only the first save of a new room asks for a name. If GameEditors::CheckedName returns
    // empty, nothing is written and mRoomPath stays empty, so the next save asks again. For
    // example, "attic" becomes "data/rooms/attic.xml".
    if (mRoomPath.empty())
    {
        const std::string name = GameEditors::CheckedName(
            Dialogs::OptionPane::showInputDialog(Text("IDS_DEBUG_ENTER_ROOM_NAME"), nullptr));
        if (name.empty())
        {
            TakeFocus();
            return;
        }
        mRoomPath = Vexa::StrFormat("data/rooms/%s.xml", name.c_str());
    }
    SaveXML(mRoomPath);
    TakeFocus();
}
} // namespace GameScreens
