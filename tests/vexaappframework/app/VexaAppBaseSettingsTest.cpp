// Tests of the application object's stored settings: value operations, key construction, the
// standard settings, and a setting carried from one run of a program to the next.
#include "HeadlessApp.h"
#include "data/SettingsStore.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared so that posix_spawn can hand the child the test's own environment, including the
// XDG_CONFIG_HOME set by the fixture.
extern char** environ;

namespace
{
// Each test gets a fresh temporary configuration folder through XDG_CONFIG_HOME, so the settings
// file lands there and not in the real user configuration. The application's key is set before
// every test.
class SettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Kept so that TearDown can put the variable back after the test.
        mSavedConfig = std::getenv("XDG_CONFIG_HOME");
        mConfig = gmtest::MakeTempDir("config");
        // The overwrite flag 1 replaces any value the process already has. The store follows this
        // variable on each access, which the blocker case below relies on.
        setenv("XDG_CONFIG_HOME", mConfig.c_str(), 1);
        // The store's key is "SOFTWARE\\" followed by this key, as the Stored lookups below show.
        mApp.mRegKey = "Test Co\\Game";
    }
    void TearDown() override { setenv("XDG_CONFIG_HOME", mSavedConfig.c_str(), 1); }

    // The raw bytes of a value as the settings file holds them.
    bool Stored(const std::string& key, const std::string& name, std::vector<uint8_t>* bytes)
    {
        // A separate store opened at the default path, so the checks see what reached the file
        // rather than anything the application object holds.
        return Vexa::SettingsStore(Vexa::SettingsStore::DefaultPath()).Read(key, name, bytes);
    }
    int32_t StoredInteger(const std::string& name)
    {
        std::vector<uint8_t> bytes;
        // The sentinel comes back when the value is missing or is not four bytes long, so a failed
        // lookup cannot pass for a stored 0 or 1.
        int32_t value = -12345;
        if (Stored("SOFTWARE\\Test Co\\Game", name, &bytes) && bytes.size() == 4)
            std::memcpy(&value, bytes.data(), 4);
        return value;
    }

    std::string mSavedConfig;
    std::string mConfig;
    gmtest::HeadlessApp mApp;
};

// Writes one value of each kind, reads them back, checks the stored bytes and missing values, then
// erases one value and then the whole key.
TEST_F(SettingsTest, ValuesRoundTripThroughTheStore)
{
    ASSERT_TRUE(mApp.RegistryWriteInteger("Number", -7));
    ASSERT_TRUE(mApp.RegistryWriteBoolean("Flag", true));
    ASSERT_TRUE(mApp.RegistryWriteString("LastUser", "Anna"));
    int32_t number = 0;
    bool flag = false;
    std::string text;
    ASSERT_TRUE(mApp.RegistryReadInteger("Number", &number));
    EXPECT_EQ(number, -7);
    ASSERT_TRUE(mApp.RegistryReadBoolean("Flag", &flag));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(mApp.RegistryReadString("LastUser", &text));
    EXPECT_EQ(text, "Anna");

    // Integers are four bytes in machine order; booleans are the integers 1 and 0.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Stored("SOFTWARE\\Test Co\\Game", "Flag", &bytes));
    int32_t one = 1;
    EXPECT_EQ(bytes,
              std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&one), reinterpret_cast<uint8_t*>(&one) + 4));

    // Missing values leave the caller's variables alone.
    number = 99;
    text = "kept";
    EXPECT_FALSE(mApp.RegistryReadInteger("Absent", &number));
    EXPECT_FALSE(mApp.RegistryReadString("Absent", &text));
    EXPECT_EQ(number, 99);
    EXPECT_EQ(text, "kept");

    ASSERT_TRUE(mApp.RegistryEraseValue("Number"));
    EXPECT_FALSE(mApp.RegistryReadInteger("Number", &number));
    // An empty sub-key names the application's own key, so erasing it also removes LastUser.
    ASSERT_TRUE(mApp.RegistryEraseKey(""));
    EXPECT_FALSE(mApp.RegistryReadString("LastUser", &text));
}

// The last backslash of a value name splits it: the part before it extends the key and the part
// after it is the value name. For example, "a\\b\\c" is stored under ...\\Game\\a\\b as "c". The
// trailing backslash of mRegKey is not doubled.
TEST_F(SettingsTest, ValueNamesAndKeysBuildTheStoreKey)
{
    mApp.mRegKey = "Test Co\\Game\\";
    ASSERT_TRUE(mApp.RegistryWriteString("Test3D\\RuntimeError", "ctx: E_FAIL"));
    ASSERT_TRUE(mApp.RegistryWriteString("a\\b\\c", "deep"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Stored("SOFTWARE\\Test Co\\Game\\Test3D", "RuntimeError", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ctx: E_FAIL");
    ASSERT_TRUE(Stored("SOFTWARE\\Test Co\\Game\\a\\b", "c", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "deep");

    // Erasing the a\\b branch leaves its sibling Test3D in place.
    ASSERT_TRUE(mApp.RegistryEraseKey("a\\b"));
    EXPECT_FALSE(Stored("SOFTWARE\\Test Co\\Game\\a\\b", "c", &bytes));
    EXPECT_TRUE(Stored("SOFTWARE\\Test Co\\Game\\Test3D", "RuntimeError", &bytes));
}

TEST_F(SettingsTest, TextsAreCutAt1023BytesAndAtAZero)
{
    struct Case
    {
        std::string mStored;
        std::string mRead;
    };
    // 1023 bytes survive whole, 1024 bytes are cut to 1023, an embedded zero ends the text at
    // "ab", and the empty text still replaces "old".
    const Case cases[] = {
        {std::string(1023, 'x'), std::string(1023, 'x')},
        {std::string(1024, 'y'), std::string(1023, 'y')},
        {std::string("ab\0cd", 5), "ab"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(mApp.RegistryWriteString("Text", c.mStored));
        std::string text = "old";
        ASSERT_TRUE(mApp.RegistryReadString("Text", &text));
        EXPECT_EQ(text, c.mRead);
    }
}

TEST_F(SettingsTest, IntegersOfAnotherLengthAreRefused)
{
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Every one of these lengths differs from 4. Each read must fail and leave the caller's 42 and
    // true as they were.
    for (uint32_t length : {0u, 2u, 3u, 5u, 8u})
    {
        // The 4 is the type argument of the raw write, and the length is the number of bytes
        // stored.
        ASSERT_TRUE(mApp.RegistryWrite("Odd", 4, bytes, length));
        int32_t value = 42;
        bool flag = true;
        EXPECT_FALSE(mApp.RegistryReadInteger("Odd", &value)) << length;
        EXPECT_FALSE(mApp.RegistryReadBoolean("Odd", &flag)) << length;
        EXPECT_EQ(value, 42);
        EXPECT_TRUE(flag);
    }
    // The raw read delivers what fits and says how much.
    ASSERT_TRUE(mApp.RegistryWrite("Odd", 4, bytes, 8));
    // Eight bytes are stored into a three-byte buffer. The read copies the first three (out[2] is
    // the third byte, 3), sets length to 3, and leaves type at 77.
    uint8_t out[3] = {};
    uint32_t length = sizeof(out);
    uint32_t type = 77;
    ASSERT_TRUE(mApp.RegistryRead("Odd", &type, out, &length));
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(type, 77u);
}

TEST_F(SettingsTest, WritesThatStoreNothingReportFailure)
{
    int32_t value = 0;
    // With no key, writing, reading and erasing all fail.
    mApp.mRegKey.clear();
    EXPECT_FALSE(mApp.RegistryWriteInteger("MusicVolume", 50));
    EXPECT_FALSE(mApp.RegistryReadInteger("MusicVolume", &value));
    EXPECT_FALSE(mApp.RegistryEraseValue("MusicVolume"));

    mApp.mRegKey = "Test Co\\Game";
    ASSERT_TRUE(gmtest::WriteFile(mConfig + "/blocker", "x"));
    // A regular file stands where the configuration folder should be, so the store cannot create
    // its file there and the writes fail. TearDown restores the variable.
    setenv("XDG_CONFIG_HOME", (mConfig + "/blocker").c_str(), 1);
    EXPECT_FALSE(mApp.RegistryWriteInteger("MusicVolume", 50));
    EXPECT_FALSE(mApp.RegistryWriteString("LastUser", "Anna"));
}

TEST_F(SettingsTest, ReadFromRegistryAppliesStoredSettings)
{
    struct Stored
    {
        const char* mName;
        int32_t mValue;
    };
    // Volumes are stored as percentages, so 33 is read as 0.33 and 150 as 1.5.
    const Stored stored[] = {
        {"MusicVolume", 33}, {"SfxVolume", 150},   {"Muted", 1},        {"ScreenMode", 2}, {"PreferredX", 12},
        {"PreferredY", -1},  {"CustomCursors", 1}, {"WaitForVSync", 1}, {"InProgress", 1},
    };
    for (const Stored& s : stored)
        ASSERT_TRUE(mApp.RegistryWriteInteger(s.mName, s.mValue));

    // Set to true first, so the test can see ScreenMode 2 turn it off.
    mApp.mIsWindowed = true;
    mApp.ReadFromRegistry();
    EXPECT_TRUE(mApp.mReadFromRegistry);
    EXPECT_DOUBLE_EQ(mApp.mMusicVolume, 0.33);
    EXPECT_DOUBLE_EQ(mApp.mSfxVolume, 1.5);
    EXPECT_EQ(mApp.mMuteCount, 1);
    EXPECT_EQ(mApp.mAutoMuteCount, 0);
    EXPECT_FALSE(mApp.mIsWindowed);
    EXPECT_EQ(mApp.mPreferredX, 12);
    EXPECT_EQ(mApp.mPreferredY, -1);
    // CustomCursors is stored as 1, yet the flag stays off after the read.
    EXPECT_FALSE(mApp.mCustomCursorsEnabled);
    EXPECT_TRUE(mApp.mWaitForVSync);
    // A stored InProgress of 1 means the last run did not end gracefully, and the mark is still 1
    // after the read.
    EXPECT_FALSE(mApp.mLastShutdownWasGraceful);
    EXPECT_EQ(StoredInteger("InProgress"), 1);
}

TEST_F(SettingsTest, ReadFromRegistryKeepsDefaultsForMissingValues)
{
    // A stored 0 is applied as 0.0. The values that are not stored keep their defaults of 0.85, -1
    // and graceful.
    ASSERT_TRUE(mApp.RegistryWriteInteger("MusicVolume", 0));
    mApp.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(mApp.mMusicVolume, 0.0);
    EXPECT_DOUBLE_EQ(mApp.mSfxVolume, 0.85);
    EXPECT_EQ(mApp.mPreferredX, -1);
    EXPECT_TRUE(mApp.mLastShutdownWasGraceful);

    // In screen-saver mode the run is not marked as in progress.
    gmtest::HeadlessApp saver;
    saver.mRegKey = "Saver";
    saver.mIsScreenSaver = true;
    saver.ReadFromRegistry();
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(Stored("SOFTWARE\\Saver", "InProgress", &bytes));
}

// The RegistryKey property replaces mRegKey during ReadFromRegistry, and the in-progress mark is
// written under the new key.
TEST_F(SettingsTest, RegistryKeyPropertyReplacesTheKey)
{
    mApp.SetString("RegistryKey", L"Other\\Key");
    mApp.ReadFromRegistry();
    EXPECT_EQ(mApp.mRegKey, "Other\\Key");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Stored("SOFTWARE\\Other\\Key", "InProgress", &bytes));

    // With no key and no property the read still counts as done, and the key stays empty.
    gmtest::HeadlessApp noKey;
    noKey.ReadFromRegistry();
    EXPECT_TRUE(noKey.mReadFromRegistry);
    EXPECT_TRUE(noKey.mRegKey.empty());
}

TEST_F(SettingsTest, WriteToRegistryStoresTheStandardSettings)
{
    struct Case
    {
        double mVolume;
        int mMute;
        int mAutoMute;
        bool mWindowed;
        int32_t mVolumeStored;
        int32_t mMutedStored;
        int32_t mScreenModeStored;
    };
    // 0.855 is stored as 85, cut off rather than rounded. Muted is 1 for a mute count of 2 over 0,
    // and 0 for counts of 1 and 1 or 0 and 0. ScreenMode is 1 for full screen and 0 for a window.
    const Case cases[] = {
        {0.855, 2, 0, false, 85, 1, 1},
        {0.0, 1, 1, true, 0, 0, 0},
        {1.0, 0, 0, true, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        mApp.mMusicVolume = c.mVolume;
        mApp.mSfxVolume = c.mVolume / 2;
        mApp.mMuteCount = c.mMute;
        mApp.mAutoMuteCount = c.mAutoMute;
        mApp.mIsWindowed = c.mWindowed;
        mApp.mPreferredX = 40;
        mApp.mPreferredY = 50;
        mApp.mWaitForVSync = true;
        mApp.WriteToRegistry();
        EXPECT_EQ(StoredInteger("MusicVolume"), c.mVolumeStored);
        // The expectation truncates the same way; for example, 0.4275 * 100 gives 42.
        EXPECT_EQ(StoredInteger("SfxVolume"), static_cast<int32_t>(c.mVolume / 2 * 100));
        EXPECT_EQ(StoredInteger("Muted"), c.mMutedStored);
        EXPECT_EQ(StoredInteger("ScreenMode"), c.mScreenModeStored);
        EXPECT_EQ(StoredInteger("PreferredX"), 40);
        EXPECT_EQ(StoredInteger("PreferredY"), 50);
        // CustomCursors is stored as 0, and InProgress is cleared to 0 by the write.
        EXPECT_EQ(StoredInteger("CustomCursors"), 0);
        EXPECT_EQ(StoredInteger("InProgress"), 0);
        EXPECT_EQ(StoredInteger("WaitForVSync"), 1);
    }
}

// ---- Across runs ----

struct RunResult
{
    // Stays at -1 when the tool could not be started or did not exit normally.
    int mExitCode = -1;
    // The key=value lines the tool printed. A later line with the same key overwrites an earlier
    // one.
    std::map<std::string, std::string> mPrinted;
};

// Runs the settings tool as a separate program with the test's environment.
RunResult RunSettingsTool(const std::vector<std::string>& args)
{
    RunResult result;
    std::string tool = std::string(GM_BINARY_DIR) + "/settingsrun";
    std::vector<char*> argv;
    argv.push_back(tool.data());
    // Copies supply the writable char pointers that argv needs, and they live until the spawn has
    // happened.
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    // argv must end with a null pointer.
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe, and the child does not keep the read end.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid;
    int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that read reports end of file once the child exits;
    // otherwise the loop below would never end.
    close(pipeFds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    // Reading until end of file before waitpid keeps a child that fills the pipe from blocking
    // forever.
    while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    // If the spawn failed there is no child to wait for, so mExitCode stays -1.
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    size_t pos = 0;
    // Lines without '=' are skipped. A last line with no newline is still handled, because find
    // returns npos there.
    while (pos < out.size())
    {
        size_t end = out.find('\n', pos);
        std::string line = out.substr(pos, end - pos);
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            result.mPrinted[line.substr(0, equals)] = line.substr(equals + 1);
        pos = end == std::string::npos ? out.size() : end + 1;
    }
    return result;
}

TEST_F(SettingsTest, SettingsAndTheInProgressMarkCarryToTheNextRun)
{
    const std::string key = "Test Co\\Runs";
    // The first run stores nothing until its clean exit, so it still reports the defaults. Its
    // mute of 2 is later read back as 1.
    RunResult first = RunSettingsTool({key, "clean", "music=0.33", "windowed=0", "x=7", "mute=2"});
    ASSERT_EQ(first.mExitCode, 0);
    EXPECT_EQ(first.mPrinted["graceful"], "1"); // nothing stored yet
    EXPECT_EQ(first.mPrinted["music"], "0.85");

    // The "crash" run exits with code 3 and sees the first run's stored settings, but its own
    // music=0.5 is never written.
    RunResult second = RunSettingsTool({key, "crash", "music=0.5"});
    ASSERT_EQ(second.mExitCode, 3);
    EXPECT_EQ(second.mPrinted["graceful"], "1");
    EXPECT_EQ(second.mPrinted["music"], "0.33");
    EXPECT_EQ(second.mPrinted["windowed"], "0");
    EXPECT_EQ(second.mPrinted["x"], "7");
    EXPECT_EQ(second.mPrinted["mute"], "1");

    // The crashed run never wrote its settings and left its mark.
    RunResult third = RunSettingsTool({key, "clean"});
    ASSERT_EQ(third.mExitCode, 0);
    EXPECT_EQ(third.mPrinted["graceful"], "0");
    EXPECT_EQ(third.mPrinted["music"], "0.33");

    // The third run ended cleanly, so its mark was cleared and the fourth run is graceful again.
    RunResult fourth = RunSettingsTool({key, "clean"});
    ASSERT_EQ(fourth.mExitCode, 0);
    EXPECT_EQ(fourth.mPrinted["graceful"], "1");
}
} // namespace
