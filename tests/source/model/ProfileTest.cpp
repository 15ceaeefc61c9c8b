// The player profile: its file as written, reading it back (the name rule, the level bounds, the hint
// switch, shown hints), and the operations on players.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "model/Profile.h"

namespace
{
// Fixture that points the game's app-data folder at a temporary folder before each test; UserFile
// and WriteUser build the per-player file paths under that folder.
class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trailing slash matters because UserFile and the checks below join mFolder directly
        // with "users/..." and "x.xml".
        mFolder = gmtest::MakeTempDir("profile") + "/";
        // Must run before any Profile call: NewUser, LoadUser and SaveUser resolve
        // users/<name>.xml under this folder, as the reads through UserFile show.
        Vexa::SetAppDataFolder(mFolder);
    }

    // For example, name "Ann" gives mFolder + "users/Ann.xml".
    std::string UserFile(const std::string& name) { return mFolder + "users/" + name + ".xml"; }

    // Writes a profile file for name with the given User and Hints attributes.
    void WriteUser(const std::string& name, const std::string& user, const std::string& hints = "")
    {
        // The users folder is made first because WriteFile is given a path inside it; ASSERT_TRUE
        // in this void helper returns only from the helper.
        Vexa::MkDir(mFolder + "users");
        // Attributes are pasted in raw, so an empty user string yields "<User />" and the default
        // empty hints yields "<Hints />".
        ASSERT_TRUE(gmtest::WriteFile(UserFile(name), "<Profile>\n\t<User " + user + "/>\n\t<Hints " + hints +
                                                          "/>\n</Profile>\n"));
    }

    std::string mFolder;
};
} // namespace

TEST_F(ProfileTest, NewPlayerFileHoldsTheDefaults)
{
    GamePlay::Profile profile;
    // NewUser returns 1 on success, and the exact text pins both the attribute order and the tab
    // and newline layout.
    EXPECT_EQ(profile.NewUser("Player"), 1);
    EXPECT_EQ(gmtest::ReadFile(UserFile("Player")),
              "<Profile>\n"
              "\t<User current_level=\"0\" name=\"Player\" hints_on=\"TRUE\" time=\"0\"/>\n"
              "\t<Hints/>\n"
              "</Profile>\n");
}

TEST_F(ProfileTest, ShownHintsAreAttributesNamedByIdAndComeBackInTextOrder)
{
    GamePlay::Profile profile;
    ASSERT_EQ(profile.NewUser("Ann"), 1);
    profile.removeHintID(3);
    profile.removeHintID(12);
    profile.removeHintID(3); // marked twice: one attribute
    // In memory every mark is kept in call order, repeats included.
    EXPECT_EQ(profile.mShownHints, (std::vector<int>{3, 12, 3}));
    profile.SetHints(false);
    profile.SetCurrentLevel(4);
    profile.mTotalTime = 321;
    ASSERT_EQ(profile.SaveUser(), 1);
    // Each shown id is written as an attribute whose name and value are both the id.
    EXPECT_NE(gmtest::ReadFile(UserFile("Ann")).find("\t<Hints 3=\"3\" 12=\"12\"/>\n"), std::string::npos);
    EXPECT_NE(gmtest::ReadFile(UserFile("Ann")).find("hints_on=\"FALSE\""), std::string::npos);

    GamePlay::Profile loaded;
    ASSERT_EQ(loaded.LoadUser("Ann"), 1);
    EXPECT_EQ(loaded.mShownHints, (std::vector<int>{12, 3}));
    EXPECT_EQ(loaded.GetCurrentLevel(), 4);
    EXPECT_EQ(loaded.GetTotalTime(), 321);
    // "FALSE" in the file reads back as 0.
    EXPECT_EQ(loaded.mHintsOn, 0);
    EXPECT_EQ(loaded.GetUserName(), "Ann");
}

TEST_F(ProfileTest, ReadingTakesOnlyValuesThatAreSafeToUse)
{
    struct Case
    {
        const char* user;
        const char* hints;
        int level;
        int hintsOn;
        std::vector<int> shown;
    };
    // Worked cases: ids 17 and -1 are dropped while 16 and 0 are kept, so only 0..16 pass. "true"
    // and "Yes" leave hints off, so only the exact "TRUE" turns them on, and a missing attribute
    // leaves the default 1. A level of -4 reads as 0 and 99 reads as 15.
    const Case cases[] = {
        {"current_level=\"3\" hints_on=\"TRUE\"", "17=\"17\" -1=\"-1\" 16=\"16\" 0=\"0\"", 3, 1, {0, 16}},
        {"hints_on=\"true\"", "", 0, 0, {}},
        {"hints_on=\"Yes\"", "", 0, 0, {}},
        {"", "", 0, 1, {}},
        // The level indexes the level names: held to 0..15.
        {"current_level=\"-4\"", "", 0, 1, {}},
        {"current_level=\"99\"", "", 15, 1, {}},
        {"current_level=\"15\"", "", 15, 1, {}},
    };
    for (const Case& c : cases)
    {
        // Every case overwrites the same "Bea" file, and a fresh Profile is made so that no value
        // carries over from the case before.
        WriteUser("Bea", c.user, c.hints);
        GamePlay::Profile profile;
        ASSERT_EQ(profile.LoadUser("Bea"), 1) << c.user;
        EXPECT_EQ(profile.GetCurrentLevel(), c.level) << c.user;
        EXPECT_EQ(profile.mHintsOn, c.hintsOn) << c.user;
        EXPECT_EQ(profile.mShownHints, c.shown) << c.user << " " << c.hints;
    }
}

// The file's name is taken without the letters rule, unless it would not be one file name in the
// per-user folder.
TEST_F(ProfileTest, NameInTheFileIsTakenWhenItIsOnePlainFileName)
{
    struct Case
    {
        std::string inFile;
        std::string name; // the profile's name after loading, and the file it saves to
    };
    // The longest name leaves room in a file name (255 bytes) for the longest file the game writes for
    // it, the temporary "<name>.xml.<pid>.<count>.tmp" (found by fuzzing: longer names loaded and could
    // never be saved again).
    const std::string longest(225, 'n');
    // 226 bytes is one past the longest name and falls back to the file's own name, "Cleo". So do
    // names holding a separator and the empty name. Digits, spaces and UTF-8 are taken here,
    // although SetUserName refuses them.
    const Case cases[] = {
        {longest, longest},
        {longest + "n", "Cleo"},
        {std::string(250, 'n'), "Cleo"},
        {"Other", "Other"},
        {"Bob2", "Bob2"},
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"Two Words", "Two Words"},
        {"../../x", "Cleo"},
        {"a\\b", "Cleo"},
        {"", "Cleo"},
        {"Cleo", "Cleo"},
    };
    for (const Case& c : cases)
    {
        // Time is checked in every case to show that a refused name still leaves the rest of the
        // User line read.
        WriteUser("Cleo", "name=\"" + c.inFile + "\" time=\"7\"");
        GamePlay::Profile profile;
        ASSERT_EQ(profile.LoadUser("Cleo"), 1) << c.inFile;
        EXPECT_EQ(profile.GetUserName(), c.name) << c.inFile;
        EXPECT_EQ(profile.GetTotalTime(), 7);
        // The save goes to the file of the name held after loading, and the search confirms that
        // file's name attribute.
        ASSERT_EQ(profile.SaveUser(), 1) << c.inFile;
        EXPECT_NE(gmtest::ReadFile(UserFile(c.name)).find("name=\"" + c.name + "\""), std::string::npos)
            << c.inFile;
    }
    // No file named after the path-like name appears in the app-data folder.
    EXPECT_FALSE(Vexa::FileExists(mFolder + "x.xml"));
}

TEST_F(ProfileTest, NameRuleTakesLettersOnly)
{
    GamePlay::Profile profile;
    // The refused names hold a digit, a space, a hyphen, a non-ASCII letter or a separator. Each
    // is tried after resetting to "Keep", so the check shows that a refusal leaves the old name.
    for (const char* refused : {"Bob1", "Bo b", "Bo-b", "Zo\xc3\xab", "../x", "a/b"})
    {
        ASSERT_EQ(profile.SetUserName("Keep"), 1);
        EXPECT_EQ(profile.SetUserName(refused), 0) << refused;
        EXPECT_EQ(profile.GetUserName(), "Keep") << refused;
    }
    // The empty string is accepted here, unlike the empty name in a file, which falls back.
    for (const char* taken : {"", "Z", "abcXYZ"})
    {
        EXPECT_EQ(profile.SetUserName(taken), 1) << taken;
        EXPECT_EQ(profile.GetUserName(), taken);
    }
}

TEST_F(ProfileTest, RefusedOrMissingPlayerLeavesAnEmptyNameAndTheRestAlone)
{
    GamePlay::Profile profile;
    ASSERT_EQ(profile.NewUser("Dora"), 1);
    profile.SetCurrentLevel(6);
    profile.mTotalTime = 50;
    profile.removeHintID(4);

    // Only "Dora" has a file, so loading "Dora2" returns 0 and clears the name alone.
    EXPECT_EQ(profile.LoadUser("Dora2"), 0);
    EXPECT_EQ(profile.GetUserName(), "");
    EXPECT_EQ(profile.GetCurrentLevel(), 6);
    EXPECT_EQ(profile.GetTotalTime(), 50);
    EXPECT_EQ(profile.mShownHints, std::vector<int>{4});

    EXPECT_EQ(profile.LoadUser("Nobody"), 0);
    EXPECT_EQ(profile.GetUserName(), "");
    // With an empty name, SaveUser returns 0.
    EXPECT_EQ(profile.SaveUser(), 0) << "no player, no file";

    ASSERT_EQ(profile.SetUserName("Dora"), 1);
    // NewUser applies the letters rule: "Eve9" is refused, the current player is untouched, and no
    // file is written.
    EXPECT_EQ(profile.NewUser("Eve9"), 0);
    EXPECT_EQ(profile.GetUserName(), "Dora");
    EXPECT_EQ(profile.GetCurrentLevel(), 6);
    EXPECT_FALSE(Vexa::FileExists(UserFile("Eve9")));
}

TEST_F(ProfileTest, ResetKeepsTheHintSettingsAndSaves)
{
    GamePlay::Profile profile;
    ASSERT_EQ(profile.NewUser("Fay"), 1);
    profile.removeHintID(8);
    profile.SetHints(false);
    // AdvanceLevel returns the level after the step, 0 to 1 here and 14 to 15 below.
    EXPECT_EQ(profile.AdvanceLevel(1200), 1);
    profile.SetCurrentLevel(14);
    EXPECT_EQ(profile.AdvanceLevel(0), 15);
    profile.mTotalTime = 99;
    // ResetProfile writes the file itself. The fresh Profile below reads level and time zeroed,
    // while the hint switch and shown id 8 remain.
    profile.ResetProfile();

    GamePlay::Profile loaded;
    ASSERT_EQ(loaded.LoadUser("Fay"), 1);
    EXPECT_EQ(loaded.GetCurrentLevel(), 0);
    EXPECT_EQ(loaded.GetTotalTime(), 0);
    EXPECT_EQ(loaded.mHintsOn, 0);
    EXPECT_EQ(loaded.mShownHints, std::vector<int>{8});
}

TEST_F(ProfileTest, ShouldPlayHintNeedsHintsOnAndTheIdUnseen)
{
    GamePlay::Profile profile;
    // A new profile starts with hints on and no shown ids.
    EXPECT_TRUE(profile.shouldPlayHint(0));
    profile.removeHintID(0);
    EXPECT_FALSE(profile.shouldPlayHint(0));
    EXPECT_TRUE(profile.shouldPlayHint(1));
    // Unchecking turns hints off whatever the id passed, so every id from 0 to 16 then answers
    // false; checking with id 0 turns them back on.
    profile.CheckboxChecked(77, false);
    for (int id = 0; id <= 16; ++id)
        EXPECT_FALSE(profile.shouldPlayHint(id)) << id;
    profile.CheckboxChecked(0, true);
    EXPECT_TRUE(profile.shouldPlayHint(1));
}

TEST_F(ProfileTest, SexIsNotPartOfTheFile)
{
    GamePlay::Profile profile;
    ASSERT_EQ(profile.NewUser("Gia"), 1);
    profile.SetFemale();
    EXPECT_EQ(profile.GetSex(), 1);
    ASSERT_EQ(profile.SaveUser(), 1);
    GamePlay::Profile loaded;
    ASSERT_EQ(loaded.LoadUser("Gia"), 1);
    // The 1 set in memory is not read back; a loaded profile reports 0.
    EXPECT_EQ(loaded.GetSex(), 0);
}

TEST_F(ProfileTest, DamagedFileKeepsWhatCameBeforeTheError)
{
    Vexa::MkDir(mFolder + "users");
    ASSERT_TRUE(gmtest::WriteFile(UserFile("Hal"),
                                  "<Profile>\n\t<User current_level=\"5\" time=\"3\"/>\n\t<Hints 2=\"2\"\n"));
    GamePlay::Profile profile;
    // LoadUser still returns 1. The User values before the error are kept, but the half-read Hints
    // tag yields no shown ids.
    EXPECT_EQ(profile.LoadUser("Hal"), 1);
    EXPECT_EQ(profile.GetCurrentLevel(), 5);
    EXPECT_EQ(profile.GetTotalTime(), 3);
    EXPECT_TRUE(profile.mShownHints.empty());
}

// A file that opens counts as read, whatever it holds; one that holds no player (a syntax error, or no User
// element) is noted as damaged.
TEST_F(ProfileTest, FilesHoldingNoPlayerAreNotedAsDamaged)
{
    Vexa::MkDir(mFolder + "users");
    std::string noise;
    // A fixed linear congruential sequence, so the noise bytes are the same on every run; each
    // byte takes bits 16 and up of x.
    for (unsigned int i = 0, x = 12345; i < 300; ++i, x = x * 1103515245u + 12345u)
        noise += static_cast<char>(x >> 16);
    const struct
    {
        const char* what;
        std::string text;
        int level; // read back; 9 is the level before the load
        bool damaged;
    } cases[] = {
        {"a syntax error after the User line",
         "<Profile>\n\t<User current_level=\"5\" time=\"3\"/>\n\t<Hints 2=\"2\"\n", 5, true},
        {"random bytes", noise, 9, true},
        {"an empty file", "", 9, true},
        {"no User element", "<Profile>\n\t<Hints 2=\"2\"/>\n</Profile>\n", 9, true},
        {"a whole file", "<Profile>\n\t<User current_level=\"5\"/>\n\t<Hints/>\n</Profile>\n", 5, false},
        {"a file ending after its User line", "<Profile>\n\t<User current_level=\"5\"/>\n", 5, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gmtest::WriteFile(UserFile("Hal"), c.text));
        GamePlay::Profile profile;
        profile.SetCurrentLevel(9);
        // The flag starts opposite to the expected value, so a load that never writes it fails the
        // check.
        profile.mReadDamaged = !c.damaged;
        EXPECT_EQ(profile.LoadUser("Hal"), 1);
        EXPECT_EQ(profile.GetCurrentLevel(), c.level);
        EXPECT_EQ(profile.mReadDamaged, c.damaged);
        // Even a damaged or empty file leaves the player named "Hal".
        EXPECT_EQ(profile.GetUserName(), "Hal");
    }
    GamePlay::Profile missing;
    missing.mReadDamaged = true;
    // Load takes a full path rather than a player name; a missing file returns 0 and clears the
    // damaged flag.
    EXPECT_EQ(missing.Load(UserFile("Nobody")), 0);
    EXPECT_FALSE(missing.mReadDamaged) << "a missing file is no damage";
}

TEST_F(ProfileTest, FailedSaveIsReported)
{
    GamePlay::Profile profile;
    // A path inside folders that do not exist makes Save return 0.
    EXPECT_EQ(profile.Save(mFolder + "missing/folder/p.xml"), 0);
    // A folder where the file should go makes the final rename fail after everything was written.
    Vexa::MkDir(mFolder + "users/Jo.xml");
    ASSERT_EQ(profile.SetUserName("Jo"), 1);
    // The same failure reaches the caller through SaveUser as 0.
    EXPECT_EQ(profile.SaveUser(), 0);
}
