// Profile selection: which files become lines and in what order, the layout, new and deleted profiles with
// their files and reports, the names the prompt refuses, and what the modal calls return.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuTestSupport.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "dialogs/ListWidgetEx.h"
#include "dialogs/SelectUserDlg.h"
#include "model/SelectUserDlgListener.h"
#include "resids/Res.h"
#include "widgets/ButtonWidget.h"
#include "widgets/ScrollbarWidget.h"
#include "widgets/WidgetManager.h"

using Dialogs::SelectUserDlg;

namespace
{
// Ids under which the tests find the message dialog and the name prompt.
constexpr int kMessageId = 237;
constexpr int kInputId = 987;

// The listener records every report as text. HasUserFile is how the dialog learns whether a new
// profile's file exists after it reported the new user.
class RecordingListener : public Dialogs::SelectUserDlgListener
{
public:
    void OnSelectUser(std::string name) override { mCalls.push_back("select " + name); }
    void OnNewUser(std::string name) override { mCalls.push_back("new " + name); }
    void OnDeleteUser(std::string name) override { mCalls.push_back("delete " + name); }
    // Answers true for every name unless mWriteFails is set.
    bool HasUserFile(std::string) override { return !mWriteFails; }
    std::vector<std::string> mCalls;
    bool mWriteFails = false; // the new profiles it is told of are not written
};

class SelectUserDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary data folder, and profiles live in its users subfolder.
        // UserFile builds paths there.
        mFolder = gmtest::MakeTempDir("users") + "/";
        Vexa::SetAppDataFolder(mFolder);
        Vexa::MkDir(mFolder + "users");
        // This confirmation text has more placeholders than the dialog fills. The deleting test
        // shows that only the first two %s get the name, and "100%d %s" stays as typed.
        mApp.SetString("IDS_PROFILE_CONFIRM_DELETE", L"Delete %s? %s loses everything. 100%d %s");
    }

    std::string UserFile(const std::string& name) { return mFolder + "users/" + name; }
    void Touch(const std::string& name) { ASSERT_TRUE(gmtest::WriteFile(UserFile(name), "x")); }

    std::vector<std::string> Lines(SelectUserDlg* dialog)
    {
        std::vector<std::string> lines;
        // Reads the list's lines in display order.
        for (int i = 0; i < dialog->mList->GetLineCount(); i++)
            lines.push_back(dialog->mList->GetStringAt(i));
        return lines;
    }

    // Presses the new-profile button of the dialog and answers the name prompt with the name.
    void NewProfileNamed(SelectUserDlg* dialog, const std::string& name)
    {
        // The script is set before the press because the prompt runs modally inside ButtonPress.
        // name is copied so the script does not depend on the caller's string.
        mApp.mScript = [this, name](int)
        {
            mApp.Type(name);
            mApp.Click(kInputId, 1000);
        };
        dialog->ButtonPress(SelectUserDlg::BUTTON_NEW);
    }

    // Shows the dialog with DoModal; the script runs at each step with the dialog.
    std::string RunModal(const std::function<void(SelectUserDlg*, int)>& script)
    {
        auto* dialog = new SelectUserDlg(&mListener);
        // Each step of the modal loop hands the script the dialog and the step number. DoModal
        // returns the name it reports.
        mApp.mScript = [dialog, script](int step) { script(dialog, step); };
        return dialog->DoModal();
    }

    gmtest::ScriptedApp mApp;
    gmtest::MenuResources mResources;
    RecordingListener mListener;
    std::string mFolder;
};
} // namespace

TEST_F(SelectUserDlgTest, ListsProfileFilesInByteOrderWithoutHiddenAndBackupNames)
{
    // Only .xml files count. The names with a leading '.' or '_', and "Bravo_", are left out. Byte
    // order puts 'A' (0x41) before 'b' (0x62), so "Alpha" precedes "bravo".
    for (const char* name :
         {"bravo.xml", "Alpha.xml", "_backup.xml", ".hidden.xml", "Bravo_.xml", "Alpha.sav"})
        Touch(name);
    std::vector<std::string> seen;
    RunModal(
        [&](SelectUserDlg* dialog, int)
        {
            seen = Lines(dialog);
            // Stop ends the modal loop without pressing any button.
            mApp.Stop();
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"Alpha", "bravo"}));
}

TEST_F(SelectUserDlgTest, SitsCentredWithItsListAndButtons)
{
    SelectUserDlg dialog(&mListener);
    // The frame picture is 393 x 401: bw = 393 / 2 - 60 = 136.
    EXPECT_EQ(dialog.GetRect(), Vexa::TRect<int>(400 - 196, 300 - 200, 393, 401));
    EXPECT_EQ(dialog.mId, 454);
    EXPECT_EQ(dialog.mList->GetRect(), Vexa::TRect<int>(51, 81, 290, 196));
    // The scrollbar's rect is relative to the list: 290 - 15 = 275 puts it against the right edge,
    // at full height.
    EXPECT_EQ(dialog.mList->mScrollbar->GetRect(), Vexa::TRect<int>(275, 0, 15, 196));
    // Left-column buttons sit at (136 - n) / 2 plus an offset; right-column buttons add one bw of
    // 136. Both rows are 136 x 30.
    std::map<int, Vexa::TRect<int>> expected = {
        {0, {(136 - 100) / 2 + 52, 310, 136, 30}},
        {1, {136 + (136 - 110) / 2 + 63, 310, 136, 30}},
        {1000, {(136 - 90) / 2 + 51, 337, 136, 30}},
        {1001, {136 + (136 - 120) / 2 + 64, 336, 136, 30}},
    };
    int buttons = 0;
    for (Vexa::Widget* child : dialog.mWidgets)
        if (auto* button = dynamic_cast<Vexa::ButtonWidget*>(child))
        {
            EXPECT_EQ(button->GetRect(), expected[button->mId]) << "button " << button->mId;
            buttons++;
        }
    // Exactly four buttons must be found, so none is missing or extra.
    EXPECT_EQ(buttons, 4);
}

TEST_F(SelectUserDlgTest, NewProfileIsAppendedSelectedAndReportedOnlyWhenItsFileIsNew)
{
    Touch("Alpha.xml");
    Touch("bravo.xml");
    std::vector<std::string> lines;
    // -2 is neither a line nor the -1 of no selection, so a value that was never read stays
    // visible.
    int selected = -2;
    int messages = 0;
    const std::string name = RunModal(
        [&](SelectUserDlg* dialog, int step)
        {
            // All the work is done at step 0, because the prompt and message run nested inside the
            // button presses.
            if (step == 0)
            {
                // A name whose file exists: the message, the list unchanged.
                mApp.mScript = [&](int)
                {
                    if (mApp.Dialog(kInputId) != nullptr)
                    {
                        mApp.Type("Alpha");
                        mApp.Click(kInputId, 1000);
                    }
                    else if (mApp.Dialog(kMessageId) != nullptr)
                    {
                        messages++;
                        mApp.Click(kMessageId, 1000);
                    }
                };
                // "Alpha.xml" exists, so the message appears and nothing is reported or added.
                dialog->ButtonPress(SelectUserDlg::BUTTON_NEW);
                NewProfileNamed(dialog, "Zulu");
                lines = Lines(dialog);
                selected = dialog->mList->mSelectIdx;
                // Pressing 1000 ends DoModal with the selected line, now the new profile.
                dialog->ButtonPress(1000);
            }
        });
    EXPECT_EQ(messages, 1);
    // "Zulu" is appended at the end, although byte order would place 'Z' (0x5A) between "Alpha"
    // and "bravo".
    EXPECT_EQ(lines, (std::vector<std::string>{"Alpha", "bravo", "Zulu"}));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(name, "Zulu");
    // The new profile is reported first, then the selection on OK.
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"new Zulu", "select Zulu"}));
}

TEST_F(SelectUserDlgTest, NamePromptTakesLettersOnlyAndOpensAtOnceWithoutProfiles)
{
    std::string typed;
    const std::string name = RunModal(
        [&](SelectUserDlg* dialog, int)
        {
            // The folder holds no profiles, so the prompt is already open at the first step.
            if (mApp.Dialog(kInputId) != nullptr)
            {
                // Only letters survive: spaces, digits, '-', '_', '.', '!' and the escaped byte
                // are all dropped, leaving "AliceBobxyz".
                mApp.Type("Al 1-_ice.Bob!\xE9xyz");
                mApp.Click(kInputId, 1000);
            }
            else
                dialog->ButtonPress(1001);
        });
    EXPECT_EQ(name, "") << "cancel after creating";
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"new AliceBobxyz"}));
}

TEST_F(SelectUserDlgTest, DeletingRemovesBothFilesAndTheSelection)
{
    Touch("Alpha.xml");
    Touch("Alpha.sav");
    Touch("bravo.xml");
    std::string question;
    std::vector<std::string> lines;
    int selectedAfter = 0;
    int messages = 0;
    RunModal(
        [&](SelectUserDlg* dialog, int step)
        {
            if (step != 0)
                return;
            dialog->ListClicked(0, 0, 1);
            mApp.mScript = [&](int)
            {
                question = mApp.Dialog(kMessageId)->mLinesText;
                mApp.Click(kMessageId, 1000);
            };
            // Confirming deletes both the .xml and the .sav of the profile, and reports it.
            dialog->ButtonPress(SelectUserDlg::BUTTON_DELETE);
            lines = Lines(dialog);
            // The deletion must leave no line selected.
            selectedAfter = dialog->mList->mSelectIdx;
            // Again, with nothing selected: the no-selection message.
            mApp.mScript = [&](int)
            {
                messages++;
                mApp.Click(kMessageId, 1000);
            };
            // Nothing is selected now, so this press brings up the message rather than a question,
            // and reports nothing.
            dialog->ButtonPress(SelectUserDlg::BUTTON_DELETE);
            // OK with nothing selected reports no selection.
            dialog->ButtonPress(1000);
        });
    EXPECT_EQ(question, "Delete Alpha? Alpha loses everything. 100%d %s");
    EXPECT_EQ(lines, (std::vector<std::string>{"bravo"}));
    EXPECT_EQ(selectedAfter, -1);
    EXPECT_EQ(messages, 1);
    EXPECT_FALSE(std::filesystem::exists(UserFile("Alpha.xml")));
    EXPECT_FALSE(std::filesystem::exists(UserFile("Alpha.sav")));
    EXPECT_TRUE(std::filesystem::exists(UserFile("bravo.xml")));
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"delete Alpha"})) << "OK with nothing selected";
}

TEST_F(SelectUserDlgTest, OkReportsTheClickedLine)
{
    Touch("Alpha.xml");
    Touch("bravo.xml");
    const std::string name = RunModal(
        [&](SelectUserDlg* dialog, int)
        {
            dialog->ListClicked(0, 1, 1);
            dialog->ButtonPress(1000);
        });
    EXPECT_EQ(name, "bravo");
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"select bravo"}));
}

// A new profile the listener could not write is not listed, and the line selected before stays selected.
TEST_F(SelectUserDlgTest, NewProfileThatWasNotWrittenIsNotListed)
{
    Touch("Alpha.xml");
    Touch("bravo.xml");
    // From here on, every new profile counts as not written.
    mListener.mWriteFails = true;
    std::vector<std::string> lines;
    int selected = -2;
    const std::string name = RunModal(
        [&](SelectUserDlg* dialog, int step)
        {
            if (step != 0)
                return;
            dialog->ListClicked(0, 1, 1);
            // "bravo" was selected before this call.
            NewProfileNamed(dialog, "Zulu");
            lines = Lines(dialog);
            selected = dialog->mList->mSelectIdx;
            dialog->ButtonPress(1000);
        });
    EXPECT_EQ(lines, (std::vector<std::string>{"Alpha", "bravo"}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(name, "bravo");
    // The new profile is still reported; the unwritten one only stays out of the list.
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"new Zulu", "select bravo"}));
}

// A player whose files cannot be removed (here the saved game's name holds a folder with a file in it) is
// told, stays listed and selected with the profile file in place, and is not reported as deleted.
TEST_F(SelectUserDlgTest, PlayerWhoseFilesCannotBeRemovedStays)
{
    Touch("Alpha.xml");
    Touch("bravo.xml");
    // A folder with a file in it stands where the saved game's file would be, so removing it
    // fails.
    Vexa::MkDir(UserFile("Alpha.sav"));
    Touch("Alpha.sav/inside");
    std::string told;
    std::vector<std::string> lines;
    int selected = -2;
    RunModal(
        [&](SelectUserDlg* dialog, int step)
        {
            if (step != 0)
                return;
            dialog->ListClicked(0, 0, 1);
            mApp.mScript = [&](int)
            {
                Vexa::Dialog* message = mApp.Dialog(kMessageId);
                // The script also runs at steps with no message open, and those are passed over.
                if (message == nullptr)
                    return;
                told = message->mLinesText;
                mApp.Click(kMessageId, 1000);
            };
            dialog->ButtonPress(SelectUserDlg::BUTTON_DELETE);
            lines = Lines(dialog);
            selected = dialog->mList->mSelectIdx;
            // 1001 closes the dialog without selecting.
            dialog->ButtonPress(1001);
        });
    // Only this part of the message is checked, wherever it appears.
    EXPECT_NE(told.find("could not be deleted"), std::string::npos) << told;
    EXPECT_EQ(lines, (std::vector<std::string>{"Alpha", "bravo"}));
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(std::filesystem::exists(UserFile("Alpha.xml")));
    EXPECT_TRUE(mListener.mCalls.empty());
}
