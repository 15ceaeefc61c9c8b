// The music list: which elements bind which song ids, the two places a file is looked for, and the
// loading steps counted for the title screen's bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "ShellTestSupport.h"
#include "TestEnvironment.h"
#include "sound/MusicInterface.h"

namespace
{
// Loads a song when its file exists, and records every attempt.
struct RecordingMusic : Vexa::MusicInterface
{
    bool LoadMusic(int songId, const std::string& fileName) override
    {
        mAttempts.emplace_back(songId, fileName);
        struct stat info;
        return stat(fileName.c_str(), &info) == 0;
    }
    std::vector<std::pair<int, std::string>> mAttempts;
};

// A data folder for one test, named by GRAVEMONT_DATA while the object lives.
class DataFolder
{
public:
    DataFolder()
    {
        mPath = gmtest::MakeTempDir("music");
        mkdir((mPath + "/properties").c_str(), 0755);
        mkdir((mPath + "/music").c_str(), 0755);
        setenv("GRAVEMONT_DATA", mPath.c_str(), 1);
    }
    ~DataFolder() { unsetenv("GRAVEMONT_DATA"); }
    void Write(const std::string& name, const std::string& text)
    {
        gmtest::WriteFile(mPath + "/" + name, text);
    }

    std::string mPath;
};

class MusicListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mMusic = new RecordingMusic();
        mApp.mMusicInterface = mMusic;
    }
    void TearDown() override
    {
        mApp.mMusicInterface = nullptr;
        delete mMusic;
    }

    DataFolder mData;
    gmtest::ShellTestApp mApp;
    RecordingMusic* mMusic = nullptr;
};
} // namespace

TEST_F(MusicListTest, TenSongsAnywhereInTheDocumentCountTenSteps)
{
    const char* names[] = {"MainMenu", "Credits", "Hallway",  "Puzzle",    "Match3",
                           "Ropes",    "FlyGame", "FishGame", "SimonSays", "LastItem"};
    std::string xml = "<?xml version=\"1.0\"?>\n<Music><Songs>\n";
    for (int id = 0; id < 10; ++id)
    {
        mData.Write(std::string("song") + std::to_string(id) + ".ogg", "x");
        // Nesting does not matter; other attributes and text are ignored.
        xml += std::string(id % 2 == 0 ? "<Group>" : "") + "<" + names[id] + " volume=\"3\" path=\"song" +
               std::to_string(id) + ".ogg\">text</" + names[id] + ">" + (id % 2 == 0 ? "</Group>" : "") +
               "\n";
    }
    xml += "</Songs></Music>\n";
    mData.Write("properties/music.xml", xml);

    mApp.ParseMusicXML();
    EXPECT_EQ(mApp.mCompletedLoadingThreadTasks, 10);
    ASSERT_EQ(mMusic->mAttempts.size(), 10u);
    for (int id = 0; id < 10; ++id)
    {
        EXPECT_EQ(mMusic->mAttempts[id].first, id);
        EXPECT_EQ(mMusic->mAttempts[id].second, mData.mPath + "/song" + std::to_string(id) + ".ogg");
    }
}

TEST_F(MusicListTest, EntriesAreMatchedExactlyAndCountedWhetherOrNotTheyLoad)
{
    mData.Write("music/menu.it", "x");
    mData.Write("properties/music.xml", "<Music>\n"
                                        "  <MainMenu path=\"menu.it\"/>\n"    // found in music/
                                        "  <Hallway path=\"nowhere.ogg\"/>\n" // found nowhere: counted
                                        "  <Credits/>\n"                      // no path: skipped
                                        "  <mainmenu path=\"menu.it\"/>\n"    // other case: ignored
                                        "  <Theme path=\"menu.it\"/>\n"       // not a song: ignored
                                        "  <LastItem path=\"music/menu.it\"/>\n"
                                        "</Music>\n");
    mApp.ParseMusicXML();
    EXPECT_EQ(mApp.mCompletedLoadingThreadTasks, 3);
    const std::string base = mData.mPath + "/";
    const std::vector<std::pair<int, std::string>> expected = {
        {0, base + "menu.it"},           {0, base + "music/menu.it"}, {2, base + "nowhere.ogg"},
        {2, base + "music/nowhere.ogg"}, {9, base + "music/menu.it"},
    };
    EXPECT_EQ(mMusic->mAttempts, expected);
}

// A song's path names a file of the data folder, whatever its spelling: one that climbs out is not tried,
// and an absolute one elsewhere is looked for at that place under the data folder.
TEST_F(MusicListTest, PathsNameFilesOfTheDataFolderOnly)
{
    const std::string outside = gmtest::MakeTempDir("outside") + "/song.ogg";
    gmtest::WriteFile(outside, "x");
    mData.Write("properties/music.xml", "<Music>\n"
                                        "  <MainMenu path=\"../../song.ogg\"/>\n"
                                        "  <Credits path=\"" +
                                            outside +
                                            "\"/>\n"
                                            "  <Hallway path=\"a/../b.ogg\"/>\n"
                                            "</Music>\n");
    mApp.ParseMusicXML();
    EXPECT_EQ(mApp.mCompletedLoadingThreadTasks, 3);
    const std::string base = mData.mPath + "/";
    const std::vector<std::pair<int, std::string>> expected = {
        {1, base + outside.substr(1)},
        {1, base + "music" + outside},
        {2, base + "b.ogg"},
        {2, base + "music/b.ogg"},
    };
    EXPECT_EQ(mMusic->mAttempts, expected);
}

TEST_F(MusicListTest, EntriesBeforeAParseErrorStayAndAMissingListLoadsNothing)
{
    mApp.ParseMusicXML();
    EXPECT_EQ(mApp.mCompletedLoadingThreadTasks, 0);
    EXPECT_TRUE(mMusic->mAttempts.empty());

    mData.Write("properties/music.xml", "<Music><Puzzle path=\"a.ogg\"/><Ropes path=\"b.ogg\"></Music>"
                                        "<Match3 path=\"c.ogg\"/>");
    mApp.ParseMusicXML();
    ASSERT_GE(mMusic->mAttempts.size(), 2u);
    EXPECT_EQ(mMusic->mAttempts.front().first, 3);
    EXPECT_EQ(mMusic->mAttempts.back().first, 5) << "nothing after the mismatched end tag";
    EXPECT_EQ(mApp.mCompletedLoadingThreadTasks, 2);
}
