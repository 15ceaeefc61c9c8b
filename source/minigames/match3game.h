// MiniGames::Match3Game: mini-game 4. A board of playing-card pieces (bandito, king, queen, jack) run by
// the tile-board engine: the player swaps two neighbouring pieces, lines of three or more pop, the pieces
// above drop and new ones fall in. A meter at the right starts at 50; every popped piece raises it,
// moves of three or more refill rounds add a bonus with a floating combo text and a sound, and while the
// board stands idle it sinks every second, faster on later levels. Won when the meter passes 999 after a
// move; lost when it falls below 1 or no legal move is left.
//
// Frame values: song 4; "data/GameTuning/Match3.xml" read each time the game is shown; a get-ready
// countdown until the update count exceeds 300; can be lost; centre-text shadows at alpha 128.
// States: 0 get ready, 1 playing, 2 over (won or lost, told by mNotWon). Main thread only.
#pragma once

#include "core/Rect.h"
#include "match3/gameboardlistener.h"
#include "minigames/minigame.h"

namespace Vexa
{
class Image;
}

namespace GameMechanics
{
class CRectGameBoard;
}

// Tuning of the match-3 game, program-wide: compiled-in defaults until the tuning file gives others; a file
// changes only the keys it holds. Board size and piece kinds below 1 are ignored and large ones capped.
extern int COLUMNS;            // "Columns", 4
extern int ROWS;               // "Rows", 4
extern int MAXPIECES;          // "MaxPieces", 4: piece kinds of the first filling
extern int BOARDX;             // "BoardX", 0: pixels added to the board's left edge
extern int BOARDY;             // "BoardY", 0
extern int COMBO3SCORE;        // "Combo3Score", 100: meter bonus for a move of 3 refill rounds
extern int COMBO4SCORE;        // "Combo4Score", 150
extern int COMBO5SCORE;        // "Combo5Score", 200
extern int COMBO6SCORE;        // "Combo6Score", 250
extern int ULTIMATECOMBOSCORE; // "UltimateComboScore", 300: 7 rounds or more
extern int PerPopMultiplier;   // "PerPopMultiplier", 5: meter points per popped piece
extern int
    ProgressDecayMultiplier; // "ProgressDecayMultiplier", 100: hundredths lost per idle second and level
extern int ProgressDecayIntercept; // "ProgressDecayIntercept", 0: hundredths lost per idle second
extern int LEVEL;                  // "Level", 1: read, not used
extern Vexa::Image* bgImageMatch3; // "Background": drawn behind the board; white without one

namespace MiniGames
{
class Match3Game : public MiniGame, public GameMechanics::CGameBoardListener
{
public:
    // Game states.
    enum
    {
        STATE_GET_READY = 0,
        STATE_PLAYING = 1,
        STATE_OVER = 2, // won or lost, told by mNotWon
    };

    int mNotWon;                           // 1 until the game is won
    GameMechanics::CRectGameBoard* mBoard; // owned; made when the game is shown
    Vexa::Image* mMeterImage;              // owned
    int mMeter;
    int mLastPopCount;
    int mPopDisplayTicks;
    int mLastCombo;
    int mComboDisplayTicks;
    int mNoMoves;

    // Picks the level's piece pictures and makes the particle manager and explosion template when they
    // are missing.
    Match3Game(GamePlay::MiniGameListener* model, int level);
    // Deletes the board, the meter picture, the particle manager, the explosion template and the
    // background (the globals become null); the piece pictures stay.
    ~Match3Game() override;

    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    void MouseEnter() override;
    void MouseMove(int x, int y) override;
    using Vexa::Widget::MouseDown;
    using Vexa::Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // Cleared pieces raise the meter.
    void OnComboEvent(int rounds) override;
    void OnScore(int count) override;
    void OnNoMoreMatches() override;
    // Loads the four piece pictures of the 0-based level: from "images/match3/level<n>" when that folder
    // has files (each missing one from the default folder "images/match3", with a warning when it is
    // missing there too), otherwise from the default folder. The previous pictures are released.
    virtual void SwitchTileImages(int level);

    // Reads the tuning file into the tuning globals.
    // The tuning file into the globals above, by the frame's reader and its integer reading.
    static void LoadGlobals();
    static void ReadInt(Vexa::XMLParser* parser, Vexa::XMLElement* element, int* value)
    {
        ReadTuningInt(parser, element, value);
    }

    // (x + W x 0.02 + BOARDX, y + H x 0.02 + BOARDY, W x 0.73, H x 0.88), in single precision.
    Vexa::TRect<int> GetBoardRect();

protected:
    // Reads the tuning and makes the board.
    void OnShown() override;
    void OnReplay() override;

private:
    void Lose();
    void MakeBoard();
    // The floating combo text of the property text key, over the middle of the screen.
    void ShowComboText(const char* key);
    void DrawNotices(Vexa::Graphics* g);
    void DrawMeter(Vexa::Graphics* g);
};
} // namespace MiniGames
