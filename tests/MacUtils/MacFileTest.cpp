// Tests of the data folder, case-insensitive path resolution, Mac_fopen and GetResourcePath.
#include "MacFile.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class MacFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDir = gmtest::MakeTempDir("data");
        setenv("GRAVEMONT_DATA", mDir.c_str(), 1);
    }
    void TearDown() override { unsetenv("GRAVEMONT_DATA"); }

    void MakeDirs(const std::string& relative)
    {
        std::string path = mDir;
        size_t pos = 0;
        while (pos <= relative.size())
        {
            size_t end = relative.find('/', pos);
            if (end == std::string::npos)
                end = relative.size();
            path += "/" + relative.substr(pos, end - pos);
            mkdir(path.c_str(), 0755);
            pos = end + 1;
        }
    }

    std::string ReadThrough(FILE* fp)
    {
        std::string out;
        int c;
        while ((c = std::fgetc(fp)) != EOF)
            out += static_cast<char>(c);
        std::fclose(fp);
        return out;
    }

    std::string mDir;
};

TEST_F(MacFileTest, DataFolderComesFromTheEnvironmentOrBesideTheExecutable)
{
    EXPECT_EQ(GetDataFolder(), mDir);
    unsetenv("GRAVEMONT_DATA");
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(n, 0);
    std::string path(exe, static_cast<size_t>(n));
    EXPECT_EQ(GetDataFolder(), path.substr(0, path.rfind('/')) + "/Resources");
}

TEST_F(MacFileTest, FallsBackToTheDataFolderWithSlashes)
{
    MakeDirs("properties");
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/properties/default.xml", "props"));
    FILE* fp = Mac_fopen("properties\\default.xml", "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(ReadThrough(fp), "props");
    EXPECT_EQ(Mac_fopen("properties\\absent.xml", "rb"), nullptr);

    // A path that opens as given is used as given.
    std::string direct = gmtest::MakeTempDir("direct") + "/x.txt";
    ASSERT_TRUE(gmtest::WriteFile(direct, "direct"));
    fp = Mac_fopen(direct.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(ReadThrough(fp), "direct");
}

TEST_F(MacFileTest, ResolvesComponentsWhoseCaseDiffersFromTheDisk)
{
    MakeDirs("data/particles");
    MakeDirs("images/fishgame");
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/data/particles/Fire.psi", "fire"));
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/images/fishgame/hook.png", "hook"));

    const std::pair<const char*, const char*> cases[] = {
        {"data/Particles/fire.psi", "fire"},
        {"data\\particles\\FIRE.PSI", "fire"},
        {"Images\\FishGame\\Hook.PNG", "hook"},
    };
    for (const auto& [path, contents] : cases)
    {
        FILE* fp = Mac_fopen(path, "rb");
        ASSERT_NE(fp, nullptr) << path;
        EXPECT_EQ(ReadThrough(fp), contents);
    }
    EXPECT_EQ(ResolvePathCase(mDir + "/DATA/PARTICLES/fire.psi"), mDir + "/data/particles/Fire.psi");
    // From the first component that matches nothing, the rest is kept as written.
    EXPECT_EQ(ResolvePathCase(mDir + "/Data/Nothing/Fire.psi"), mDir + "/data/Nothing/Fire.psi");

    // Writing into a folder spelt in another case lands in the existing folder.
    FILE* fp = Mac_fopen((mDir + "/DATA/new.txt").c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fclose(fp);
    struct stat st;
    EXPECT_EQ(stat((mDir + "/data/new.txt").c_str(), &st), 0);
}

// A folder's entries are read once and kept while the folder stays as it was: a file added, renamed or
// removed afterwards is seen at once, in a folder changed long ago as in one changed a moment ago.
TEST_F(MacFileTest, SeesFilesAddedAndRemovedAfterAFolderWasRead)
{
    MakeDirs("images");
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/images/Old.png", "old"));
    for (bool settled : {true, false})
    {
        SCOPED_TRACE(settled ? "folder last changed an hour ago" : "folder changed a moment ago");
        if (settled)
        {
            const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, (mDir + "/images").c_str(), anHourAgo, 0), 0);
        }
        EXPECT_EQ(Mac_fopen("images/new.png", "rb"), nullptr);
        EXPECT_EQ(ResolvePathCase(mDir + "/images/OLD.PNG"), mDir + "/images/Old.png");

        ASSERT_TRUE(gmtest::WriteFile(mDir + "/images/New.png", "new"));
        FILE* fp = Mac_fopen("images/new.png", "rb");
        ASSERT_NE(fp, nullptr);
        EXPECT_EQ(ReadThrough(fp), "new");
        ASSERT_EQ(std::rename((mDir + "/images/Old.png").c_str(), (mDir + "/images/Older.png").c_str()), 0);
        EXPECT_EQ(Mac_fopen("images/OLD.png", "rb"), nullptr);
        EXPECT_EQ(ResolvePathCase(mDir + "/images/OLDER.PNG"), mDir + "/images/Older.png");

        ASSERT_EQ(std::remove((mDir + "/images/New.png").c_str()), 0);
        ASSERT_EQ(std::rename((mDir + "/images/Older.png").c_str(), (mDir + "/images/Old.png").c_str()), 0);
    }
}

// A data file's path reaches nothing outside the data folder, however it is written; the program's own
// absolute paths still open.
TEST_F(MacFileTest, DataPathsStayInsideTheDataFolder)
{
    MakeDirs("data/rooms");
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/data/rooms/r.xml", "inside"));
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/../outside.xml", "outside"));
    const std::string base = mDir.substr(mDir.rfind('/') + 1);
    const std::pair<std::string, bool> cases[] = {
        {"data/rooms/r.xml", true},
        {"data/rooms/../rooms/./r.xml", true},
        {"data\\rooms\\..\\rooms\\r.xml", true},
        {"../outside.xml", false},
        {"data/../../outside.xml", false},
        {"data\\..\\..\\outside.xml", false},
        {"../" + base + "/data/rooms/r.xml", false},
        {mDir + "/data/rooms/r.xml", true},
        {mDir + "/data/../../outside.xml", false},
        {mDir + "/../outside.xml", false},
        {"/etc/passwd", false},
    };
    for (const auto& [path, inside] : cases)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(IsInsideDataFolder(path), inside);
        // Where a data file's path is used: a file inside the data folder, or none. An absolute path
        // elsewhere is taken from the data folder, as the port's fopen did after trying it as written.
        const std::string file = DataFilePath(path);
        if (inside)
            EXPECT_EQ(file, path.front() == '/' ? path : mDir + "/data/rooms/r.xml");
        else if (path.front() == '/')
            EXPECT_EQ(file.rfind(mDir + "/", 0), 0u) << file;
        else
            EXPECT_EQ(file, "");
        if (FILE* data = !file.empty() ? Mac_fopen(file.c_str(), "rb") : nullptr)
        {
            EXPECT_EQ(ReadThrough(data), "inside");
        }
        FILE* fp = Mac_fopen(path.c_str(), "rb");
        if (path.front() == '/')
        {
            // Absolute paths are the program's own: they open as given.
            if (fp != nullptr)
                std::fclose(fp);
            continue;
        }
        if (inside)
        {
            ASSERT_NE(fp, nullptr);
            EXPECT_EQ(ReadThrough(fp), "inside");
        }
        else
            EXPECT_EQ(fp, nullptr);
    }
}

// A data file's relative path names a file of the data folder, never one of the working folder the program
// was started from.
TEST_F(MacFileTest, DataPathsNeverNameFilesOfTheWorkingFolder)
{
    MakeDirs("images");
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/images/shown.png", "data"));
    const std::string work = gmtest::MakeTempDir("work");
    ASSERT_TRUE(gmtest::WriteFile(work + "/secret.txt", "secret"));
    mkdir((work + "/images").c_str(), 0755);
    ASSERT_TRUE(gmtest::WriteFile(work + "/images/shown.png", "working folder"));
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    ASSERT_EQ(chdir(work.c_str()), 0);
    EXPECT_EQ(DataFilePath("secret.txt"), mDir + "/secret.txt");
    EXPECT_EQ(DataFilePath("./secret.txt"), mDir + "/secret.txt");
    EXPECT_EQ(DataFilePath("images\\shown.png"), mDir + "/images/shown.png");
    EXPECT_EQ(Mac_fopen(DataFilePath("secret.txt").c_str(), "rb"), nullptr);
    FILE* fp = Mac_fopen(DataFilePath("images/shown.png").c_str(), "rb");
    ASSERT_EQ(chdir(before), 0);
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(ReadThrough(fp), "data");
    EXPECT_EQ(DataFilePath(""), "");
    EXPECT_EQ(DataFilePath("/images/shown.png"), mDir + "/images/shown.png");
    EXPECT_EQ(DataFilePath("/images/../../secret.txt"), "");
}

// A folder is no file: a reader given one would wait for bytes or an end that never come.
TEST_F(MacFileTest, FoldersDoNotOpenAsFiles)
{
    MakeDirs("fonts/sub");
    for (const std::string& path : {std::string("fonts"), std::string("fonts\\sub"), mDir, mDir + "/fonts/"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(Mac_fopen(path.c_str(), "rb"), nullptr);
        EXPECT_EQ(Mac_fopen(path.c_str(), "r"), nullptr);
    }
}

TEST_F(MacFileTest, HasNoPathLengthLimit)
{
    std::string relative;
    for (int i = 0; i < 12; ++i)
        relative += (i ? "/" : "") + std::string(60, static_cast<char>('a' + i));
    MakeDirs(relative);
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/" + relative + "/f.txt", "deep"));
    std::string backslashed = relative + "/f.txt";
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    ASSERT_GT(backslashed.size(), 700u);
    FILE* fp = Mac_fopen(backslashed.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(ReadThrough(fp), "deep");
}

TEST_F(MacFileTest, GetResourcePathWritesWholePathsOnly)
{
    MakeDirs("music");
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/music/music.xml", "m"));
    char buffer[1024];
    ASSERT_TRUE(GetResourcePath(nullptr, buffer, sizeof(buffer)));
    EXPECT_EQ(std::string(buffer), mDir);
    ASSERT_TRUE(GetResourcePath("Music/music.xml", buffer, sizeof(buffer)));
    EXPECT_EQ(std::string(buffer), mDir + "/music/music.xml");
    EXPECT_FALSE(GetResourcePath("music/none.xml", buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "");
    // A path that does not fit is reported as not found rather than cut.
    EXPECT_FALSE(GetResourcePath(nullptr, buffer, static_cast<int>(mDir.size())));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(GetResourcePath(nullptr, buffer, static_cast<int>(mDir.size() + 1)));

    setenv("GRAVEMONT_DATA", (mDir + "/absent").c_str(), 1);
    EXPECT_FALSE(GetResourcePath(nullptr, buffer, sizeof(buffer)));
}

TEST_F(MacFileTest, WritePathIsWhereTheSameNameIsRead)
{
    // Nothing of the name beside the working folder: into the data folder, its folders made, case resolved.
    MakeDirs("Data/rooms");
    EXPECT_EQ(Mac_WritePath("data/rooms/new.xml"), mDir + "/Data/rooms/new.xml");
    EXPECT_EQ(Mac_WritePath("data\\levels\\L1.xml"), mDir + "/Data/levels/L1.xml");
    struct stat st;
    EXPECT_EQ(stat((mDir + "/Data/levels").c_str(), &st), 0);
    ASSERT_TRUE(gmtest::WriteFile(Mac_WritePath("data/rooms/new.xml"), "room"));
    FILE* fp = Mac_fopen("data/rooms/new.xml", "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(ReadThrough(fp), "room");

    // A folder of the name beside the working folder, or an absolute path: as given.
    const std::string work = gmtest::MakeTempDir("work");
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    ASSERT_EQ(chdir(work.c_str()), 0);
    mkdir("rooms", 0755);
    EXPECT_EQ(Mac_WritePath("rooms/x.xml"), "rooms/x.xml");
    ASSERT_EQ(chdir(before), 0);
    EXPECT_EQ(Mac_WritePath("/tmp/x.xml"), "/tmp/x.xml");
}
} // namespace
