// Room creation mode: selection by clicks, dragging, the wheel, the editor keys, reordering and deleting
// (with the lists that refer to items kept right), the editor buttons and a room saved and read back.
#include "EditorFixtures.h"

#include <algorithm>
#include <sstream>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "items/Item.h"
#include "hallway/Map.h"
#include "room/RoomViewer.h"
#include "widgets/WidgetManager.h"

using editortest::App;
using editortest::Data;
using editortest::EditorTest;

namespace
{
constexpr int kUp = 38, kDown = 40, kReturn = 13, kDelete = 46, kD = 68, kF = 70, kG = 71, kPlus = 107,
              kMinus = 109, kOpen = 219, kClose = 221;

std::vector<std::string> Names(const std::vector<GameItems::Item*>& items)
{
    std::vector<std::string> names;
    for (GameItems::Item* item : items)
        names.push_back(item->mName);
    return names;
}

// A 64 x 64 chest picture's item: opaque within about 20 pixels of its position.
std::string ChestItem(const std::string& name, int x, int y, const std::string& more = "")
{
    return Vexa::StrFormat("\t<Item name=\"%s\" path=\"images/rooms/chest\" position=\"%d,%d\" %s/>\n",
                           name.c_str(), x, y, more.c_str());
}
} // namespace

class RoomEditorTest : public EditorTest
{
protected:
    // A room of its own: a and b overlap, c, d, e apart; keys is a multi-part item, gem a bonus item; the
    // silhouettes hold a bonus-kind ring in the sidebar.
    GameScreens::RoomViewer* TestRoom()
    {
        const std::string body =
            ChestItem("a", 100, 100) + ChestItem("b", 110, 110) + ChestItem("c", 300, 100) +
            ChestItem("d", 400, 100) + ChestItem("e", 500, 100) +
            "\t<Item name=\"keys\" item_type=\"multi_item\">\n" + ChestItem("k1", 100, 300) +
            ChestItem("k2", 200, 300) + "\t</Item>\n" +
            ChestItem("gem", 300, 300, "item_type=\"bonus_item\" bonus_type=\"4\"") + "\t<Silhouettes>\n" +
            ChestItem("ring", 720, 450, "item_type=\"bonus_item\" bonus_type=\"4\"") + "\t</Silhouettes>\n";
        EXPECT_TRUE(gmtest::WriteFile(
            Data() + "/data/rooms/edit_test.xml",
            "<Room background_path=\"images/rooms/bare_study\" items_needed=\"3\">\n" + body + "</Room>\n"));
        return EnterRoom("data/rooms/edit_test.xml");
    }

    GameScreens::RoomViewer* mRoom = nullptr;
    GameItems::Item* Item(const std::string& name)
    {
        for (auto* list : {&mRoom->mItems, &mRoom->mSilhouettes})
            for (GameItems::Item* item : *list)
                if (item->mName == name)
                    return item;
        return nullptr;
    }
    // Presses an editor button where it is drawn.
    void Button(int id)
    {
        const int y = id == 8 ? 63 : id == 6 ? 88 : id == 5 ? 113 : id == 3 ? 138 : 163;
        Click(750, y + 12);
    }
};

TEST_F(RoomEditorTest, ClicksSelectTheFirstItemAndControlClicksMoveOn)
{
    mRoom = TestRoom();
    ASSERT_NE(mRoom, nullptr);
    Click(105, 105);
    EXPECT_EQ(mRoom->mSelectedItem, Item("a"));
    HoldControl(true);
    Click(105, 105);
    EXPECT_EQ(mRoom->mSelectedItem, Item("b"));
    HoldControl(false);
    Click(105, 105);
    EXPECT_EQ(mRoom->mSelectedItem, Item("b"));
    // Nothing else under the pointer: a Control-click keeps the selection.
    HoldControl(true);
    Click(600, 550);
    EXPECT_EQ(mRoom->mSelectedItem, Item("b"));
    // Two under the pointer: Control-clicks go round them.
    Click(105, 105);
    EXPECT_EQ(mRoom->mSelectedItem, Item("a"));
    HoldControl(false);
    // A plain click elsewhere selects what is there; a click on nothing clears the selection.
    Click(300, 100);
    EXPECT_EQ(mRoom->mSelectedItem, Item("c"));
    Click(600, 550);
    EXPECT_EQ(mRoom->mSelectedItem, nullptr);
    // Silhouettes are chosen when no scene item is under the pointer; in play a click would find items.
    Click(720, 450);
    EXPECT_EQ(mRoom->mSelectedItem, Item("ring"));
    EXPECT_EQ(mRoom->mFoundItems.size(), 0u);
}

TEST_F(RoomEditorTest, DragMovesTheItemOnlyWhileThePointerIsOverIt)
{
    mRoom = TestRoom();
    GameItems::Item* c = Item("c");
    Click(300, 100);
    ASSERT_EQ(mRoom->mSelectedItem, c);
    App().mWidgetManager->MouseDown(300, 100, 1);
    Drag(305, 103);
    EXPECT_EQ(editortest::Pos(c), std::make_pair(305, 103));
    Drag(345, 103); // beyond the picture's opaque pixels
    EXPECT_EQ(editortest::Pos(c), std::make_pair(305, 103));
    Drag(320, 103); // back over it: only this event's step
    EXPECT_EQ(editortest::Pos(c), std::make_pair(280, 103));
    App().mWidgetManager->MouseUp(320, 103, 1);
}

TEST_F(RoomEditorTest, WheelTurnsOrScalesTheSelection)
{
    mRoom = TestRoom();
    GameItems::Item* c = Item("c");
    Wheel(3); // nothing selected
    EXPECT_FLOAT_EQ(c->GetRotationDegrees(), 0.0f);
    Click(300, 100);
    Wheel(3);
    Wheel(-1);
    EXPECT_NEAR(c->GetRotationDegrees(), 2.0f, 1e-4);
    Wheel(-10, true);
    EXPECT_NEAR(c->GetScale(), 0.9f, 1e-5);
    Wheel(30, true);
    EXPECT_FLOAT_EQ(c->GetScale(), 1.0f);
}

TEST_F(RoomEditorTest, KeysChangeTheSelectedItem)
{
    mRoom = TestRoom();
    GameItems::Item* c = Item("c");
    struct Case
    {
        int key;
        bool control;
        int alpha, shade;   // before
        int alpha2, shade2; // after
    };
    const Case steps[] = {
        {kUp, false, 253, 255, 255, 255},  {kUp, false, 255, 255, 255, 255}, {kDown, false, 3, 255, 0, 255},
        {kDown, false, 100, 255, 95, 255}, {kUp, true, 200, 252, 200, 255},  {kDown, true, 200, 3, 200, 0},
    };
    Click(300, 100);
    for (const Case& s : steps)
    {
        c->SetAlpha(s.alpha);
        c->SetShade(s.shade);
        Key(s.key, s.control);
        EXPECT_EQ(c->GetAlpha(), s.alpha2) << s.key << " " << s.control << " " << s.alpha;
        EXPECT_EQ(c->GetShade(), s.shade2) << s.key << " " << s.control << " " << s.shade;
    }

    Key(kReturn);
    EXPECT_TRUE(c->GetAdditive());
    Key(kG);
    EXPECT_TRUE(c->GetGlow());
    Key(kD);
    EXPECT_TRUE(c->IsDecoration());
    Key(kOpen);
    EXPECT_NEAR(c->GetScale(), 0.98f, 1e-6);
    c->SetScale(0.5f);
    Key(kClose);
    EXPECT_NEAR(c->GetScale(), 0.52f, 1e-6);
    Key(kReturn);
    Key(kG);
    EXPECT_FALSE(c->GetAdditive());
    EXPECT_FALSE(c->GetGlow());

    // Glow is not switched on a multi-part item.
    Click(100, 300);
    ASSERT_EQ(mRoom->mSelectedItem, Item("keys"));
    const bool glow = Item("keys")->GetGlow();
    Key(kG);
    EXPECT_EQ(Item("keys")->GetGlow(), glow);
}

TEST_F(RoomEditorTest, ControlDAndYesMakesEveryItemADecoration)
{
    mRoom = TestRoom();
    Click(300, 100);
    Item("c")->SetDecoration(true); // the first toggle clears it; the answer sets it again
    Answer({"1000"});
    Key(kD, true);
    EXPECT_EQ(Asked(), std::vector<std::string>{App().GetString("IDS_CONFIRM_BOX_HEADER") + " | " +
                                                App().GetString("IDS_DEBUG_MAKE_ALL_DECORATIONS")});
    for (GameItems::Item* item : mRoom->mItems)
        EXPECT_TRUE(item->IsDecoration()) << item->GetName();
    EXPECT_FALSE(Item("ring")->IsDecoration());
    // No: only the selected item's flag changes.
    Answer({"1001"});
    Key(kD, true);
    EXPECT_FALSE(Item("c")->IsDecoration());
    EXPECT_TRUE(Item("d")->IsDecoration());
    // The scene has the focus back: plain keys reach it.
    Key(kD);
    EXPECT_TRUE(Item("c")->IsDecoration());
}

TEST_F(RoomEditorTest, WithoutSelectionOrOutsideTheModeNothingChanges)
{
    mRoom = TestRoom();
    GameItems::Item* c = Item("c");
    c->SetAlpha(100);
    for (int key : {kUp, kDown, kReturn, kDelete, kD, kG, kPlus, kMinus, kOpen, kClose})
        Key(key);
    EXPECT_EQ(c->GetAlpha(), 100);
    EXPECT_EQ(mRoom->mItems.size(), 7u);
    const bool flashlight = mRoom->mFlashlightMode;
    Key(kF);
    EXPECT_EQ(mRoom->mFlashlightMode, !flashlight);

    mRoom->mSelectedItem = c;
    mRoom->SetRoomCreationMode(false);
    for (int key : {kUp, kDown, kReturn, kDelete, kD, kG, kPlus, kMinus, kOpen, kClose, kF})
        Key(key);
    Wheel(5);
    Wheel(5, true);
    App().mWidgetManager->MouseDown(300, 100, 1);
    Drag(310, 110);
    EXPECT_EQ(c->GetAlpha(), 100);
    EXPECT_EQ(editortest::Pos(c), std::make_pair(300, 100));
    EXPECT_FLOAT_EQ(c->GetRotationDegrees(), 0.0f);
    EXPECT_FLOAT_EQ(c->GetScale(), 1.0f);
    EXPECT_FALSE(c->GetAdditive() || c->GetGlow() || c->IsDecoration());
    EXPECT_EQ(mRoom->mItems.size(), 7u);
    EXPECT_EQ(mRoom->mFlashlightMode, !flashlight);
    App().mWidgetManager->MouseUp(600, 550, 1);
}

TEST_F(RoomEditorTest, ReorderingKeepsTheHiddenAndFoundIndicesOnTheirItems)
{
    mRoom = TestRoom();
    std::vector<GameItems::Item*> aside = {Item("keys"), Item("gem")};
    mRoom->mItems.resize(5); // a to e; the others are kept aside
    mRoom->mHiddenItems = {1, 3};
    mRoom->mFoundItems = {4};
    Click(128, 128); // b alone
    ASSERT_EQ(mRoom->mSelectedItem, Item("b"));
    Key(kPlus);
    EXPECT_EQ(Names(mRoom->mItems), (std::vector<std::string>{"a", "c", "d", "e", "b"}));
    EXPECT_EQ(mRoom->mHiddenItems, (std::vector<int>{4, 2}));
    EXPECT_EQ(mRoom->mFoundItems, (std::vector<int>{3}));
    Key(kMinus);
    EXPECT_EQ(Names(mRoom->mItems), (std::vector<std::string>{"a", "c", "d", "b", "e"}));
    EXPECT_EQ(mRoom->mHiddenItems, (std::vector<int>{3, 2}));
    EXPECT_EQ(mRoom->mFoundItems, (std::vector<int>{4}));
    // The first item stays first; the last stays last.
    Click(85, 85);
    ASSERT_EQ(mRoom->mSelectedItem, Item("a"));
    Key(kMinus);
    EXPECT_EQ(mRoom->mItems.front(), Item("a"));
    mRoom->mItems.insert(mRoom->mItems.end(), aside.begin(), aside.end());
}

TEST_F(RoomEditorTest, DeleteTakesTheItemOutOfEveryList)
{
    mRoom = TestRoom();
    ASSERT_EQ(Names(mRoom->mBonusItems), (std::vector<std::string>{"gem", "ring"}));
    mRoom->mHiddenItems = {0, 2, 4};
    mRoom->mFoundItems = {3};
    Click(128, 128); // b
    Key(kDelete);
    EXPECT_EQ(mRoom->mSelectedItem, nullptr);
    EXPECT_EQ(Names(mRoom->mItems), (std::vector<std::string>{"a", "c", "d", "e", "keys", "gem"}));
    EXPECT_EQ(mRoom->mHiddenItems, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(mRoom->mFoundItems, (std::vector<int>{2}));
    Click(300, 100); // c, hidden
    Key(kDelete);
    EXPECT_EQ(mRoom->mHiddenItems, (std::vector<int>{0, 2}));
    Click(300, 300); // the bonus item
    Key(kDelete);
    Click(720, 450); // the bonus-kind silhouette
    Key(kDelete);
    EXPECT_TRUE(mRoom->mBonusItems.empty());
    EXPECT_TRUE(mRoom->mSilhouettes.empty());
    EXPECT_EQ(Names(mRoom->mItems), (std::vector<std::string>{"a", "d", "e", "keys"}));
    // The room still draws and its record still writes with what is left.
    App().DrawScreen();
    std::ostringstream record;
    record << *mRoom;
    EXPECT_FALSE(record.str().empty());
}

TEST_F(RoomEditorTest, NewItemAndBackgroundComeFromThePicturePicker)
{
    mRoom = TestRoom();
    const size_t count = mRoom->mItems.size();
    Answer({"lantern", "pick:globe", "1000"});
    Button(3);
    ASSERT_EQ(mRoom->mItems.size(), count + 1);
    GameItems::Item* item = mRoom->mItems.back();
    EXPECT_EQ(mRoom->mSelectedItem, item);
    EXPECT_EQ(item->GetName(), "lantern");
    EXPECT_EQ(item->GetImagePath(), "images/rooms/globe");
    EXPECT_NE(item->GetImage(), nullptr);
    EXPECT_EQ(editortest::Pos(item), std::make_pair(325, 300));
    EXPECT_EQ(item->GetAlpha(), 255);
    // The editor's frame with the new item selected, left among the artefacts to look at.
    Shot("room_editor.png");
    // The new item has the keys at once: the scene took the focus back.
    Key(kDown);
    EXPECT_EQ(item->GetAlpha(), 250);
    // No name: nothing; a cancelled picker: an item without a picture.
    Answer({"1001"});
    Button(3);
    EXPECT_EQ(mRoom->mItems.size(), count + 1);
    Answer({"bare", "1001"});
    Button(3);
    ASSERT_EQ(mRoom->mItems.size(), count + 2);
    EXPECT_EQ(mRoom->mItems.back()->GetImagePath(), "images/rooms/");
    EXPECT_EQ(mRoom->mItems.back()->GetImage(), nullptr);

    Vexa::Image* before = mRoom->mBackgroundPicture;
    Answer({"1001"});
    Button(8);
    EXPECT_EQ(mRoom->mBackgroundPicture, before);
    Answer({"pick:bare_cellar", "1000"});
    Button(8);
    EXPECT_EQ(mRoom->mBackgroundPath, "images/rooms/bare_cellar");
    EXPECT_NE(mRoom->mBackgroundPicture, nullptr);
    EXPECT_NE(mRoom->mBackgroundPicture, before);
}

TEST_F(RoomEditorTest, EditedRoomIsSavedAndReadBack)
{
    mRoom = EnterRoom("data/rooms/house_kitchen.xml");
    ASSERT_NE(mRoom, nullptr);
    GameItems::Item* first = mRoom->mItems.front();
    const std::string name = first->mName;
    const bool decoration = first->IsDecoration();
    mRoom->mSelectedItem = first;
    Key(kDown);
    Key(kDown);
    Key(kReturn);
    Key(kOpen);
    Key(kD);
    Wheel(10);
    const Vexa::TPoint<int> moved(first->GetPosition().mX + 7, first->GetPosition().mY - 4);
    first->SetPosition(moved);
    Key(kPlus);
    Answer({"1000"});
    Button(6);
    EXPECT_EQ(Asked(), std::vector<std::string>{App().GetString("IDS_MESSAGE_BOX_HEADER") + " | " +
                                                App().GetString("IDS_DEBUG_SAVE_ROOM_CONFIRM") +
                                                ": data/rooms/house_kitchen.xml"});

    GameScreens::RoomViewer loaded(mModel);
    loaded.ParseXML("data/rooms/house_kitchen.xml");
    ASSERT_EQ(loaded.mItems.size(), mRoom->mItems.size());
    GameItems::Item* back = loaded.mItems.back();
    EXPECT_EQ(back->mName, name);
    EXPECT_EQ(back->GetAlpha(), 245);
    EXPECT_TRUE(back->GetAdditive());
    EXPECT_EQ(back->IsDecoration(), !decoration) << "D turns the decoration flag over";
    EXPECT_NEAR(back->GetScale(), 0.98f, 1e-5);
    EXPECT_NEAR(back->GetRotationDegrees(), 10.0f, 1e-3);
    EXPECT_EQ(editortest::Pos(back), std::make_pair(moved.mX, moved.mY));
    EXPECT_EQ(Names(loaded.mItems), Names(mRoom->mItems));
}

TEST_F(RoomEditorTest, SavingAsksForANameThatStaysInTheRoomsFolder)
{
    mRoom = TestRoom();
    mRoom->mRoomPath.clear();
    Answer({"../escaped", "1000"});
    Button(6);
    EXPECT_EQ(mRoom->mRoomPath, "");
    EXPECT_FALSE(Vexa::FileExists(Data() + "/data/escaped.xml"));
    EXPECT_EQ(Asked().back(), App().GetString("IDS_MESSAGE_BOX_HEADER") + " | " +
                                  App().GetString("IDS_DEBUG_SAVE_ROOM_CONFIRM") + ": ");
    Answer({"fresh", "1000"});
    Button(6);
    EXPECT_EQ(mRoom->mRoomPath, "data/rooms/fresh.xml");
    EXPECT_TRUE(Vexa::FileExists(Data() + "/data/rooms/fresh.xml"));
}

TEST_F(RoomEditorTest, LoadAndExitOfferToSaveFirst)
{
    mRoom = TestRoom();
    Item("c")->SetAlpha(40);
    // Load: not saved, another room read in.
    Answer({"1001", "pick:house_attic", "1000"});
    Button(5);
    EXPECT_EQ(mRoom->mRoomPath, "data/rooms/house_attic.xml");
    EXPECT_EQ(mRoom->mSelectedItem, nullptr);
    EXPECT_EQ(Item("c"), nullptr);
    EXPECT_EQ(gmtest::ReadFile(Data() + "/data/rooms/edit_test.xml").find("alpha=\"40\""), std::string::npos);
    // Exit: saved, then back to the hallway.
    mRoom->mItems.front()->SetAlpha(40);
    Answer({"1000"});
    Button(1);
    EXPECT_NE(gmtest::ReadFile(Data() + "/data/rooms/house_attic.xml").find("alpha=\"40\""),
              std::string::npos);
    Tick(100);
    EXPECT_NE(dynamic_cast<GameScreens::Map*>(mBoard->mWidgets.back()), nullptr);
}
