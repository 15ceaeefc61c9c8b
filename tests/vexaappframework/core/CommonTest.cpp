// Text and path utilities: formatting, number parsing, case, string kinds, XML escapes, paths and folders.
#include "core/Common.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Vexa;

namespace
{
// stat follows the path, and the result is true only when it names an existing directory.
bool IsFolder(const std::string& thePath)
{
    struct stat aStat;
    return ::stat(thePath.c_str(), &aStat) == 0 && S_ISDIR(aStat.st_mode);
}
} // namespace

// ---- Formatting ----

TEST(CommonTest, StrFormatReturnsWholeTextAtBufferBoundaries)
{
    // The lengths sit just below, at and just above 160 and 320, plus one far larger. Cycling the
    // letters a to z means any dropped or shifted character changes the result.
    for (int aLength : {0, 1, 159, 160, 161, 319, 320, 321, 5000})
    {
        std::string aExpected(aLength, 'a');
        for (int i = 0; i < aLength; i++)
            aExpected[i] = static_cast<char>('a' + i % 26);
        EXPECT_EQ(StrFormat("%s", aExpected.c_str()), aExpected) << aLength;
    }
    EXPECT_EQ(StrFormat("%d-%s-%.2f", 42, "x", 1.5), "42-x-1.50");
    // The argument list is formatted again after the first 160 characters did not suffice.
    std::string aLong(200, 'z');
    EXPECT_EQ(StrFormat("%s%d", aLong.c_str(), 7), aLong + "7");
}

TEST(CommonTest, StrFormatCutsTextsBeyondTheLargestBuffer)
{
    // Longer texts are cut to exactly 1310720 characters, while a text of exactly that length
    // comes back whole.
    const size_t aLimit = 1310720;
    std::string aText(aLimit + 100, 'q');
    EXPECT_EQ(StrFormat("%s", aText.c_str()).length(), aLimit);
    std::string aFits(aLimit, 'q');
    EXPECT_EQ(StrFormat("%s", aFits.c_str()), aFits);
}

// ---- Numbers ----

TEST(CommonTest, StringToIntTable)
{
    struct Case
    {
        const char* mText;
        bool mOk;
        int mValue;
    };
    // An empty string fails, while a lone "-" succeeds as 0. A hex prefix is accepted only at the
    // very start ("0x", "0X") or right after a minus as a bare "x", so "-x1F" is -31 but "-0x1F"
    // fails. Leading plus signs, spaces and trailing junk fail. Overflow wraps modulo 2^32 instead
    // of failing: 4294967297 gives 1.
    const Case aCases[] = {
        {"", false, 0},           {"-", true, 0},     {"0", true, 0},      {"123", true, 123},
        {"-45", true, -45},       {"0x", true, 0},    {"0x1F", true, 31},  {"0X1f", true, 31},
        {"-x1F", true, -31},      {"x1F", false, 0},  {"-0x1F", false, 0}, {"00x5", false, 0},
        {"12a", false, 0},        {"+5", false, 0},   {" 5", false, 0},    {"1x5", false, 0},
        {"0xG", false, 0},        {"\xB1", false, 0}, {"0xfF", true, 255}, {"2147483647", true, 2147483647},
        {"0xFFFFFFFF", true, -1}, // 32-bit wrap-around
        {"4294967297", true, 1},
    };
    for (const Case& c : aCases)
    {
        // The value starts at 99 so the table shows the output is set to 0 on failure as well.
        int aValue = 99;
        EXPECT_EQ(StringToInt(c.mText, &aValue), c.mOk) << '"' << c.mText << '"';
        EXPECT_EQ(aValue, c.mValue) << '"' << c.mText << '"';
    }
}

TEST(CommonTest, StringToDoubleTable)
{
    struct Case
    {
        const char* mText;
        bool mOk;
        double mValue;
    };
    // Only digits, at most one point and an optional leading minus are accepted; exponents and
    // plus signs fail. "-", "." and "5." parse, with missing digits counting as 0.
    const Case aCases[] = {
        {"", false, 0.0},      {"-", true, 0.0},    {"1.25", true, 1.25}, {"-1.25", true, -1.25},
        {"1.2.3", false, 0.0}, {"1e3", false, 0.0}, {"+1", false, 0.0},   {"5.", true, 5.0},
        {".5", true, 0.5},     {".", true, 0.0},    {"42", true, 42.0},   {"3.x", false, 0.0},
    };
    for (const Case& c : aCases)
    {
        double aValue = 99.0;
        EXPECT_EQ(StringToDouble(c.mText, &aValue), c.mOk) << '"' << c.mText << '"';
        EXPECT_DOUBLE_EQ(aValue, c.mValue) << '"' << c.mText << '"';
    }
}

// ---- Case and string kinds ----

TEST(CommonTest, CaseConversionChangesOnlyAsciiLettersForEveryByte)
{
    // Every byte except zero goes through both conversions. Only A to Z and a to z may change,
    // each by 32, so bytes above 127 must come out untouched.
    std::string aAll;
    for (int i = 1; i < 256; i++)
        aAll += static_cast<char>(i);
    std::string aUpper = StringToUpper(aAll);
    std::string aLower = StringToLower(aAll);
    EXPECT_EQ(Upper(aAll), aUpper);
    for (int i = 1; i < 256; i++)
    {
        char aByte = static_cast<char>(i);
        char aWantUpper = (i >= 'a' && i <= 'z') ? static_cast<char>(i - 32) : aByte;
        char aWantLower = (i >= 'A' && i <= 'Z') ? static_cast<char>(i + 32) : aByte;
        EXPECT_EQ(aUpper[i - 1], aWantUpper) << i;
        EXPECT_EQ(aLower[i - 1], aWantLower) << i;
    }
}

TEST(CommonTest, NarrowAndWideConversions)
{
    // Each narrow byte becomes the wide character of the same value (0xE9 becomes U+00E9), so
    // converting back restores the original bytes.
    std::string aNarrow("A\xE9\xFF");
    std::wstring aWide = StringToWString(aNarrow);
    ASSERT_EQ(aWide.length(), 3u);
    EXPECT_EQ(aWide[1], static_cast<wchar_t>(0xE9));
    EXPECT_EQ(aWide[2], static_cast<wchar_t>(0xFF));
    EXPECT_EQ(WStringToString(aWide), aNarrow);

    // Going to narrow keeps only the low byte of each wide character: 0x1E9 gives 0xE9 and 0x10041
    // gives 'A'.
    std::wstring aBig;
    aBig += static_cast<wchar_t>(0x1E9);
    aBig += static_cast<wchar_t>(0x10041);
    EXPECT_EQ(WStringToString(aBig), "\xE9"
                                     "A");
    EXPECT_EQ(WStringToVexaString(aBig), "\xE9"
                                         "A");
    EXPECT_EQ(StringToVexaString("abc"), "abc");
    EXPECT_EQ(VexaStringToString("abc"), "abc");
}

// ---- XML text ----

TEST(CommonTest, XMLEncodeString)
{
    // Only the second and later spaces of a run become &nbsp;, so single spaces stay plain. A
    // newline becomes &cr;, and the five markup characters become their named entities.
    EXPECT_EQ(XMLEncodeString("a   b"), "a &nbsp;&nbsp;b");
    EXPECT_EQ(XMLEncodeString(" x "), " x ");
    EXPECT_EQ(XMLEncodeString("l1\nl2"), "l1&cr;l2");
    EXPECT_EQ(XMLEncodeString("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;");
}

TEST(CommonTest, XMLDecodeString)
{
    struct Case
    {
        const char* mText;
        const char* mDecoded;
    };
    // An unknown entity such as &foo;, or the empty &;, decodes to a bare &. Decoding is a single
    // pass, so &amp;lt; gives &lt; rather than <, and an & with no closing semicolon is kept as
    // written.
    const Case aCases[] = {
        {"a &foo; b", "a & b"},
        {"a & b", "a & b"},
        {"&amp;lt;", "&lt;"},
        {"&lt;&gt;&quot;&apos;&nbsp;&cr;&amp;", "<>\"' \n&"},
        {"&;", "&"},
        {"x&lt", "x&lt"},
        {"&amp", "&amp"},
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(XMLDecodeString(std::string(c.mText)), c.mDecoded) << c.mText;
        // The wide overload must give the same results as the narrow one for every case.
        EXPECT_EQ(XMLDecodeString(StringToWString(c.mText)), StringToWString(c.mDecoded)) << c.mText;
    }
}

TEST(CommonTest, XMLDecodeUndoesEncode)
{
    // All non-zero bytes, runs of spaces and already-encoded text must survive an encode followed
    // by a decode unchanged.
    std::string aAllBytes;
    for (int i = 1; i < 256; i++)
        aAllBytes += static_cast<char>(i);
    const std::string aTexts[] = {
        "", "plain", "  two  spaces   three", " & < > \" ' \n", "&nbsp; &amp;", aAllBytes};
    for (const std::string& aText : aTexts)
        EXPECT_EQ(XMLDecodeString(XMLEncodeString(aText)), aText) << aText;
}

// ---- Paths ----

TEST(CommonTest, GetFileNameAndDirTables)
{
    struct NameCase
    {
        const char* mPath;
        bool mNoExtension;
        const char* mName;
    };
    // Both slash kinds count as separators. With the flag set, only the suffix after the last dot
    // is removed, so a name that is all extension, such as .hidden, becomes empty, and a path
    // ending in a separator has an empty name.
    const NameCase aNames[] = {
        {"dir.d/file", true, "file"},  {"a\\b/c.txt", true, "c"},      {"name", false, "name"},
        {"a/b/c.txt", false, "c.txt"}, {"a/b\\c.txt", false, "c.txt"}, {"c.tar.gz", true, "c.tar"},
        {"dir/", false, ""},           {"name.png", true, "name"},     {".hidden", true, ""},
    };
    for (const NameCase& c : aNames)
        EXPECT_EQ(GetFileName(c.mPath, c.mNoExtension), c.mName) << c.mPath;

    struct DirCase
    {
        const char* mPath;
        bool mWithSlash;
        const char* mDir;
    };
    // The directory is everything before the last separator, with or without that separator. With
    // no separator the result is empty, and for "/c" the root gives "" or "/".
    const DirCase aDirs[] = {
        {"a/b/c", true, "a/b/"},   {"a/b/c", false, "a/b"}, {"c", true, ""},
        {"a\\b/c", false, "a\\b"}, {"/c", false, ""},       {"/c", true, "/"},
    };
    for (const DirCase& c : aDirs)
        EXPECT_EQ(GetFileDir(c.mPath, c.mWithSlash), c.mDir) << c.mPath;

    EXPECT_EQ(RemoveTrailingSlash("a/b/"), "a/b");
    EXPECT_EQ(RemoveTrailingSlash("a\\b\\"), "a\\b");
    // Only one trailing separator is removed.
    EXPECT_EQ(RemoveTrailingSlash("a//"), "a/");
    EXPECT_EQ(RemoveTrailingSlash("a"), "a");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
}

TEST(CommonTest, GetPathFromTable)
{
    struct Case
    {
        const char* mRelative;
        const char* mBase;
        const char* mResult;
    };
    // A leading slash or a drive letter makes the relative path absolute, so it is returned
    // unchanged. Each ".." drops one folder from the base, which counts as a folder even without a
    // trailing slash. Once the base is used up or is itself "..", further ".." steps are kept. In
    // these cases a backslash in either path makes the joined result use backslashes.
    const Case aCases[] = {
        {"../x.png", "fonts/main", "fonts/x.png"},
        {"../x", "../", "../../x"},
        {"/abs/x", "base", "/abs/x"},
        {"a\\b", "c", "c\\a\\b"},
        {"C:\\x", "any/folder", "C:\\x"},
        {"./a/b", "base/", "base/a/b"},
        {"x", "", "x"},
        {"../../x", "a/b/c", "a/x"},
        {"../y", "D:\\games\\data", "D:\\games\\y"},
        {"sub/file", "a\\b", "a\\b\\sub\\file"},
        {"../../../x", "a", "../../x"}, // the walk stops once the new path is empty
    };
    for (const Case& c : aCases)
        EXPECT_EQ(GetPathFrom(c.mRelative, c.mBase), c.mResult) << c.mRelative << " from " << c.mBase;
}

// ---- Folders and files ----

TEST(CommonTest, MkDirCreatesEveryMissingFolder)
{
    // Each test gets its own fresh temporary folder, so folders left by earlier runs cannot make a
    // check pass.
    std::string aRoot = gmtest::MakeTempDir("mkdir");
    MkDir(aRoot + "/a/b/c");
    EXPECT_TRUE(IsFolder(aRoot + "/a/b/c"));

    // Backslash separators and a trailing separator are both accepted and produce real nested
    // folders.
    MkDir(aRoot + "\\d\\e\\");
    EXPECT_TRUE(IsFolder(aRoot + "/d/e"));

    MkDir(aRoot + "/f/g/");
    EXPECT_TRUE(IsFolder(aRoot + "/f/g"));

    // An existing folder is left alone, and a file in the way stops the walk quietly.
    MkDir(aRoot + "/a/b/c");
    ASSERT_TRUE(gmtest::WriteFile(aRoot + "/file", "x"));
    // "file" is a regular file, so nothing can be created beneath it. MkDir returns without
    // creating sub and without failing the test.
    MkDir(aRoot + "/file/sub");
    EXPECT_FALSE(IsFolder(aRoot + "/file/sub"));
}

TEST(CommonTest, MkDirCreatesNothingBeforeAnExistingFolderIsFound)
{
    // Relative paths resolve from the working directory, so the test runs inside its temporary
    // folder. "missing/x" creates nothing because no part of it exists yet, while "present/y/z"
    // builds both missing levels under the existing folder.
    std::string aRoot = gmtest::MakeTempDir("mkdirrel");
    char aWorking[4096];
    ASSERT_NE(::getcwd(aWorking, sizeof(aWorking)), nullptr);
    ASSERT_EQ(::chdir(aRoot.c_str()), 0);
    MkDir("missing/x");
    ::mkdir("present", 0777);
    MkDir("present/y/z");
    // Restores the original working directory so later tests do not run inside this temporary
    // folder.
    ASSERT_EQ(::chdir(aWorking), 0);

    EXPECT_FALSE(IsFolder(aRoot + "/missing"));
    EXPECT_TRUE(IsFolder(aRoot + "/present/y/z"));
}

// Only a file that can be read counts; a FIFO without a writer is answered at once, not waited on.
TEST(CommonTest, FileExists)
{
    // Readable regular files count, including an empty one and one reached through a symlink. A
    // missing name, a directory, a FIFO and a path through a file do not.
    std::string aRoot = gmtest::MakeTempDir("exists");
    ASSERT_TRUE(gmtest::WriteFile(aRoot + "/present.txt", "x"));
    ASSERT_TRUE(gmtest::WriteFile(aRoot + "/empty.txt", ""));
    ASSERT_EQ(::mkdir((aRoot + "/folder.txt").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((aRoot + "/fifo.txt").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("present.txt", (aRoot + "/link.txt").c_str()), 0);
    const struct
    {
        const char* mName;
        bool mExists;
    } aCases[] = {
        {"present.txt", true}, {"empty.txt", true}, {"link.txt", true},       {"absent.txt", false},
        {"folder.txt", false}, {"fifo.txt", false}, {"present.txt/x", false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(FileExists(aRoot + "/" + c.mName), c.mExists) << c.mName;
}

TEST(CommonTest, AppDataFolderEndsInSeparator)
{
    struct Case
    {
        const char* mPath;
        const char* mStored;
    };
    // A backslash is appended only when the path is non-empty and does not already end in either
    // separator. The getter and gAppDataFolder hold the same stored text.
    const Case aCases[] = {{"dir", "dir\\"}, {"", ""}, {"dir/", "dir/"}, {"dir\\", "dir\\"}};
    for (const Case& c : aCases)
    {
        SetAppDataFolder(c.mPath);
        EXPECT_EQ(GetAppDataFolder(), c.mStored);
        EXPECT_EQ(gAppDataFolder, c.mStored);
    }
    // Resets the folder to empty so no value leaks into later tests; both system checks report
    // false here.
    SetAppDataFolder("");
    EXPECT_FALSE(CheckFor98Mill());
    EXPECT_FALSE(CheckForVista());
}
