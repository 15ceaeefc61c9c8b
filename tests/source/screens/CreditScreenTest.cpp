// Credits screen: the regular list, the code words and their hidden lists, the pass from one entry to the
// next and back to the start, the lightning's rhythm, and a click ending the screen.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "credits/CrossCreditAnim.h"
#include "credits/FadeCreditAnim.h"
#include "resids/Res.h"
#include "screens/CreditScreen.h"
#include "widgets/WidgetManager.h"

using GameScreens::CreditScreen;

namespace
{
// Records the credits screen's finish callback alongside the other calls the recording model logs.
class CreditModel : public gmtest::RecordingModel
{
public:
    // The base recording model is given a null pointer; these tests only read its call record.
    CreditModel() : gmtest::RecordingModel(nullptr) {}
    // Appends to the same call list that Count reads, so a test can check the screen ended exactly
    // once.
    void OnCreditScreenFinished() override { mCalls.push_back("OnCreditScreenFinished"); }
};

// The kinds of a list's entries: F fade, C cross.
std::string Kinds(const CreditScreen& screen)
{
    std::string kinds;
    for (Credits::CreditAnimation* entry : screen.mEntries)
        kinds += dynamic_cast<Credits::FadeCreditAnim*>(entry) != nullptr ? 'F' : 'C';
    return kinds;
}

class CreditScreenTest : public ::testing::Test
{
protected:
    // Each character goes straight to KeyDown as a key code, so uppercase letters stand for their
    // keys and a character such as '1' can check that keys outside A to Z are ignored.
    void Type(CreditScreen& screen, const std::string& keys)
    {
        for (char key : keys)
            screen.KeyDown(static_cast<Vexa::KeyCode>(key));
    }

    gmtest::ScriptedApp mApp;
    gmtest::MenuResources mResources;
    CreditModel mModel;
};
} // namespace

TEST_F(CreditScreenTest, RegularListTakesItsTitlesFromTheProperties)
{
    mApp.SetString("IDS_GAME_DESIGN", L"Design");
    mApp.SetString("IDS_PROGRAMMER", L"Code");
    CreditScreen screen(&mModel);
    // The regular list has eleven entries: one fade, eight crosses, then two fades, so indices 9
    // and 10 are the closing fades.
    EXPECT_EQ(Kinds(screen), "FCCCCCCCCFF");
    EXPECT_EQ(screen.mEntries[0]->mTitle, "Design");
    EXPECT_EQ(screen.mEntries[9]->mTitle, "Code");
    EXPECT_EQ(screen.mEntries[10]->mTitle, "Mac version by");
    EXPECT_EQ(screen.mEntries[2]->mName, screen.mEntries[7]->mName) << "producer and story: one person";
    EXPECT_NE(screen.mEntries[0]->mLetterImages.size(), 0u) << "the first entry is ready";
}

TEST_F(CreditScreenTest, CodeWordsBringTheirListsAndAnUnfitLetterStartsAfresh)
{
    CreditScreen screen(&mModel);
    struct Case
    {
        const char* keys;
        const char* kinds;
    };
    // All cases run on one screen in order; each relies on the one before having left the typed
    // letters empty.
    const Case cases[] = {
        {"XQV", "FCCCCCCCCF"},                          // X starts nothing; Q starts afresh
        {"WUBEX", "FCCCCCF"},  {"TO1Z", "FCCCCCCCC"},   // keys outside A to Z are ignored
        {"YULF", "FCCCCCF"},   {"WUBQV", "FCCCCCCCCF"}, // Q breaks WUB..., and starts QV
    };
    for (const Case& c : cases)
    {
        Type(screen, c.keys);
        EXPECT_EQ(Kinds(screen), c.kinds) << c.keys;
        EXPECT_EQ(screen.mCurrentEntry, 0u) << c.keys;
        EXPECT_TRUE(screen.mTypedLetters.empty()) << c.keys;
    }
    // The second Q does not continue a code word after the first, so it starts afresh and only one
    // Q stays typed.
    Type(screen, "QQ");
    EXPECT_EQ(screen.mTypedLetters, "Q");
}

TEST_F(CreditScreenTest, AfterTheLastEntryOneUpdatePassesThenTheRegularListStartsAgain)
{
    CreditScreen screen(&mModel);
    Type(screen, "WUBEX");
    int updates = 0;
    // The cap of 100000 updates ends the loop even if the list never finishes.
    while (screen.mCurrentEntry < screen.mEntries.size() && updates < 100000)
    {
        screen.Update();
        updates++;
    }
    // The WUBEX list has seven entries, so index 7 is one past its last.
    ASSERT_EQ(screen.mCurrentEntry, 7u);
    // Two fading entries of 760 updates and five crossing ones.
    EXPECT_GT(updates, 2 * 760);
    EXPECT_EQ(Kinds(screen), "FCCCCCF") << "nothing restarted yet";
    screen.Update();
    EXPECT_EQ(Kinds(screen), "FCCCCCCCCFF");
    EXPECT_EQ(screen.mCurrentEntry, 0u);
}

TEST_F(CreditScreenTest, LightningFirstFlashesAfterThirtyUpdatesWithTheSecondThunder)
{
    CreditScreen screen(&mModel);
    mApp.mWidgetManager->AddWidget(&screen);
    // Thirty updates leave the lightning off; the thirty-first starts the flash.
    for (int update = 1; update <= 30; update++)
        screen.Update();
    EXPECT_EQ(screen.mFlashing, 0);
    screen.Update();
    EXPECT_EQ(screen.mFlashing, 1);
    EXPECT_EQ(mApp.mSamples, (std::vector<int>{gmtest::MenuResources::kThunderSoft}));
    std::vector<int> brightness;
    // Each draw raises the flash brightness by 51, so five draws reach 255 and the sixth drops it
    // to 0 and ends the flash.
    for (int draw = 0; draw < 6; draw++)
    {
        mApp.DrawScreen();
        brightness.push_back(GameScreens::theAlpha);
    }
    EXPECT_EQ(brightness, (std::vector<int>{51, 102, 153, 204, 255, 0}));
    EXPECT_EQ(screen.mFlashing, 0);
    // The screen lives on the stack, so it is removed and the safe-delete list emptied instead of
    // processed.
    mApp.mWidgetManager->RemoveWidget(&screen);
    mApp.mSafeDeleteList.clear();
}

TEST_F(CreditScreenTest, AnyButtonReleaseEndsTheScreen)
{
    // Made on the heap because removing it puts it on the safe-delete list, which the test then
    // processes.
    auto* screen = new CreditScreen(&mModel);
    mApp.mWidgetManager->AddWidget(screen);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, screen);
    mApp.mWidgetManager->MouseMove(400, 300);
    mApp.mWidgetManager->MouseDown(400, 300, -1);
    mApp.mWidgetManager->MouseUp(400, 300, -1);
    EXPECT_EQ(mModel.Count("OnCreditScreenFinished"), 1);
    EXPECT_EQ(mApp.mSamples.back(), gmtest::MenuResources::kClick);
    mApp.mWidgetManager->RemoveWidget(screen);
    ASSERT_EQ(mApp.mSafeDeleteList.size(), 1u);
    mApp.ProcessSafeDeleteList();
}
