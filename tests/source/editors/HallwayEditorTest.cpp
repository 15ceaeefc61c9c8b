// The hallway editor: creation mode entered from the debug menu, selecting doors and decoration items, the
// editor keys and the wheel, the door questions, new decoration items, and a level's hallway saved and read
// back.
#include "EditorFixtures.h"

#include <algorithm>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "items/Item.h"
#include "room/RoomViewer.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"
#include "widgets/DialogButton.h"

using editortest::App;
using editortest::Data;
using editortest::EditorTest;

namespace
{
constexpr int kUp = 38, kDown = 40, kReturn = 13, kDelete = 46, kOpen = 219, kClose = 221;
} // namespace

class HallwayEditorTest : public EditorTest
{
protected:
    // Level1 chosen in the level picker and its hallway shown for editing.
    GameScreens::Map* EditLevel1()
    {
        Answer({"pick:Level1", "1000"});
        mModel->OnMainMenuEvent(0);
        EXPECT_EQ(mModel->mLevelName, "Level1");
        Tick(100);
        mMap = ShowMap(true);
        return mMap;
    }
    // A plain decoration item of the test's own at (x, y), appended to the hallway.
    GameItems::Item* AddItem(const std::string& name, int x, int y)
    {
        GameItems::Item* item = NewItem(name, x, y);
        mMap->mItems.push_back(item);
        return item;
    }
    void ClickDoor(int door)
    {
        const Vexa::TRect<int> rect = mMap->mDoors[static_cast<size_t>(door)]->GetButtonWidget()->GetRect();
        Click(rect.mX + rect.mWidth / 2, rect.mY + rect.mHeight / 2);
    }
    void ClickDecor()
    {
        const Vexa::TRect<int> rect = mMap->mDecorButton->GetRect();
        Click(rect.mX + rect.mWidth / 2, rect.mY + rect.mHeight / 2);
    }
    std::string Confirm(const std::string& text)
    {
        return App().GetString("IDS_CONFIRM_BOX_HEADER") + " | " + text;
    }

    GameScreens::Map* mMap = nullptr;
};

TEST_F(HallwayEditorTest, CreationModeShowsEveryDoorAndTheDecorButtonWhileShown)
{
    ASSERT_NE(EditLevel1(), nullptr);
    EXPECT_TRUE(mMap->mCreationMode);
    EXPECT_TRUE(mMap->HasWidget(mMap->mDecorButton));
    for (GameItems::Door* door : mMap->mDoors)
    {
        EXPECT_TRUE(door->GetButtonWidget()->mVisible) << door->GetDoorName();
        EXPECT_FALSE(door->GetButtonWidget()->mDisabled) << door->GetDoorName();
    }
    EXPECT_FALSE(mMap->mDoors[4]->GetVisible());

    // Leaving: the main menu, the map's changes not saved.
    Answer({"1001"});
    mModel->OnExitMap();
    EXPECT_EQ(Asked(), std::vector<std::string>{Confirm(App().GetString("IDS_DEBUG_SAVE_MAP"))});
    Tick(100);
    EXPECT_FALSE(mMap->HasWidget(mMap->mDecorButton));
    EXPECT_FALSE(mMap->mDoors[4]->GetButtonWidget()->mVisible);
    EXPECT_TRUE(mMap->mDoors[0]->GetButtonWidget()->mVisible);

    // Editing the rooms shows the hallway as in play; a door opens its room in room creation mode.
    ShowMap(false);
    EXPECT_FALSE(mMap->mCreationMode);
    EXPECT_FALSE(mMap->HasWidget(mMap->mDecorButton));
    ClickDoor(0);
    Tick(100);
    auto* room = dynamic_cast<GameScreens::RoomViewer*>(mBoard->mWidgets.back());
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->mRoomCreationMode);
    EXPECT_EQ(room->mRoomPath, mMap->mDoors[0]->GetRoomName());
}

TEST_F(HallwayEditorTest, KeysAndWheelChangeTheSelectedItem)
{
    ASSERT_NE(EditLevel1(), nullptr);
    GameItems::Item* item = AddItem("urn", 300, 520);
    Key(kDown);
    Wheel(5); // nothing selected
    EXPECT_EQ(item->GetAlpha(), 255);
    EXPECT_FLOAT_EQ(item->GetRotationDegrees(), 0.0f);
    Click(300, 520);
    ASSERT_EQ(mMap->mSelectedItem, item);

    struct Case
    {
        int key;
        bool control;
        int alpha, shade;
        int alpha2, shade2;
    };
    const Case steps[] = {
        {kUp, false, 253, 255, 255, 255}, {kUp, false, 255, 255, 255, 255}, {kDown, false, 3, 255, 0, 255},
        {kUp, true, 200, 252, 200, 255},  {kDown, true, 200, 4, 200, 0},
    };
    for (const Case& s : steps)
    {
        item->SetAlpha(s.alpha);
        item->SetShade(s.shade);
        Key(s.key, s.control);
        EXPECT_EQ(item->GetAlpha(), s.alpha2) << s.key << " " << s.control << " " << s.alpha;
        EXPECT_EQ(item->GetShade(), s.shade2) << s.key << " " << s.control << " " << s.shade;
    }
    Key(kReturn);
    EXPECT_TRUE(item->GetAdditive());
    Key(kOpen);
    EXPECT_NEAR(item->GetScale(), 0.98f, 1e-6);
    Key(kClose);
    Key(kClose);
    EXPECT_FLOAT_EQ(item->GetScale(), 1.0f);
    Wheel(-5, true);
    EXPECT_NEAR(item->GetScale(), 0.9f, 1e-6);
    // The wheel acts on the selection wherever the pointer is.
    App().mWidgetManager->MouseMove(100, 500);
    Wheel(7);
    EXPECT_NEAR(item->GetRotationDegrees(), 7.0f, 1e-4);

    // Drag: the item follows while the pointer stays over it.
    App().mWidgetManager->MouseMove(300, 520);
    App().mWidgetManager->MouseDown(300, 520, 1);
    Drag(304, 518);
    EXPECT_EQ(editortest::Pos(item), std::make_pair(304, 518));
    App().mWidgetManager->MouseUp(304, 518, 1);

    // Delete: every entry of it goes, the item is deleted once.
    mMap->mItems.push_back(item);
    const size_t others = mMap->mItems.size() - 2;
    Key(kDelete);
    EXPECT_EQ(mMap->mSelectedItem, nullptr);
    EXPECT_EQ(mMap->mItems.size(), others);
    EXPECT_EQ(std::count(mMap->mItems.begin(), mMap->mItems.end(), item), 0);
}

TEST_F(HallwayEditorTest, DoorQuestionsActivateTieAndNameTheDoor)
{
    ASSERT_NE(EditLevel1(), nullptr);
    GameItems::Door* door = mMap->mDoors[0];
    const std::string room = door->GetRoomName();
    const std::string name = door->GetDoorName();
    ClickDoor(0);
    ASSERT_EQ(mMap->mSelectedDoor, door);
    App().DrawScreen();

    struct Case
    {
        std::vector<std::string> answers;
        bool active;
        std::string room;
        std::string name;
    };
    const Case cases[] = {
        // Yes, No, no room name: active with its old names.
        {{"1000", "1001", "1001"}, true, room, name},
        // A new room's name that would leave the rooms folder counts as none.
        {{"1000", "1001", "../../x"}, true, room, name},
        // An existing room: its path even when the door's name is left empty.
        {{"1000", "1000", "pick:house_chapel", "1000", "1001"}, true, "data/rooms/house_chapel.xml", name},
        {{"1000", "1001", "cellar2", "Cellar"}, true, "data/rooms/cellar2.xml", "Cellar"},
        // No: inactive and "Disabled"; the button stays visible in creation mode.
        {{"1001"}, false, "data/rooms/cellar2.xml", "Disabled"},
    };
    for (const Case& c : cases)
    {
        Answer(c.answers);
        Key(kReturn);
        EXPECT_EQ(door->GetVisible(), c.active) << c.answers.size();
        EXPECT_EQ(door->GetRoomName(), c.room) << c.answers.size();
        EXPECT_EQ(door->GetDoorName(), c.name) << c.answers.size();
        EXPECT_TRUE(door->GetButtonWidget()->mVisible);
        EXPECT_TRUE(App().mAnswers.empty());
    }
    const std::vector<std::string> asked = Asked();
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[0], Confirm("Do you Want to Activate this Door?"));
    EXPECT_EQ(asked[1], Confirm("Do you Want to Load an Existing Room?"));
    EXPECT_EQ(asked[2], "Name the NEW ROOM! | ");
    EXPECT_NE(std::find(asked.begin(), asked.end(), "Name this Door! | "), asked.end());

    // A click on the map clears the door selection.
    Click(300, 560);
    EXPECT_EQ(mMap->mSelectedDoor, nullptr);
}

TEST_F(HallwayEditorTest, DecorButtonAddsASelectedItemBesideTheSelectedDoor)
{
    ASSERT_NE(EditLevel1(), nullptr);
    const size_t count = mMap->mItems.size();
    ClickDoor(1);
    Answer({"pick:fly", "1000"});
    ClickDecor();
    ASSERT_EQ(mMap->mItems.size(), count + 1);
    GameItems::Item* item = mMap->mItems.back();
    EXPECT_EQ(mMap->mSelectedItem, item);
    EXPECT_EQ(mMap->mSelectedDoor, mMap->mDoors[1]);
    EXPECT_EQ(item->GetName(), App().GetString("IDS_DECOR"));
    EXPECT_EQ(item->GetImagePath(), "images/fly");
    EXPECT_NE(item->GetImage(), nullptr);
    EXPECT_EQ(editortest::Pos(item), std::make_pair(400, 300));
    EXPECT_EQ(item->GetAlpha(), 255);
    // The frame with the item's mark and the directions, left among the artefacts to look at.
    Shot("hallway_editor.png");
    // Keys go to the item, Return still to the door.
    Key(kDown);
    EXPECT_EQ(item->GetAlpha(), 250);
    Answer({"1001"});
    Key(kReturn);
    EXPECT_FALSE(item->GetAdditive());
    EXPECT_EQ(mMap->mDoors[1]->GetDoorName(), "Disabled");
}

TEST_F(HallwayEditorTest, EditedHallwayIsSavedWithTheLevelAndReadBack)
{
    ASSERT_NE(EditLevel1(), nullptr);
    ClickDoor(4);
    Answer({"1000", "1001", "cellar2", "Cellar"});
    Key(kReturn);
    GameItems::Item* item = AddItem("urn", 300, 520);
    Click(300, 520);
    Key(kDown);
    Wheel(15);
    // Leaving by the menu button, the map is saved with the level.
    Answer({"1000"});
    Click(670, 540);
    Tick(100);
    EXPECT_EQ(dynamic_cast<GameScreens::Map*>(mBoard->mWidgets.back()), nullptr);
    (void)item;

    mMap->ResetMap();
    ASSERT_TRUE(mModel->LoadLevel("Level1"));
    GameItems::Door* door = mMap->mDoors[4];
    EXPECT_TRUE(door->GetVisible());
    EXPECT_EQ(door->GetDoorName(), "Cellar");
    EXPECT_EQ(door->GetRoomName(), "data/rooms/cellar2.xml");
    ASSERT_FALSE(mMap->mItems.empty());
    GameItems::Item* back = mMap->mItems.back();
    EXPECT_EQ(back->GetName(), "urn");
    EXPECT_EQ(back->GetAlpha(), 250);
    EXPECT_EQ(editortest::Pos(back), std::make_pair(300, 520));
    EXPECT_NEAR(back->GetRotationDegrees(), 15.0f, 1e-3);
    EXPECT_NE(gmtest::ReadFile(Data() + "/data/levels/Level1.xml").find("cellar2"), std::string::npos);
}

TEST_F(HallwayEditorTest, OutsideCreationModeTheEditorKeysDoNothing)
{
    ASSERT_NE(EditLevel1(), nullptr);
    Answer({"1001"});
    mModel->OnExitMap();
    Tick(100);
    ShowMap(false);
    GameItems::Item* item = AddItem("urn", 300, 520);
    mMap->mSelectedItem = item;
    for (int key : {kUp, kDown, kReturn, kDelete, kOpen, kClose})
        Key(key);
    Wheel(5);
    Wheel(5, true);
    App().mWidgetManager->MouseMove(300, 520);
    App().mWidgetManager->MouseDown(300, 520, 1);
    Drag(310, 530);
    EXPECT_EQ(item->GetAlpha(), 255);
    EXPECT_FALSE(item->GetAdditive());
    EXPECT_FLOAT_EQ(item->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(item->GetRotationDegrees(), 0.0f);
    EXPECT_EQ(editortest::Pos(item), std::make_pair(300, 520));
    EXPECT_EQ(mMap->mItems.back(), item);
    mMap->mSelectedItem = nullptr;
    App().mWidgetManager->MouseUp(310, 530, 1);
}

// The shipped game runs with debug mode off: the debug menu's events do nothing, and the hallway and the
// rooms are shown for play, never for editing.
TEST_F(HallwayEditorTest, WithDebugModeOffNoEditorOpens)
{
    mModel->SetDebugMode(false);
    Answer({"pick:Level1", "1000", "edited", "1000"});
    for (int event : {0, 1, 2, 5, 6})
    {
        mModel->OnMainMenuEvent(event);
        Tick(100);
        EXPECT_TRUE(mModel->mLevelName.empty()) << event;
        EXPECT_FALSE(mModel->mMap->mCreationMode) << event;
        EXPECT_EQ(dynamic_cast<GameScreens::Map*>(mBoard->mWidgets.back()), nullptr) << event;
    }
    EXPECT_TRUE(Asked().empty());
    EXPECT_TRUE(gmtest::ReadFile(Data() + "/data/levels/edited.xml").empty());

    mModel->OnSelectRoom("data/rooms/house_kitchen.xml");
    Tick(100);
    auto* room = dynamic_cast<GameScreens::RoomViewer*>(mBoard->mWidgets.back());
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->mRoomCreationMode);
}
