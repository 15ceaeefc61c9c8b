// The fly swatting game and its statistics page: reveal pacing and value column, flights, swats with their
// texts and counters, a scripted win, a loss with replay, the countdown and clock, the tuning file, missing
// pictures, and the picture drawn into a memory screen.
#include "minigames/flygame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "DisplayTestSupport.h"
#include "DrawRecorder.h"
#include "MiniGamePictures.h"
#include "MiniGameTestSupport.h"
#include "core/MTRand.h"
#include "graphics/Graphics.h"
#include "items/AnimBonusItem.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "resids/Res.h"
#include "room/BonusText.h"
#include "widgets/HyperlinkWidget.h"

using gmtest::DrawCall;
using gmtest::DrawRecorder;
using MiniGames::FlyGame;
using MiniGames::FlyStats;
using MiniGames::Splat;
using minigametest::GameTestApp;
using minigametest::MemoryScreen;
using minigametest::Near;
using minigametest::QuadrantPicture;
using minigametest::RecordingFont;
using minigametest::WriteSolidPng;
using minigametest::XY;
using Vexa::TRect;

namespace
{
enum Sound
{
    SWAT = 301,
    MISS,
    STAT
};

constexpr uint32_t kSwatterColour = 0xFFFF00FF;
constexpr uint32_t kPaperColour = 0xFFC8A060;
constexpr uint32_t kBorderColour = 0xFF008000;

// ---- Statistics ----

TEST(FlyStatsTest, RevealsALineEvery101UpdatesAndEndsAfterTheTenth)
{
    GameTestApp app;
    Vexa::SOUND_FLY_STAT = STAT;
    FlyStats stats;
    int ended = 0;
    for (int call = 1; call <= 1111; call++)
    {
        const bool done = stats.Update();
        if (done)
            ended = call;
        if (call == 100)
        {
            EXPECT_EQ(stats.mLinesShown, 0);
        }
        if (call == 101)
        {
            EXPECT_EQ(stats.mLinesShown, 1);
        }
        if (call == 1010)
        {
            EXPECT_EQ(stats.mLinesShown, 10);
        }
    }
    EXPECT_EQ(ended, 1111);
    EXPECT_EQ(stats.mLinesShown, 11);
    EXPECT_EQ(std::count_if(app.mPlayed.begin(), app.mPlayed.end(), [](auto& p) { return p.sound == STAT; }),
              11);

    // Finish shows everything at once; the reveal still ends at the next pass of its counter.
    FlyStats finished;
    finished.Finish();
    EXPECT_EQ(finished.mLinesShown, 11);
    for (int call = 1; call <= 100; call++)
        ASSERT_FALSE(finished.Update()) << call;
    EXPECT_TRUE(finished.Update());
    EXPECT_EQ(finished.mLinesShown, 12);
}

TEST(FlyStatsTest, ValueColumnShowsRevealedLinesAndPercentages)
{
    GameTestApp app;
    struct Case
    {
        int total, caught, doubles, supers, misses, hits, shown;
        const char* expected;
    };
    const Case cases[] = {
        // 6 flies with one click: one super swat, one hit; 3 hits and 1 miss give 75 per cent.
        {10, 6, 0, 1, 1, 3, 11, "  10\n   6\n  60%\n   0\n   0\n   0\n   1\n   1\n   3\n  75%"},
        {10, 6, 0, 1, 1, 3, 2, "  10\n   6\n\n\n\n\n\n\n\n"},
        // No flight and no click: both percentages stay empty.
        {0, 0, 0, 0, 0, 0, 11, "   0\n   0\n\n   0\n   0\n   0\n   0\n   0\n   0\n"},
        // Single precision: 1 of 3 is 33.333334 per cent.
        {3, 1, 1, 0, 2, 1, 10, "   3\n   1\n  33%\n   1\n   0\n   0\n   0\n   2\n   1\n  33%"},
    };
    for (const Case& c : cases)
    {
        FlyStats stats;
        stats.mTotalEnergy = c.total;
        stats.mEnergyCaught = c.caught;
        stats.mDoubleSwats = c.doubles;
        stats.mSuperSwats = c.supers;
        stats.mTotalMisses = c.misses;
        stats.mTotalHits = c.hits;
        stats.mLinesShown = c.shown;
        EXPECT_EQ(stats.GetStatsString(), c.expected);
    }
    FlyStats hits;
    hits.mTotalHits = 7;
    EXPECT_EQ(hits.GetHitsString(), "Hits: 7");
}

// ---- The game ----

class FlyGameTest : public minigametest::MiniGameTest<FlyGame>
{
protected:
    static constexpr int kSwatterCel = 60;
    static constexpr int kFlyCel = 20;

    FlyGameTest() : MiniGameTest("flygame") {}

    void SetUp() override
    {
        PerLevelTimeMultiplier = 1;
        BaseTimeValue = 30;
        PerLevelNeededMultiplier = 1;
        BaseNeededValue = 40;
        Vexa::SOUND_FLY_SWAT = SWAT;
        Vexa::SOUND_FLY_MISS = MISS;
        Vexa::SOUND_FLY_STAT = STAT;
        app.SetKeyStrings({"IDS_SET", "IDS_GO", "IDS_TRY_AGAIN", "IDS_FLIES_NEEDED", "IDS_DOUBLE_SWAT",
                           "IDS_TRIPLE_SWAT", "IDS_QUAD_SWAT", "IDS_SUPER_SWAT"});
        WritePictures();
    }
    void TearDown() override
    {
        Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = Vexa::FONT_DEFAULT = Vexa::FONT_DOOR = nullptr;
        Vexa::IMAGE_BUTTON_NORMAL = nullptr;
    }

    static void WritePictures()
    {
        WriteSolidPng("images/FlyGame/swatter", 3 * kSwatterCel, kSwatterCel, kSwatterColour);
        WriteSolidPng("images/FlyGame/swatter_active", 3 * kSwatterCel, kSwatterCel, 0xFF00FFFF);
        WriteSolidPng("images/FlyGame/splat", 30, 30, 0xFF406020);
        WriteSolidPng("images/FlyGame/Border_flys", 40, 40, kBorderColour);
        WriteSolidPng("images/aged_paper_mixed", 400, 300, kPaperColour);
        WriteSolidPng("images/fly", 2 * kFlyCel, kFlyCel, 0xFF202020);
    }

    // Every fly far away from the playing field and from each other.
    static void ScatterFlies(FlyGame* game)
    {
        for (size_t n = 0; n < game->mFlies.size(); n++)
            game->mFlies[n]->SetPosition(Vexa::TPoint<int>(-5000 - 100 * static_cast<int>(n), -5000));
    }
    static std::vector<BonusText*> Texts(FlyGame* game)
    {
        std::vector<BonusText*> texts;
        for (Vexa::Widget* child : game->mWidgets)
            if (auto* text = dynamic_cast<BonusText*>(child))
                texts.push_back(text);
        return texts;
    }
};

TEST_F(FlyGameTest, FlightsCrossFromOneEdgeToTheOpposite)
{
    FlyGame* game = Show();
    EXPECT_EQ(game->mStats.mTotalEnergy, 10); // the ten first flights
    const int W = 800, H = 600, w = kFlyCel, h = kFlyCel;
    auto* fly = static_cast<GameItems::AnimBonusItem*>(game->mFlies[0]);
    int sides[4] = {0, 0, 0, 0};
    for (int n = 0; n < 400; n++)
    {
        Vexa::MTRand next = Vexa::gMTRand;
        const int side = static_cast<int>(next.NextNoAssert() % 4);
        const int r1 = static_cast<int>(next.NextNoAssert());
        const int r2 = side == 1 ? 0 : static_cast<int>(next.NextNoAssert()); // bottom to top draws one
        const int idle = static_cast<int>(next.NextNoAssert() % 200);
        const int play = static_cast<int>(next.NextNoAssert() % 200 + 100);
        Vexa::TPoint<int> start, end;
        switch (side)
        {
        case 0:
            start = {r1 % (W + 50) - 25, -2 * h};
            end = {r2 % (W - 25) + 25, H + 2 * h};
            break;
        case 1:
            start = {r1 % (W - 50) + 25, H + 2 * h};
            end = {W - start.mX + 50, -2 * h};
            break;
        case 2:
            start = {-2 * h, r1 % (H + 50) - 25};
            end = {W + 2 * w, r2 % (H - 50) + 25};
            break;
        default:
            start = {W + 2 * w, r1 % (H + 50) - 25};
            end = {-2 * h, r2 % (H - 50) + 25};
            break;
        }
        sides[side]++;
        game->RegenerateFly(fly);
        ASSERT_EQ(XY(fly->mStart), XY(start)) << n;
        ASSERT_EQ(XY(fly->mDestination), XY(end)) << n;
        ASSERT_EQ(XY(fly->GetPosition()), XY(start)) << n;
        ASSERT_EQ(fly->mTimingMap[0], idle) << n;
        ASSERT_EQ(fly->mTimingMap[2], play) << n;
        ASSERT_EQ(fly->GetState(), 0) << n;
    }
    EXPECT_EQ(game->mStats.mTotalEnergy, 410);
    for (int side : sides)
        EXPECT_GT(side, 0);
    Remove(game);
}

TEST_F(FlyGameTest, SwatsCountFliesAndShowTheirTexts)
{
    FlyGame* game = Show();
    Tick(501);
    ASSERT_EQ(game->mGameState, 4);
    struct Case
    {
        int flies;
        const char* text; // null: no floating text
        int misses, hits, caught, doubles, triples, quads, supers;
    };
    // Cumulative counters after each click.
    const Case cases[] = {
        {0, nullptr, 1, 0, 0, 0, 0, 0, 0},           {1, nullptr, 1, 1, 1, 0, 0, 0, 0},
        {2, "IDS_DOUBLE_SWAT", 1, 2, 3, 1, 0, 0, 0}, {3, "IDS_TRIPLE_SWAT", 1, 3, 6, 1, 1, 0, 0},
        {4, "IDS_QUAD_SWAT", 1, 4, 10, 1, 1, 1, 0},  {7, "IDS_SUPER_SWAT", 1, 5, 17, 1, 1, 1, 1},
    };
    int swats = 0;
    int misses = 0;
    for (const Case& c : cases)
    {
        ScatterFlies(game);
        for (int n = 0; n < c.flies; n++)
            game->mFlies[static_cast<size_t>(n)]->SetPosition(Vexa::TPoint<int>(300 + n, 300));
        const int energy = game->mStats.mTotalEnergy;
        for (BonusText* text : Texts(game))
            game->RemoveWidget(text);
        app.ProcessSafeDeleteList();
        Click(300, 300);
        swats += c.flies > 0;
        misses += c.flies == 0;
        EXPECT_EQ(Played(SWAT), swats) << c.flies;
        EXPECT_EQ(Played(MISS), misses) << c.flies;
        const FlyStats& s = game->mStats;
        EXPECT_EQ(s.mTotalMisses, c.misses) << c.flies;
        EXPECT_EQ(s.mTotalHits, c.hits) << c.flies;
        EXPECT_EQ(s.mEnergyCaught, c.caught) << c.flies;
        EXPECT_EQ(s.mDoubleSwats, c.doubles) << c.flies;
        EXPECT_EQ(s.mTripleSwats, c.triples) << c.flies;
        EXPECT_EQ(s.mQuadSwats, c.quads) << c.flies;
        EXPECT_EQ(s.mSuperSwats, c.supers) << c.flies;
        EXPECT_EQ(s.mTotalEnergy, energy + c.flies) << c.flies; // each swatted fly flies again
        EXPECT_EQ(game->mSplats.size(), static_cast<size_t>(c.flies)) << c.flies;
        std::vector<BonusText*> texts = Texts(game);
        if (c.text == nullptr)
            EXPECT_TRUE(texts.empty()) << c.flies;
        else
        {
            ASSERT_EQ(texts.size(), 1u) << c.flies;
            EXPECT_EQ(texts[0]->mText, c.text);
            EXPECT_EQ(texts[0]->mColor, Vexa::Color::Black);
            EXPECT_EQ(texts[0]->mY, 300);
        }
        // A swatted fly is off the screen at once: the same click again swats nothing.
        for (const Splat& splat : game->mSplats)
            EXPECT_EQ(splat.mRect.mY, 300 - kFlyCel / 2);
        for (Splat& splat : game->mSplats)
            delete splat.mSystem;
        game->mSplats.clear();
    }
    Remove(game);
}

TEST_F(FlyGameTest, SwatterAndFlyThatOnlyShareAnEdgeDoNotTouch)
{
    FlyGame* game = Show();
    Tick(501);
    ScatterFlies(game);
    // The swatter at (300, 300) covers x 270..329; a fly centred at 340 covers 330..349.
    game->mFlies[0]->SetPosition(Vexa::TPoint<int>(300 + kSwatterCel / 2 + kFlyCel / 2, 300));
    Click(300, 300);
    EXPECT_EQ(game->mStats.mTotalMisses, 1);
    game->mFlies[0]->SetPosition(Vexa::TPoint<int>(300 + kSwatterCel / 2 + kFlyCel / 2 - 1, 300));
    Click(300, 300);
    EXPECT_EQ(game->mStats.mTotalHits, 1);
    // Only the left button swats.
    ScatterFlies(game);
    game->mFlies[0]->SetPosition(Vexa::TPoint<int>(300, 300));
    Click(300, 300, -1);
    EXPECT_EQ(game->mStats.mTotalHits, 1);
    EXPECT_EQ(game->mStats.mTotalMisses, 1);
    Remove(game);
}

TEST_F(FlyGameTest, ScriptedGameIsWonOnTheNeededFlyAndTheClickReportsIt)
{
    RecordingFont font;
    Vexa::FONT_DOOR = Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = Vexa::FONT_DEFAULT = &font;
    FlyGame* game = Show(0);
    EXPECT_EQ(model.mEvents, std::vector<std::string>{"enter 1"});
    Tick(501);
    ASSERT_EQ(game->mGameState, 4);
    EXPECT_EQ(app.mCursorNum, 11); // the swatter replaces the pointer

    MemoryScreen screen;
    Vexa::Graphics g(&screen);
    auto neededText = [&]() -> std::string
    {
        font.mLog->clear();
        game->Draw(&g);
        for (const RecordingFont::Text& text : *font.mLog)
            if (text.text.rfind("IDS_FLIES_NEEDED", 0) == 0)
                return text.text;
        return "";
    };
    EXPECT_EQ(neededText(), "IDS_FLIES_NEEDED: 40");
    // Click the centre of one fly at a time, wherever it is.
    for (int swatted = 1; swatted <= 41; swatted++)
    {
        ScatterFlies(game);
        game->mFlies[0]->SetPosition(Vexa::TPoint<int>(200 + swatted, 250));
        const TRect<int> rect = game->mFlies[0]->GetRect();
        Click(rect.mX + rect.mWidth / 2, rect.mY + rect.mHeight / 2);
        ASSERT_EQ(game->mStats.mEnergyCaught, swatted);
        if (swatted == 39)
        {
            EXPECT_EQ(neededText(), "IDS_FLIES_NEEDED: 1");
        }
        if (swatted == 40)
        {
            EXPECT_EQ(neededText(), "IDS_FLIES_NEEDED: 0");
            EXPECT_EQ(game->mGameState, 4);
        }
    }
    // The 41st fly wins on its click, with time left: the links leave, the statistics page follows.
    EXPECT_EQ(game->mGameState, 5);
    EXPECT_GT(game->mTimeLeft, 0);
    EXPECT_TRUE(game->mWidgets.empty());
    EXPECT_EQ(app.mCursorNum, 0);
    EXPECT_EQ(game->mUpdateCount, 0);

    // The paper slides 5 pixels an update to the middle, then the ten values appear 101 updates apart.
    Tick(89);
    EXPECT_EQ(game->mPaperRect.mY, -300 + 89 * 5);
    EXPECT_EQ(game->mEndPhase, 0);
    Tick(1);
    EXPECT_EQ(game->mPaperRect.mY, 150);
    EXPECT_EQ(game->mEndPhase, 1);
    Tick(101);
    EXPECT_EQ(game->mStats.mLinesShown, 1);
    EXPECT_EQ(Played(STAT), 1);
    Click(400, 300); // shows every value at once
    EXPECT_EQ(game->mStats.mLinesShown, 11);
    EXPECT_TRUE(model.mEvents.size() == 1);
    Tick(100);
    EXPECT_EQ(game->mEndPhase, 1);
    Tick(1);
    EXPECT_EQ(game->mEndPhase, 2);
    font.mLog->clear();
    game->Draw(&g);
    EXPECT_EQ(font.mLog->back().text, "IDS_YOU_WIN");

    Click(400, 300, -1); // the right button does nothing
    EXPECT_EQ(model.mEvents.size(), 1u);
    Click(400, 300);
    EXPECT_EQ(model.mEvents.back(), "finished 1 won");
    Remove(game);
}

TEST_F(FlyGameTest, TimeOutIsALossWithReplayInPlace)
{
    RecordingFont font;
    Vexa::FONT_DOOR = Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = Vexa::FONT_DEFAULT = &font;
    FlyGame* game = Show(2);
    EXPECT_EQ(game->mTimeLeft, (2 * 1 + 30) * 100);
    Tick(501);
    game->mTimeLeft = 1;
    Tick();
    EXPECT_EQ(game->mGameState, 5);
    ASSERT_NE(game->mReplayLink, nullptr);
    EXPECT_EQ(game->mReplayLink->mX, 40);
    EXPECT_EQ(game->mReplayLink->mY, 565);
    EXPECT_TRUE(HasChild(game, game->mReplayLink));
    EXPECT_TRUE(HasChild(game, game->mExitLink));
    EXPECT_EQ(app.mCursorNum, 0);

    Tick(90 + 1111);
    EXPECT_EQ(game->mEndPhase, 2);
    MemoryScreen screen;
    Vexa::Graphics g(&screen);
    font.mLog->clear();
    game->Draw(&g);
    EXPECT_EQ(font.mLog->back().text, "IDS_TRY_AGAIN");
    Click(400, 300); // a loser's click on the finished page does nothing
    EXPECT_EQ(model.mEvents.size(), 1u);

    // Replay: the countdown again, fresh statistics, the paper stays where it is.
    Vexa::HyperlinkWidget* replay = game->mReplayLink;
    Click(replay->mX + 5, replay->mY + 5);
    Tick();
    EXPECT_EQ(game->mReplayLink, nullptr);
    EXPECT_EQ(game->mGameState, 1);
    EXPECT_EQ(game->mUpdateCount, 1);
    EXPECT_EQ(game->mEndPhase, 0);
    EXPECT_EQ(game->mStats.mTotalEnergy, 0);
    EXPECT_EQ(game->mTimeLeft, 3200);
    EXPECT_EQ(game->mPaperRect.mY, 150);

    // The next end finds the paper in place and starts revealing at once.
    Tick(500);
    game->mTimeLeft = 1;
    Tick();
    ASSERT_EQ(game->mGameState, 5);
    Tick();
    EXPECT_EQ(game->mEndPhase, 1);
    ASSERT_NE(game->mReplayLink, nullptr);
    EXPECT_EQ(game->mReplayLink->mY, 565);

    // The exit link reports the game left and stops taking the mouse.
    Click(game->mExitLink->mX + 5, game->mExitLink->mY + 5);
    EXPECT_EQ(model.mEvents.back(), "finished 1 left");
    EXPECT_FALSE(game->mExitLink->mAcceptsMouse);
    Remove(game);
}

TEST_F(FlyGameTest, ClockAndFliesStandStillWhileTheWindowHasNoFocus)
{
    FlyGame* game = Show(0); // 30 seconds
    Tick(501);
    ASSERT_EQ(game->mGameState, 4);
    const int timeLeft = game->mTimeLeft;
    std::vector<std::pair<int, int>> flies;
    for (GameItems::Item* fly : game->mFlies)
        flies.emplace_back(fly->GetPosition().mX, fly->GetPosition().mY);
    auto fliesNow = [&]
    {
        std::vector<std::pair<int, int>> now;
        for (GameItems::Item* fly : game->mFlies)
            now.emplace_back(fly->GetPosition().mX, fly->GetPosition().mY);
        return now;
    };

    WindowFocus(false);
    Tick(timeLeft + 100);
    EXPECT_EQ(game->mGameState, 4);
    EXPECT_EQ(game->mTimeLeft, timeLeft);
    EXPECT_EQ(fliesNow(), flies);
    EXPECT_EQ(game->mReplayLink, nullptr);

    WindowFocus(true);
    Tick(10);
    EXPECT_EQ(game->mTimeLeft, timeLeft - 10);
    EXPECT_NE(fliesNow(), flies);
    Remove(game);
}

TEST_F(FlyGameTest, CountdownClockAndBlink)
{
    FlyGame* game = ShowBehindHint(50);
    // Nothing moved while the hint was open.
    EXPECT_EQ(game->mUpdateCount, 0);
    EXPECT_EQ(game->mGameState, 0);
    EXPECT_EQ(app.mMusic->mCalls,
              (std::vector<std::string>{"fade out all 1 0.004000", "fade in 6 -1 0.002000 0"}));
    TickThroughStates(game, {{1, 1}, {300, 1}, {301, 2}, {401, 3}, {500, 3}, {501, 4}});
    // The flies and the clock already ran during "go": play begins with 29 seconds showing.
    EXPECT_EQ(game->mTimeLeft, 2900);
    // Clicks during the countdown do nothing; in play the pointer is hidden when it enters.
    app.SetCursor(0);
    game->MouseEnter();
    EXPECT_EQ(app.mCursorNum, 11);

    // Below 20 seconds the clock colour flips every 50 updates.
    game->mTimeLeft = 1990;
    const int blink = game->mBlink;
    while (game->mUpdateCount % 50 != 0)
        Tick();
    Tick();
    EXPECT_NE(game->mBlink, blink);
    Tick(49);
    EXPECT_NE(game->mBlink, blink);
    Tick();
    EXPECT_EQ(game->mBlink, blink);
    Remove(game);
}

TEST_F(FlyGameTest, ExitDuringCountdownReportsLeft)
{
    FlyGame* game = Show();
    Tick(100);
    Click(700, 570);
    EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 1", "finished 1 left"}));
    Click(300, 300); // no swat during the countdown
    EXPECT_EQ(game->mStats.mTotalMisses, 0);
    Remove(game);
}

TEST_F(FlyGameTest, TuningFileChangesOnlyItsKeys)
{
    WriteSolidPng("images/sky", 8, 8, 0xFF3060C0);
    minigametest::WriteText("data/GameTuning/fly.xml",
                            "<Fly><BaseTimeValue>45</BaseTimeValue><BaseNeededValue>12abc</BaseNeededValue>"
                            "<PerLevelTimeMultiplier><Level>9</Level></PerLevelTimeMultiplier>"
                            "<Background>images/sky</Background></Fly>");
    FlyGame* game = Show(3);
    EXPECT_EQ(BaseTimeValue, 45);
    EXPECT_EQ(BaseNeededValue, 12);
    // The element after a key is its value: here a start tag, so the key keeps its value and the "Level"
    // tag read in its place is not looked at.
    EXPECT_EQ(PerLevelTimeMultiplier, 1);
    EXPECT_EQ(FLYLEVEL, 1);
    EXPECT_EQ(PerLevelNeededMultiplier, 1);
    ASSERT_NE(bgImage, nullptr);
    EXPECT_EQ(game->mTimeLeft, (3 * 1 + 45) * 100);
    EXPECT_EQ(game->GetNeeded(), 3 + 12);
    Remove(game);
    EXPECT_EQ(bgImage, nullptr); // freed with the game

    // A missing file changes nothing.
    std::filesystem::remove("data/GameTuning/fly.xml");
    game = Show();
    EXPECT_EQ(BaseTimeValue, 45);
    EXPECT_EQ(bgImage, nullptr);
    Remove(game);
}

TEST_F(FlyGameTest, MissingPictureIsReportedAndTheGameLeaves)
{
    for (const char* path :
         {"images/FlyGame/swatter", "images/FlyGame/Border_flys", "images/FlyGame/splat", "images/fly"})
    {
        SCOPED_TRACE(path);
        WritePictures();
        std::filesystem::remove(std::string(path) + ".png");
        MemoryScreen screen;
        ExpectLeavesWithoutPicture(path, 1, &screen, 300, 300);
    }
}

TEST_F(FlyGameTest, DrawnIntoAMemoryScreen)
{
    QuadrantPicture plate(120, 50);
    Vexa::IMAGE_BUTTON_NORMAL = &plate;
    FlyGame* game = Show();
    MemoryScreen screen;
    Vexa::Graphics g(&screen);

    // Countdown: white background, the border at the top left, the plate flipped top to bottom at the top
    // right, and the plate as it is at the bottom right.
    Tick();
    game->Draw(&g);
    EXPECT_TRUE(Near(screen.At(300, 200), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(screen.At(5, 5), kBorderColour));
    EXPECT_TRUE(Near(screen.At(690, 10), QuadrantPicture::kBottomLeft));
    EXPECT_TRUE(Near(screen.At(790, 10), QuadrantPicture::kBottomRight));
    EXPECT_TRUE(Near(screen.At(690, 40), QuadrantPicture::kTopLeft));
    EXPECT_TRUE(Near(screen.At(690, 560), QuadrantPicture::kTopLeft));
    EXPECT_TRUE(Near(screen.At(790, 590), QuadrantPicture::kBottomRight));

    // Playing: the swatter centred on the mouse.
    Tick(500);
    app.mWidgetManager->MouseMove(300, 250);
    game->Draw(&g);
    EXPECT_TRUE(Near(screen.At(300 - kSwatterCel / 2 + 2, 250 - kSwatterCel / 2 + 2), kSwatterColour));
    EXPECT_TRUE(Near(screen.At(300 + kSwatterCel / 2 + 2, 250), 0xFFFFFFFFu));

    // Lost: the paper in the middle and the mirrored plate at the bottom left.
    game->mTimeLeft = 1;
    Tick(1 + 90);
    game->Draw(&g);
    EXPECT_TRUE(Near(screen.At(205, 155), kPaperColour));
    EXPECT_TRUE(Near(screen.At(595, 445), kPaperColour));
    DrawRecorder recorder(800, 600);
    Vexa::Graphics recorded(&recorder);
    game->Draw(&recorded);
    std::vector<DrawCall> plates = recorder.DrawsOf(&plate);
    // The recorder sees the plain and mirrored plates (the flipped one goes through a matrix).
    ASSERT_EQ(plates.size(), 2u);
    EXPECT_EQ(plates[0].mKind, DrawCall::IMAGE_MIRROR);
    EXPECT_EQ(plates[0].mDest, TRect<int>(0, 550, 120, 50));
    EXPECT_EQ(plates[1].mDest, TRect<int>(680, 550, 120, 50));
    Remove(game);
}

TEST_F(FlyGameTest, DemoDataHoldsEverythingTheGameLoads)
{
    ASSERT_EQ(chdir(GM_BINARY_DIR "/Resources"), 0);
    setenv("GRAVEMONT_DATA", GM_BINARY_DIR "/Resources", 1);
    FlyGame* game = Show();
    EXPECT_FALSE(game->mRequired.AnyMissing()) << game->mRequired.MissingPath();
    EXPECT_NE(bgImage, nullptr);
    // The demo tuning: 6 flies needed at level 0 (one more per level), 45 seconds on every level.
    EXPECT_EQ(game->GetNeeded(), 6);
    EXPECT_EQ(game->mTimeLeft, 4500);
    for (Kelv::kelvParticleSystem* system : {game->mTrails[0], game->mSplatTemplate, game->mClouds})
        EXPECT_NE(system->mInfo.mEmissionRate, 0);
    // A frame of play, left among the artefacts to look at.
    Tick(700);
    app.mWidgetManager->MouseMove(400, 300);
    MemoryScreen screen;
    Vexa::Graphics g(&screen);
    game->Draw(&g);
    gmtest::WritePng(gmtest::ArtefactFolder() + "flygame.png", screen.GetBits(), 800, 600);
    Remove(game);
}
} // namespace
