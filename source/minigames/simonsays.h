// MiniGames::SimonSays: mini-game 2, a memory game. Picture buttons laid out by
// "data/SimonSays/SimonSays.xml" light up in a random sequence, each with a sound and a burst of particles;
// the player clicks them back in the same order. A wrong click costs one of three tries and brings a new
// sequence of the same length; the third loses. Repeating the whole sequence wins, and the buttons glow in
// turn until a left click.
//
// With level L: sequence length n = L / SequenceMod + SequenceBase; show duration
// D = PlayDurationBase - (L / PlayDurationReductionMod) x PlayDurationReductionAmount; unit
// u = D / (4n - 2); each show step is lit for 3u - 1 updates and dark for u + 1 (integer divisions).
// The divisors are at least 1, n lies in 1 to 100 and u is at least 1, whatever the tuning says.
//
// Frame values: song 8; "data/GameTuning/simon.xml" read by the constructor; "IDS_GET_READY", "IDS_SET",
// "IDS_GO" until the update count exceeds 200, 300, 400; can be lost; texts centred on (400, 300), shadow
// alpha 164.
// States: the frame's countdown, 0 starting, 1 get ready, 2 set, 3 go; then 4 playing (phase 0 show, 1
// input, 2 feedback), 5 wrong click with tries left, 6 lost, 7 won, 8 finished.
//
// Button file: every "Button" start tag with an "image" attribute (a picture path) whose picture loads is
// one button, in file order; "position" is "x,y", its top-left corner (held within +-1000000). A layout
// without a button that loads cannot be played: the game shows "ERROR: Problem Loading <path>" and leaves
// through its exit path (reported not won) at its first update or release. Main thread only.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/Point.h"
#include "core/Rect.h"
#include "minigames/minigame.h"

namespace Vexa
{
class Font;
class Image;
} // namespace Vexa

namespace Kelv
{
class kelvParticleManager;
class kelvParticleSystem;
} // namespace Kelv

// Tuning of the Simon game, program-wide; a file changes only the keys it holds.
extern Vexa::Image* bgImageSimon;       // "Background": drawn behind the buttons; black without one. Owned.
extern int SIMONLEVEL;                  // "Level", 1: read, not used
extern int PlayDurationBase;            // "PlayDurationBase", 500: show duration at level 0, in updates
extern int PlayDurationReductionAmount; // "PlayDurationReductionAmount", 30: taken off per step of levels
extern int
    PlayDurationReductionMod; // "PlayDurationReductionMod", 2: levels per step; values below 1 are ignored
extern int SequenceBase;      // "SequenceBase", 5: sequence length at level 0
extern int SequenceMod;       // "SequenceMod", 3: levels per extra step; values below 1 are ignored

namespace MiniGames
{
class SimonSays : public MiniGame
{
public:
    // Game states after the frame's countdown (COUNTDOWN_START to COUNTDOWN_GO, 0 to 3).
    enum
    {
        STATE_PLAYING = 4,
        STATE_WRONG_CLICK = 5,
        STATE_LOST = 6,
        STATE_WON = 7,
        STATE_FINISHED = 8,
    };
    // Phases of play.
    enum
    {
        PHASE_SHOW = 0,
        PHASE_INPUT = 1,
        PHASE_FEEDBACK = 2,
    };

    Kelv::kelvParticleManager* mParticles;   // owned
    Kelv::kelvParticleSystem* mShowTemplate; // owned; only its description is used, to spawn the bursts
    std::deque<int> mSequence;               // button indexes; during input the steps still to click
    int mDuration;                           // D
    int mLitTime;                            // 3u
    int mDarkTime;                           // u
    int mPhaseTick;                          // ticks into the show step, or the flash countdown
    int mSimonLevel;                         // the level the sequence and duration are made from
    int mShowIndex;                          // the step being shown
    int mAlpha;                              // 255 or 0: the brightness of the shown or flashed button
    int mMarkedButton;                       // under the mouse during input, or flashing; out of range: none
    std::vector<Vexa::Image*> mButtonImages; // owned
    std::vector<Vexa::TRect<int>> mButtonRects;
    int mPhase; // while playing: show, input, feedback
    int mTries;
    std::vector<int> mGlow; // 0 to 255 per button, after a win
    int mGlowIndex;         // the button lit last in the win celebration; -1 before the first

    SimonSays(GamePlay::MiniGameListener* model, int level);
    // Deletes the particles, the buttons' pictures and the tuning background (which becomes null).
    ~SimonSays() override;

    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    void MouseEnter() override;
    void MouseMove(int x, int y) override;
    using Vexa::Widget::MouseUp;
    void MouseUp(int x, int y, int button, int clickCount) override;

    // Reads the button file and appends its buttons.
    virtual void ParseSettings();
    // "x,y": atoi of the text before the first comma and of the text between the first and second comma.
    virtual Vexa::TPoint<int> ParsePointAttribute(const std::string& text);
    // A new sequence of n random buttons (empty without buttons).
    virtual void GenerateSequence();

    // The sequence length n, the duration D and the unit u for a level with the current tuning.
    static int SequenceLength(int level);
    static int ShowDuration(int level);
    static int ShowUnit(int duration, int length);

    // The tuning file into the globals above, by the frame's reader and its integer reading.
    static void LoadSimonGlobals();
    static void ReadSimonInt(Vexa::XMLParser* parser, Vexa::XMLElement* element, int* value)
    {
        ReadTuningInt(parser, element, value);
    }

protected:
    void OnReplay() override;

private:
    void StartShow();
    void ShowStep(int index);
    void DrawText(Vexa::Graphics* g, Vexa::Font* font, const std::string& text, Vexa::TRect<int> rect);
    void DrawMiddleSubtitle(Vexa::Graphics* g, const std::string& key);
    void DrawButtonOverlay(Vexa::Graphics* g, int button, int alpha, int drawMode);
    bool IsButton(int index) const { return index >= 0 && index < static_cast<int>(mButtonImages.size()); }
    void LeaveBroken();

    std::string mBrokenPath; // the file that could not be used; empty when the game is playable
    bool mBrokenReported;
};
} // namespace MiniGames
