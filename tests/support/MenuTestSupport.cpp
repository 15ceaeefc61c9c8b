// Helpers of the menu, dialog and screen tests.
#include "MenuTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "TestEnvironment.h"
#include "resids/Res.h"
#include "resources/SysFont.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace gmtest
{
void RecordingMusic::FadeOutAll(bool stopSong, double speed)
{
    // std::to_string writes a bool as 0 or 1 and a double with six decimals, so FadeOutAll(true,
    // 0.5) records "FadeOutAll 1 0.500000".
    mCalls.push_back("FadeOutAll " + std::to_string(stopSong) + " " + std::to_string(speed));
}

void RecordingMusic::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    // Same format: FadeIn(3, 0, 1.0, false) records "FadeIn 3 0 1.000000 0".
    mCalls.push_back("FadeIn " + std::to_string(songId) + " " + std::to_string(offset) + " " +
                     std::to_string(speed) + " " + std::to_string(noLoop));
}

// ---- The application ----

ScriptedApp::ScriptedApp() : mMusic(new RecordingMusic())
{
    // The base class holds it as its music interface; mMusic keeps the recording type so tests can
    // read mCalls and set mPlaying.
    mMusicInterface = mMusic;
}

ScriptedApp::~ScriptedApp() = default;

// Returning false ends the modal wait. The 5000-step cap ends a wait whose script never calls
// Stop; mSteps is never reset here, so the cap covers all waits of one application together.
bool ScriptedApp::UpdateAppStep(bool* updated)
{
    if (updated != nullptr)
        *updated = false;
    // A wait nobody answers ends the test instead of hanging it.
    if (mStopped || mSteps >= 5000)
        return false;
    mUpdateAppDepth++;
    // A copy runs: the script may hand the application another one.
    if (std::function<void(int)> script = mScript)
        script(mSteps);
    // Counted after the script runs, so the script's first call in a fresh application sees 0.
    mSteps++;
    DoUpdateFrames();
    DoUpdateFramesF(1.0f);
    ProcessSafeDeleteList();
    mUpdateAppDepth--;
    if (updated != nullptr)
        *updated = true;
    // A Stop made by the script or during the update still lets this step's update finish before
    // the wait ends.
    return !mStopped;
}

void ScriptedApp::PlaySample(int soundId)
{
    mSamples.push_back(soundId);
}

// Only records the request and the windowed flag; the display is left as it is.
void ScriptedApp::SwitchScreenMode(bool wantWindowed, bool, bool)
{
    mModeSwitches.push_back(wantWindowed);
    mIsWindowed = wantWindowed;
}

Vexa::Dialog* ScriptedApp::Dialog(int id)
{
    return GetDialog(id);
}

void ScriptedApp::Type(const std::string& text)
{
    for (char c : text)
        mWidgetManager->KeyChar(c);
}

// Any button id other than ID_YES picks the no button; a missing dialog or button does nothing.
// The pointer goes to the button's centre (mX 100 and mWidth 60 give x 130), then presses and
// releases button 1 there.
void ScriptedApp::Click(int dialogId, int buttonId)
{
    Vexa::Dialog* dialog = GetDialog(dialogId);
    if (dialog == nullptr)
        return;
    Vexa::DialogButton* button = buttonId == Vexa::Dialog::ID_YES ? dialog->mYesButton : dialog->mNoButton;
    if (button == nullptr)
        return;
    const int x = button->mX + button->mWidth / 2;
    const int y = button->mY + button->mHeight / 2;
    mWidgetManager->MouseMove(x, y);
    mWidgetManager->MouseDown(x, y, 1);
    mWidgetManager->MouseUp(x, y, 1);
}

// ---- Working folder ----

WorkingFolder::WorkingFolder(const std::string& name) : mPath(MakeTempDir(name))
{
    // The previous folder is saved before changing so the destructor can return to it; a failed
    // change aborts the run rather than letting it read another folder's files.
    mPrevious = std::filesystem::current_path().string();
    if (chdir(mPath.c_str()) != 0)
        std::abort();
}

WorkingFolder::~WorkingFolder()
{
    if (chdir(mPrevious.c_str()) != 0)
        std::abort();
}

void WorkingFolder::Write(const std::string& relative, const std::string& bytes)
{
    // The relative path is joined under mPath and its parent folders are made first, so
    // "data/a/b.txt" works in a new folder.
    const std::filesystem::path path = std::filesystem::path(mPath) / relative;
    std::filesystem::create_directories(path.parent_path());
    if (!WriteFile(path.string(), bytes))
        std::abort();
}

// ---- Pictures, fonts and sounds ----

namespace
{
// Ties the address of a global picture pointer to the size its solid picture gets.
struct PictureSize
{
    Vexa::Image** mGlobal;
    int mWidth;
    int mHeight;
};
} // namespace

MenuResources::MenuResources()
    : mFont(std::make_unique<Vexa::SysFont>("DejaVu Sans", 13, false, false, false)),
      mBigFont(std::make_unique<Vexa::SysFont>("DejaVu Sans", 20, true, false, false))
{
    using namespace Vexa;
    // Each entry gives one global picture pointer and the size of the solid picture made for it.
    const PictureSize sizes[] = {
        {&IMAGE_DIALOG_BOX, 120, 120},
        {&IMAGE_DIALOG_BUTTON, 60, 30},
        {&IMAGE_BUTTON_NORMAL, 150, 48},
        {&IMAGE_BUTTON_OVER, 150, 48},
        {&IMAGE_ARROW, 72, 52},
        {&IMAGE_ARROW_OVER, 72, 52},
        {&IMAGE_MENU_BACKGROUND, 800, 600},
        {&IMAGE_MENU_PLAY_GAME, 190, 64},
        {&IMAGE_MENU_PLAY_GAME_OVER, 190, 64},
        {&IMAGE_MENU_OPTIONS, 140, 60},
        {&IMAGE_MENU_PROFILE, 180, 40},
        {&IMAGE_MENU_PROFILE_OVER, 180, 40},
        {&IMAGE_MENU_TOP_PLAYERS, 170, 62},
        {&IMAGE_MENU_CREDITS, 130, 50},
        {&IMAGE_MENU_CREDITS_OVER, 130, 50},
        {&IMAGE_MENU_EXIT, 140, 50},
        {&IMAGE_MENU_EXIT_OVER, 140, 50},
        {&IMAGE_OPT_DIALOG_BOX, 341, 441},
        {&IMAGE_OPT_OPTIONS, 130, 40},
        {&IMAGE_OPT_OPTIONS_OVER, 130, 40},
        {&IMAGE_OPT_OPTIONS_ACTIVE, 131, 41},
        {&IMAGE_OPT_OPTIONS_ACTIVE_OVER, 131, 41},
        {&IMAGE_OPT_HELP, 96, 40},
        {&IMAGE_OPT_HELP_OVER, 96, 40},
        {&IMAGE_OPT_HELP_ACTIVE, 98, 42},
        {&IMAGE_OPT_HELP_ACTIVE_OVER, 98, 42},
        {&IMAGE_OPT_MAIN_MENU, 136, 36},
        {&IMAGE_OPT_MAIN_MENU_OVER, 136, 36},
        {&IMAGE_OPT_CLOSE, 96, 36},
        {&IMAGE_OPT_CLOSE_OVER, 96, 36},
        {&IMAGE_OPT_LEFT_ARROW, 22, 22},
        {&IMAGE_OPT_LEFT_ARROW_OVER, 22, 22},
        {&IMAGE_OPT_RIGHT_ARROW, 23, 22},
        {&IMAGE_OPT_RIGHT_ARROW_OVER, 23, 22},
        {&IMAGE_OPT_SLIDER_TRACK, 200, 20},
        {&IMAGE_OPT_SLIDER_THUMB, 18, 26},
        {&IMAGE_OPT_CHECK_BOX_UNCHECKED, 28, 27},
        {&IMAGE_OPT_CHECK_BOX_CHECKED, 28, 27},
        {&IMAGE_OPT_CHAINS, 256, 60},
        {&IMAGE_OPT_FULLSCREEN, 120, 22},
        {&IMAGE_OPT_SOUND_VOL, 150, 22},
        {&IMAGE_OPT_MUSIC_VOL, 150, 22},
        {&IMAGE_USER_DLG_BACKGROUND, 393, 401},
        {&IMAGE_USER_SELECT_USER, 142, 50},
        {&IMAGE_USER_TOP_PLAYERS, 116, 50},
        {&IMAGE_USER_NEW, 100, 30},
        {&IMAGE_USER_NEW_MOUSE_OVER, 100, 30},
        {&IMAGE_USER_DELETE, 110, 30},
        {&IMAGE_USER_DELETE_MOUSE_OVER, 110, 30},
        {&IMAGE_USER_OK, 90, 30},
        {&IMAGE_USER_OK_MOUSE_OVER, 90, 30},
        {&IMAGE_USER_CANCEL, 120, 30},
        {&IMAGE_USER_CANCEL_MOUSE_OVER, 120, 30},
        {&IMAGE_USER_CONTINUE, 124, 28},
        {&IMAGE_USER_CONTINUE_MOUSE_OVER, 124, 28},
    };
    uint32_t shade = 0x203040;
    for (const PictureSize& size : sizes)
    {
        // The shade is advanced before each picture and masked to 24 bits: the first step turns
        // 0x203040 into 0x273D47, so the first picture gets 0xFF273D47.
        shade = (shade * 33u + 0x10507u) & 0xFFFFFFu;
        mImages.push_back(SolidImage(size.mWidth, size.mHeight, 0xFF000000u | shade));
        *size.mGlobal = mImages.back().get();
        mImageGlobals.push_back(size.mGlobal);
    }
    FONT_DEFAULT = mFont.get();
    FONT_DOOR_80 = mFont.get();
    FONT_STORYSCREEN = mFont.get();
    FONT_ITEMCOUNT = mBigFont.get();
    FONT_CLOCK = mBigFont.get();
    SOUND_THUNDER_1_LOUD = kThunderLoud;
    SOUND_THUNDER_2_SOFT = kThunderSoft;
    SOUND_THUNDER_3_ROLL = kThunderRoll;
    SOUND_MOUSE_CLICK = kClick;
    SOUND_MOUSE_OVER = kOver;
}

MenuResources::~MenuResources()
{
    using namespace Vexa;
    // The body runs before the members are destroyed, so the globals are nulled while the pictures
    // and fonts they point at still exist.
    for (Image** global : mImageGlobals)
        *global = nullptr;
    FONT_DEFAULT = FONT_DOOR_80 = FONT_STORYSCREEN = FONT_ITEMCOUNT = FONT_CLOCK = nullptr;
    SOUND_THUNDER_1_LOUD = SOUND_THUNDER_2_SOFT = SOUND_THUNDER_3_ROLL = SOUND_MOUSE_CLICK =
        SOUND_MOUSE_OVER = 0;
}
} // namespace gmtest
