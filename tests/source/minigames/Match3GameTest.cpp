// The match-3 game: a scripted win and a no-move loss with replay, the frame's links, countdown, hint and
// music, the meter's scores, bonuses and decay, the tuning file, the piece pictures, and the drawing.
#include "minigames/match3game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "DrawRecorder.h"
#include "MiniGameTestSupport.h"
#include "core/Common.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "match3/gametile.h"
#include "match3/gametileslot.h"
#include "match3/rectgameboard.h"
#include "match3/recttile.h"
#include "match3/tileanim.h"
#include "resids/Res.h"
#include "room/BonusText.h"
#include "widgets/HyperlinkWidget.h"

using gmtest::BlankPicture;
using gmtest::DrawCall;
using gmtest::DrawRecorder;
using MiniGames::Match3Game;
using minigametest::RecordingFont;
using Vexa::TRect;

namespace
{
// No swap on this board makes a line: rows hold four different pieces and neighbouring columns share
// none.
const int kNoMoves[4][4] = {{0, 1, 2, 3}, {2, 3, 0, 1}, {0, 1, 2, 3}, {2, 3, 0, 1}};

// Distinct sound numbers that SetUp puts into the engine's combo-sound globals, so a played sound
// can be matched to its combo level; the enumerators after NICE count on as 202 to 205.
enum Sound
{
    NICE = 201,
    SUPER,
    MEGA,
    ULTRA,
    ULTIMATE
};

// The colour of every piece picture written here. The pictures differ only in size, and their
// widths of 20 or 30 tell which folder a picture came from.
constexpr uint32_t kPieceColour = 0xFF336699;

// Show, Tick, Click, WindowFocus, Remove, app and model come from the MiniGameTest base. The
// fixture adds the match-3 tuning values, the cleanup of the piece pictures and helpers that reach
// into the game's board.
class Match3Test : public minigametest::MiniGameTest<Match3Game>
{
protected:
    // The test's own folder is the working folder and the data folder: nothing comes from the build's demo
    // data unless a test asks for it.
    Match3Test() : MiniGameTest("match3") {}

    // Resets the tuning globals before each test, because a tuning file read by one game writes
    // into them and would otherwise carry into the next test. With PerPopMultiplier 5, a
    // three-piece pop adds 3 x 5 = 15 to the meter, so 50 becomes 65.
    void SetUp() override
    {
        // Four columns, rows and pieces match the 4 x 4 table that SetNoMoves writes.
        COLUMNS = ROWS = MAXPIECES = 4;
        BOARDX = BOARDY = 0;
        COMBO3SCORE = 100;
        COMBO4SCORE = 150;
        COMBO5SCORE = 200;
        COMBO6SCORE = 250;
        ULTIMATECOMBOSCORE = 300;
        PerPopMultiplier = 5;
        ProgressDecayMultiplier = 100;
        ProgressDecayIntercept = 0;
        Vexa::SOUND_MATCH3_COMBO_NICE = NICE;
        Vexa::SOUND_MATCH3_COMBO_SUPER = SUPER;
        Vexa::SOUND_MATCH3_COMBO_MEGA = MEGA;
        Vexa::SOUND_MATCH3_COMBO_ULTRA = ULTRA;
        Vexa::SOUND_MATCH3_COMBO_ULTIMATE = ULTIMATE;
    }
    // The four piece pictures are globals that outlive the game, since the picture tests read them
    // after Remove. Deleting and nulling them here keeps one test's pictures away from the next,
    // which checks for nullptr.
    void TearDown() override
    {
        for (Vexa::Image** image : {&TileImages::gTileImage1, &TileImages::gTileImage2,
                                    &TileImages::gTileImage3, &TileImages::gTileImage4})
        {
            delete *image;
            *image = nullptr;
        }
    }

    // The path is relative to the working folder, which is the test's own folder, and the body is
    // wrapped in the Match3 root element.
    static void WriteTuning(const std::string& body)
    {
        minigametest::WriteText("data/GameTuning/Match3.xml", "<Match3>" + body + "</Match3>");
    }

    // The slots are indexed column first and the table row first, so the board shows the table's
    // rows as written. Each tile is cast to a rect tile to set its piece.
    static void SetNoMoves(Match3Game* game)
    {
        for (int c = 0; c < 4; c++)
            for (int r = 0; r < 4; r++)
                static_cast<GameMechanics::CRectTile*>(game->mBoard->mSlots[c][r]->GetTile())
                    ->SetPiece(kNoMoves[r][c]);
    }

    // True when the board has settled: not busy, no empty slots left to refill and no match, combo
    // or move scan pending. Clicks are sent only then, so each pair of clicks is taken as one
    // swap.
    static bool Quiet(GameMechanics::CGameBoard* b)
    {
        return !b->mBusy && b->mEmptySlots.empty() && !b->mMatchScanPending && !b->mComboPending &&
               !b->mMoveScanPending;
    }

    // A copy of the game's child widgets in their order, so tests can compare which links exist
    // and which one comes first.
    static std::vector<Vexa::Widget*> Children(Match3Game* game)
    {
        return std::vector<Vexa::Widget*>(game->mWidgets.begin(), game->mWidgets.end());
    }
};
} // namespace

// The seed fixes the board, so the same moves win on each run. The slot size comes from the board
// rect: 584 / 6 = 97 wide and 528 / 5 = 105 high, so slot [5][4] starts at 16 + 485, 12 + 420.
TEST_F(Match3Test, ScriptedGameIsWonAndTheClickReportsIt)
{
    // At 200 a pop, a three-piece match adds 600, so a few moves fill the meter past 999.
    WriteTuning("<Columns>6</Columns><Rows>5</Rows><PerPopMultiplier>200</PerPopMultiplier>");
    Vexa::SRand(29);
    Match3Game* game = Show();
    ASSERT_NE(game->mBoard, nullptr);
    EXPECT_EQ(game->mBoard->mBoardRect, TRect<int>(16, 12, 584, 528));
    ASSERT_EQ(game->mBoard->mSlots.size(), 6u);
    EXPECT_EQ(game->mBoard->mSlots[0].size(), 5u);
    EXPECT_EQ(game->mBoard->mSlots[5][4]->GetDrawRect(), TRect<int>(16 + 5 * 97, 12 + 4 * 105, 97, 105));

    // The countdown lasts 300 ticks: the game is still at state 0 after them and is playing on the
    // next tick.
    Tick(300);
    EXPECT_EQ(game->mGameState, 0);
    Tick();
    EXPECT_EQ(game->mGameState, 1);

    // On each quiet tick, clicks the first neighbouring pair (columns scanned first, then rows)
    // whose swap either tile accepts. The tick limit ends the loop if the game never finishes.
    int moves = 0;
    for (int tick = 0; tick < 30000 && game->mGameState == 1; tick++)
    {
        Tick();
        GameMechanics::CGameBoard* board = game->mBoard;
        if (game->mGameState != 1 || !Quiet(board))
            continue;
        bool moved = false;
        for (int c = 0; c < 6 && !moved; c++)
        {
            for (int r = 0; r < 5 && !moved; r++)
            {
                // Only the right and lower neighbours are tried, since every left or upper pair is
                // the same pair seen from the other tile.
                for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}})
                {
                    if (c + dc >= 6 || r + dr >= 5)
                        continue;
                    GameMechanics::CGameTileSlot* a = board->mSlots[c][r];
                    GameMechanics::CGameTileSlot* b = board->mSlots[c + dc][r + dr];
                    if (a->GetTile()->isSwappable(b->GetTile()) || b->GetTile()->isSwappable(a->GetTile()))
                    {
                        Click(a->GetCenterPoint().mX, a->GetCenterPoint().mY);
                        Click(b->GetCenterPoint().mX, b->GetCenterPoint().mY);
                        moved = true;
                        moves++;
                        // Leaves the direction loop; moved then stops the row and column loops, so
                        // each quiet tick makes at most one swap.
                        break;
                    }
                }
            }
        }
    }
    // State 2 is the end and a zero mNotWon marks the win. The message reports the move count and
    // the meter if the game was lost instead.
    ASSERT_EQ(game->mGameState, 2);
    ASSERT_EQ(game->mNotWon, 0) << "lost after " << moves << " moves, meter " << game->mMeter;
    EXPECT_GT(game->mMeter, 999);
    EXPECT_TRUE(game->mWidgets.empty()); // the links are gone in the won state

    // Counts the fade transitions on the widget manager, which cover the screen change that the
    // finishing click starts.
    auto fades = [&]
    {
        return std::count_if(app.mWidgetManager->mWidgets.begin(), app.mWidgetManager->mWidgets.end(),
                             [](Vexa::Widget* w)
                             { return dynamic_cast<Transitions::FadeTransition*>(w) != nullptr; });
    };
    Click(400, 300, -1); // the right button does nothing
    EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 4"}));
    EXPECT_EQ(fades(), 0);
    Click(400, 300);
    EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 4", "finished 4 won"}));
    EXPECT_EQ(fades(), 1); // the winning click covers the screen change with a fade
    Remove(game);
}

// Each round forces a board with no moves, waits for the loss, then replays through the link and
// checks that the game comes back reset with a fresh board.
TEST_F(Match3Test, BoardWithoutMovesIsLostAndReplayedWithAFreshBoard)
{
    Match3Game* game = Show();
    for (int loss = 1; loss <= 2; loss++)
    {
        SetNoMoves(game);
        for (int tick = 0; tick < 2000 && game->mGameState != 2; tick++)
            Tick();
        ASSERT_EQ(game->mGameState, 2);
        EXPECT_EQ(game->mNotWon, 1);
        EXPECT_EQ(game->mNoMoves, 1);
        std::vector<Vexa::Widget*> children = Children(game);
        // Exactly two links after the loss, exit first and replay second, so the replay link is
        // added after the exit link rather than in its place.
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(children[0], game->mExitLink);
        ASSERT_EQ(children[1], game->mReplayLink);
        // Replay sits at the bottom left and exit at the bottom right: 652 + 100 + 48 = 800.
        EXPECT_EQ(game->mReplayLink->GetRect(), TRect<int>(40, 565, 100, 25));
        EXPECT_EQ(game->mReplayLink->mLabel, "IDS_REPLAY");
        EXPECT_EQ(game->mExitLink->GetRect(), TRect<int>(652, 565, 100, 25));

        // The replay link acts on the press.
        GameMechanics::CRectGameBoard* oldBoard = game->mBoard;
        // A meter away from its starting value shows that the replay resets it to 50.
        game->mMeter = 3;
        app.mWidgetManager->MouseMove(50, 575);
        app.mWidgetManager->MouseDown(50, 575, 1);
        // The board is replaced and the replay link removed on the press itself, before the
        // release.
        EXPECT_NE(game->mBoard, oldBoard);
        EXPECT_EQ(game->mReplayLink, nullptr);
        // After the release the countdown starts again from zero updates, with the no-moves notice
        // cleared and only the exit link left.
        app.mWidgetManager->MouseUp(50, 575, 1);
        EXPECT_EQ(game->mGameState, 0);
        EXPECT_EQ(game->mUpdateCount, 0);
        EXPECT_EQ(game->mMeter, 50);
        EXPECT_EQ(game->mNoMoves, 0);
        EXPECT_EQ(Children(game), (std::vector<Vexa::Widget*>{game->mExitLink}));
        Tick();
    }
    // Lost once more and left by the exit link: the replay link goes with the game.
    SetNoMoves(game);
    for (int tick = 0; tick < 2000 && game->mGameState != 2; tick++)
        Tick();
    // The third loss leaves a replay link. The click at 660, 570 falls inside the exit link's area
    // of 652..752 by 565..590.
    ASSERT_NE(game->mReplayLink, nullptr);
    Click(660, 570);
    EXPECT_EQ(model.mEvents.back(), "finished 4 left");
    Remove(game);
}

// The no-moves report and a meter of 0 both lose on this one update, yet the game holds two links,
// not a second replay link.
TEST_F(Match3Test, LossFromTheMeterAndNoMovesOnOneTickMakesOneReplayLink)
{
    Match3Game* game = Show();
    game->mGameState = 1;
    game->mMeter = 0;
    game->OnNoMoreMatches();
    game->Update();
    EXPECT_EQ(game->mGameState, 2);
    EXPECT_EQ(game->mWidgets.size(), 2u);

    // A meter below 1 loses on the next tick.
    Match3Game* other = Show();
    other->mGameState = 1;
    other->mMeter = 0;
    other->Update();
    EXPECT_EQ(other->mGameState, 2);
    EXPECT_EQ(other->mNoMoves, 0);
    Remove(game);
    Remove(other);
}

// The hint hook runs while Show holds the modal hint open. It records which widget is the match-3
// game and drives 500 frames, after which the game's update count must still be 0.
TEST_F(Match3Test, ExitDuringCountdownHintAndMusic)
{
    Match3Game* waited = nullptr;
    model.mWhileHintOpen = [&]()
    {
        // The modal hint runs the application loop: the game's updates stand still meanwhile.
        for (Vexa::Widget* widget : app.mWidgetManager->mWidgets)
            waited = dynamic_cast<Match3Game*>(widget);
        for (int n = 0; n < 500; n++)
            app.mWidgetManager->UpdateFrame();
    };
    Match3Game* game = Show();
    ASSERT_EQ(waited, game);
    EXPECT_EQ(game->mUpdateCount, 0);
    EXPECT_EQ(game->mHintOpen, 0);
    // Entering the game fades out all music and fades in its own song, as the recorded call
    // strings show.
    EXPECT_EQ(app.mMusic->mCalls,
              (std::vector<std::string>{"fade out all 1 0.004000", "fade in 4 -1 0.002000 0"}));
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, game);

    // A hundred ticks into the 300-tick countdown, the exit link still reports leaving.
    Tick(100);
    Click(660, 570); // the exit link, pressed during the countdown
    EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 4", "finished 4 left"}));
    Remove(game);

    // Its song still playing: the next game leaves the music alone.
    model.mWhileHintOpen = nullptr;
    app.mMusic->mCalls.clear();
    // The playing song is set to the one the game fades in, so the next Show finds it already
    // playing and makes no music calls.
    app.mMusic->mPlayingSong = 4;
    Remove(Show());
    EXPECT_TRUE(app.mMusic->mCalls.empty());
}

// OnScore(3) adds 3 x 5 = 15 to the starting 50 and keeps the pop count on screen for 500 ticks.
TEST_F(Match3Test, MeterScoresBonusesAndWinsOnlyAfterTheMove)
{
    RecordingFont font;
    Vexa::FONT_CLOCK = &font;
    Match3Game* game = Show();
    game->mGameState = 1;
    game->OnScore(3);
    EXPECT_EQ(game->mMeter, 65);
    EXPECT_EQ(game->mLastPopCount, 3);
    EXPECT_EQ(game->mPopDisplayTicks, 500);

    struct Case
    {
        int rounds;
        int bonus;
        int sound; // 0: none
        bool comboNotice;
    };
    // One round gives nothing and two show only the combo notice. Three to seven rounds add
    // COMBO3SCORE up to ULTIMATECOMBOSCORE and play the matching sound, and eleven rounds stay at
    // the ultimate level.
    const Case cases[] = {{1, 0, 0, false},         {2, 0, 0, true},          {3, 100, NICE, true},
                          {4, 150, SUPER, true},    {5, 200, MEGA, true},     {6, 250, ULTRA, true},
                          {7, 300, ULTIMATE, true}, {11, 300, ULTIMATE, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rounds);
        // Resets the meter and the combo notice before each case, so every case is checked from
        // the same start.
        game->mMeter = 100;
        game->mComboDisplayTicks = 0;
        game->mLastCombo = 0;
        app.mPlayed.clear();
        game->OnComboEvent(c.rounds);
        EXPECT_EQ(game->mMeter, 100 + c.bonus);
        // The combo text floats on the widget manager, centred where the first combo text would be.
        BonusText* floating = dynamic_cast<BonusText*>(app.mWidgetManager->mWidgets.back());
        if (c.sound == 0)
        {
            EXPECT_EQ(floating, nullptr);
        }
        else
        {
            ASSERT_NE(floating, nullptr);
            const char* keys[] = {"IDS_COMBO_1", "IDS_COMBO_2", "IDS_COMBO_3", "IDS_COMBO_4", "IDS_COMBO_5"};
            // The key index is the round count capped at 7, minus 3: three rounds give
            // IDS_COMBO_1, while seven and eleven give IDS_COMBO_5.
            EXPECT_EQ(floating->mText, keys[std::min(c.rounds, 7) - 3]);
            // At 10 pixels a character, the centre is (800 - 110) / 2 = 345 and the top is (600 -
            // 16) / 2 = 292.
            EXPECT_EQ(floating->mX + floating->mWidth / 2, (800 - 110) / 2);
            EXPECT_EQ(floating->mY, (600 - 16) / 2);
            // Removed so that the next case's newest widget is its own.
            app.mWidgetManager->RemoveWidget(floating);
        }
        EXPECT_EQ(app.mPlayed.size(), c.sound != 0 ? 1u : 0u);
        if (c.sound != 0 && !app.mPlayed.empty())
        {
            EXPECT_EQ(app.mPlayed[0].sound, c.sound);
        }
        EXPECT_EQ(game->mComboDisplayTicks, c.comboNotice ? 500 : 0);
        EXPECT_EQ(game->mLastCombo, c.comboNotice ? c.rounds : 0);
    }

    // Passing 999 in the middle of a cascade is not yet a win; the settled move's report is.
    game->mMeter = 990;
    game->OnScore(3);
    EXPECT_EQ(game->mGameState, 1);
    game->OnComboEvent(1);
    EXPECT_EQ(game->mGameState, 2);
    EXPECT_EQ(game->mNotWon, 0);
    EXPECT_TRUE(game->mWidgets.empty());
    Remove(game);
    Vexa::FONT_CLOCK = nullptr;
}

// From a meter of 50, one second takes 1 at level 0, 15 at level 14, 2 with an intercept of 50,
// and 8 at level 2 with multiplier 250 and intercept 30.
TEST_F(Match3Test, IdleMeterSinksEverySecondByLevel)
{
    struct Case
    {
        int level;
        int multiplier;
        int intercept;
        int after; // from 50
    };
    const Case cases[] = {{0, 100, 0, 49}, {14, 100, 0, 35}, {0, 100, 50, 48}, {2, 250, 30, 42}};
    for (const Case& c : cases)
    {
        ProgressDecayMultiplier = c.multiplier;
        ProgressDecayIntercept = c.intercept;
        Match3Game* game = Show(c.level);
        game->mGameState = 1;
        // Without a board nothing is ever busy, so a moving board cannot hold back the decay.
        delete game->mBoard; // no board: nothing is ever busy
        game->mBoard = nullptr;
        // Starting the count at 398 puts the second's drop on the second update, so the first
        // update still shows a meter of 50.
        game->mUpdateCount = 398;
        game->Update();
        EXPECT_EQ(game->mMeter, 50);
        game->Update();
        EXPECT_EQ(game->mMeter, c.after) << c.level << " " << c.multiplier << " " << c.intercept;
        Remove(game);
    }
}

// Level 14 takes 15 a second, so the meter's 50 runs out within four seconds of focused play.
TEST_F(Match3Test, CountdownAndMeterStandStillWhileTheWindowHasNoFocus)
{
    Match3Game* game = Show(14); // the idle meter sinks by 15 a second: its 50 last four seconds
    Tick(100);
    WindowFocus(false);
    // A thousand ticks away from the window leave the countdown where it stood. Then 100 + 201 =
    // 301 focused ticks end it.
    Tick(1000);
    EXPECT_EQ(game->mGameState, 0) << "the get-ready countdown waits";
    WindowFocus(true);
    Tick(201);
    ASSERT_EQ(game->mGameState, 1);

    // Ten seconds in another window, longer than the meter lasts: it does not sink and the game goes on.
    const int meter = game->mMeter;
    WindowFocus(false);
    Tick(1000);
    EXPECT_EQ(game->mGameState, 1);
    EXPECT_EQ(game->mMeter, meter);
    EXPECT_EQ(game->mReplayLink, nullptr);

    // Back in the window, the meter sinks again from where it stood.
    WindowFocus(true);
    Tick(1000);
    // A thousand focused ticks outlast the four seconds the meter holds, so the game is lost.
    EXPECT_EQ(game->mGameState, 2);
    EXPECT_EQ(game->mNotWon, 1);
    Remove(game);
}

// Columns 6 and BoardY 7 are taken. Rows -2 and MaxPieces 0 are refused and stay at 4, "12abc"
// reads as 12, and the overlong Combo4Score becomes INT_MAX. A nested element keeps BoardX at 0,
// the empty Background leaves no picture, and unknown or absent keys change nothing.
TEST_F(Match3Test, TuningFileChangesOnlyItsKeysWithinBounds)
{
    WriteTuning("<Columns>6</Columns><Rows>-2</Rows><MaxPieces>0</MaxPieces><Combo3Score>12abc</Combo3Score>"
                "<BoardX><Nested/></BoardX><Background></Background><Combo4Score>99999999999</Combo4Score>"
                "<Unknown>5</Unknown><BoardY>7</BoardY>");
    Match3Game* game = Show();
    EXPECT_EQ(COLUMNS, 6);
    EXPECT_EQ(ROWS, 4);
    EXPECT_EQ(MAXPIECES, 4);
    EXPECT_EQ(COMBO3SCORE, 12);
    EXPECT_EQ(COMBO4SCORE, INT_MAX);
    EXPECT_EQ(BOARDX, 0);
    EXPECT_EQ(BOARDY, 7);
    EXPECT_EQ(COMBO5SCORE, 200);
    EXPECT_EQ(bgImageMatch3, nullptr);
    // BoardY 7 moves the board from y 12 to y 19.
    EXPECT_EQ(game->mBoard->mBoardRect, TRect<int>(16, 19, 584, 528));
    Remove(game);

    // A thousand columns are cut to 20, and a single piece kind makes every tile's piece 0.
    WriteTuning("<Columns>1000</Columns><Rows>3</Rows><MaxPieces>1</MaxPieces>");
    game = Show();
    EXPECT_EQ(COLUMNS, 20);
    EXPECT_EQ(game->mBoard->mSlots.size(), 20u);
    EXPECT_EQ(game->mBoard->mSlots[0].size(), 3u);
    for (GameMechanics::CGameTile* tile : game->mBoard->mTiles)
        EXPECT_EQ(tile->GetPiece(), 0);
    Remove(game);

    // No file at all: the values stay.
    std::filesystem::remove("data/GameTuning/Match3.xml");
    Remove(Show());
    EXPECT_EQ(COLUMNS, 20);
}

// Level 2's folder holds only the king, 30 pixels wide, so the other pieces come from the default
// folder at 20. The widths show that the king lands in gTileImage2 and the queen in gTileImage3.
TEST_F(Match3Test, LevelPicturesFallBackToTheDefaultFolder)
{
    minigametest::WriteSolidPicture("images/match3/bandito.png", 20, 20, kPieceColour);
    minigametest::WriteSolidPicture("images/match3/king.png", 20, 20, kPieceColour);
    minigametest::WriteSolidPicture("images/match3/queen.png", 20, 20, kPieceColour);
    minigametest::WriteSolidPicture("images/match3/jack.png", 20, 20, kPieceColour);
    minigametest::WriteSolidPicture("images/match3/level2/king.png", 30, 30, kPieceColour);
    // Message boxes are answered with IDOK and counted in sCount, so a count of 0 means no warning
    // was shown.
    gmtest::MessageBoxAnswer answer(IDOK);

    Remove(Show(2));
    ASSERT_NE(TileImages::gTileImage2, nullptr);
    EXPECT_EQ(TileImages::gTileImage2->GetWidth(), 30);
    for (Vexa::Image* image : {TileImages::gTileImage1, TileImages::gTileImage3, TileImages::gTileImage4})
    {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 20);
    }
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 0);

    // Another level without a folder of its own takes the defaults.
    Remove(Show(3));
    EXPECT_EQ(TileImages::gTileImage2->GetWidth(), 20);

    // Missing in both places: a warning names the default path and the piece has no picture.
    std::filesystem::remove("images/match3/queen.png");
    Remove(Show(2));
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 1);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText, "Warning: File Not Found: images/match3/queen");
    EXPECT_EQ(TileImages::gTileImage3, nullptr);
}

// The recording font logs every text with its place and colour. The plate stands in for the button
// picture and a 20 x 400 picture for the meter.
TEST_F(Match3Test, DrawsTheMeterTextsAndPlates)
{
    RecordingFont font;
    BlankPicture plate(120, 50);
    Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = Vexa::FONT_DEFAULT = &font;
    Vexa::IMAGE_BUTTON_NORMAL = &plate;
    Match3Game* game = Show();
    auto* meter = new BlankPicture(20, 400);
    game->mMeterImage = meter;
    DrawRecorder screen(800, 600);
    Vexa::Graphics g(&screen);

    // Get ready: the white background, the centre texts over shadows of alpha 128, the exit plate.
    game->Draw(&g);
    ASSERT_FALSE(screen.mCalls.empty());
    EXPECT_EQ(screen.mCalls[0].mKind, DrawCall::FILL);
    EXPECT_EQ(screen.mCalls[0].mDest, TRect<int>(0, 0, 800, 600));
    EXPECT_EQ(screen.mCalls[0].mColor, Vexa::Color::White);
    std::vector<RecordingFont::Text> texts = *font.mLog;
    // Two texts, each with its shadow. The 13-character title is 130 wide, so it starts at 335 and
    // its shadow at 337; its baseline is the box top of 292 plus the ascent of 12, with the shadow
    // 2 lower. The 21-character directions start at (800 - 210) / 2 = 295.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "IDS_GET_READY");
    EXPECT_EQ(texts[0].x, (800 - 130) / 2 + 2);
    EXPECT_EQ(texts[0].y, (600 - 16) / 2 + 12 + 2);
    EXPECT_EQ(texts[0].colour, Vexa::Color(0, 0, 0, 128));
    EXPECT_EQ(texts[1].x, (800 - 130) / 2);
    EXPECT_EQ(texts[1].colour, Vexa::Color::White);
    EXPECT_EQ(texts[3].text, "IDS_MATCH3_DIRECTIONS");
    EXPECT_EQ(texts[3].x, (800 - 210) / 2);
    EXPECT_EQ(texts[3].y, 300 + 8 + 8 + 12);
    std::vector<DrawCall> plates = screen.DrawsOf(&plate);
    ASSERT_EQ(plates.size(), 1u);
    // The exit plate sits in the bottom right corner, at 800 - 120 and 600 - 50.
    EXPECT_EQ(plates[0].mDest, TRect<int>(680, 550, 120, 50));

    // Playing: the meter fills from the bottom of a bar centred beside the board, full from 1000 on.
    game->mGameState = 1;
    // A meter of 500 out of 1000 draws the lower 200 of the bar's 400 pixels, starting at y 276. A
    // meter of 1500 draws the full bar from y 76, and a meter of 1 gives a bar of height 0 at y
    // 475.
    struct Case
    {
        int meter;
        TRect<int> source;
        TRect<int> dest;
    };
    // bottom = 12 + (528 - 400) / 2 + 400 = 476
    const Case cases[] = {{500, {0, 200, 20, 200}, {640, 276, 20, 200}},
                          {1500, {0, 0, 20, 400}, {640, 76, 20, 400}},
                          {1, {0, 399, 20, 0}, {640, 475, 20, 0}}};
    for (const Case& c : cases)
    {
        game->mMeter = c.meter;
        screen.mCalls.clear();
        game->Draw(&g);
        std::vector<DrawCall> bars = screen.DrawsOf(meter);
        ASSERT_EQ(bars.size(), 1u) << c.meter;
        EXPECT_EQ(bars[0].mSource, c.source);
        EXPECT_EQ(bars[0].mDest, c.dest);
    }
    // A meter of 0 draws no bar at all.
    game->mMeter = 0;
    screen.mCalls.clear();
    game->Draw(&g);
    EXPECT_TRUE(screen.DrawsOf(meter).empty());

    // Notices at the top right: the pop count, and the no-moves notice two lines further down.
    font.mLog->clear();
    game->OnScore(3);
    game->mNoMoves = 1;
    game->Draw(&g);
    // OnScore(3) starts the pop notice. Each notice is a shadow plus a white line, which makes
    // four texts. The pop line starts 260 from the right edge at baseline 12, and the no-moves
    // line's baseline is 4 x 16 + 12 = 76.
    ASSERT_EQ(font.mLog->size(), 4u);
    EXPECT_EQ((*font.mLog)[1].text, "IDS_POPPED: 3");
    EXPECT_EQ((*font.mLog)[1].x, 800 - 260);
    EXPECT_EQ((*font.mLog)[1].y, 12);
    EXPECT_EQ((*font.mLog)[3].text, "IDS_NO_MORE_MOVES");
    EXPECT_EQ((*font.mLog)[3].y, 4 * 16 + 12);

    // Lost: the mirrored plate behind the replay link at the bottom left, and the loss title.
    game->mNoMoves = 0;
    game->mPopDisplayTicks = 0;
    game->mGameState = 2;
    font.mLog->clear();
    screen.mCalls.clear();
    game->Draw(&g);
    plates = screen.DrawsOf(&plate);
    ASSERT_EQ(plates.size(), 2u);
    // The replay plate is the exit plate mirrored, placed at the bottom left.
    EXPECT_EQ(plates[0].mKind, DrawCall::IMAGE_MIRROR);
    EXPECT_EQ(plates[0].mDest, TRect<int>(0, 550, 120, 50));
    EXPECT_EQ(font.mLog->back().text, "IDS_SORRY_TRY_AGAIN");

    Remove(game);
    // The font and image globals pointed at this test's stack objects, which end with the test.
    Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = Vexa::FONT_DEFAULT = nullptr;
    Vexa::IMAGE_BUTTON_NORMAL = nullptr;
}

// A click during the countdown selects nothing. After 301 ticks and a settled board, the same
// click selects the slot.
TEST_F(Match3Test, BoardTakesMouseInputOnlyWhilePlaying)
{
    Match3Game* game = Show();
    GameMechanics::CGameTileSlot* slot = game->mBoard->mSlots[1][1];
    Vexa::TPoint<int> at = slot->GetCenterPoint();
    Click(at.mX, at.mY);
    EXPECT_TRUE(game->mBoard->mSelection.empty());
    EXPECT_EQ(app.mCursorNum, 1); // the finger, set when the mouse entered

    Tick(301);
    ASSERT_EQ(game->mGameState, 1);
    for (int tick = 0; tick < 1000 && !Quiet(game->mBoard); tick++)
        Tick();
    Click(at.mX, at.mY);
    EXPECT_EQ(game->mBoard->mSelection.size(), 1u);
    Remove(game);
}

// Runs in the build's demo resources rather than the test's own folder, and checks that level 0
// loads every file without a warning.
TEST_F(Match3Test, DemoDataHoldsEverythingTheGameLoads)
{
    ASSERT_EQ(chdir(GM_BINARY_DIR "/Resources"), 0);
    setenv("GRAVEMONT_DATA", GM_BINARY_DIR "/Resources", 1);
    gmtest::MessageBoxAnswer answer(IDOK);
    Match3Game* game = Show(0);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 0);
    ASSERT_NE(TileImages::gTileImage2, nullptr);
    // The king comes from the level0 folder and the bandito from the default folder; both paths
    // are kept without their extension.
    EXPECT_EQ(TileImages::gTileImage2->mFilePath, "images/match3/level0/king");
    ASSERT_NE(TileImages::gTileImage1, nullptr);
    EXPECT_EQ(TileImages::gTileImage1->mFilePath, "images/match3/bandito");
    EXPECT_NE(TileImages::gTileImage3, nullptr);
    EXPECT_NE(TileImages::gTileImage4, nullptr);
    EXPECT_NE(game->mMeterImage, nullptr);
    EXPECT_NE(bgImageMatch3, nullptr);
    EXPECT_EQ(game->mBoard->mSlots.size(), static_cast<size_t>(COLUMNS));
    ASSERT_NE(gMatch3Explode, nullptr);
    // A non-zero emission rate and a texture show that the explosion file and its picture were
    // read.
    EXPECT_NE(gMatch3Explode->mInfo.mEmissionRate, 0); // the explosion file was read
    EXPECT_NE(gMatch3Explode->mInfo.mImage, nullptr);  // with its texture
    for (const char* file : {"data/particles/fuse_spark.psi", "data/particles/fuse_spark_1.psi"})
    {
        // The spark files are loaded directly, and each must give a non-zero emission rate.
        Kelv::kelvParticleSystem spark(file, nullptr, 20.0f, true);
        EXPECT_NE(spark.mInfo.mEmissionRate, 0) << file;
    }
    Remove(game);
}
