// The fishing game: lanes and queueing of the fish, a scripted catch aimed at a swimming fish, bringing
// letters in, a won word, a clock-out loss with replay, the mended faults (win and time-out on one tick,
// catch and miss on one tick, a cast from the reel point, code words), the tuning file, missing pictures
// and the drawing.
#include "minigames/fishgame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DisplayTestSupport.h"
#include "DrawRecorder.h"
#include "MiniGamePictures.h"
#include "MiniGameTestSupport.h"
#include "core/MTRand.h"
#include "graphics/Graphics.h"
#include "items/AnimBonusItem.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "resids/Res.h"
#include "widgets/HyperlinkWidget.h"

using GameItems::AnimBonusItem;
using gmtest::DrawCall;
using gmtest::DrawRecorder;
using MiniGames::FishGame;
using minigametest::MemoryScreen;
using minigametest::Near;
using minigametest::QuadrantPicture;
using minigametest::RecordingFont;
using minigametest::WriteCelPicture;
using minigametest::WriteSolidPng;
using minigametest::WriteText;
using minigametest::XY;
using Vexa::TPoint;
using Vexa::TRect;

namespace
{
enum Sound
{
    CAST = 401,
    CATCH,
    MISS,
    POP,
    STAT
};

constexpr int kFishW = 60; // cel of the fish picture
constexpr int kFishH = 40;
constexpr int kHookW = 20; // cel of the hook picture
constexpr int kHookH = 40;
constexpr int kPlaque = 30;
constexpr uint32_t kTankColour = 0xFF204060;
constexpr uint32_t kFishColour = 0xFFF08020;
constexpr uint32_t kPlaqueColour = 0xFF604020;
constexpr uint32_t kReelColour = 0xFF808090;
constexpr uint32_t kHookCels[3] = {0xFFC0C0C0, 0xFFE0E0FF, 0xFF00C0C0};

class FishGameTest : public minigametest::MiniGameTest<FishGame>
{
protected:
    FishGameTest() : MiniGameTest("fishgame") {}

    void SetUp() override
    {
        mCodeWords.clear();
        PerLetterTimeMultiplier = 0;
        BaseTimeValueFish = 30;
        VariableFishTimeOnScreen = 200;
        MinFishTimeOnScreen = 300;
        Vexa::SOUND_FISHGAME_CAST = CAST;
        Vexa::SOUND_FISHGAME_CATCH = CATCH;
        Vexa::SOUND_FISHGAME_MISS = MISS;
        Vexa::SOUND_FISHGAME_LETTER_POP = POP;
        Vexa::SOUND_FISHGAME_STAT = STAT;
        app.SetKeyStrings({"IDS_SET", "IDS_GO", "IDS_GAME_OVER"});
        WritePictures();
        WriteTuning({"CAB", "ABA", "A B", "A"}, "<PerLetterTimeMultiplier>2</PerLetterTimeMultiplier>");
    }
    void TearDown() override
    {
        Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = Vexa::FONT_DEFAULT = nullptr;
        Vexa::FONT_FISHGAME = Vexa::FONT_FISHGAME_UNDER = nullptr;
        Vexa::FONT_FISHGAME_OVER = Vexa::FONT_FISHGAME_OVER_UNDER = nullptr;
        Vexa::IMAGE_BUTTON_NORMAL = nullptr;
    }

    static void WritePictures()
    {
        // The hook, plaque, tank and reel are asked for in "images/fishgame", the fish in "images/FishGame".
        WriteCelPicture("images/FishGame/grapple", kHookW, kHookH,
                        {kHookCels[0], kHookCels[1], kHookCels[2]});
        WriteSolidPng("images/FishGame/letter_mount", kPlaque, kPlaque, kPlaqueColour);
        WriteSolidPng("images/FishGame/TankBG", 800, 600, kTankColour);
        WriteSolidPng("images/FishGame/reel", 50, 50, kReelColour);
        WriteSolidPng("images/FishGame/angie", 10 * kFishW, kFishH, kFishColour);
    }
    static void WriteTuning(const std::vector<std::string>& words, const std::string& more = "")
    {
        std::string text = "<Fish>" + more;
        for (const std::string& word : words)
            text += "<CodeWord>" + word + "</CodeWord>";
        WriteText("data/GameTuning/fish.xml", text + "</Fish>");
    }

    static AnimBonusItem* Fish(FishGame* game, size_t n)
    {
        return static_cast<AnimBonusItem*>(game->mFish[n]);
    }
    // The fish stand still far from the tank (found items do not move) except those listed.
    static void FreezeFishAway(FishGame* game, std::vector<size_t> keep = {})
    {
        for (size_t n = 0; n < game->mFish.size(); n++)
        {
            if (std::find(keep.begin(), keep.end(), n) != keep.end())
                continue;
            Fish(game, n)->SetState(AnimBonusItem::STATE_FOUND);
            Fish(game, n)->SetPosition(TPoint<int>(-5000 - 200 * static_cast<int>(n), -5000));
        }
    }
    // Brings a letter in as a reeled-in catch does: the hook with the letter just below the top edge.
    void BringIn(FishGame* game, char letter)
    {
        game->mCaughtLetter = letter;
        game->mHookState = 3;
        game->mHookDirection = Vexa::VexaVector2(0.0f, 1.0f);
        game->mHookPosition = Vexa::VexaVector2(390.0f, 1.0f);
        Tick();
    }
    // To playing: the countdown ends when the update count passes 500.
    FishGame* ShowPlaying(int level = 0)
    {
        FishGame* game = Show(level);
        Tick(501);
        EXPECT_EQ(game->mGameState, 4);
        return game;
    }
};

TEST_F(FishGameTest, RegeneratedFishTakeALaneAPathAndALetter)
{
    FishGame* game = Show(0); // "CAB"
    ASSERT_EQ(game->mCodeWord, "CAB");
    for (int n = 0; n < 200; n++)
    {
        FreezeFishAway(game, {0});
        game->mLettersNeeded = n % 3 == 2 ? "" : (n % 3 == 1 ? "AAB" : "CAB");
        Vexa::MTRand next = Vexa::gMTRand;
        const int lane = static_cast<int>(next.NextNoAssert() % 4);
        const int idle = static_cast<int>(next.NextNoAssert() % 70);
        char letter = ' ';
        if (!game->mLettersNeeded.empty() && next.NextNoAssert() % 3 != 0)
            letter = game->mLettersNeeded[next.NextNoAssert() % game->mLettersNeeded.size()];
        game->RegenerateFish(game->mFish[0], -1);
        AnimBonusItem* fish = Fish(game, 0);
        const int y = 260 + 88 * lane;
        ASSERT_EQ(XY(fish->mStart), XY(TPoint<int>(800 + 2 * kFishW, y))) << n;
        ASSERT_EQ(XY(fish->GetPosition()), XY(fish->mStart)) << n;
        ASSERT_EQ(XY(fish->mDestination), XY(TPoint<int>(-2 * kFishH, y))) << n;
        ASSERT_EQ(fish->mTimingMap[2], 200 / 4 * lane + 300) << n; // lower lanes swim slower
        ASSERT_EQ(fish->mTimingMap[0], idle) << n;
        ASSERT_EQ(fish->GetState(), 0) << n;
        ASSERT_EQ(game->mFishLetters[0], letter) << n;
    }
    Remove(game);
}

TEST_F(FishGameTest, FishWaitingAtTheEdgeMakeANewFishQueueBehindThem)
{
    // Every lane swims 500 ticks over 1000 pixels: 2 pixels a tick, and 2 cels (120 pixels) take 60 ticks.
    VariableFishTimeOnScreen = 0;
    MinFishTimeOnScreen = 500;
    FishGame* game = Show(0);
    const int edge = 800 + 2 * kFishW;
    struct Case
    {
        int first, second; // start x of fish 1 and 2 in the new fish's lane (0: far away)
        int otherLane;     // fish 1 stands in another lane instead
        int startX, playTime;
    };
    const Case cases[] = {
        {edge, 0, 0, edge + 120, 560},
        {edge, edge + 120, 0, edge + 240, 620},
        // One pass in list order: pushed behind fish 2, it is not tested against fish 1 again.
        {edge + 120, edge, 0, edge + 120, 560},
        {edge, 0, 1, edge, 500},
    };
    for (const Case& c : cases)
    {
        FreezeFishAway(game);
        Vexa::MTRand next = Vexa::gMTRand;
        const int lane = static_cast<int>(next.NextNoAssert() % 4);
        const int y = 260 + 88 * lane;
        if (c.first != 0)
            Fish(game, 1)->SetPosition(TPoint<int>(c.first, c.otherLane ? 260 + 88 * ((lane + 1) % 4) : y));
        if (c.second != 0)
            Fish(game, 2)->SetPosition(TPoint<int>(c.second, y));
        game->RegenerateFish(game->mFish[0], 0);
        EXPECT_EQ(XY(Fish(game, 0)->mStart), XY(TPoint<int>(c.startX, y))) << c.first << " " << c.second;
        EXPECT_EQ(Fish(game, 0)->mTimingMap[2], c.playTime) << c.first << " " << c.second;
    }
    Remove(game);
}

TEST_F(FishGameTest, ScriptedCatchAimedAtASwimmingFishLightsItsLetter)
{
    FishGame* game = ShowPlaying(0); // "CAB"
    // Find a fish swimming in the tank whose path the hook can meet, and predict where.
    const float reach0 = 25.0f + 0.75f * kHookH; // reel radius and the tip's offset along the line
    size_t target = 0;
    TPoint<int> aim(0, 0);
    bool found = false;
    for (int wait = 0; wait < 3000 && !found; wait++)
    {
        for (size_t n = 0; n < game->mFish.size() && !found; n++)
        {
            AnimBonusItem* fish = Fish(game, n);
            if (fish->GetState() != 2 || fish->GetPosition().mX < 300)
                continue;
            const int play = fish->mTimingMap[2];
            for (int j = 1; j < 200; j++)
            {
                // Aim on this tick, cast, then j ticks out: the fish will have swum 1 + j ticks more.
                const int t = fish->mTimer + 1 + j;
                if (t > play)
                    break;
                const TPoint<int> p(fish->mStart.mX + (fish->mDestination.mX - fish->mStart.mX) * t / play,
                                    fish->mStart.mY);
                const float distance = std::hypot(static_cast<float>(p.mX - 400), static_cast<float>(p.mY));
                if (reach0 + 5.0f * j >= distance)
                {
                    if (p.mX > 40 && p.mX < 760)
                    {
                        target = n;
                        aim = p;
                        found = true;
                    }
                    break;
                }
            }
        }
        if (!found)
            Tick();
    }
    ASSERT_TRUE(found);
    std::vector<size_t> keep{target};
    FreezeFishAway(game, keep);
    game->mFishLetters[target] = 'A';

    app.mWidgetManager->MouseMove(aim.mX, aim.mY); // the mouse on the line from the reel through the fish
    Tick();
    Click(aim.mX, aim.mY);
    EXPECT_EQ(game->mHookState, 1);
    EXPECT_EQ(Played(CAST), 1);
    for (int n = 0; n < 300 && game->mHookState == 1; n++)
        Tick();
    ASSERT_EQ(game->mHookState, 3);
    EXPECT_EQ(Played(CATCH), 1);
    EXPECT_EQ(game->mCaughtLetter, 'A');
    EXPECT_EQ(game->mCaughtFish, static_cast<int>(target));
    EXPECT_EQ(game->mFishLetters[target], ' '); // it swims on with a blank plaque
    EXPECT_EQ(Fish(game, target)->GetState(), 2);

    for (int n = 0; n < 1000 && game->mHookState == 3; n++)
        Tick();
    EXPECT_EQ(game->mHookState, 0);
    EXPECT_EQ(game->mCaughtFish, -1);
    EXPECT_EQ(game->mFound, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(game->mLettersNeeded, "CB");
    EXPECT_EQ(Played(POP), 1);
    EXPECT_EQ(Played(MISS), 0);
    Remove(game);
}

TEST_F(FishGameTest, LettersBroughtInLightTheFirstOccurrenceStillMissing)
{
    struct Case
    {
        int level;
        std::string catches;
        std::vector<bool> found;
        std::string needed;
    };
    const Case cases[] = {
        {1, "A", {true, false, false}, "BA"},   // "ABA"
        {1, "AA", {true, false, true}, "B"},    // a repeated letter needs one catch per occurrence
        {1, "AA A", {true, false, true}, "B"},  // a blank plaque and a letter no longer needed change nothing
        {1, "a", {false, false, false}, "ABA"}, // case matters
        {2, " ", {false, true, false}, "AB"},   // "A B": a blank plaque counts for the word's space
    };
    for (const Case& c : cases)
    {
        FishGame* game = ShowPlaying(c.level);
        for (char letter : c.catches)
            BringIn(game, letter);
        EXPECT_EQ(game->mFound, c.found) << c.catches;
        EXPECT_EQ(game->mLettersNeeded, c.needed) << c.catches;
        EXPECT_EQ(game->mGameState, 4);
        Remove(game);
    }
}

TEST_F(FishGameTest, CompletedWordIsWonAndTheClickAfterItsBurstReportsIt)
{
    FishGame* game = ShowPlaying(0); // "CAB"
    EXPECT_EQ(model.mEvents, std::vector<std::string>{"enter 5"});
    BringIn(game, 'C');
    BringIn(game, 'B');
    EXPECT_EQ(game->mGameState, 4);
    BringIn(game, 'A');
    EXPECT_EQ(game->mGameState, 5);
    EXPECT_TRUE(game->mWidgets.empty()); // the exit link left
    EXPECT_EQ(game->mUpdateCount, 0);
    EXPECT_EQ(app.mCursorNum, 0);
    EXPECT_EQ(game->mWordX, 400);
    EXPECT_EQ(game->mWordY, 315);

    // The word bursts from its end, a letter every 50 updates; clicks wait until it is gone.
    Tick(49);
    EXPECT_EQ(game->mCodeWord, "CAB");
    Tick();
    EXPECT_EQ(game->mCodeWord, "CA");
    EXPECT_EQ(Played(STAT), 1);
    Click(400, 300);
    EXPECT_EQ(model.mEvents.size(), 1u);
    Tick(100);
    EXPECT_EQ(game->mCodeWord, "");
    EXPECT_EQ(game->mWordGone, 1);
    Click(400, 300, -1);
    EXPECT_EQ(model.mEvents.size(), 1u);
    Click(400, 300);
    EXPECT_EQ(model.mEvents.back(), "finished 5 won");
    Remove(game);
}

TEST_F(FishGameTest, ClockOutIsALossWithReplayInPlace)
{
    RecordingFont font;
    Vexa::FONT_ITEMCOUNT = Vexa::FONT_DEFAULT = Vexa::FONT_FISHGAME_OVER = &font;
    FishGame* game = ShowPlaying(1);             // "ABA", 30 s and 2 s per letter
    EXPECT_EQ(game->mClock, 3000 + 3 * 2 * 100); // the clock only counts while playing
    BringIn(game, 'B');
    game->mClock = 1;
    Tick();
    EXPECT_EQ(game->mGameState, 6);
    ASSERT_NE(game->mReplayLink, nullptr);
    EXPECT_EQ(TRect<int>(game->mReplayLink->mX, game->mReplayLink->mY, game->mReplayLink->mWidth,
                         game->mReplayLink->mHeight),
              TRect<int>(40, 565, 100, 25));
    EXPECT_TRUE(HasChild(game, game->mExitLink));
    EXPECT_EQ(app.mCursorNum, 0);

    // The word row loses a letter every 25 updates; no cast after a loss.
    Tick(25);
    EXPECT_EQ(game->mCodeWord, "AB");
    Click(400, 300);
    EXPECT_EQ(game->mHookState, 0);
    EXPECT_EQ(Played(CAST), 0);
    Tick(50);
    EXPECT_EQ(game->mCodeWord, "");
    MemoryScreen screen;
    Vexa::Graphics g(&screen);
    game->Draw(&g);
    EXPECT_TRUE(std::any_of(font.mLog->begin(), font.mLog->end(),
                            [](auto& t) { return t.text == "IDS_SORRY_TRY_AGAIN"; }));

    // Replay: the countdown again with the whole word; the fish stay as they are; the exit link is there
    // whatever the round ended with.
    game->RemoveWidget(game->mExitLink);
    const TPoint<int> fishAt = game->mFish[0]->GetPosition();
    const char letterAt = game->mFishLetters[0];
    Vexa::HyperlinkWidget* replay = game->mReplayLink;
    Click(replay->mX + 5, replay->mY + 5);
    EXPECT_EQ(game->mReplayLink, nullptr);
    EXPECT_EQ(game->mGameState, 0);
    EXPECT_EQ(game->mUpdateCount, 0);
    EXPECT_EQ(game->mCodeWord, "ABA");
    EXPECT_EQ(game->mLettersNeeded, "ABA");
    EXPECT_EQ(game->mFound, std::vector<bool>(3, false));
    EXPECT_EQ(game->mClock, 3000 + 600);
    EXPECT_EQ(game->mHookDirection.x, 0.0f);
    EXPECT_EQ(game->mHookDirection.y, 1.0f);
    EXPECT_EQ(XY(game->mFish[0]->GetPosition()), XY(fishAt));
    EXPECT_EQ(game->mFishLetters[0], letterAt);
    EXPECT_TRUE(HasChild(game, game->mExitLink));
    Remove(game);
}

TEST_F(FishGameTest, WordCompletedAsTheClockRunsOutIsWon)
{
    FishGame* game = ShowPlaying(3); // "A"
    game->mClock = 1;
    BringIn(game, 'A');
    EXPECT_EQ(game->mGameState, 5);
    EXPECT_EQ(game->mClock, 1);
    EXPECT_EQ(game->mReplayLink, nullptr);
    EXPECT_TRUE(game->mWidgets.empty());
    Tick(100);
    EXPECT_EQ(game->mGameState, 5);
    Remove(game);
}

TEST_F(FishGameTest, ClockFishAndHookStandStillWhileTheWindowHasNoFocus)
{
    FishGame* game = ShowPlaying(3); // "A": 32 seconds
    Click(400, 300);                 // a cast on its way down
    Tick(10);
    const int clock = game->mClock;
    const TPoint<int> fishAt = game->mFish[0]->GetPosition();
    const Vexa::VexaVector2 hookAt = game->mHookPosition;

    WindowFocus(false);
    Tick(clock + 100);
    EXPECT_EQ(game->mGameState, 4);
    EXPECT_EQ(game->mClock, clock);
    EXPECT_EQ(XY(game->mFish[0]->GetPosition()), XY(fishAt));
    EXPECT_EQ(game->mHookPosition.y, hookAt.y);
    EXPECT_EQ(game->mReplayLink, nullptr);

    WindowFocus(true);
    Tick();
    EXPECT_EQ(game->mClock, clock - 1);
    EXPECT_NE(game->mHookPosition.y, hookAt.y);
    Remove(game);
}

TEST_F(FishGameTest, CatchOnTheTickTheHookLeavesTheTankCountsTheCatch)
{
    FishGame* game = ShowPlaying(0);
    FreezeFishAway(game, {});
    game->mHookState = 1;
    game->mHookDirection = Vexa::VexaVector2(0.0f, 1.0f);
    // After its next 5 pixels the hook's top is below 600 - 40: out of the tank.
    game->mHookPosition = Vexa::VexaVector2(390.0f, 558.0f);
    game->mFishLetters[2] = 'C';
    Fish(game, 2)->SetPosition(TPoint<int>(400, 563 + 30));
    Tick();
    EXPECT_EQ(game->mHookState, 3);
    EXPECT_EQ(game->mCaughtLetter, 'C');
    EXPECT_EQ(Played(MISS), 0);
    Remove(game);
}

TEST_F(FishGameTest, CastWithTheMouseOnTheReelPointGoesStraightDown)
{
    FishGame* game = ShowPlaying(0);
    FreezeFishAway(game, {});
    app.mWidgetManager->MouseMove(400, 0);
    Tick();
    Click(400, 0);
    ASSERT_EQ(game->mHookState, 1);
    EXPECT_EQ(game->mHookDirection.y, 1.0f);
    int ticks = 0;
    while (game->mHookState == 1 && ticks < 1000)
    {
        Tick();
        ticks++;
    }
    EXPECT_EQ(game->mHookState, 2);
    EXPECT_EQ(Played(MISS), 1);
    while (game->mHookState == 2 && ticks < 2000)
    {
        Tick();
        ticks++;
    }
    EXPECT_EQ(game->mHookState, 0);
    Remove(game);
}

TEST_F(FishGameTest, CodeWordsAreReadOnceAndAMissingWordFallsBack)
{
    FishGame* game = Show(1);
    EXPECT_EQ(mCodeWords, (std::vector<std::string>{"CAB", "ABA", "A B", "A"}));
    Remove(game);
    game = Show(1);
    EXPECT_EQ(mCodeWords.size(), 4u); // not appended again
    Remove(game);

    // Too few words for the level, then no file at all: the built-in word, with a line in the log.
    testing::internal::CaptureStderr();
    game = Show(7);
    EXPECT_EQ(game->mCodeWord, FishGame::kFallbackCodeWord);
    EXPECT_EQ(game->mFound.size(), std::string(FishGame::kFallbackCodeWord).size());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no code word for level 7"), std::string::npos);
    Remove(game);
    std::filesystem::remove("data/GameTuning/fish.xml");
    mCodeWords.clear();
    game = Show(0);
    EXPECT_EQ(game->mCodeWord, FishGame::kFallbackCodeWord);
    Remove(game);
}

TEST_F(FishGameTest, TuningFileChangesOnlyItsKeys)
{
    WriteText("data/GameTuning/fish.xml",
              "<Fish><CodeWord></CodeWord><CodeWord>OWL</CodeWord>"
              "<CodeWord><BaseTimeValue>45</BaseTimeValue></CodeWord>"
              "<MinFishTimeOnScreen>x12</MinFishTimeOnScreen><Level>3</Level></Fish>");
    FishGame* game = Show(0);
    EXPECT_EQ(mCodeWords, std::vector<std::string>{"OWL"});
    EXPECT_EQ(BaseTimeValueFish, 45); // read in place of the empty word
    EXPECT_EQ(MinFishTimeOnScreen, 0);
    EXPECT_EQ(FISHLEVEL, 3);
    EXPECT_EQ(VariableFishTimeOnScreen, 200);
    EXPECT_EQ(PerLetterTimeMultiplier, 0);
    EXPECT_EQ(game->mClock, 4500);
    Remove(game);
}

TEST_F(FishGameTest, CountdownStartsWhenTheHintCloses)
{
    FishGame* game = ShowBehindHint(60);
    // Only the particles and counters ran while the hint was open; the count starts over after it.
    EXPECT_EQ(game->mUpdateCount, 0);
    EXPECT_EQ(game->mAnimCounter, 12);
    EXPECT_EQ(game->mGameState, 0);
    EXPECT_EQ(app.mMusic->mCalls,
              (std::vector<std::string>{"fade out all 1 0.004000", "fade in 7 -1 0.002000 0"}));
    TickThroughStates(game, {{1, 1}, {300, 1}, {301, 2}, {400, 2}, {401, 3}, {500, 3}, {501, 4}},
                      [&](const StateStep& step)
                      {
                          if (step.state < 4)
                          {
                              Click(400, 300); // no cast during the countdown
                              EXPECT_EQ(game->mHookState, 0);
                          }
                      });
    EXPECT_EQ(game->mClock, 3000 + 3 * 200); // "CAB": the clock has not run yet
    Click(700, 570);
    EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 5", "finished 5 left"}));
    Remove(game);
}

TEST_F(FishGameTest, CountdownTextsStandOnTheScreensMiddle)
{
    RecordingFont font;
    Vexa::FONT_CLOCK = &font;
    FishGame* game = Show(0);
    struct Case
    {
        int ticks;
        const char* text;
    };
    // Each text in a rectangle as wide as itself centred on (400, 300), the font 16 high with ascent 12: the
    // black shadow (alpha 164) 2 pixels right and down, then the white text.
    const Case cases[] = {{1, "IDS_GET_READY"}, {301, "IDS_SET"}, {401, "IDS_GO"}};
    int done = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Tick(c.ticks - done);
        done = c.ticks;
        font.mLog->clear();
        MemoryScreen screen;
        Vexa::Graphics g(&screen);
        game->Draw(&g);
        ASSERT_EQ(font.mLog->size(), 2u);
        const int x = 400 - 10 * static_cast<int>(std::string(c.text).size()) / 2;
        const RecordingFont::Text& shadow = (*font.mLog)[0];
        const RecordingFont::Text& text = (*font.mLog)[1];
        EXPECT_EQ(shadow.text, c.text);
        EXPECT_EQ(std::make_pair(shadow.x, shadow.y), std::make_pair(x + 2, 292 + 12 + 2));
        EXPECT_EQ(shadow.colour, Vexa::Color(0, 0, 0, 164));
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(std::make_pair(text.x, text.y), std::make_pair(x, 292 + 12));
        EXPECT_EQ(text.colour, Vexa::Color::White);
    }
    Remove(game);
}

TEST_F(FishGameTest, MissingPictureIsReportedAndTheGameLeaves)
{
    for (const char* path :
         {"images/fishgame/grapple", "images/fishgame/letter_mount", "images/FishGame/angie"})
    {
        SCOPED_TRACE(path);
        WritePictures();
        std::filesystem::remove(std::string("images/FishGame/") +
                                std::filesystem::path(path).filename().string() + ".png");
        MemoryScreen screen;
        ExpectLeavesWithoutPicture(path, 5, &screen, 400, 300);
    }
}

TEST_F(FishGameTest, WordRowRidesOnItsWave)
{
    RecordingFont top;
    RecordingFont under(top.mLog);
    Vexa::FONT_FISHGAME = &top;
    Vexa::FONT_FISHGAME_UNDER = &under;
    FishGame* game = ShowPlaying(0); // "CAB"
    BringIn(game, 'A');
    game->mAnimCounter = 7;
    MemoryScreen screen;
    Vexa::Graphics g(&screen);
    top.mLog->clear();
    game->DrawCodeWord(&g);
    // Letters 10 wide, 5 apart, from x 15; y = 16 + 5 - 8 + 5 sin(2 pi (n + x) / 30), baselines 12 lower.
    ASSERT_EQ(top.mLog->size(), 6u);
    const Vexa::Color outlines[3] = {Vexa::Color(196, 196, 196, 196), Vexa::Color::Black,
                                     Vexa::Color(196, 196, 196, 196)};
    for (int n = 0; n < 3; n++)
    {
        const int x = 15 + 15 * n;
        const int y = static_cast<int>(13 + 5 * std::sin(2 * 3.14159265358979 * (7 + x) / 30));
        const RecordingFont::Text& outline = (*top.mLog)[static_cast<size_t>(2 * n)];
        const RecordingFont::Text& face = (*top.mLog)[static_cast<size_t>(2 * n + 1)];
        EXPECT_EQ(outline.text, std::string(1, "CAB"[n]));
        EXPECT_EQ(outline.x, x);
        EXPECT_EQ(outline.y, y + 12);
        EXPECT_EQ(outline.colour, outlines[n]);
        EXPECT_EQ(face.y, y + 12);
        EXPECT_EQ(face.colour, Vexa::Color::White);
    }
    Remove(game);
}

TEST_F(FishGameTest, DrawnIntoAMemoryScreen)
{
    QuadrantPicture plate(120, 50);
    Vexa::IMAGE_BUTTON_NORMAL = &plate;
    FishGame* game = ShowPlaying(0);
    FreezeFishAway(game, {0});
    Fish(game, 0)->SetState(AnimBonusItem::STATE_FOUND);
    Fish(game, 0)->SetPosition(TPoint<int>(200, 348));
    app.mWidgetManager->MouseMove(400, 500);
    Tick();
    MemoryScreen screen;
    Vexa::Graphics g(&screen);
    game->Draw(&g);

    EXPECT_TRUE(Near(screen.At(600, 150), kTankColour));
    // The fish (170, 328, 60, 40) with its plaque 10 pixels below its centre.
    EXPECT_TRUE(Near(screen.At(172, 330), kFishColour));
    EXPECT_TRUE(Near(screen.At(200 - 15 + 2, 348 - 15 + 10 + 2), kPlaqueColour));
    EXPECT_TRUE(Near(screen.At(200 - 15 + 2, 348 - 15 + 10 - 3), kFishColour));
    // The hook hangs straight down one reel radius from the reel point, under the reel.
    EXPECT_TRUE(Near(screen.At(400, 10), kReelColour));
    EXPECT_TRUE(Near(screen.At(392, 25 + kHookH - 3), kHookCels[0]));
    EXPECT_TRUE(Near(screen.At(690, 560), QuadrantPicture::kTopLeft));
    EXPECT_TRUE(Near(screen.At(790, 590), QuadrantPicture::kBottomRight));

    // Reeling in a catch: the plaque at the hook's tip, the caught fish without one, cel 2 over the plaque.
    game->mHookState = 3;
    game->mCaughtFish = 0;
    game->mCaughtLetter = 'C';
    game->mHookPosition = Vexa::VexaVector2(390.0f, 200.0f);
    game->Draw(&g);
    const TPoint<int> tip = game->HookTip();
    EXPECT_EQ(XY(tip), XY(TPoint<int>(400, 230)));
    EXPECT_TRUE(Near(screen.At(tip.mX, tip.mY), kHookCels[2]));
    EXPECT_TRUE(Near(screen.At(tip.mX - 13, tip.mY + 20), kPlaqueColour));
    EXPECT_TRUE(Near(screen.At(200 - 15 + 2, 348 - 15 + 10 + 2), kFishColour));

    // Lost: neither fish nor hook, and the mirrored plate behind the replay link.
    game->mHookState = 0;
    game->mClock = 1;
    Tick();
    ASSERT_EQ(game->mGameState, 6);
    game->Draw(&g);
    EXPECT_TRUE(Near(screen.At(172, 330), kTankColour));
    DrawRecorder recorder(800, 600);
    Vexa::Graphics recorded(&recorder);
    game->Draw(&recorded);
    std::vector<DrawCall> plates = recorder.DrawsOf(&plate);
    ASSERT_EQ(plates.size(), 2u);
    EXPECT_EQ(plates[0].mKind, DrawCall::IMAGE_MIRROR);
    EXPECT_EQ(plates[0].mDest, TRect<int>(0, 550, 120, 50));
    Remove(game);
}

TEST_F(FishGameTest, DemoDataHoldsEverythingTheGameLoads)
{
    ASSERT_EQ(chdir(GM_BINARY_DIR "/Resources"), 0);
    setenv("GRAVEMONT_DATA", GM_BINARY_DIR "/Resources", 1);
    FishGame* game = Show(14);
    EXPECT_FALSE(game->mRequired.AnyMissing()) << game->mRequired.MissingPath();
    EXPECT_NE(game->mTankImage, nullptr);
    EXPECT_NE(game->mReelImage, nullptr);
    EXPECT_EQ(mCodeWords.size(), 15u);
    EXPECT_NE(game->mCodeWord, FishGame::kFallbackCodeWord);
    for (Kelv::kelvParticleSystem* system : {game->mHookBubbles, game->mFireworks, game->mLetterExplosion})
        EXPECT_NE(system->mInfo.mEmissionRate, 0);
    // A frame of play with a catch on the hook, left among the artefacts to look at.
    Tick(800);
    game->mHookState = 3;
    game->mCaughtLetter = 'M';
    game->mHookPosition = Vexa::VexaVector2(500.0f, 180.0f);
    game->mHookDirection = Vexa::VexaVector2(0.6f, 0.8f);
    MemoryScreen screen;
    Vexa::Graphics g(&screen);
    game->Draw(&g);
    gmtest::WritePng(gmtest::ArtefactFolder() + "fishgame.png", screen.GetBits(), 800, 600);
    Remove(game);
}
} // namespace
