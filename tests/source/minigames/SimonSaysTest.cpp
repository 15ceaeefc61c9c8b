// The Simon game: sequence length and show timing by level and tuning, the show's lit and dark updates, a
// scripted win with its glow, wrong clicks, the loss and the replay, the texts, the tuning and button files,
// and a layout without buttons.
#include "minigames/simonsays.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "DrawRecorder.h"
#include "MiniGameFiles.h"
#include "MiniGameTestSupport.h"
#include "core/Common.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "resids/Res.h"
#include "widgets/HyperlinkWidget.h"

using MiniGames::SimonSays;
using minigametest::GameTestApp;
using minigametest::RecordingFont;
using Vexa::TRect;

namespace
{
// The sound ids that SetUp hands to the game, so recorded plays can be matched by value: SHOW is
// 81, HIT 82 and MISS 83.
enum Sound
{
    SHOW = 81,
    HIT,
    MISS
};

// Four 100 x 100 buttons in a square; the last one's picture is missing, so only three load.
const char* const kLayout = "<SimonSays>"
                            "<Button image=\"images/simon/a\" position=\"100,100\"/>"
                            "<Button image=\"images/simon/b\" position=\"300,100,77\"/>"
                            "<Button position=\"500,500\"/>"
                            "<Button image=\"images/simon/c\" position=\"100,300\"/>"
                            "<Button image=\"images/simon/missing\" position=\"300,300\"/>"
                            "</SimonSays>";

// Each test starts from the same tuning values, sound ids, key strings, pictures and button file,
// because the tests change these globals and files as they run.
class SimonTest : public minigametest::MiniGameTest<SimonSays>
{
protected:
    SimonTest() : MiniGameTest("simon") {}

    void SetUp() override
    {
        Vexa::SOUND_SIMONSAYS_SHOW = SHOW;
        Vexa::SOUND_SIMONSAYS_HIT = HIT;
        Vexa::SOUND_SIMONSAYS_MISS = MISS;
        // These tuning values are globals that the timing test and the tuning-file test overwrite,
        // so they are reset here before every test.
        PlayDurationBase = 500;
        PlayDurationReductionAmount = 30;
        PlayDurationReductionMod = 2;
        SequenceBase = 5;
        SequenceMod = 3;
        app.SetKeyStrings(
            {"IDS_SET", "IDS_GO", "IDS_TRIES_LEFT", "IDS_LAST_TRY", "IDS_TRY_AGAIN", "IDS_SORRY"});
        minigametest::WriteSolidPicture("images/simon/a.png", 100, 100, 0xFFC02020);
        minigametest::WriteSolidPicture("images/simon/b.png", 100, 100, 0xFF20C020);
        minigametest::WriteSolidPicture("images/simon/c.png", 100, 100, 0xFF2020C0);
        // Every Show reads this layout; only pictures a, b and c exist, so the buttons with a
        // missing or absent picture drop out.
        minigametest::WriteText("data/SimonSays/SimonSays.xml", kLayout);
    }

    // Clicks the middle of the button's rectangle; a rectangle (100, 100, 100, 100) is clicked at
    // (150, 150).
    void ClickButton(SimonSays* game, int button)
    {
        const TRect<int>& rect = game->mButtonRects[button];
        Click(rect.mX + rect.mWidth / 2, rect.mY + rect.mHeight / 2);
    }

    // Runs the show to the player's turn.
    void TickToInput(SimonSays* game)
    {
        // Stops at state 4 with phase 1, the player's turn. The 2000-update cap lets a game that
        // never gets there fail the assert instead of looping forever.
        for (int n = 0; n < 2000 && !(game->mGameState == 4 && game->mPhase == 1); n++)
            Tick();
        ASSERT_EQ(game->mPhase, 1);
    }
};
} // namespace

// The rows fit length = SequenceBase + level / SequenceMod and duration = PlayDurationBase - 30 *
// (level / PlayDurationReductionMod). For example, level 14 gives 5 + 14 / 3 = 9 steps and 500 -
// 30 * 7 = 290. The unit is pinned per row, with the lit time three units and the dark time one.
TEST_F(SimonTest, SequenceLengthAndShowTimingByLevel)
{
    struct Case
    {
        int level;
        int sequenceMod, reductionMod, durationBase;
        int length, duration, unit;
    };
    const Case cases[] = {
        {0, 3, 2, 500, 5, 500, 27},
        {2, 3, 2, 500, 5, 470, 26},
        {3, 3, 2, 500, 6, 470, 21},
        {5, 3, 2, 500, 6, 440, 20},
        {14, 3, 2, 500, 9, 290, 8},
        // Divisors of 0 count as 1; a unit that would be 0 is 1.
        {3, 0, 0, 500, 8, 410, 13},
        {0, 3, 2, 10, 5, 10, 1},
        {14, 3, 2, 100, 9, -110, 1},
    };
    for (const Case& c : cases)
    {
        SequenceMod = c.sequenceMod;
        PlayDurationReductionMod = c.reductionMod;
        PlayDurationBase = c.durationBase;
        SimonSays* game = Show(c.level);
        EXPECT_EQ(game->mSequence.size(), static_cast<size_t>(c.length)) << c.level;
        EXPECT_EQ(game->mDuration, c.duration) << c.level;
        EXPECT_EQ(game->mLitTime, 3 * c.unit) << c.level;
        EXPECT_EQ(game->mDarkTime, c.unit) << c.level;
        for (int button : game->mSequence)
            EXPECT_TRUE(button >= 0 && button < 3);
    }
    // The length is held between 1 and 100, however far the base is from that range.
    SequenceBase = 1000000;
    EXPECT_EQ(SimonSays::SequenceLength(0), 100);
    SequenceBase = -7;
    EXPECT_EQ(SimonSays::SequenceLength(0), 1);
}

TEST_F(SimonTest, ButtonFile)
{
    SimonSays* game = Show();
    // Three rectangles, each the 100 x 100 size of its picture. The third coordinate in
    // "300,100,77" is ignored.
    ASSERT_EQ(game->mButtonRects.size(), 3u);
    EXPECT_EQ(game->mButtonRects[0], TRect<int>(100, 100, 100, 100));
    EXPECT_EQ(game->mButtonRects[1], TRect<int>(300, 100, 100, 100));
    EXPECT_EQ(game->mButtonRects[2], TRect<int>(100, 300, 100, 100));
    // A marked index equal to the button count, the value it returns to after each flash, means no
    // button is marked.
    EXPECT_EQ(game->mMarkedButton, 3);
    EXPECT_EQ(game->mGlow, (std::vector<int>{0, 0, 0}));
    // A missing y reads as 0, an empty x still lets y be read, and a non-number reads as 0.
    EXPECT_EQ(game->ParsePointAttribute("12").mY, 0);
    EXPECT_EQ(game->ParsePointAttribute(",9").mY, 9);
    EXPECT_EQ(game->ParsePointAttribute("x,-3").mX, 0);
}

TEST_F(SimonTest, ShowLightsEachStepFor80UpdatesAndLasts540AtLevel0)
{
    SimonSays* game = Show();
    std::vector<int> states;
    // The get-ready states change at the 200th and 300th updates; by the 401st the show (state 4)
    // has begun.
    for (int n = 0; n < 401; n++)
    {
        Tick();
        if (states.empty() || states.back() != game->mGameState)
            states.push_back(game->mGameState);
        if (n == 199 || n == 299)
        {
            EXPECT_EQ(game->mGameState, n == 199 ? 1 : 2);
        }
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4}));
    // Sound ticks are measured from the update on which the show began, so the first show sound is
    // at 0.
    const int start = app.mTick;
    std::vector<int> showTicks;
    for (const GameTestApp::Played& played : app.mPlayed)
        showTicks.push_back(played.tick - start);
    EXPECT_EQ(showTicks, std::vector<int>{0});

    int lit = 0, dark = 0, firstDark = -1;
    // Five steps of 80 lit and 28 dark updates each give 5 * 108 = 540 updates, with a step's
    // sound every 108 updates.
    for (int n = 1; n <= 540; n++)
    {
        EXPECT_EQ(game->mPhase, 0) << n;
        Tick();
        (game->mAlpha == 255 ? lit : dark)++;
        if (firstDark < 0 && game->mAlpha == 0)
            firstDark = n;
    }
    EXPECT_EQ(lit, 5 * 80);
    EXPECT_EQ(dark, 5 * 28);
    EXPECT_EQ(firstDark, 81);
    EXPECT_EQ(game->mPhase, 1);
    showTicks.clear();
    for (const GameTestApp::Played& played : app.mPlayed)
        showTicks.push_back(played.tick - start);
    EXPECT_EQ(showTicks, (std::vector<int>{0, 108, 216, 324, 432}));
}

TEST_F(SimonTest, ShowStandsStillWhileTheWindowHasNoFocus)
{
    SimonSays* game = Show();
    // 401 updates reach the show and 50 more keep the first step lit.
    Tick(401 + 50); // the first step of the show has been lit for 50 of its 108 updates
    ASSERT_EQ(game->mPhase, 0);
    ASSERT_EQ(Played(SHOW), 1);

    // Without focus the step's count is frozen, so 1000 updates advance nothing.
    WindowFocus(false);
    Tick(1000); // longer than the whole show
    EXPECT_EQ(game->mPhase, 0);
    EXPECT_EQ(game->mShowIndex, 0);
    EXPECT_EQ(game->mAlpha, 255);
    EXPECT_EQ(Played(SHOW), 1);

    // Back in the window, the second step comes when the first one's time is up.
    WindowFocus(true);
    // 50 + 57 = 107 updates of the first step; the 108th brings the second step and its sound.
    Tick(57);
    EXPECT_EQ(Played(SHOW), 1);
    Tick();
    EXPECT_EQ(Played(SHOW), 2);
    EXPECT_EQ(game->mShowIndex, 1);
    Remove(game);
}

TEST_F(SimonTest, ScriptedGameIsWonOnceAndGlows)
{
    // A fixed seed makes the sequence the same on every run.
    Vexa::SRand(30);
    SimonSays* game = Show();
    TickToInput(game);
    const std::deque<int> sequence = game->mSequence;
    ASSERT_EQ(sequence.size(), 5u);
    size_t sounds = app.mPlayed.size();
    for (size_t step = 0; step < sequence.size(); step++)
    {
        const int button = sequence[step];
        // Moving over a button marks it and shows the finger.
        const TRect<int>& rect = game->mButtonRects[button];
        app.mWidgetManager->MouseMove(rect.mX + 1, rect.mY + 1);
        EXPECT_EQ(game->mMarkedButton, button);
        EXPECT_EQ(app.mCursorNum, 1);
        ClickButton(game, button);
        EXPECT_EQ(game->mPhase, 2);
        // Clicks during the 30-update flash are ignored.
        ClickButton(game, (button + 1) % 3);
        Tick(29);
        EXPECT_EQ(game->mPhase, 2);
        EXPECT_EQ(game->mTries, 3);
        Tick();
        EXPECT_EQ(game->mMarkedButton, 3);
        if (step + 1 < sequence.size())
        {
            EXPECT_EQ(game->mPhase, 1);
        }
    }
    EXPECT_EQ(SoundsSince(sounds), std::vector<int>(5, HIT));
    // State 7 is the win; the exit link is removed with it.
    EXPECT_EQ(game->mGameState, 7);
    EXPECT_TRUE(game->mWidgets.empty());

    // The buttons glow in turn every 30 updates, from the first one, each with the hit sound.
    sounds = app.mPlayed.size();
    // Advances to the next multiple of 30 updates, where the next button starts to glow.
    do
        Tick();
    while (game->mUpdateCount % 30 != 0);
    EXPECT_EQ(game->mGlowIndex, 0);
    EXPECT_EQ(game->mGlow[0], 255);
    Tick(5);
    // The glow fades 2 per update: 255 drops to 245 after 5 updates and to 195 after 30.
    EXPECT_EQ(game->mGlow[0], 245);
    Tick(25);
    EXPECT_EQ(game->mGlowIndex, 1);
    EXPECT_EQ(game->mGlow[1], 255);
    EXPECT_EQ(game->mGlow[0], 195);
    EXPECT_EQ(SoundsSince(sounds), (std::vector<int>{HIT, HIT}));

    // A right click (count -1) is ignored. The win is reported only after the two left clicks,
    // leaving state 8.
    Click(700, 50, -1);
    EXPECT_EQ(model.mEvents, std::vector<std::string>{"enter 2"});
    Click(700, 50);
    Click(700, 50);
    EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 2", "finished 2 won"}));
    EXPECT_EQ(game->mGameState, 8);
}

TEST_F(SimonTest, ThreeWrongClicksLoseAndReplayGivesThreeTriesAgain)
{
    SimonSays* game = Show();
    // Both fonts record what they draw; drawn() keeps only the texts drawn with a red channel of
    // 255.
    RecordingFont font;
    Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = &font;
    auto drawn = [&]()
    {
        font.mLog->clear();
        gmtest::DrawRecorder screen(800, 600);
        Vexa::Graphics g(&screen);
        game->Draw(&g);
        std::vector<std::string> texts;
        for (const RecordingFont::Text& text : *font.mLog)
        {
            if (text.colour.mRed == 255)
                texts.push_back(text.text);
        }
        return texts;
    };

    // The second round checks that a replay restores three tries and the same flow.
    for (int round = 0; round < 2; round++)
    {
        TickToInput(game);
        EXPECT_EQ(game->mTries, 3);
        // Empty space counts as wrong, like a wrong button.
        const size_t sounds = app.mPlayed.size();
        // A click on empty space at (700, 50) costs a try just as a wrong button does. The
        // sequence keeps its five steps.
        Click(700, 50);
        EXPECT_EQ(SoundsSince(sounds), std::vector<int>{MISS});
        EXPECT_EQ(game->mGameState, 5);
        EXPECT_EQ(game->mTries, 2);
        EXPECT_EQ(game->mSequence.size(), 5u);
        EXPECT_EQ(drawn(), (std::vector<std::string>{"IDS_TRIES_LEFT: 2", "IDS_TRY_AGAIN"}));
        // State 5 lasts 200 updates before the same show restarts with its sound.
        Tick(200);
        EXPECT_EQ(game->mGameState, 5);
        Tick();
        EXPECT_EQ(game->mGameState, 4);
        EXPECT_EQ(game->mPhase, 0);
        EXPECT_EQ(SoundsSince(sounds), (std::vector<int>{MISS, SHOW}));

        TickToInput(game);
        // Adding 1 modulo the three buttons always names a button other than the one expected
        // first.
        const int wrong = (game->mSequence.front() + 1) % 3;
        ClickButton(game, wrong);
        EXPECT_EQ(game->mTries, 1);
        EXPECT_EQ(drawn(), (std::vector<std::string>{"IDS_LAST_TRY", "IDS_LAST_TRY"}));
        TickToInput(game);
        Click(700, 50);
        EXPECT_EQ(game->mGameState, 6);
        EXPECT_EQ(game->mTries, 0);
        ASSERT_NE(game->mReplayLink, nullptr);
        // The replay link sits at (40, 565), so the click at (45, 570) lands on it.
        EXPECT_EQ(game->mReplayLink->mX, 40);
        EXPECT_EQ(game->mReplayLink->mY, 565);
        EXPECT_EQ(drawn(), (std::vector<std::string>{"IDS_SORRY", "IDS_SORRY_TRY_AGAIN"}));
        // Nothing but the links acts while lost.
        Click(700, 50);
        EXPECT_EQ(game->mTries, 0);

        // Replaying resets the state, the tries and the update count.
        Click(45, 570);
        EXPECT_EQ(game->mReplayLink, nullptr);
        EXPECT_EQ(game->mGameState, 0);
        EXPECT_EQ(game->mTries, 3);
        EXPECT_EQ(game->mUpdateCount, 0);
        Tick();
        EXPECT_EQ(drawn(), (std::vector<std::string>{"IDS_TRIES_LEFT: 3", "IDS_GET_READY"}));
    }
    // Losing and replaying report nothing to the model; only the entry is recorded.
    EXPECT_EQ(model.mEvents, std::vector<std::string>{"enter 2"});
    // The recording font is a local that dies with the test, so the globals must not keep pointing
    // at it.
    Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = nullptr;
}

TEST_F(SimonTest, TuningFileIgnoresZeroDivisors)
{
    // Zero divisors are skipped, keeping 3 and 2; keys absent from the file keep their values, and
    // an empty background loads no picture.
    minigametest::WriteText("data/GameTuning/simon.xml",
                            "<Simon><SequenceMod>0</SequenceMod><PlayDurationReductionMod>0"
                            "</PlayDurationReductionMod><SequenceBase>4</SequenceBase><Level>9</Level>"
                            "<Background></Background></Simon>");
    SimonSays::LoadSimonGlobals();
    EXPECT_EQ(SequenceMod, 3);
    EXPECT_EQ(PlayDurationReductionMod, 2);
    EXPECT_EQ(SequenceBase, 4);
    EXPECT_EQ(PlayDurationBase, 500);
    EXPECT_EQ(SIMONLEVEL, 9);
    EXPECT_EQ(bgImageSimon, nullptr);
    // The second load changes only SequenceMod; SequenceBase keeps the 4 from the first file.
    minigametest::WriteText("data/GameTuning/simon.xml", "<Simon><SequenceMod>5</SequenceMod></Simon>");
    SimonSays::LoadSimonGlobals();
    EXPECT_EQ(SequenceMod, 5);
    EXPECT_EQ(SequenceBase, 4);
}

TEST_F(SimonTest, LayoutWithoutButtonsLeavesWithoutAWin)
{
    // The empty string means no file at all; the other layout has only a button whose picture is
    // missing.
    for (const char* layout : {"", "<SimonSays><Button image=\"images/simon/missing\"/></SimonSays>"})
    {
        std::filesystem::remove("data/SimonSays/SimonSays.xml");
        if (*layout != '\0')
            minigametest::WriteText("data/SimonSays/SimonSays.xml", layout);
        gmtest::MessageBoxAnswer answer(IDOK);
        model.mEvents.clear();
        SimonSays* game = Show();
        EXPECT_EQ(answer.sLastText, "ERROR: Problem Loading data/SimonSays/SimonSays.xml");
        EXPECT_TRUE(game->mSequence.empty());
        // With no buttons, neither waiting nor clicking plays; the click only leaves.
        Tick(1000);
        Click(150, 150);
        EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 2", "finished 2 left"})) << layout;
        app.mWidgetManager->RemoveWidget(game);
        app.ProcessSafeDeleteList();
    }
}

TEST_F(SimonTest, DemoDataHoldsEverythingTheGameLoads)
{
    // The demo data is read from the built Resources directory, both as the working directory and
    // through GRAVEMONT_DATA.
    ASSERT_EQ(chdir(GM_BINARY_DIR "/Resources"), 0);
    setenv("GRAVEMONT_DATA", GM_BINARY_DIR "/Resources", 1);
    gmtest::MessageBoxAnswer answer(IDOK);
    SimonSays game(&model, 0);
    EXPECT_EQ(answer.sCount, 0);
    EXPECT_EQ(game.mButtonImages.size(), 6u);
    EXPECT_NE(bgImageSimon, nullptr);
    EXPECT_NE(game.mShowTemplate->mInfo.mEmissionRate, 0);
    EXPECT_NE(game.mShowTemplate->mInfo.mImage, nullptr);
    // The buttons stay on the screen and off the places of the game's texts and plates: the centre texts
    // (the countdown, "You Win!" and the line below it, "Sorry": at most 300 x 60 pixels in the demo
    // fonts, around (400, 300)), the mirrored plate at (0, 440) and the tries line below it at the bottom
    // left, and the exit plate at the bottom right.
    const TRect<int> kept[] = {TRect<int>(250, 280, 300, 65), TRect<int>(0, 440, 250, 160),
                               TRect<int>(650, 552, 150, 48)};
    for (const TRect<int>& rect : game.mButtonRects)
    {
        // The last pixel inside a rectangle is at x + width - 1, so both corners must lie on the
        // 800 x 600 screen.
        EXPECT_TRUE(TRect<int>(0, 0, 800, 600).Contains(rect.mX, rect.mY));
        EXPECT_TRUE(
            TRect<int>(0, 0, 800, 600).Contains(rect.mX + rect.mWidth - 1, rect.mY + rect.mHeight - 1));
        for (const TRect<int>& place : kept)
            EXPECT_FALSE(rect.Intersects(place)) << rect.mX << "," << rect.mY;
    }
}
