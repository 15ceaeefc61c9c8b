// The loading thread's work, run on the test's thread against a manager whose groups load a given
// number of resources: counting, stopping on shutdown, and a failed group ending the start.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "ShellTestSupport.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"

namespace
{
// Each group loads its number of resources; the failing group records an error at its given resource.
class ScriptedManager : public Vexa::ResourceManager
{
public:
    explicit ScriptedManager(Vexa::VexaAppBase* app) : Vexa::ResourceManager(app) {}

    void StartLoadResources(const std::string& group) override
    {
        Vexa::ResourceManager::StartLoadResources(group);
        mGroup = group;
        mLoaded = 0;
        mStarted.push_back(group);
    }
    bool LoadNextResource() override
    {
        if (HadError() || mLoaded == mSizes[mGroup])
            return false;
        if (mGroup == mFailingGroup && mLoaded == mFailAt)
            return Fail("Failed to load image: images/broken");
        ++mLoaded;
        return true;
    }

    std::map<std::string, int> mSizes = {
        {"Game", 5}, {"OptionsDlg", 3}, {"User_TopPlayers", 2}, {"MainMenu", 4}};
    std::string mFailingGroup;
    int mFailAt = 0;
    std::string mGroup;
    int mLoaded = 0;
    std::vector<std::string> mStarted;
};

struct CountingMusic : Vexa::MusicInterface
{
    bool LoadMusic(int, const std::string&) override
    {
        mLoads++;
        return true;
    }
    int mLoads = 0;
};

class LoadingThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        delete mApp.mResourceManager;
        mManager = new ScriptedManager(&mApp);
        mApp.mResourceManager = mManager;
        mApp.mMusicInterface = &mMusic;
    }
    void TearDown() override { mApp.mMusicInterface = nullptr; }

    gmtest::MessageBoxAnswer mAnswer{IDOK};
    gmtest::ShellTestApp mApp;
    ScriptedManager* mManager = nullptr;
    CountingMusic mMusic;
};
} // namespace

TEST_F(LoadingThreadTest, AFailedGroupIsShownAndTheStartEndsWithAFailureStatus)
{
    mManager->mFailingGroup = "Game";
    mManager->mFailAt = 2;
    mApp.LoadingThreadProc();

    const std::vector<std::string> order = {"Game", "OptionsDlg", "User_TopPlayers", "MainMenu"};
    EXPECT_EQ(mManager->mStarted, order);
    EXPECT_EQ(mApp.mCompletedLoadingThreadTasks, 2 + 3 + 2 + 4) << "one step per resource loaded";
    // The group's error after that group; the binding then finds the group's first id missing.
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 2);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastCaption, "FATAL ERROR");
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText.rfind("Image resource not found: ", 0), 0u)
        << gmtest::MessageBoxAnswer::sLastText;
    EXPECT_TRUE(mApp.mShutdownRequested);
    EXPECT_EQ(mApp.mExitStatus, 1);
    EXPECT_EQ(mMusic.mLoads, 0) << "the music list is not read";

    // The update that notices the end of loading leaves the program on the title screen.
    mApp.mLoadingThreadDone = true;
    mApp.Tick();
    EXPECT_EQ(mApp.mBoard, nullptr);
}

TEST_F(LoadingThreadTest, ShutdownStopsAtTheNextResourceWithoutAWord)
{
    mApp.mShutdown = true;
    mApp.LoadingThreadProc();
    EXPECT_EQ(mApp.mCompletedLoadingThreadTasks, 1);
    EXPECT_EQ(mManager->mStarted.size(), 1u);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 0);
    EXPECT_FALSE(mApp.mShutdownRequested);
    EXPECT_EQ(mApp.mExitStatus, 0);
    mApp.mShutdown = false;
}
