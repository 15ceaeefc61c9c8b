// The players' profiles through the model, the profile dialog and the main menu: a damaged profile is kept
// aside once and told before its player starts anew, or told and left as it is when it cannot be kept; a
// deleted player is forgotten as the current and the last player; a profile that cannot be written or
// removed is told and the list shows what is on disk.
#include "ModelFixtures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <unistd.h>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "dialogs/ListWidgetEx.h"
#include "dialogs/SelectUserDlg.h"
#include "model/Profile.h"
#include "screens/MainMenu.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
const char* const kKitchen = "data/rooms/house_kitchen.xml";

std::string RandomBytes(size_t count)
{
    std::mt19937 random(7);
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

// The message's text up to its "%s".
std::string Opening(const std::string& key)
{
    const std::string text = App().GetString(key);
    EXPECT_NE(text, key) << "the demo data has the text";
    return text.substr(0, text.find("%s"));
}

// How many of the texts hold the piece.
int Count(const std::vector<std::string>& texts, const std::string& piece)
{
    int count = 0;
    for (const std::string& text : texts)
        count += text.find(piece) != std::string::npos ? 1 : 0;
    return count;
}

bool AnyHolds(const std::vector<std::string>& texts, const std::string& piece)
{
    return Count(texts, piece) != 0;
}

class PlayerProfilesTest : public ModelTest
{
protected:
    std::string UserFile(const std::string& name) { return mFolder + "users/" + name; }

    // The names in the users folder, sorted.
    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder + "users"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static Dialogs::SelectUserDlg* Dialog()
    {
        return dynamic_cast<Dialogs::SelectUserDlg*>(App().GetDialog(Dialogs::SelectUserDlg::DIALOG_ID));
    }

    std::string LastUser()
    {
        std::string name;
        return App().RegistryReadString("LastUser", &name) ? name : "";
    }

    // Opens the profile dialog from the main menu; the steps run with it while it waits, and the answers
    // then go to the dialogs they open and to the profile dialog itself.
    void InProfileDialog(const std::function<void(Dialogs::SelectUserDlg*)>& steps,
                         const std::vector<std::string>& answers)
    {
        App().mAnswers.assign(answers.begin(), answers.end());
        App().mDuringDialog = [steps] { steps(Dialog()); };
        mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PROFILES);
        App().mDuringDialog = nullptr;
        App().mAnswers.clear();
    }

    static void Delete(Dialogs::SelectUserDlg* dialog, const std::string& name)
    {
        dialog->ListClicked(0, dialog->mList->GetLineIdx(name), 1);
        dialog->ButtonPress(Dialogs::SelectUserDlg::BUTTON_DELETE);
    }

    static std::vector<std::string> Lines(Dialogs::SelectUserDlg* dialog)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < dialog->mList->GetLineCount(); ++i)
            lines.push_back(dialog->mList->GetStringAt(i));
        return lines;
    }
};
} // namespace

// A profile file that opens but holds no player is copied aside under a name no earlier copy holds, the
// player is told once with that name, and the player starts as a new profile under the same name, at the
// start (the last player) as on choosing them. A missing file is no damage.
TEST_F(PlayerProfilesTest, DamagedProfilesAreKeptAsideToldAndStartAnew)
{
    NewPlayer("Alice", false);
    mModel->GetProfile()->SetCurrentLevel(3);
    mModel->GetProfile()->mTotalTime = 900;
    EndBoard();
    const std::string told = Opening("IDS_PROFILE_DAMAGED");
    const struct
    {
        const char* what;
        std::string bytes;
        bool atStart; // else chosen in the profile dialog
        const char* keptAs;
    } cases[] = {
        {"random bytes", RandomBytes(300), true, "Alice.xml.damaged"},
        {"an empty file", "", true, "Alice.xml.damaged.1"},
        {"a syntax error in the User line", "<Profile>\n\t<User current_level=\"3\" name=\"Alice\" time\n",
         false, "Alice.xml.damaged.2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gmtest::WriteFile(UserFile("Alice.xml"), c.bytes));
        if (!c.atStart)
            App().RegistryEraseValue("LastUser");
        Asked();
        NewBoard();
        if (!c.atStart)
        {
            // The start finds no last player (the profile dialog opens and closes), and Alice is chosen.
            mModel->GetProfile()->SetCurrentLevel(3);
            Asked();
            mModel->OnSelectUser("Alice");
        }
        const std::vector<std::string> asked = Asked();
        ASSERT_EQ(asked.size(), 1u) << "told, and no profile dialog";
        EXPECT_NE(asked[0].find(told + c.keptAs), std::string::npos) << asked[0];
        EXPECT_EQ(gmtest::ReadFile(UserFile(c.keptAs)), c.bytes);

        EXPECT_EQ(mModel->GetProfileName(), "Alice");
        EXPECT_EQ(mModel->mMainMenu->mListener->GetProfileName(), "Alice");
        EXPECT_EQ(mModel->GetProfile()->GetCurrentLevel(), 0);
        EXPECT_EQ(mModel->GetProfile()->GetTotalTime(), 0);
        EXPECT_EQ(LastUser(), "Alice");
        GamePlay::Profile written;
        ASSERT_EQ(written.LoadUser("Alice"), 1);
        EXPECT_FALSE(written.mReadDamaged);
        EXPECT_EQ(written.GetCurrentLevel(), 0);
        EndBoard();
    }
    EXPECT_EQ(gmtest::ReadFile(UserFile("Alice.xml.damaged")), cases[0].bytes) << "never overwritten";

    // A missing profile is no damage: nothing is told or kept, and the profile dialog opens.
    ASSERT_EQ(unlink(UserFile("Alice.xml").c_str()), 0);
    Asked();
    NewBoard();
    EXPECT_FALSE(AnyHolds(Asked(), told));
    EXPECT_FALSE(Vexa::FileExists(UserFile("Alice.xml.damaged.3")));
    EXPECT_EQ(mModel->GetProfileName(), "");
}

// A damaged profile that cannot be copied aside (its folder cannot be written to) stays as it is and its
// player is not taken. However the player is chosen, and whatever was told before in that run, the player
// reads that the profile is damaged and could not be kept aside. Once the folder can be written to, the next
// choice keeps it aside and the player starts anew.
TEST_F(PlayerProfilesTest, DamagedProfileThatCannotBeKeptIsToldAndLeftAsItIs)
{
    NewPlayer("Alice", false);
    const std::string bytes = RandomBytes(200);
    ASSERT_TRUE(gmtest::WriteFile(UserFile("Alice.xml"), bytes));
    NewPlayer("Bob", false);
    // Changing another player's sex does not write over that player's damaged file either.
    mModel->OnSetFemale("Alice");
    EXPECT_EQ(gmtest::ReadFile(UserFile("Alice.xml")), bytes);
    const std::vector<std::string> files = Files();
    const std::string notKept = Opening("IDS_PROFILE_DAMAGED_NOT_KEPT") + "Alice.xml";
    const std::string saveFailed = App().GetString("IDS_SAVE_FAILED");
    const std::string chooseOne = App().GetString("IDS_PLEASE_CHOOSE_PROFILE");
    const auto chooseAlice = [](Dialogs::SelectUserDlg* dialog)
    {
        dialog->ListClicked(0, dialog->mList->GetLineIdx("Alice"), 1);
        dialog->ButtonPress(Dialogs::SelectUserDlg::ID_OK);
    };

    enum class Way
    {
        AT_START,
        IN_THE_PROFILE_DIALOG,
        AFTER_A_FAILED_SAVE,
        ON_PLAY_WITHOUT_A_PLAYER,
    };
    const struct
    {
        const char* what;
        Way way;
        const char* lastUser; // the stored last player, before and after (empty: none)
    } cases[] = {
        {"the last player at start", Way::AT_START, "Alice"},
        {"chosen in the profile dialog", Way::IN_THE_PROFILE_DIALOG, "Bob"},
        {"chosen after a failed save was told", Way::AFTER_A_FAILED_SAVE, "Bob"},
        {"chosen when Play asks for a player", Way::ON_PLAY_WITHOUT_A_PLAYER, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (*c.lastUser != '\0')
            App().RegistryWriteString("LastUser", c.lastUser);
        else
            App().RegistryEraseValue("LastUser");
        EndBoard();
        std::vector<std::string> asked;
        std::string player;
        {
            modeltest::ReadOnlyFolder readOnly(mFolder + "users");
            Asked();
            NewBoard();
            if (c.way == Way::AFTER_A_FAILED_SAVE)
            {
                EXPECT_FALSE(mModel->SaveUser());
            }
            if (c.way == Way::IN_THE_PROFILE_DIALOG || c.way == Way::AFTER_A_FAILED_SAVE)
                InProfileDialog(chooseAlice, {});
            if (c.way == Way::ON_PLAY_WITHOUT_A_PLAYER)
            {
                App().mDuringDialog = [&] { chooseAlice(Dialog()); };
                mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PLAY);
            }
            asked = Asked();
            player = mModel->GetProfileName();
            EndBoard();
        }
        EXPECT_EQ(player, "") << "the player is not taken";
        EXPECT_EQ(Count(asked, notKept), 1) << "told once";
        EXPECT_EQ(Count(asked, saveFailed), c.way == Way::AFTER_A_FAILED_SAVE ? 1 : 0);
        EXPECT_EQ(Count(asked, Opening("IDS_PROFILE_DAMAGED")), 0);
        if (c.way == Way::ON_PLAY_WITHOUT_A_PLAYER)
        {
            EXPECT_EQ(Count(asked, chooseOne), 1);
        }
        EXPECT_EQ(gmtest::ReadFile(UserFile("Alice.xml")), bytes);
        EXPECT_EQ(Files(), files) << "nothing else changes on disk";
        EXPECT_EQ(LastUser(), c.lastUser);
    }

    Asked();
    NewBoard();
    mModel->OnSelectUser("Alice");
    EXPECT_EQ(Count(Asked(), Opening("IDS_PROFILE_DAMAGED") + "Alice.xml.damaged"), 1);
    EXPECT_EQ(gmtest::ReadFile(UserFile("Alice.xml.damaged")), bytes);
    EXPECT_EQ(mModel->GetProfileName(), "Alice");
}

// A damaged profile kept aside whose new profile cannot be written (the disk is full) is met again at every
// start: it is kept once, and each start tells that one copy and the failed save. A file damaged otherwise
// is another damaged file, with a copy of its own. Once the disk has room the player starts anew.
TEST_F(PlayerProfilesTest, DamagedProfileMetAgainIsKeptOnce)
{
    NewPlayer("Alice", false);
    EndBoard();
    const std::string told = Opening("IDS_PROFILE_DAMAGED");
    const std::string saveFailed = App().GetString("IDS_SAVE_FAILED");
    // Both are shorter than the limit, and every profile the game writes is longer.
    constexpr long kRoom = 40;
    const struct
    {
        const char* what;
        std::string bytes;
        const char* keptAs;
    } cases[] = {
        {"an empty file", "", "Alice.xml.damaged"},
        {"a file cut short", "<Profile>\n\t<User current_l", "Alice.xml.damaged.1"},
    };
    std::vector<std::string> files = Files();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gmtest::WriteFile(UserFile("Alice.xml"), c.bytes));
        files.push_back(c.keptAs);
        for (int start = 1; start <= 3; ++start)
        {
            SCOPED_TRACE("start " + std::to_string(start));
            std::vector<std::string> asked;
            {
                modeltest::FileSizeLimit full(kRoom);
                Asked();
                NewBoard();
                asked = Asked();
                EndBoard();
            }
            EXPECT_EQ(Count(asked, told + c.keptAs), 1);
            EXPECT_EQ(Count(asked, saveFailed), 1);
            EXPECT_EQ(gmtest::ReadFile(UserFile("Alice.xml")), c.bytes);
            EXPECT_EQ(Files(), files);
        }
    }

    Asked();
    NewBoard();
    const std::vector<std::string> asked = Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Count(asked, told + cases[1].keptAs), 1);
    EXPECT_EQ(mModel->GetProfileName(), "Alice");
    GamePlay::Profile written;
    ASSERT_EQ(written.LoadUser("Alice"), 1);
    EXPECT_FALSE(written.mReadDamaged);
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(gmtest::ReadFile(UserFile("Alice.xml.damaged")), cases[0].bytes);
}

// Deleting a player in the profile dialog: another player leaves the current one alone; the current player
// is forgotten at once (no greeting, no last player, no game set up), is not written again when the game
// ends, and the next start asks for a player.
TEST_F(PlayerProfilesTest, DeletedPlayerStaysDeleted)
{
    NewPlayer("Bob", false);
    NewPlayer("Alice", false);
    mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PLAY);
    mModel->OnStoryScreenFinished();
    mModel->OnSelectRoom(kKitchen);
    mModel->OnRoomExitToMap();
    mModel->OnExitMap();
    ASSERT_TRUE(Vexa::FileExists(UserFile("Alice.sav")));
    ASSERT_TRUE(mModel->mGameLoaded);

    const std::string question = App().GetString("IDS_PROFILE_CONFIRM_DELETE");
    std::vector<std::string> lines;
    InProfileDialog(
        [&](Dialogs::SelectUserDlg* dialog)
        {
            Delete(dialog, "Bob");
            lines = Lines(dialog);
        },
        {"1000", "1001"});
    EXPECT_EQ(lines, std::vector<std::string>{"Alice"});
    EXPECT_FALSE(Vexa::FileExists(UserFile("Bob.xml")));
    EXPECT_EQ(mModel->GetProfileName(), "Alice");
    EXPECT_EQ(LastUser(), "Alice");
    EXPECT_TRUE(mModel->mGameLoaded);

    Asked();
    InProfileDialog(
        [&](Dialogs::SelectUserDlg* dialog)
        {
            Delete(dialog, "Alice");
            lines = Lines(dialog);
        },
        {"1000", "1001"});
    const std::vector<std::string> asked = Asked();
    EXPECT_TRUE(AnyHolds(asked, question.substr(0, question.find("%s"))));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(Vexa::FileExists(UserFile("Alice.xml")));
    EXPECT_FALSE(Vexa::FileExists(UserFile("Alice.sav")));
    EXPECT_EQ(mModel->GetProfileName(), "");
    EXPECT_EQ(mModel->mMainMenu->mListener->GetProfileName(), "") << "the menu greets nobody";
    EXPECT_EQ(mModel->GetProfile()->GetCurrentLevel(), 0);
    EXPECT_EQ(LastUser(), "");
    EXPECT_FALSE(mModel->mGameLoaded);
    EXPECT_TRUE(mModel->mRooms.empty());
    EXPECT_EQ(Screen(), mModel->mMainMenu);

    // Play asks for a player, as with none.
    App().mAnswers = {"1001", "1000"};
    mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PLAY);
    App().mAnswers.clear();
    EXPECT_EQ(Asked().back(), App().GetString("IDS_MESSAGE_BOX_HEADER") + " | " +
                                  App().GetString("IDS_PLEASE_CHOOSE_PROFILE"));

    // The game ends and starts again: nothing of Alice's comes back.
    EndBoard();
    EXPECT_FALSE(Vexa::FileExists(UserFile("Alice.xml")));
    EXPECT_FALSE(Vexa::FileExists(UserFile("Alice.sav")));
    NewBoard();
    EXPECT_EQ(mModel->GetProfileName(), "");
}

// A folder the game cannot write to: a new player is not written, so not listed, greeted or taken, and the
// player is told; a player whose files cannot be removed stays listed, current and on disk, and the player
// is told.
TEST_F(PlayerProfilesTest, PlayersFilesThatCannotBeWrittenOrRemovedAreTold)
{
    const std::string notSaved = App().GetString("IDS_PROFILE_NOT_SAVED");
    const std::string notDeleted = App().GetString("IDS_PROFILE_NOT_DELETED");
    ASSERT_NE(notSaved, "IDS_PROFILE_NOT_SAVED") << "the demo data has the text";
    ASSERT_NE(notDeleted, "IDS_PROFILE_NOT_DELETED") << "the demo data has the text";

    // A first start on a per-user folder that cannot be written to: Play makes the player name one, which
    // cannot be written; the profile dialog is then cancelled.
    ASSERT_NE(access((mFolder + "users").c_str(), F_OK), 0);
    {
        modeltest::ReadOnlyFolder readOnly(mFolder);
        Asked();
        App().mAnswers = {"Carol", "1000", "1001"};
        mModel->OnMainMenuEvent(GameScreens::MainMenu::BUTTON_PLAY);
        App().mAnswers.clear();
    }
    std::vector<std::string> asked = Asked();
    EXPECT_TRUE(AnyHolds(asked, notSaved));
    EXPECT_FALSE(Vexa::FileExists(UserFile("Carol.xml")));
    EXPECT_EQ(mModel->GetProfileName(), "");
    EXPECT_EQ(mModel->mMainMenu->mListener->GetProfileName(), "") << "the menu greets nobody";
    EXPECT_FALSE(mModel->mGameLoaded);

    // A read-only users folder holding Alice, the current player with a level in progress.
    NewPlayer("Alice", false);
    mModel->GetProfile()->SetCurrentLevel(2);
    ASSERT_TRUE(mModel->SaveUser());
    const std::string alice = gmtest::ReadFile(UserFile("Alice.xml"));
    std::vector<std::string> afterNew;
    std::vector<std::string> afterDelete;
    std::string selected;
    {
        modeltest::ReadOnlyFolder readOnly(mFolder + "users");
        Asked();
        InProfileDialog(
            [&](Dialogs::SelectUserDlg* dialog)
            {
                dialog->ButtonPress(Dialogs::SelectUserDlg::BUTTON_NEW);
                afterNew = Lines(dialog);
                selected = dialog->mSelectedName;
                Delete(dialog, "Alice");
                afterDelete = Lines(dialog);
            },
            {"Carol", "1000", "1000", "1000", "1001"});
    }
    asked = Asked();
    EXPECT_TRUE(AnyHolds(asked, notSaved));
    EXPECT_TRUE(AnyHolds(asked, notDeleted));
    EXPECT_EQ(afterNew, std::vector<std::string>{"Alice"});
    EXPECT_EQ(selected, "");
    EXPECT_EQ(afterDelete, std::vector<std::string>{"Alice"});
    EXPECT_FALSE(Vexa::FileExists(UserFile("Carol.xml")));
    EXPECT_EQ(gmtest::ReadFile(UserFile("Alice.xml")), alice);
    EXPECT_EQ(mModel->GetProfileName(), "Alice");
    EXPECT_EQ(mModel->GetProfile()->GetCurrentLevel(), 2);
    EXPECT_EQ(LastUser(), "Alice");
}
