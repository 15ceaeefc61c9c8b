// Options dialog: its place, the help pages' wrap-around, the volumes as the sliders move, the screen mode
// applied on closing from the box's last state on the options tab, the forced full screen, and the report
// to the game model.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "dialogs/OptionsDialog.h"
#include "screens/Board.h"
#include "widgets/Checkbox.h"
#include "widgets/Slider.h"
#include "widgets/WidgetManager.h"

using Dialogs::OptionsDialog;

namespace
{
// Model that records each OptionsDialogDone call with its argument, so the test can check the
// report.
class OptionsModel : public gmtest::RecordingModel
{
public:
    explicit OptionsModel(Vexa::Board* board) : gmtest::RecordingModel(board) {}
    void OptionsDialogDone(int how) override { mCalls.push_back("OptionsDialogDone " + std::to_string(how)); }
};

class OptionsDialogTest : public ::testing::Test
{
protected:
    OptionsDialog* Open()
    {
        // Registered under DIALOG_ID, so GetDialog finds it and closing through a button
        // unregisters it.
        auto* dialog = new OptionsDialog(&mModel);
        mApp.AddDialog(OptionsDialog::DIALOG_ID, dialog);
        return dialog;
    }

    // Closes through the button and lets the deferred deletion run.
    void Close(OptionsDialog* dialog, int button)
    {
        dialog->ButtonDepress(button);
        // After this the dialog pointer must not be used again.
        mApp.ProcessSafeDeleteList();
    }

    gmtest::ScriptedApp mApp;
    gmtest::MenuResources mResources;
    // The model has no board, so only its recorded calls are of use here.
    OptionsModel mModel{nullptr};
};
} // namespace

TEST_F(OptionsDialogTest, StandsCentredAndTakesTheFocus)
{
    auto* dialog = new OptionsDialog(&mModel);
    mApp.mWidgetManager->AddWidget(dialog);
    // The frame picture is 341 x 441.
    EXPECT_EQ(dialog->GetRect(), Vexa::TRect<int>(400 - 170, 300 - 220, 341, 441));
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, dialog);
    EXPECT_EQ(Dialogs::g_Checkbox->GetRect(), Vexa::TRect<int>(235, 265, 28, 27));
    mApp.mWidgetManager->RemoveWidget(dialog);
    // Removing the dialog from the manager clears the global checkbox pointer.
    EXPECT_EQ(Dialogs::g_Checkbox, nullptr) << "the box has been handed to the deferred deletion";
    // The dialog was added to the manager directly rather than through AddDialog, so it is deleted
    // by hand.
    mApp.SafeDeleteWidget(dialog);
    mApp.ProcessSafeDeleteList();
}

TEST_F(OptionsDialogTest, HelpPagesWrapAroundAndTheHelpTabStartsOnTheFirst)
{
    OptionsDialog* dialog = Open();
    dialog->ButtonDepress(OptionsDialog::BUTTON_HELP_TAB);
    // Tab 1 is the help tab.
    ASSERT_EQ(dialog->mTab, 1);
    // Going back from page 0 wraps to page 4, and going forward from 4 wraps to 0: five pages.
    dialog->ButtonDepress(OptionsDialog::BUTTON_PREV_PAGE);
    EXPECT_EQ(dialog->mPage, 4);
    dialog->ButtonDepress(OptionsDialog::BUTTON_NEXT_PAGE);
    EXPECT_EQ(dialog->mPage, 0);
    // This leaves the help tab on page 4. Leaving and re-entering the tab must start it again on
    // page 0.
    dialog->ButtonDepress(OptionsDialog::BUTTON_PREV_PAGE);
    dialog->ButtonDepress(OptionsDialog::BUTTON_OPTIONS_TAB);
    dialog->ButtonDepress(OptionsDialog::BUTTON_HELP_TAB);
    EXPECT_EQ(dialog->mPage, 0);
    // Page and tab presses play the click sample.
    EXPECT_EQ(mApp.mSamples.back(), gmtest::MenuResources::kClick);
    Close(dialog, OptionsDialog::BUTTON_CLOSE);
}

TEST_F(OptionsDialogTest, SlidersSetTheVolumesAtOnce)
{
    // The volumes are set before opening so that each slider's starting value can be checked
    // against them.
    mApp.SetMusicVolume(0.5);
    mApp.SetSfxVolume(0.25);
    OptionsDialog* dialog = Open();
    for (Vexa::Widget* child : dialog->mWidgets)
        if (auto* slider = dynamic_cast<Vexa::Slider*>(child))
        {
            // The music slider starts at 0.5 and the other slider at 0.25.
            EXPECT_DOUBLE_EQ(slider->mValue, slider->mId == OptionsDialog::SLIDER_MUSIC ? 0.5 : 0.25);
            EXPECT_EQ(slider->GetRect(),
                      Vexa::TRect<int>(81, slider->mId == OptionsDialog::SLIDER_MUSIC ? 133 : 201, 180, 20));
        }
    // SliderVal applies the volume immediately, with the dialog still open.
    dialog->SliderVal(OptionsDialog::SLIDER_MUSIC, 0.0);
    dialog->SliderVal(OptionsDialog::SLIDER_SOUND, 0.75);
    EXPECT_DOUBLE_EQ(mApp.GetMusicVolume(), 0.0);
    EXPECT_DOUBLE_EQ(mApp.GetSfxVolume(), 0.75);
    Close(dialog, OptionsDialog::BUTTON_CLOSE);
}

TEST_F(OptionsDialogTest, ScreenModeFollowsTheBoxWhenTheDialogCloses)
{
    struct Case
    {
        const char* steps; // u uncheck, c check, h help tab, o options tab
        int button;
        // The mode switches expected on closing, in order; the full-screen start and an unchecked
        // box give a single true.
        std::vector<bool> switches;
        const char* done;
    };
    // Only the box's state on the options tab when closing counts. Unchecking and then moving to
    // help still switches ("uh"); coming back to options resets the box, so "uho" switches
    // nothing. Close reports -1 and the main menu button reports 0.
    const Case cases[] = {
        {"u", OptionsDialog::BUTTON_CLOSE, {true}, "OptionsDialogDone -1"},
        {"uh", OptionsDialog::BUTTON_CLOSE, {true}, "OptionsDialogDone -1"},
        {"uho", OptionsDialog::BUTTON_MAIN_MENU, {}, "OptionsDialogDone 0"},
        {"uc", OptionsDialog::BUTTON_CLOSE, {}, "OptionsDialogDone -1"},
        {"", OptionsDialog::BUTTON_MAIN_MENU, {}, "OptionsDialogDone 0"},
    };
    for (const Case& c : cases)
    {
        // The fixture is shared by all cases, so the app and model are reset at the top of each
        // one.
        mApp.mIsWindowed = false;
        mApp.mModeSwitches.clear();
        mModel.mCalls.clear();
        OptionsDialog* dialog = Open();
        for (const char* step = c.steps; *step != '\0'; step++)
        {
            if (*step == 'u' || *step == 'c')
                Dialogs::g_Checkbox->SetChecked(*step == 'c', true);
            else
                dialog->ButtonDepress(*step == 'h' ? OptionsDialog::BUTTON_HELP_TAB
                                                   : OptionsDialog::BUTTON_OPTIONS_TAB);
        }
        Close(dialog, c.button);
        EXPECT_EQ(mApp.mModeSwitches, c.switches) << c.steps;
        EXPECT_EQ(mModel.mCalls, (std::vector<std::string>{c.done})) << c.steps;
        // Closing must also unregister the dialog.
        EXPECT_EQ(mApp.GetDialog(OptionsDialog::DIALOG_ID), nullptr);
    }
}

// A change left unapplied is forgotten: the options tab shows the actual mode when it is made again.
TEST_F(OptionsDialogTest, OptionsTabShowsTheActualMode)
{
    // In windowed mode the box starts unchecked.
    mApp.mIsWindowed = true;
    OptionsDialog* dialog = Open();
    EXPECT_FALSE(Dialogs::g_Checkbox->mChecked);
    Dialogs::g_Checkbox->SetChecked(true, true);
    dialog->ButtonDepress(OptionsDialog::BUTTON_HELP_TAB);
    dialog->ButtonDepress(OptionsDialog::BUTTON_OPTIONS_TAB);
    // Re-entering the options tab reset the box to the actual windowed mode, so closing switches
    // nothing.
    EXPECT_FALSE(Dialogs::g_Checkbox->mChecked);
    Close(dialog, OptionsDialog::BUTTON_CLOSE);
    EXPECT_TRUE(mApp.mModeSwitches.empty());
}

TEST_F(OptionsDialogTest, ForcedFullScreenWarnsAndKeepsTheBoxChecked)
{
    mApp.mIsWindowed = false;
    mApp.mForceFullscreen = true;
    mApp.SetString("IDS_NO_WINDOW_MODE", L"Window Mode");
    // The expected text shows the string's "&amp;" turned into "&" once.
    mApp.SetString("IDS_NO_WINDOW_MODE_MESSAGE", L"No window&amp;cr;here.");
    OptionsDialog* dialog = Open();
    Dialogs::g_Checkbox->SetChecked(false, true);
    EXPECT_TRUE(Dialogs::g_Checkbox->mChecked);
    Vexa::Dialog* warning = mApp.GetDialog(OptionsDialog::WARNING_DIALOG_ID);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->mHeaderText, "Window Mode");
    EXPECT_EQ(warning->mLinesText, "No window&cr;here.");
    EXPECT_EQ(warning->mButtonMode, 3);
    // The warning is closed first, so that only the options dialog is left to close.
    mApp.KillDialog(OptionsDialog::WARNING_DIALOG_ID);
    Close(dialog, OptionsDialog::BUTTON_CLOSE);
    EXPECT_TRUE(mApp.mModeSwitches.empty());
}
