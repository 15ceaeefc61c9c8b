// Fixtures of the editor tests.
#include "EditorFixtures.h"

#include <cstdlib>
#include <filesystem>

#include "DisplayTestSupport.h"
#include "DemoGroups.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "display/DDInterface.h"
#include "editors/ChooseImageDlg.h"
#include "hallway/Map.h"
#include "items/Item.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"
#include "room/RoomViewer.h"
#include "sound/DSoundManager.h"
#include "widgets/ListWidget.h"
#include "widgets/WidgetManager.h"

namespace editortest
{
namespace
{
// Key code sent as the Control key by HoldControl.
constexpr int kControl = 17;
// Set once by the global environment's SetUp. Data() returns it, and it is empty before that.
std::string gData;

// The build's demo data, copied once; the room and level folders are copied again before each test.
void CopyFolder(const std::string& from, const std::string& to)
{
    // The target is removed first because a recursive copy does not overwrite files that already
    // exist.
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

std::string DemoData()
{
    // The build folder is fixed when compiling; its Resources hold the demo data.
    return std::string(GM_BINARY_DIR) + "/Resources";
}
} // namespace

std::string Data()
{
    return gData;
}

// ---- The application ----

EditorApp::EditorApp()
{
    // 800 x 600, matching the coordinates the tests click and draw at.
    mWidth = 800;
    mHeight = 600;
    mDDInterface->mIs3D = true;
    mSoundManager = new Vexa::DSoundManager(nullptr, false);
    gmtest::LoadDemoGroups(*this);
}

bool EditorApp::UpdateAppStep(bool* updated)
{
    // Only the topmost dialog is considered.
    Vexa::Dialog* dialog = mDialogList.empty() ? nullptr : mDialogList.back();
    auto* picker = dynamic_cast<Dialogs::ChooseImageDlg*>(dialog);
    // The answer applies only while the picker is still open and the next answer starts with
    // "pick:"; rfind at 0 tests that prefix.
    if (picker != nullptr && picker->mResult == Vexa::Dialog::NO_RESULT && !mAnswers.empty() &&
        mAnswers.front().rfind("pick:", 0) == 0)
    {
        // Drops the five characters of "pick:".
        std::string names = mAnswers.front().substr(5);
        mAnswers.pop_front();
        // The picker's lines are recorded before any click changes them.
        mPickerLines.push_back(picker->mList->mLines);
        // Splits on commas. For "a,b", start 0 gives "a" (end 1) and start 2 gives "b" (end 3);
        // then start 4 is past the size and the loop stops.
        for (size_t start = 0; start <= names.size();)
        {
            size_t end = names.find(',', start);
            if (end == std::string::npos)
                end = names.size();
            const int index = picker->mList->GetLineIdx(names.substr(start, end - start));
            EXPECT_GE(index, 0) << "no line " << names.substr(start, end - start);
            if (index >= 0)
                picker->mList->mListListener->ListClicked(0, index, 1);
            start = end + 1;
        }
        // Calls GameApp's step directly, passing over ShellTestApp's for this step.
        return Vexa::GameApp::UpdateAppStep(updated);
    }
    return gmtest::ShellTestApp::UpdateAppStep(updated);
}

namespace
{
EditorApp* gApp = nullptr;

class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The demo data is copied into a temporary folder, so the build's own copy is never
        // written.
        gData = gmtest::MakeTempDir("editordata") + "/Resources";
        CopyFolder(DemoData(), gData);
        // Points the data variable at the private copy, overwriting any value already set, before
        // the app is made.
        setenv("GRAVEMONT_DATA", gData.c_str(), 1);
        gApp = new EditorApp();
    }
    void TearDown() override
    {
        delete gApp;
        gApp = nullptr;
    }
};

// Registered during static initialisation; gtest takes ownership of the environment and runs it
// around all tests.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment());
} // namespace

EditorApp& App()
{
    // Valid only between the environment's SetUp and TearDown.
    return *gApp;
}

std::pair<int, int> Pos(GameItems::Item* item)
{
    const Vexa::TPoint<int> position = item->GetPosition();
    return {position.mX, position.mY};
}

// ---- Per test ----

void EditorTest::SetUp()
{
    mFolder = gmtest::MakeTempDir("editor") + "/";
    Vexa::SetAppDataFolder(mFolder);
    // A fixed seed gives every test the same random sequence.
    Vexa::SRand(1);
    // Rooms and levels are copied afresh, so what one test saves never reaches the next.
    CopyFolder(DemoData() + "/data/rooms", Data() + "/data/rooms");
    CopyFolder(DemoData() + "/data/levels", Data() + "/data/levels");
    // Erasing the last user is what makes the main menu ask for a player below.
    App().RegistryEraseValue("LastUser");
    App().mAnswers.clear();
    App().mAsked.clear();
    App().mPickerLines.clear();
    App().mSounds.clear();
    // The main menu arrives and, with no last player, asks for one: that prompt is cancelled.
    mBoard = new Vexa::Board(&App(), true);
    mBoard->Resize(0, 0, 800, 600);
    mModel = mBoard->mGameState;
    App().mWidgetManager->AddWidget(mBoard);
    // The cancelled player prompt is dropped from the record.
    App().mAsked.clear();
}

void EditorTest::TearDown()
{
    // Releases Control in case a test left it held.
    HoldControl(false);
    App().mWidgetManager->RemoveWidget(mBoard);
    delete mBoard;
    mBoard = nullptr;
    mModel = nullptr;
    // KillDialog must remove its entry from the map, or this loop never ends.
    while (!App().mDialogMap.empty())
        App().KillDialog(App().mDialogMap.begin()->first);
    App().ProcessSafeDeleteList();
    // Each leftover top-level widget is removed and deleted, and the deferred deletions it queued
    // are processed before the next one.
    while (!App().mWidgetManager->mWidgets.empty())
    {
        Vexa::Widget* widget = App().mWidgetManager->mWidgets.front();
        App().mWidgetManager->RemoveWidget(widget);
        delete widget;
        App().ProcessSafeDeleteList();
    }
}

void EditorTest::Answer(const std::vector<std::string>& answers)
{
    // Replaces any answers still queued rather than adding to them, and starts the picker record
    // afresh.
    App().mAnswers.assign(answers.begin(), answers.end());
    App().mPickerLines.clear();
}

std::vector<std::string> EditorTest::Asked()
{
    std::vector<std::string> asked = std::move(App().mAsked);
    // A moved-from vector's state is unspecified, so it is cleared explicitly.
    App().mAsked.clear();
    return asked;
}

GameScreens::RoomViewer* EditorTest::EnterRoom(const std::string& path)
{
    mModel->OnSelectRoom(path);
    // A hundred ticks let the room appear. It must then be the board's topmost child, in creation
    // mode.
    Tick(100);
    auto* room =
        dynamic_cast<GameScreens::RoomViewer*>(mBoard->mWidgets.empty() ? nullptr : mBoard->mWidgets.back());
    EXPECT_NE(room, nullptr);
    EXPECT_TRUE(room == nullptr || room->mRoomCreationMode);
    App().mAsked.clear();
    return room;
}

GameScreens::Map* EditorTest::ShowMap(bool editMap)
{
    // Sends main menu event 5 to edit the map, or 6 to edit the rooms.
    mModel->OnMainMenuEvent(editMap ? 5 : 6);
    Tick(100);
    auto* map = dynamic_cast<GameScreens::Map*>(mBoard->mWidgets.empty() ? nullptr : mBoard->mWidgets.back());
    EXPECT_NE(map, nullptr);
    App().mAsked.clear();
    return map;
}

void EditorTest::Shot(const std::string& fileName)
{
    // The application's draws may have moved the manager to the display's screen image.
    App().mWidgetManager->mImage = App().mScreen.get();
    App().DrawScreen();
    // The memory screen is written as an 800 x 600 picture.
    gmtest::WritePng(gmtest::ArtefactFolder() + fileName, App().mScreen->GetBits(), 800, 600);
}

void EditorTest::HoldControl(bool down)
{
    Vexa::WidgetManager* manager = App().mWidgetManager;
    if (down)
        manager->KeyDown(static_cast<Vexa::KeyCode>(kControl));
    else
        manager->KeyUp(static_cast<Vexa::KeyCode>(kControl));
}

void EditorTest::Click(int x, int y)
{
    // The move comes first, so the press and release go to the widget under (x, y).
    App().mWidgetManager->MouseMove(x, y);
    App().mWidgetManager->MouseDown(x, y, 1);
    App().mWidgetManager->MouseUp(x, y, 1);
}

void EditorTest::Drag(int x, int y)
{
    App().mWidgetManager->MouseDrag(x, y);
}

void EditorTest::Key(int key, bool control)
{
    if (control)
        HoldControl(true);
    App().mWidgetManager->KeyDown(static_cast<Vexa::KeyCode>(key));
    App().mWidgetManager->KeyUp(static_cast<Vexa::KeyCode>(key));
    if (control)
        HoldControl(false);
}

void EditorTest::Wheel(int delta, bool control)
{
    if (control)
        HoldControl(true);
    App().mWidgetManager->MouseWheel(delta);
    if (control)
        HoldControl(false);
}

void EditorTest::Tick(int n)
{
    // Advances the application by n ticks.
    for (int i = 0; i < n; ++i)
        App().Tick();
}

GameItems::Item* EditorTest::NewItem(const std::string& name, int x, int y)
{
    auto* item = new GameItems::Item();
    item->SetName(name);
    // Fully opaque and at natural scale, so it draws as the plain picture.
    item->SetAlpha(255);
    item->SetImagePath("images/rooms/chest");
    item->SetScale(1.0f);
    item->SetPosition(Vexa::TPoint<int>(x, y));
    return item;
}
} // namespace editortest
