// Tests of the Win32-style folder search and its one-star patterns.
#include "CFileFind.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

namespace
{
class CFileFindTest : public testing::Test
{
protected:
    void SetUp() override { mDir = gmtest::MakeTempDir("find"); }

    // Every name the search reports, with its attributes.
    std::set<std::pair<std::string, uint32_t>> Search(const std::string& pattern)
    {
        // Collects every name with its attributes; the set makes order irrelevant.
        std::set<std::pair<std::string, uint32_t>> found;
        _WIN32_FIND_DATA data;
        // A null handle means no match or a refused pattern; both give an empty set.
        void* handle = FindFirstFile(pattern.c_str(), &data);
        if (handle == nullptr)
            return found;
        // The first match is already in data, so each pass records before asking for the next.
        do
            found.insert({data.cFileName, data.dwFileAttributes});
        while (FindNextFile(handle, &data));
        // An exhausted search stays exhausted; FindClose returns 0, as it also does for a null
        // handle below.
        EXPECT_FALSE(FindNextFile(handle, &data));
        EXPECT_EQ(FindClose(handle), 0);
        return found;
    }

    std::string mDir;
};

TEST_F(CFileFindTest, ReportsMatchingFilesAndFolders)
{
    for (const char* name : {"a.png", "b.PNG", "c.jpg", "noext", "a.b.png"})
        ASSERT_TRUE(gmtest::WriteFile(mDir + "/" + name, "x"));
    ASSERT_EQ(mkdir((mDir + "/sub.png").c_str(), 0755), 0);

    using Found = std::set<std::pair<std::string, uint32_t>>;
    // Attribute 16 is the Win32 directory flag, so sub.png is reported as a folder. Extensions
    // match regardless of case, while a.b.png is not matched by "*.png": the star does not cover
    // the extra dot.
    EXPECT_EQ(Search(mDir + "/*.png"), (Found{{"a.png", 0}, {"b.PNG", 0}, {"sub.png", 16}}));
    EXPECT_EQ(
        Search(mDir + "/*.*"),
        (Found{{"a.png", 0}, {"b.PNG", 0}, {"c.jpg", 0}, {"noext", 0}, {"a.b.png", 0}, {"sub.png", 16}}));
    // "*" finds the same set as "*.*", and a name without a star matches ignoring case.
    EXPECT_EQ(Search(mDir + "/*"), Search(mDir + "/*.*"));
    EXPECT_EQ(Search(mDir + "/A.PNG"), (Found{{"a.png", 0}}));
    EXPECT_EQ(Search(mDir + "/*.gif"), Found{});
}

TEST_F(CFileFindTest, RefusesPatternsWithoutAListableFolder)
{
    _WIN32_FIND_DATA data;
    // Refused: a missing folder, no folder part, the root, a file used as a folder and a null
    // pattern.
    EXPECT_EQ(FindFirstFile((mDir + "/absent/*.png").c_str(), &data), nullptr);
    EXPECT_EQ(FindFirstFile("*.png", &data), nullptr);
    EXPECT_EQ(FindFirstFile("/*", &data), nullptr);
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/file", "x"));
    EXPECT_EQ(FindFirstFile((mDir + "/file/*").c_str(), &data), nullptr);
    EXPECT_EQ(FindFirstFile(nullptr, &data), nullptr);
    EXPECT_FALSE(FindNextFile(nullptr, &data));
    EXPECT_EQ(FindClose(nullptr), 0);
}

TEST_F(CFileFindTest, FolderCaseIsResolved)
{
    ASSERT_EQ(mkdir((mDir + "/users").c_str(), 0755), 0);
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/users/bob.xml", "x"));
    // The folder's case differs from the disk's, yet the search finds its file.
    EXPECT_EQ(Search(mDir + "/Users/*.xml"), (std::set<std::pair<std::string, uint32_t>>{{"bob.xml", 0}}));
}

TEST(CFileFindWildcard, MatchesOneStarPatterns)
{
    struct Case
    {
        const char* mPattern;
        const char* mName;
        bool mFits;
    };
    const Case cases[] = {
        {"*.xml", "bob.xml", true},
        {"*.xml", "BOB.XML", true},
        {"*.xml", "a.b.xml", false},
        {"*.xml", "bob.xmlx", false},
        {"*.xml", "bob", false},
        {"*.*", "noext", true},
        {"*.*", "a.b.c", true},
        {"*", "anything.at.all", true},
        {"image*.png", "image12.png", true},
        {"image*.png", "img12.png", false},
        {"Bob.xml", "bob.XML", true},
        {"bob.xml", "bob.xm", false},
        {"bob.xml", "bob.xmll", false},
        {"*x", "abx", true},
        {"*x", "axb", false},
        {"*.", "abc.", true},
    };
    for (const Case& c : cases)
    {
        CFileFind find;
        // FindFile sets each case's pattern under the build folder; checkWildcardFit then tests
        // the name alone.
        ASSERT_TRUE(find.FindFile(std::string(GM_BINARY_DIR) + "/" + c.mPattern));
        EXPECT_EQ(find.checkWildcardFit(c.mName), c.mFits) << c.mPattern << " " << c.mName;
    }
}
} // namespace
