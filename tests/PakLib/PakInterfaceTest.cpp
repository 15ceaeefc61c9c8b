// Tests of the resource archive (registration, reading, search) and the pak-aware file calls.
#include "PakInterface.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace
{
// One archive entry as the tests describe it: stored name with its case and separators, the data
// bytes, and the 64-bit time written into the directory.
struct Entry
{
    std::string mName;
    std::string mData;
    uint64_t mTime;
};

// Appends the low `bytes` bytes of value, most significant first; for example, value 0x0102 with
// bytes 4 appends 00 00 01 02.
void PutBigEndian(std::string* out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The archive's plain bytes: header, directory (with or without its end byte), data.
std::string ArchiveBytes(const std::vector<Entry>& entries, bool endByte = true, uint32_t magic = 0xBAC04AC0,
                         uint32_t version = 0)
{
    // The directory entries come first and the data follow in the same order, so each entry's data
    // start where the previous entry's data end.
    std::string out;
    PutBigEndian(&out, magic, 4);
    PutBigEndian(&out, version, 4);
    for (const Entry& e : entries)
    {
        // A zero byte opens each directory entry, and the 0x80 end byte closes the directory.
        out.push_back(0);
        // The name length takes one byte, so these entries only hold names of up to 255 bytes.
        out.push_back(static_cast<char>(e.mName.size()));
        out += e.mName;
        PutBigEndian(&out, e.mData.size(), 4);
        PutBigEndian(&out, e.mTime, 8);
    }
    if (endByte)
        out.push_back(static_cast<char>(0x80));
    for (const Entry& e : entries)
        out += e.mData;
    return out;
}

// XORs every byte with kPakScrambleByte. Applying it twice gives back the input, so AddPakFile
// must undo it to read the plain layout.
std::string Scramble(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ kPakScrambleByte);
    return bytes;
}

class PakInterfaceTest : public testing::Test
{
protected:
    // Each test gets its own temporary folder, so archive files of different tests never meet.
    void SetUp() override { mDir = gmtest::MakeTempDir("pak"); }

    // Writes the scrambled form of plainBytes and returns the path for AddPakFile.
    std::string WriteArchive(const std::string& name, const std::string& plainBytes)
    {
        std::string path = mDir + "/" + name;
        EXPECT_TRUE(gmtest::WriteFile(path, Scramble(plainBytes)));
        return path;
    }

    // The 7-byte buffer makes any entry longer than 7 bytes take several FRead calls, so the
    // entry's position must carry over between calls. The loop stops on 0 or a negative count.
    std::string ReadAll(PFILE* file)
    {
        std::string out;
        char buffer[7];
        int n;
        while ((n = mPak.FRead(buffer, 1, sizeof(buffer), file)) > 0)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }

    std::string mDir;
    PakInterface mPak;
};

// The last entry has empty data and an all-ones time, so a size of 0 and the full 64 bits of the
// time are both checked. The names use backslashes and mixed case.
const std::vector<Entry> kThree = {
    {"images\\Title.png", "PNGDATA-0123456789", 0x0102030405060708ull},
    {"properties\\default.xml", "<xml a=\"1\"/>\r\nline two\r\n", 0x01D0000000000001ull},
    {"sounds\\click.wav", "", 0xFFFFFFFFFFFFFFFFull},
};

TEST_F(PakInterfaceTest, ListsEntriesWithOffsetsSizesAndTimes)
{
    std::string path = WriteArchive("main.pak", ArchiveBytes(kThree));
    ASSERT_TRUE(mPak.AddPakFile(path));

    // Header 8 bytes, each entry 1 + 1 + name + 4 + 8, then the end byte.
    int32_t dataStart = 8 + 1;
    // Name lengths are 16, 22 and 16 bytes, so data start at 9 + 30 + 36 + 30 = 105; the entries
    // then begin at 105, 123 (after 18 bytes) and 147 (after 24 bytes).
    for (const Entry& e : kThree)
        dataStart += 14 + static_cast<int32_t>(e.mName.size());

    const PakInterface::PakRecordMap& records = mPak.GetRecordMap();
    ASSERT_EQ(records.size(), 4u); // the three entries and the archive itself
    int32_t start = dataStart;
    for (const Entry& e : kThree)
    {
        // Keys are the stored names upper-cased, with the backslashes kept.
        std::string key = e.mName;
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        auto it = records.find(key);
        ASSERT_NE(it, records.end()) << key;
        EXPECT_EQ(it->second.mFileName, e.mName);
        EXPECT_EQ(it->second.mStartPos, start);
        EXPECT_EQ(it->second.mSize, static_cast<int32_t>(e.mData.size()));
        EXPECT_EQ(it->second.mFileTime, e.mTime);
        start += static_cast<int32_t>(e.mData.size());

        // Opening by the stored name gives a handle with mRecord set, which shows the bytes come
        // from the archive and not from disk.
        PFILE* file = mPak.FOpen(e.mName.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_NE(file->mRecord, nullptr);
        EXPECT_EQ(ReadAll(file), e.mData);
        EXPECT_EQ(mPak.FClose(file), 0);
    }

    // Names are found whatever their case and separators.
    PFILE* file = mPak.FOpen("sounds/../IMAGES//title.PNG", "RT");
    // The upper-case mode "RT" still opens for reading.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), kThree[0].mData);
    mPak.FClose(file);
}

TEST_F(PakInterfaceTest, RefusesDamagedArchives)
{
    struct Case
    {
        const char* mWhat;
        std::string mBytes;
    };
    std::string good = ArchiveBytes(kThree);
    std::string tooLong = ArchiveBytes({{"a", "abc", 0}});
    // Dropping the last data byte leaves "a"'s 3 data bytes one byte short of the file's end.
    tooLong.pop_back(); // the entry's data now reaches past the end
    std::string hugeSize = ArchiveBytes({{"a", "abc", 0}});
    // Byte 8 is the entry's zero byte, 9 its length byte and 10 the name "a", so the size starts
    // at 11 and this sets its most significant byte.
    hugeSize[8 + 2 + 1] = static_cast<char>(0x7F); // size 0x7F000003
    const Case cases[] = {
        {"wrong magic", ArchiveBytes(kThree, true, 0xBAC04AC1)},
        {"wrong version", ArchiveBytes(kThree, true, 0xBAC04AC0, 1)},
        {"header cut short", good.substr(0, 6)},
        {"entry cut short", good.substr(0, 8 + 1 + 1 + 5)},
        {"data past the end", tooLong},
        {"size past the end", hugeSize},
        {"empty file", ""},
    };
    for (const Case& c : cases)
    {
        // A fresh PakInterface for each case keeps records from earlier cases out of the count
        // below.
        PakInterface pak;
        std::string path = WriteArchive("bad.pak", c.mBytes);
        EXPECT_FALSE(pak.AddPakFile(path)) << c.mWhat;
        // Only the archive's own entry is registered.
        EXPECT_EQ(pak.GetRecordMap().size(), 1u) << c.mWhat;
        EXPECT_EQ(pak.FOpen("a", "rb"), nullptr) << c.mWhat;
    }
    // A file that cannot be opened leaves no record at all, unlike a damaged one.
    EXPECT_FALSE(mPak.AddPakFile(mDir + "/missing.pak"));
    EXPECT_TRUE(mPak.GetRecordMap().empty());
}

TEST_F(PakInterfaceTest, DirectoryEndingAtOnceOrAtTheEndOfTheFile)
{
    // Header plus end byte only: the archive's own entry is the one record.
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("empty.pak", ArchiveBytes({}))));
    EXPECT_EQ(mPak.GetRecordMap().size(), 1u);

    // Without the end byte the directory runs to the end of the file; data are then empty.
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(WriteArchive("noend.pak", ArchiveBytes({{"a\\b", "", 7}}, false))));
    ASSERT_EQ(pak.GetRecordMap().count("A\\B"), 1u);
    // 8 header bytes, 14 fixed entry bytes and the 3 bytes of "a\b" give 25; no end byte is
    // counted.
    EXPECT_EQ(pak.GetRecordMap().at("A\\B").mStartPos, 8 + 14 + 3);
}

// Both names fold to the key X\A.TXT, so the second archive's entry replaces the first, and the
// entry "b", which only the first archive holds, stays readable.
TEST_F(PakInterfaceTest, LaterArchiveReplacesEntriesOfTheSameName)
{
    ASSERT_TRUE(
        mPak.AddPakFile(WriteArchive("one.pak", ArchiveBytes({{"x\\a.txt", "first", 1}, {"b", "bee", 2}}))));
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("two.pak", ArchiveBytes({{"X\\A.TXT", "second!", 3}}))));
    PFILE* file = mPak.FOpen("x/a.txt", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "second!");
    // The replaced record keeps the name as the later archive stored it.
    EXPECT_EQ(file->mRecord->mFileName, "X\\A.TXT");
    mPak.FClose(file);
    file = mPak.FOpen("b", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "bee");
    mPak.FClose(file);
}

// The 4-byte "pad" entry puts "t" at a non-zero offset in the archive, so the positions checked
// below must be relative to the entry.
class OpenedEntryTest : public PakInterfaceTest
{
protected:
    void Open(const std::string& data)
    {
        ASSERT_TRUE(
            mPak.AddPakFile(WriteArchive("t.pak", ArchiveBytes({{"pad", "0123", 0}, {"t", data, 0}}))));
        mFile = mPak.FOpen("t", "rb");
        ASSERT_NE(mFile, nullptr);
    }
    void TearDown() override { mPak.FClose(mFile); }

    PFILE* mFile = nullptr;
};

TEST_F(OpenedEntryTest, ReadCountsWholeElementsAndRefusesZeroSize)
{
    Open("abcde");
    char buffer[8] = {};
    // A zero size, a zero count or a negative size each read nothing and leave the position at 0.
    EXPECT_EQ(mPak.FRead(buffer, 0, 5, mFile), 0);
    EXPECT_EQ(mPak.FRead(buffer, 2, 0, mFile), 0);
    EXPECT_EQ(mPak.FRead(buffer, -1, 5, mFile), 0);
    EXPECT_EQ(mPak.FTell(mFile), 0);
    // Two whole elements of 2, and the partial fifth byte copied too.
    EXPECT_EQ(mPak.FRead(buffer, 2, 3, mFile), 2);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(mPak.FTell(mFile), 5);
    EXPECT_TRUE(mPak.FEof(mFile));
    EXPECT_EQ(mPak.FRead(buffer, 1, 1, mFile), 0);
}

TEST_F(OpenedEntryTest, SeekClampsToTheFile)
{
    Open("0123456789");
    struct Case
    {
        long mOffset;
        int mOrigin;
        long mExpected;
    };
    const Case cases[] = {
        {4, SEEK_SET, 4},     {3, SEEK_CUR, 7},  {0, SEEK_END, 10},
        {-2, SEEK_END, 8},    {5, SEEK_CUR, 10}, {-100, SEEK_CUR, 0},
        {1000, SEEK_SET, 10}, {-1, SEEK_SET, 0}, {0x7FFFFFFFL, SEEK_END, 10},
    };
    // Cases run in order on one handle, so each SEEK_CUR case starts where the previous case
    // ended. For example, 8 + 5 = 13 clamps to 10, and 0 - 100 clamps to 0. Each call returns 0
    // even when clamped, and 0x7FFFFFFF past the end gives 10.
    for (const Case& c : cases)
    {
        EXPECT_EQ(mPak.FSeek(mFile, c.mOffset, c.mOrigin), 0);
        EXPECT_EQ(mPak.FTell(mFile), c.mExpected) << c.mOffset << " from " << c.mOrigin;
    }
    mPak.FSeek(mFile, 0, SEEK_END);
    EXPECT_TRUE(mPak.FEof(mFile));
    // At the end FGetC returns -1.
    EXPECT_EQ(mPak.FGetC(mFile), -1);
}

TEST_F(OpenedEntryTest, GetCSkipsCarriageReturnsAndUnGetCStepsBackThreeBytes)
{
    Open("\r<?x\r\ny");
    // The leading "\r" is skipped, so the first character is '<'.
    EXPECT_EQ(mPak.FGetC(mFile), '<');
    EXPECT_EQ(mPak.FGetC(mFile), '?');
    EXPECT_EQ(mPak.FGetC(mFile), 'x');
    // Each UnGetC returns its argument. After three of them the same three characters come back in
    // order.
    EXPECT_EQ(mPak.UnGetC('x', mFile), 'x');
    EXPECT_EQ(mPak.UnGetC('?', mFile), '?');
    EXPECT_EQ(mPak.UnGetC('<', mFile), '<');
    EXPECT_EQ(mPak.FGetC(mFile), '<');
    EXPECT_EQ(mPak.FGetC(mFile), '?');
    EXPECT_EQ(mPak.FGetC(mFile), 'x');
    // "\r\n" yields only '\n'.
    EXPECT_EQ(mPak.FGetC(mFile), '\n');
    EXPECT_EQ(mPak.FGetC(mFile), 'y');
    EXPECT_EQ(mPak.FGetC(mFile), -1);
    EXPECT_TRUE(mPak.FEof(mFile));

    // Never steps back before the start.
    mPak.FSeek(mFile, 0, SEEK_SET);
    // At position 0, UnGetC still returns its argument, but the position stays 0.
    EXPECT_EQ(mPak.UnGetC('q', mFile), 'q');
    EXPECT_EQ(mPak.FTell(mFile), 0);
}

TEST_F(OpenedEntryTest, GetSReturnsLinesWithoutCarriageReturns)
{
    Open("first\r\nsecond line\r\n\r\nlast");
    char buffer[64];
    std::vector<std::string> lines;
    while (mPak.FGetS(buffer, sizeof(buffer), mFile) != nullptr)
        lines.push_back(buffer);
    // The empty line between the two "\r\n" pairs comes back as "\n". The last line has no newline
    // and is returned as it is. After the end, FGetS keeps returning nullptr.
    EXPECT_EQ(lines, (std::vector<std::string>{"first\n", "second line\n", "\n", "last"}));
    EXPECT_EQ(mPak.FGetS(buffer, sizeof(buffer), mFile), nullptr);
}

TEST_F(OpenedEntryTest, GetSStoresAtMostSizeMinusOneCharacters)
{
    Open("abcdefg\n");
    char buffer[8];
    std::vector<std::string> pieces;
    for (;;)
    {
        std::memset(buffer, '#', sizeof(buffer));
        // Size 4 stores at most 3 characters and a terminator, so "abcdefg\n" comes out as "abc",
        // "def" and "g\n".
        if (mPak.FGetS(buffer, 4, mFile) == nullptr)
            break;
        EXPECT_EQ(buffer[4], '#'); // nothing written past the size given
        pieces.push_back(buffer);
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"abc", "def", "g\n"}));
    mPak.FSeek(mFile, 0, SEEK_SET);
    // Size 0 gives nullptr. Size 1 succeeds with only the terminator stored.
    EXPECT_EQ(mPak.FGetS(buffer, 0, mFile), nullptr);
    ASSERT_NE(mPak.FGetS(buffer, 1, mFile), nullptr);
    EXPECT_STREQ(buffer, "");
}

TEST_F(PakInterfaceTest, WriteModesNeverLookIntoTheArchive)
{
    std::string target = mDir + "/out.txt";
    std::string stored = target;
    // The stored name is the full target path with backslashes, so reading target finds the
    // archived entry.
    std::replace(stored.begin(), stored.end(), '/', '\\');
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("w.pak", ArchiveBytes({{stored, "archived", 0}}))));

    PFILE* file = mPak.FOpen(target.c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->mRecord, nullptr);
    mPak.FClose(file);

    // "w" opens a real file through mFP and ignores the archived entry of the same name. The stat
    // call confirms the file now exists on disk.
    file = mPak.FOpen(target.c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mRecord, nullptr);
    ASSERT_NE(file->mFP, nullptr);
    EXPECT_EQ(mPak.FClose(file), 0);
    struct stat st;
    EXPECT_EQ(stat(target.c_str(), &st), 0);
}

TEST(PakFixFileName, NormalisesNames)
{
    // Each result is upper-cased, with runs of either separator folded into one backslash. ".."
    // removes the component before it, while a leading ".." or one right after the root stays or
    // is dropped as shown. A single "." is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"images/../Sounds//A.wav", "SOUNDS\\A.WAV"},
        {"a\\b\\..\\c", "A\\C"},
        {"\\a\\..\\b", "\\B"},
        {"\\..\\b", "\\B"},
        {"a/b/../../c", "C"},
        {"../x", "..\\X"},
        {"a//b\\\\/c", "A\\B\\C"},
        {"a/..b/c", "B\\C"},
        {"Data/Particles/fire.psi", "DATA\\PARTICLES\\FIRE.PSI"},
        {"a/./b", "A\\.\\B"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PakInterface::FixFileName(in), out) << in;
}

TEST_F(PakInterfaceTest, SearchReportsArchivedMatchesInKeyOrderThenTheFileSystem)
{
    std::string base = mDir;
    std::replace(base.begin(), base.end(), '/', '\\');
    // The names sit under the test folder with backslashes. The entries c.jpg and sounds\a.png
    // must not match images\*.png.
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("s.pak", ArchiveBytes({{base + "\\images\\b.PNG", "bb", 0},
                                                                    {base + "\\images\\a.png", "a", 0},
                                                                    {base + "\\images\\c.jpg", "ccc", 0},
                                                                    {base + "\\sounds\\a.png", "s", 0}}))));
    ASSERT_EQ(mkdir((mDir + "/images").c_str(), 0755), 0);
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/images/disk.png", "d"));

    _WIN32_FIND_DATA data;
    // Filling with 0xAB shows that every checked field is really written.
    std::memset(&data, 0xAB, sizeof(data));
    void* handle = mPak.FindFirstFile((mDir + "/images/*.png").c_str(), &data);
    ASSERT_NE(handle, nullptr);
    // The reported name is the part after the last separator, in its stored case. Archived matches
    // come in key order (A.PNG before B.PNG), with size in nFileSizeLow and zero attributes and
    // times.
    EXPECT_STREQ(data.cFileName, "a.png");
    EXPECT_EQ(data.nFileSizeLow, 1u);
    EXPECT_EQ(data.dwFileAttributes, 0u);
    EXPECT_EQ(data.ftCreationTime, 0u);
    EXPECT_EQ(data.ftLastAccessTime, 0u);
    EXPECT_EQ(data.ftLastWriteTime, 0u);
    ASSERT_TRUE(mPak.FindNextFile(handle, &data));
    EXPECT_STREQ(data.cFileName, "b.PNG");
    EXPECT_EQ(data.nFileSizeLow, 2u);
    // Then the folder on disk, found although the pattern was upper-cased.
    ASSERT_TRUE(mPak.FindNextFile(handle, &data));
    EXPECT_STREQ(data.cFileName, "disk.png");
    EXPECT_FALSE(mPak.FindNextFile(handle, &data));
    EXPECT_TRUE(mPak.FindClose(handle));

    // ".*" after the star takes every name under the folder part.
    std::set<std::string> all;
    // Backslashes in the pattern still reach the folder on disk, since disk.png is found. The set
    // compares the names without regard to order.
    handle = mPak.FindFirstFile((base + "\\images\\*.*").c_str(), &data);
    ASSERT_NE(handle, nullptr);
    do
        all.insert(data.cFileName);
    while (mPak.FindNextFile(handle, &data));
    mPak.FindClose(handle);
    EXPECT_EQ(all, (std::set<std::string>{"a.png", "b.PNG", "c.jpg", "disk.png"}));

    // A pattern without a star matches nothing in the archive.
    EXPECT_EQ(mPak.FindFirstFile((base + "\\images\\a.png").c_str(), &data), nullptr);
    // FindClose accepts nullptr and returns true.
    EXPECT_TRUE(mPak.FindClose(nullptr));
}

// ---- Pak-aware calls over plain files ----

class PlainFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDir = gmtest::MakeTempDir("data");
        // The p_ calls below resolve relative names against GRAVEMONT_DATA. TearDown removes it so
        // later tests do not see this folder.
        setenv("GRAVEMONT_DATA", mDir.c_str(), 1);
    }
    void TearDown() override { unsetenv("GRAVEMONT_DATA"); }

    std::string mDir;
};

TEST_F(PlainFileTest, OpensBackslashPathsInTheDataFolder)
{
    ASSERT_EQ(mkdir((mDir + "/properties").c_str(), 0755), 0);
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/properties/default.xml", "<a/>"));
    EXPECT_EQ(p_fopen("properties\\missing.xml", "rb"), nullptr);
    PFILE* file = p_fopen("properties\\default.xml", "rb");
    ASSERT_NE(file, nullptr);
    // A file from disk has no record and starts at position 0.
    EXPECT_EQ(file->mRecord, nullptr);
    EXPECT_EQ(file->mPos, 0);
    char buffer[8] = {};
    // The same FRead counting as for archived entries: zero size reads nothing, and 2×3 over 4
    // bytes counts 2 elements.
    EXPECT_EQ(p_fread(buffer, 0, 4, file), 0);
    EXPECT_EQ(p_fread(buffer, 2, 3, file), 2);
    EXPECT_STREQ(buffer, "<a/>");
    EXPECT_TRUE(p_feof(file));
    EXPECT_EQ(p_fclose(file), 0);
}

TEST_F(PlainFileTest, UnGetCTakesThreeBytesBack)
{
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/t.txt", "\xEF\xBB\xBFrest"));
    PFILE* file = p_fopen("t.txt", "rb");
    ASSERT_NE(file, nullptr);
    // The three bytes read are the EF BB BF prefix. Three p_ungetc calls restore them in order.
    int a = p_fgetc(file), b = p_fgetc(file), c = p_fgetc(file);
    EXPECT_EQ(c, 0xBF);
    EXPECT_EQ(p_ungetc(c, file), c);
    EXPECT_EQ(p_ungetc(b, file), b);
    EXPECT_EQ(p_ungetc(a, file), a);
    EXPECT_EQ(p_fgetc(file), 0xEF);
    EXPECT_EQ(p_fgetc(file), 0xBB);
    EXPECT_EQ(p_fgetc(file), 0xBF);
    EXPECT_EQ(p_fgetc(file), 'r');
    EXPECT_EQ(p_fseek(file, 0, SEEK_END), 0);
    // 3 prefix bytes plus "rest" make 7.
    EXPECT_EQ(p_ftell(file), 7);
    p_fclose(file);
}

TEST_F(PlainFileTest, SearchesBackslashPatternsInTheDataFolder)
{
    ASSERT_EQ(mkdir((mDir + "/levels").c_str(), 0755), 0);
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/levels/one.xml", "1"));
    ASSERT_TRUE(gmtest::WriteFile(mDir + "/levels/two.txt", "2"));
    _WIN32_FIND_DATA data;
    // Only one.xml matches *.xml. p_FindClose returns 0 on success, and an absent folder or a null
    // pattern gives nullptr.
    void* search = p_FindFirstFile("levels\\*.xml", &data);
    ASSERT_NE(search, nullptr);
    EXPECT_STREQ(data.cFileName, "one.xml");
    EXPECT_FALSE(p_FindNextFile(search, &data));
    EXPECT_EQ(p_FindClose(search), 0);
    EXPECT_EQ(p_FindFirstFile("absent\\*.xml", &data), nullptr);
    EXPECT_EQ(p_FindFirstFile(nullptr, &data), nullptr);
}
} // namespace
