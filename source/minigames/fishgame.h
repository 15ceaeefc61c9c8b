// MiniGames::FishGame: mini-game 5, fishing for the letters of a code word. Five fish swim from right to
// left through a tank in four lanes; about two in three carry a plaque with a letter the word still needs.
// A grappling hook hangs on a line from the reel at the top centre and points at the mouse; a click casts
// it along that line, the first fish whose rectangle holds the hook's tip is caught, and when the hook is
// back at the top the letter lights up in the word row. The game is won when every letter has been brought
// in, lost when the clock runs out first.
//
// Frame values: song 7; "data/GameTuning/fish.xml" read by every construction; countdown get ready, set, go
// until the update count exceeds 300, 400 and 500, counted from when the tutorial hint has closed; can be
// lost; centre-text shadows at alpha 164. While the hint is open only the particles and counters run.
// Game states: 0 start, 1 get ready, 2 set, 3 go, 4 playing, 5 won, 6 lost. Hook states: 0 at rest, 1
// casting, 2 reeling in empty, 3 reeling in with a catch. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/VexaVector.h"
#include "minigames/minigame.h"
#include "minigames/requiredpictures.h"

namespace Vexa
{
class Font;
class Image;
} // namespace Vexa

namespace GameItems
{
class Item;
}

namespace Kelv
{
class kelvParticleManager;
class kelvParticleSystem;
} // namespace Kelv

// Tuning of the fishing game, program-wide: compiled-in defaults until the tuning file gives others; a
// file changes only the keys it holds.
extern std::vector<std::string> mCodeWords; // "CodeWord", repeated: the word of level n is the (n+1)-th
extern int PerLetterTimeMultiplier;         // "PerLetterTimeMultiplier", 0: seconds per letter of the word
extern int BaseTimeValueFish;               // "BaseTimeValue", 30: seconds before the per-letter part
extern int FISHLEVEL;                       // "Level", 1: read, not used
extern int VariableFishTimeOnScreen;        // "VariableFishTimeOnScreen", 200: swim ticks spread over lanes
extern int MinFishTimeOnScreen;             // "MinFishTimeOnScreen", 300: swim ticks of the top lane

namespace MiniGames
{
class FishGame : public MiniGame
{
public:
    // Game states after the frame's countdown (COUNTDOWN_START to COUNTDOWN_GO, 0 to 3).
    enum
    {
        STATE_PLAYING = 4,
        STATE_WON = 5,
        STATE_LOST = 6,
    };
    // Hook states.
    enum
    {
        HOOK_AT_REST = 0,
        HOOK_CASTING = 1,
        HOOK_REELING_EMPTY = 2,
        HOOK_REELING_CATCH = 3,
    };

    static constexpr int kFishCount = 5;
    // Played when the tuning file has no word for the level.
    static constexpr const char* kFallbackCodeWord = "ELEVATOR";

    Vexa::Image* mHookImage;   // owned: 3 cels in a row: at rest or cast, reeling in, over a caught plaque
    Vexa::Image* mPlaqueImage; // owned
    Vexa::Image* mTankImage;   // owned; may be null (a white background)
    Vexa::Image* mReelImage;   // owned; may be null (reel radius 25, no reel drawn)
    int mClock;                // ticks left
    int mHookState;
    int mWordGone; // 1 once the winning word has burst completely
    int mWordX;    // origin of the word row: (0, 0) until the win
    int mWordY;
    Kelv::kelvParticleManager* mParticleManager; // owned: every burst
    Kelv::kelvParticleSystem* mLetterExplosion;  // owned template, never fired itself
    Kelv::kelvParticleSystem* mHookBubbles;      // owned: follows the hook while it is cast
    Kelv::kelvParticleSystem* mFireworks;        // owned template, never fired itself
    Vexa::VexaVector2 mHookDirection;            // unit vector from the reel point toward the mouse
    Vexa::VexaVector2 mHookPosition;             // top-left of the unrotated hook cel
    char mCaughtLetter;                          // on the hook while reeling in a catch, else 0
    int mCaughtFish;                             // index of the fish whose plaque is on the hook, or -1
    std::string mCodeWord;                  // the word played; the end animations shorten it from its end
    int mWinWordWidth;                      // the word's width in the large font, taken at the win
    std::vector<bool> mFound;               // per letter of the word: brought in
    std::string mLettersNeeded;             // one occurrence removed per letter brought in; empty means won
    std::vector<std::string> mCodeWordList; // the game's copy of mCodeWords
    int mAnimCounter;                       // drives the waves of the word displays
    std::vector<char> mFishLetters;         // per fish: its plaque's letter, or a space for a blank one
    std::vector<GameItems::Item*> mFish;    // owned, 5 animated bonus items
    int mClockBlink;                        // the clock shows red
    RequiredPictures mRequired;

    FishGame(GamePlay::MiniGameListener* model, int level);
    // Deletes the pictures, the fish and the particle objects; the links go with the frame.
    ~FishGame() override;

    // The frame's steps; the countdown then starts from 0, after any tutorial hint.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    void MouseEnter() override;
    using Vexa::Widget::MouseUp;
    // The left button casts the resting hook while playing, and ends a won game once its word has burst.
    void MouseUp(int x, int y, int button, int clickCount) override;

    // The word row and the plaque letters (small font) and the large word, end texts and their waves.
    virtual void DrawCodeWord(Vexa::Graphics* g);
    virtual void DrawCodeWordGameOverWin(Vexa::Graphics* g);
    virtual void DrawGameOver(Vexa::Graphics* g);
    virtual void DrawYouWin(Vexa::Graphics* g);
    // A new fish, already given its first swim; the caller owns it and appends it to mFish.
    virtual GameItems::Item* NewFish();
    // A new lane, path, timing and letter for the fish at the index (-1: looked up in mFish). Anything but an
    // animated bonus item is left alone.
    virtual void RegenerateFish(GameItems::Item* fish, int index);
    // The bursts: a letter of the word row, a letter of the winning word, a firework anywhere.
    virtual void AddCodeWordParticles(int index);
    virtual void AddWinParticles(int index);
    virtual void AddRandomFireWorks();

    // The point of the catch test: the hook's tip.
    Vexa::TPoint<int> HookTip() const;
    float ReelRadius() const;
    // The word for the level from the list, or the fallback word (logged) when the list has none.
    static std::string CodeWordFor(const std::vector<std::string>& words, int level);

    // The tuning file into the globals above, by the frame's reader and its integer reading.
    static void LoadFishGlobals();
    static void ReadFishInt(Vexa::XMLParser* parser, Vexa::XMLElement* element, int* value)
    {
        ReadTuningInt(parser, element, value);
    }

protected:
    // Back to the start of the countdown with the level's word; the fish and particles stay as they are.
    void OnReplay() override;

private:
    // Places the letters of a text on a sine wave; for each letter calls visit(index, letter rectangle).
    template <class Visit>
    void LayOutWave(const std::string& text, Vexa::Font* font, int x, int y0, double amplitude,
                    double frequency, int period, Visit visit);
    void DrawWaveText(Vexa::Graphics* g, const std::string& text, Vexa::Font* top, Vexa::Font* under, int x,
                      int y0, double amplitude, double frequency, bool foundOutlines, int alpha);
    void StartNewRound();
    void SetHookAtRest();
    void HookStep();
    void BringLetterIn();
    void Win();
    void Lose();
    void DrawFish(Vexa::Graphics* g, bool withLetters);
    void DrawLetter(Vexa::Graphics* g, const Vexa::TRect<int>& rect, char letter);
    void DrawHook(Vexa::Graphics* g, bool withLine);
    void DrawClock(Vexa::Graphics* g, bool canBlink);
    void WriteShadowed(Vexa::Graphics* g, const Vexa::TRect<int>& rect, const std::string& text,
                       const Vexa::Color& colour);
};
} // namespace MiniGames
