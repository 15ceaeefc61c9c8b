// Dialogs by id, message boxes and popups, and the sound front of the application object.
#include <gtest/gtest.h>

#include <vector>

#include "widgets/Dialog.h"
#include "HeadlessApp.h"
#include "sound/MusicInterface.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"
#include "TestEnvironment.h"
#include "widgets/WidgetManager.h"

#include <unistd.h>

namespace
{
// The using declarations keep the base class's other ButtonPress and ButtonDepress overloads
// visible beside these overrides, which only record the ids they receive.
class ButtonRecordingApp : public gmtest::HeadlessApp
{
public:
    using VexaAppBase::ButtonDepress;
    using VexaAppBase::ButtonPress;
    void ButtonPress(int id) override { mPressed.push_back(id); }
    void ButtonDepress(int id) override { mDepressed.push_back(id); }
    std::vector<int> mPressed;
    std::vector<int> mDepressed;
};

// Only the manager's top-level widgets are searched.
bool InTree(Vexa::WidgetManager* manager, Vexa::Widget* widget)
{
    for (Vexa::Widget* child : manager->mWidgets)
        if (child == widget)
            return true;
    return false;
}
} // namespace

TEST(Dialogs, SameIdReplacesTheOldDialog)
{
    gmtest::HeadlessApp app;
    auto* a = new Vexa::Dialog(nullptr, nullptr, 5, false, "A", "", "", 0);
    auto* b = new Vexa::Dialog(nullptr, nullptr, 5, false, "B", "", "", 0);
    // The second dialog with id 5 replaces the first: the first leaves the widget tree and is
    // queued on the safe-delete list rather than deleted at once, and ProcessSafeDeleteList frees
    // it at the end.
    app.AddDialog(5, a);
    app.AddDialog(5, b);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_EQ(app.GetDialog(5), b);
    EXPECT_FALSE(InTree(app.mWidgetManager, a));
    EXPECT_TRUE(InTree(app.mWidgetManager, b));
    ASSERT_EQ(app.mSafeDeleteList.size(), 1u);
    EXPECT_EQ(app.mSafeDeleteList.front().mWidget, a);
    app.ProcessSafeDeleteList();
}

TEST(Dialogs, UnsizedDialogIsPlacedInTheUpperMiddle)
{
    gmtest::HeadlessApp app;
    app.mWidth = 800;
    app.mHeight = 600;
    auto* dialog = new Vexa::Dialog(nullptr, nullptr, 3, false, "H", "L", "F", 1);
    // With no size given on an 800 x 600 screen, the width is half the screen (400), x centres it
    // (200), y is a fifth of the height (120), and the height is the dialog's preferred height at
    // that width.
    app.AddDialog(dialog);
    EXPECT_EQ(dialog->mX, 200);
    EXPECT_EQ(dialog->mY, 120);
    EXPECT_EQ(dialog->mWidth, 400);
    EXPECT_EQ(dialog->mHeight, dialog->GetPreferredHeight(400));
}

TEST(Dialogs, KillingAModalDialogEndsItsModality)
{
    gmtest::HeadlessApp app;
    auto* modeless = new Vexa::Dialog(nullptr, nullptr, 1, false, "", "", "", 0);
    auto* modal = new Vexa::Dialog(nullptr, nullptr, 2, true, "", "", "", 0);
    // A modal dialog becomes the manager's modal widget; killing a modeless one leaves that alone,
    // and killing the modal one clears it.
    app.AddDialog(modal);
    EXPECT_EQ(app.mWidgetManager->mModalWidget, modal);
    app.AddDialog(modeless);
    app.KillDialog(1);
    EXPECT_EQ(app.mWidgetManager->mModalWidget, modal) << "a modeless dialog leaves the modal state";
    app.KillDialog(2);
    EXPECT_EQ(app.mWidgetManager->mModalWidget, nullptr);
    // Once killed, id 2 is unknown, so KillDialog returns false.
    EXPECT_FALSE(app.KillDialog(2)) << "an unknown id";
    // Frees the killed dialogs queued for deletion.
    app.ProcessSafeDeleteList();
}

TEST(Dialogs, DoDialogWithTheBaseClassShowsADialogListenedToByTheApplication)
{
    ButtonRecordingApp app;
    // The base DoDialog adds a dialog with the application as its listener, so the No button
    // reaches the application as 3009, the dialog id plus 3000.
    Vexa::Dialog* dialog = app.DoDialog(9, false, "Header", "Lines", "Footer", 1);
    ASSERT_NE(dialog, nullptr);
    dialog->ButtonDepress(Vexa::Dialog::ID_NO);
    EXPECT_EQ(dialog->mResult, Vexa::Dialog::ID_NO);
    EXPECT_EQ(app.mDepressed, std::vector<int>{3009});
}

TEST(Dialogs, ButtonsAreForwardedOffsetByTheDialogId)
{
    ButtonRecordingApp app;
    // Depressing button 1001 reaches the application as dialog id plus 3000 and button 1000 as
    // plus 2000. A press of 1000 is forwarded as plus 2000, and button 1002 is forwarded neither
    // when pressed nor when depressed.
    app.DialogButtonDepress(7, 1001);
    app.DialogButtonDepress(7, 1000);
    app.DialogButtonPress(4, 1000);
    app.DialogButtonPress(4, 1002);
    app.DialogButtonDepress(4, 1002);
    EXPECT_EQ(app.mDepressed, (std::vector<int>{3007, 2007}));
    EXPECT_EQ(app.mPressed, std::vector<int>{2004});
}

namespace
{
class PressedWidget : public Vexa::Widget
{
public:
    // Only the click count of each mouse-up is recorded.
    void MouseUp(int, int, int clickCount) override { mUps.push_back(clickCount); }
    std::vector<int> mUps;
};
} // namespace

TEST(MessageBoxes, EndPopupReleasesHeldButtonsAndForgetsTheBacklog)
{
    gmtest::MessageBoxAnswer answer(IDNO);
    gmtest::HeadlessApp app;
    PressedWidget pressed;
    pressed.Resize(0, 0, 100, 100);
    app.mWidgetManager->AddWidget(&pressed);
    // Before the box opens there is a held mouse press on the widget, a held key and accumulated
    // update time; MsgBox must release, clear and zero them.
    app.mWidgetManager->MouseDown(10, 10, 1);
    app.mWidgetManager->mKeyDown[0x11] = true;
    app.mUpdateTimeAcc = 150.0;
    EXPECT_EQ(app.MsgBox("Keep going?", "Question", MB_YESNO), IDNO);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText, "Keep going?");
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastCaption, "Question");
    EXPECT_EQ(pressed.mUps, std::vector<int>{1}) << "the press that led to the box is released";
    EXPECT_FALSE(app.mWidgetManager->mKeyDown[0x11]);
    EXPECT_EQ(app.mUpdateTimeAcc, 0.0);
    // The widget lives on the stack, so it is taken out of the manager before the application
    // object goes.
    app.mWidgetManager->RemoveWidget(&pressed);
}

TEST(MessageBoxes, WideTextsAreNarrowedAndCut)
{
    gmtest::MessageBoxAnswer answer(IDOK);
    gmtest::HeadlessApp app;
    // The 604-character text is cut to 511 characters, and each wide character is narrowed to its
    // low byte, so L'\x0141' becomes 0x41.
    app.MsgBox(std::wstring(600, L'x') + L"tail", std::wstring(L"T\x0141"), MB_OK);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText, std::string(511, 'x'));
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastCaption, std::string("T\x41"));
    // A wide-text popup shows with the caption FATAL ERROR and the error icon flag.
    app.Popup(std::wstring(L"wide fatal"));
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastCaption, "FATAL ERROR");
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastFlags, MB_ICONERROR);
}

TEST(MessageBoxes, PopupAfterShutdownShowsNothing)
{
    gmtest::MessageBoxAnswer answer(IDOK);
    gmtest::HeadlessApp app;
    // Once shutdown is set, Popup shows no box at all.
    app.mShutdown = true;
    app.Popup("too late");
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 0);
}

TEST(MessageBoxes, ScreenSaverModeLogsInsteadOfShowing)
{
    gmtest::MessageBoxAnswer answer(IDNO);
    const std::string folder = gmtest::MakeTempDir("screensaver");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // The working directory is switched to a temporary folder because the screen-saver log is
    // written relative to it.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    {
        gmtest::HeadlessApp app;
        app.mIsScreenSaver = true;
        // In screen-saver mode MsgBox returns 1 without showing a box and appends the text,
        // followed by a space, to ScrError.txt; the application object is destroyed before the log
        // is read.
        EXPECT_EQ(app.MsgBox("saver text", "t", MB_YESNO), 1);
        EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 0);
    }
    const std::string log = gmtest::ReadFile(folder + "/ScrError.txt");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(log.rfind("saver text ", 0), 0u) << log;
}

// ---- Sound front ----

namespace
{
// The last volume set is recorded; -1 means none was set.
class VolumeMusic : public Vexa::MusicInterface
{
public:
    void SetVolume(double volume) override { mVolume = volume; }
    double mVolume = -1.0;
};

// Records what the application asks of its sound manager and of the instances it hands out.
class RecordedInstance : public Vexa::SoundInstance
{
public:
    void Release() override {}
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int pan) override { mPan = pan; }
    bool Play(bool looping, bool autoRelease) override
    {
        mPlaying = true;
        mAutoRelease = autoRelease;
        return true;
    }
    void Stop() override {}
    bool IsPlaying() override { return mPlaying; }
    bool IsReleased() override { return false; }
    double GetVolume() override { return 1.0; }

    int mPan = 0;
    bool mPlaying = false;
    bool mAutoRelease = false;
};

// Only sound id 3 yields an instance. The fake keeps ownership in mInstances so the test can still
// inspect it, and mApplied records the last volume applied.
class VolumeSounds : public Vexa::SoundManager
{
public:
    bool Initialized() override { return true; }
    bool LoadSound(unsigned int, const std::string&) override { return false; }
    int LoadSound(const std::string&) override { return -1; }
    void ReleaseSound(unsigned int) override {}
    void SetVolume(double volume) override { mApplied = volume; }
    bool SetBaseVolume(unsigned int, double) override { return true; }
    bool SetBasePan(unsigned int, int) override { return true; }
    Vexa::SoundInstance* GetSoundInstance(unsigned int id) override
    {
        if (id != 3)
            return nullptr;
        mInstances.push_back(std::make_unique<RecordedInstance>());
        return mInstances.back().get();
    }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return 0.0; }
    void SetMasterVolume(double) override {}
    void Flush() override {}
    void SetCooperativeWindow(WindowRef, bool) override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() override { return 0; }
    int GetNumSounds() override { return 0; }

    double mApplied = -1.0;
    std::vector<std::unique_ptr<RecordedInstance>> mInstances;
};

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test keeps its own pointers to the fakes it hands to the application, to inspect
        // them.
        app.mMusicInterface = music = new VolumeMusic();
        app.mSoundManager = sounds = new VolumeSounds();
    }
    gmtest::HeadlessApp app;
    VolumeMusic* music = nullptr;
    VolumeSounds* sounds = nullptr;
};
} // namespace

TEST_F(SoundTest, NestedAutomaticMutes)
{
    app.SetMusicVolume(0.6);
    app.SetSfxVolume(0.4);
    // Two automatic mutes need two unmutes: after the first the applied volumes stay 0, and after
    // the second the volumes set earlier, 0.6 and 0.4, come back.
    app.Mute(true);
    app.Mute(true);
    app.Unmute(true);
    EXPECT_EQ(music->mVolume, 0.0);
    EXPECT_EQ(sounds->mApplied, 0.0);
    app.Unmute(true);
    EXPECT_EQ(music->mVolume, 0.6);
    EXPECT_EQ(sounds->mApplied, 0.4);
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_EQ(app.mAutoMuteCount, 0);
}

TEST_F(SoundTest, UnmuteWithoutMuteChangesNoCount)
{
    // An unmute with nothing muted leaves the count at 0 and still applies the current music
    // volume, 0.85 on a fresh application.
    app.Unmute(false);
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_EQ(music->mVolume, 0.85);
    EXPECT_FALSE(app.IsMuted());
}

TEST_F(SoundTest, VolumeSetWhileMutedIsKeptForTheUnmute)
{
    app.Mute(false);
    // A volume set while muted is stored and reported but not applied until the unmute.
    app.SetMusicVolume(0.5);
    EXPECT_EQ(app.GetMusicVolume(), 0.5);
    EXPECT_EQ(music->mVolume, 0.0);
    app.Unmute(false);
    EXPECT_EQ(music->mVolume, 0.5);
}

TEST_F(SoundTest, StoredUserMuteOutlastsAFocusLossAndRegain)
{
    // A mute count of 1 set directly stands for a stored user mute; an automatic mute and unmute
    // pair leaves it, and the silence, in place.
    app.mMuteCount = 1;
    app.Mute(true);
    app.Unmute(true);
    EXPECT_EQ(app.mMuteCount, 1);
    EXPECT_EQ(app.mAutoMuteCount, 0);
    EXPECT_TRUE(app.IsMuted());
    EXPECT_EQ(music->mVolume, 0.0);
}

TEST_F(SoundTest, PlaySampleStartsAnAutoReleasedInstanceWithItsPan)
{
    app.PlaySample(3, -2500);
    // Id 4 gives no instance, so this call starts nothing; only the id-3 instance exists, played
    // with auto-release and the given pan.
    app.PlaySample(4);
    ASSERT_EQ(sounds->mInstances.size(), 1u);
    EXPECT_TRUE(sounds->mInstances[0]->mPlaying);
    EXPECT_TRUE(sounds->mInstances[0]->mAutoRelease);
    EXPECT_EQ(sounds->mInstances[0]->mPan, -2500);
}
