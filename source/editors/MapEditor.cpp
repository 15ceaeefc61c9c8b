// Map in creation mode, the hallway editor: choosing doors and decoration items, moving, turning, scaling,
// fading, shading and deleting items, the door questions and the editor's marks and directions.
#include <algorithm>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "dialogs/OptionPane.h"
#include "editors/ChooseRoomDlg.h"
#include "editors/EditorInput.h"
#include "editors/EditorNames.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "items/Item.h"
#include "resids/Res.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace GameScreens
{
namespace
{
// The scale change per unit of wheel delta while Control is held: a delta of 2 adds 0.04.
constexpr float kWheelScaleStep = 0.02f;
} // namespace

// ---- Showing ----

void Map::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    // The base handling runs first; the decor button is removed only while it is still a child.
    if (mDecorButton != nullptr && HasWidget(mDecorButton))
        RemoveWidget(mDecorButton);
    if (!mCreationMode)
        return;
    // In creation mode, each door button gets back its door's own visibility and is enabled again
    // when the map leaves the manager.
    for (GameItems::Door* door : mDoors)
    {
        door->GetButtonWidget()->mVisible = door->GetVisible();
        door->GetButtonWidget()->mDisabled = false;
    }
}

void Map::TakeFocus()
{
    // Does nothing when the map is not in a manager.
    if (mWidgetManager != nullptr)
        mWidgetManager->SetFocus(this);
}

// ---- Mouse ----

void Map::MouseDown(int x, int y, int button, int clickCount)
{
    // Outside creation mode, presses are ignored; in it, only the press position is kept.
    if (!mCreationMode)
        return;
    mLastMouseX = x;
    mLastMouseY = y;
}

void Map::EditorMouseUp(int x, int y)
{
    // Every editor mouse-up drops the door selection. A click inside the selected item keeps that
    // item, so among overlapping items the selected one stays. Anywhere else, the first item under
    // the point is chosen, or none.
    mSelectedDoor = nullptr;
    if (mSelectedItem != nullptr && mSelectedItem->ContainsClick(x, y))
        return;
    mSelectedItem = GameEditors::FirstAt(mItems, x, y);
}

void Map::MouseWheel(int delta)
{
    if (!mCreationMode || mSelectedItem == nullptr)
        return;
    GameEditors::WheelItem(mSelectedItem, delta, kWheelScaleStep);
}

// ---- Keys ----

void Map::KeyDown(Vexa::KeyCode key)
{
    if (!mCreationMode)
        return;
    const int code = static_cast<int>(key);
    if (code == GameEditors::KEY_ESCAPE)
    {
        // Escape closes the whole application while editing.
        Vexa::gVexaAppBase->Shutdown();
        return;
    }
    // Return with a door selected opens the door questions instead of toggling an item. The map
    // takes the focus back afterwards so that later keys reach it.
    if (code == GameEditors::KEY_RETURN && mSelectedDoor != nullptr)
    {
        DoDoorDialog();
        TakeFocus();
        return;
    }
    GameItems::Item* item = mSelectedItem;
    // Without a selected item, nothing else applies. Keys that EditItemKey handles end here, which
    // leaves only Delete.
    if (item == nullptr || GameEditors::EditItemKey(item, code))
        return;
    if (code == GameEditors::KEY_DELETE)
    {
        // Every pointer to the item leaves mItems before the item is deleted, and the selection is
        // cleared, so nothing keeps referring to it.
        mItems.erase(std::remove(mItems.begin(), mItems.end(), item), mItems.end());
        delete item;
        mSelectedItem = nullptr;
    }
}

// ---- Buttons ----

void Map::AddDecorItem()
{
    // An empty IDS_DECOR string adds nothing; focus and the dirty mark are set either way.
    const std::string name = Vexa::gVexaAppBase->GetString("IDS_DECOR", "");
    if (!name.empty())
    {
        // The new item starts at (400, 300), the middle of an 800 by 600 screen, and is already
        // selected.
        mSelectedItem = GameEditors::NewPictureItem(name, "images", Vexa::TPoint<int>(400, 300));
        mItems.push_back(mSelectedItem);
    }
    TakeFocus();
    MarkDirty();
}

void Map::DoDoorDialog()
{
    GameItems::Door* door = mSelectedDoor;
    if (door == nullptr)
        return;
    // The door's index in mDoors, which MakeDoorImages takes.
    const auto number = static_cast<int>(std::find(mDoors.begin(), mDoors.end(), door) - mDoors.begin());
    // Answering no disables the door, names it "Disabled" and remakes its images.
    if (!Dialogs::OptionPane::showConfirmDialog("Do you Want to Activate this Door?", nullptr))
    {
        door->ActivateDoor(false);
        door->SetDoorName("Disabled");
        MakeDoorImages(number);
        return;
    }
    door->ActivateDoor(true);
    std::string room;
    // An existing room comes from the room picker; a new room is a typed name that CheckedName
    // must accept.
    if (Dialogs::OptionPane::showConfirmDialog("Do you Want to Load an Existing Room?", nullptr))
        room = Dialogs::ChooseRoomDlg::GetRoomName();
    else
        room = GameEditors::CheckedName(Dialogs::OptionPane::showInputDialog("Name the NEW ROOM!", nullptr));
    // A cancelled pick or a refused name stops here: the door stays active, and its room and name
    // are unchanged.
    if (room.empty())
        return;
    // The room name "hall" is stored as "data/rooms/hall.xml".
    door->SetRoomName(Vexa::StrFormat("data/rooms/%s.xml", room.c_str()));
    const std::string doorName = Dialogs::OptionPane::showInputDialog("Name this Door!", nullptr);
    // Without a door name, the room is kept but the images are not remade.
    if (doorName.empty())
        return;
    door->SetDoorName(doorName);
    MakeDoorImages(number);
}

// ---- Drawing ----

void Map::DrawEditorOverlay(Vexa::Graphics* g)
{
    Vexa::Font* font = Vexa::FONT_DEFAULT;
    // Without a font, lines are 0 high and text is 0 wide.
    const int lineHeight = font != nullptr ? font->GetHeight() : 0;
    // A selected item takes precedence over a selected door; with neither selected, nothing is
    // drawn.
    if (mSelectedItem != nullptr)
    {
        mSelectedItem->DrawBoundingRect(g, Vexa::Color(255, 0, 0));
        g->mWriteColoredString = true;
        const std::string text =
            Vexa::XMLDecodeString(Vexa::gVexaAppBase->GetString("IDS_EDIT_HALL_DIRECTIONS"));
        const int width = font != nullptr ? font->StringWidth(text) : 0;
        // Three lines at the bottom of the screen: with 20-pixel lines the box spans y 540 to 600
        // and is as wide as the text.
        g->WriteWordWrapped(Vexa::TRect<int>(0, 600 - 3 * lineHeight, width, 3 * lineHeight), text, -1, -1);
    }
    else if (mSelectedDoor != nullptr)
    {
        g->SetColor(Vexa::Color(255, 0, 0));
        g->DrawRect(mSelectedDoor->GetButtonWidget()->GetRect());
        g->mWriteColoredString = true;
        const std::string text = Vexa::gVexaAppBase->GetString("IDS_EDIT_DOOR_DIRECTIONS");
        const int width = font != nullptr ? font->StringWidth(text) : 0;
        // Two lines for the door directions: with 20-pixel lines the box starts at y 560.
        g->WriteWordWrapped(Vexa::TRect<int>(0, 600 - 2 * lineHeight, width, 2 * lineHeight), text, -1, -1);
    }
}
} // namespace GameScreens
