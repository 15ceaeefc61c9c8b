// Tests of the stored-settings file: values, keys, the file format and failed writes.
#include "data/SettingsStore.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace
{
using Vexa::SettingsStore;

std::vector<uint8_t> Bytes(const std::string& text)
{
    // Keeps every byte of the string, embedded zeros included, in the byte form that Write and
    // Read use.
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Lists a folder's entries, leaving out names that start with '.', which also drops "." and "..".
// A folder that cannot be opened gives an empty list.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (struct dirent* e = dir != nullptr ? readdir(dir) : nullptr)
        if (e->d_name[0] != '.')
            names.push_back(e->d_name);
    if (dir != nullptr)
        closedir(dir);
    return names;
}

class SettingsStoreTest : public testing::Test
{
protected:
    // Each test gets a fresh temporary folder, so files from one test never meet another.
    void SetUp() override { mDir = gmtest::MakeTempDir("settings"); }

    std::string mDir;
};

TEST_F(SettingsStoreTest, KeepsValuesUnderKeysAndNamesOfAnyBytes)
{
    // None of the parent folders exist yet, so the first Write has to create them.
    SettingsStore store(mDir + "/app/sub/settings");
    const std::string key = "SOFTWARE\\Quarnel Games\\Gravemont";
    struct Case
    {
        std::string mKey;
        std::string mName;
        std::string mValue;
    };
    // The rows cover binary values with zero bytes, the characters the file format uses ('[', ']',
    // '=', '%', '#'), line breaks and control bytes, an empty value, a key and a name made of such
    // bytes, and 300 zero bytes.
    const Case cases[] = {
        {key, "MusicVolume", std::string("\x55\0\0\0", 4)},
        {key, "LastUser", "Anna & Bob = [x] #1 100%"},
        {key, "Empty", ""},
        {key + "\\Test3D", "RuntimeError", "line\nbreak\r\xff\x01"},
        {"odd]\n[key=", "na=me]%#\xc3\xa9", std::string(300, '\0')},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(store.Write(c.mKey, c.mName, Bytes(c.mValue).data(), c.mValue.size())) << c.mName;

    // A second store on the same path only sees what went through the file.
    SettingsStore again(store.GetPath());
    for (const Case& c : cases)
    {
        // The vector starts filled, so the check shows that Read replaces its contents instead of
        // appending to them.
        std::vector<uint8_t> bytes{1, 2, 3};
        ASSERT_TRUE(again.Read(c.mKey, c.mName, &bytes)) << c.mName;
        EXPECT_EQ(bytes, Bytes(c.mValue)) << c.mName;
    }
    std::vector<uint8_t> bytes;
    // Names match case by case, and a value written under one key is not found under another.
    EXPECT_FALSE(again.Read(key, "musicvolume", &bytes));
    EXPECT_FALSE(again.Read(key + "\\Other", "MusicVolume", &bytes));

    // Overwriting replaces; only the settings file is left in the folder (no temporary files).
    ASSERT_TRUE(store.Write(key, "LastUser", Bytes("Cy").data(), 2));
    ASSERT_TRUE(again.Read(key, "LastUser", &bytes));
    EXPECT_EQ(bytes, Bytes("Cy"));
    // Only the settings file is listed after the rewrite.
    EXPECT_EQ(FolderNames(mDir + "/app/sub"), std::vector<std::string>{"settings"});
}

TEST_F(SettingsStoreTest, ReadsTheDocumentedFormatAndSkipsDamagedLines)
{
    std::string path = mDir + "/settings";
    // This is the format. A '[key]' line opens a section, and 'name=hex' lines hold the value as
    // hex digit pairs. '%' followed by two hex digits stands for one byte in keys and names, and
    // '#' starts a comment. A name that appears again overrides the earlier one.
    ASSERT_TRUE(gmtest::WriteFile(path, "# comment\n"
                                        "orphan=01\n"
                                        "[SOFTWARE\\Co\\Game]\n"
                                        "\n"
                                        "Muted=01000000\n"
                                        "Odd=123\n"
                                        "Bad=zz\n"
                                        "NoEquals\n"
                                        "Esc%3dName=4142\n"
                                        "Muted=00000000\n"
                                        "[broken\n"
                                        "Lost=01\n"
                                        "[A%5bB%5d]\n"
                                        "x=FF"));
    SettingsStore store(path);
    std::vector<uint8_t> bytes;
    // Muted appears twice in the section, and the later 00000000 wins.
    ASSERT_TRUE(store.Read("SOFTWARE\\Co\\Game", "Muted", &bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
    // %3d in the file's name becomes '=', and %5b and %5d in the header give 'A[B]'.
    ASSERT_TRUE(store.Read("SOFTWARE\\Co\\Game", "Esc=Name", &bytes));
    EXPECT_EQ(bytes, Bytes("AB"));
    ASSERT_TRUE(store.Read("A[B]", "x", &bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{0xFF});
    // orphan comes before any section, Odd has an odd number of hex digits, Bad is not hex, and
    // NoEquals has no '='. Lost follows the unclosed header, which ends the previous section
    // without opening a new one.
    for (const char* name : {"orphan", "Odd", "Bad", "NoEquals", "Lost"})
        EXPECT_FALSE(store.Read("SOFTWARE\\Co\\Game", name, &bytes)) << name;
    EXPECT_FALSE(store.Read("broken", "Lost", &bytes));
}

TEST_F(SettingsStoreTest, ErasesValuesAndKeys)
{
    SettingsStore store(mDir + "/settings");
    uint8_t one = 1;
    ASSERT_TRUE(store.Write("K", "a", &one, 1));
    ASSERT_TRUE(store.Write("K", "b", &one, 1));
    ASSERT_TRUE(store.Write("K\\Sub", "c", &one, 1));
    std::vector<uint8_t> bytes;
    // EraseValue removes only the named value; erasing a name that was never written still
    // succeeds.
    EXPECT_TRUE(store.EraseValue("K", "a"));
    EXPECT_FALSE(store.Read("K", "a", &bytes));
    EXPECT_TRUE(store.Read("K", "b", &bytes));
    EXPECT_TRUE(store.EraseValue("K", "absent"));
    // EraseKey removes the values of K but not those of its subkey K\Sub.
    EXPECT_TRUE(store.EraseKey("K"));
    EXPECT_FALSE(store.Read("K", "b", &bytes));
    EXPECT_TRUE(store.Read("K\\Sub", "c", &bytes));
}

TEST_F(SettingsStoreTest, ReportsWritesThatCannotBeStored)
{
    uint8_t one = 1;
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/file", "x"));
    // The parent path is a regular file, so no folder can be made there and the Write fails.
    SettingsStore underFile(mDir + "/file/settings");
    EXPECT_FALSE(underFile.Write("K", "a", &one, 1));

    // A settings path that cannot be read is never replaced.
    ASSERT_EQ(mkdir((mDir + "/folder").c_str(), 0755), 0);
    // The settings path is itself a folder; the Write must fail and leave the folder in place.
    SettingsStore folder(mDir + "/folder");
    EXPECT_FALSE(folder.Write("K", "a", &one, 1));
    struct stat st;
    ASSERT_EQ(stat((mDir + "/folder").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // Nor is a FIFO, which is not waited on.
    ASSERT_EQ(mkfifo((mDir + "/fifo").c_str(), 0644), 0);
    SettingsStore fifo(mDir + "/fifo");
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(fifo.Read("K", "a", &bytes));
    EXPECT_FALSE(fifo.Write("K", "a", &one, 1));

    // Skipped for root, whose writes are not stopped by the folder's read-only mode.
    if (geteuid() != 0)
    {
        ASSERT_EQ(mkdir((mDir + "/locked").c_str(), 0500), 0);
        SettingsStore locked(mDir + "/locked/settings");
        EXPECT_FALSE(locked.Write("K", "a", &one, 1));
    }
}

TEST_F(SettingsStoreTest, DefaultPathFollowsXdgConfigHome)
{
    // The old value is saved here and restored at the end so that later tests see the environment
    // unchanged.
    std::string saved = std::getenv("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", mDir.c_str(), 1);
    EXPECT_EQ(SettingsStore::DefaultPath(), mDir + "/test_vexaappframework_data/settings");
    // A relative XDG_CONFIG_HOME is ignored, and the path falls back to HOME/.config.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(SettingsStore::DefaultPath(),
              std::string(std::getenv("HOME")) + "/.config/test_vexaappframework_data/settings");
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}
} // namespace
