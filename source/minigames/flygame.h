// MiniGames::FlyGame: mini-game 1, fly swatting. Ten flies cross the screen on random straight paths, each
// seen only as its glowing particle trail; the pointer is replaced by a swatter, and a left click swats
// every fly whose rectangle overlaps the swatter's. The player must swat more flies than the level needs
// before the clock runs out; swatting several at once shows a floating text. At the end a sheet of paper
// slides down and reveals the statistics (FlyStats) line by line, then the result: a winner clicks to
// leave, a loser may replay in place.
//
// Frame values: song 6; "data/GameTuning/fly.xml" read by every construction; countdown get ready, set, go
// until the update count exceeds 300, 400 and 500; can be lost. States: the frame's countdown, 0 starting,
// 1 get ready, 2 set, 3 go (the flies already fly), then 4 playing, 5 finished. Main thread only.
#pragma once

#include <vector>

#include "core/Rect.h"
#include "minigames/flystats.h"
#include "minigames/minigame.h"
#include "minigames/requiredpictures.h"

namespace Vexa
{
class Image;
}

namespace GameItems
{
class Item;
}

namespace Kelv
{
class kelvParticleSystem;
}

// Tuning of the fly game, program-wide: compiled-in defaults until the tuning file gives others; a file
// changes only the keys it holds.
extern int PerLevelTimeMultiplier;   // "PerLevelTimeMultiplier", 1: seconds added per level
extern int BaseTimeValue;            // "BaseTimeValue", 30: seconds at level 0
extern int PerLevelNeededMultiplier; // "PerLevelNeededMultiplier", 1: flies added per level
extern int BaseNeededValue;          // "BaseNeededValue", 40: flies at level 0
extern int FLYLEVEL;                 // "Level", 1: read, not used
extern Vexa::Image* bgImage;         // "Background": drawn behind the game; white without one. Owned.

namespace MiniGames
{
// A swatted fly: where it was hit and the burst drawn there.
struct Splat
{
    Vexa::TRect<int> mRect;
    int mAlpha;
    Kelv::kelvParticleSystem* mSystem; // owned by the game; null until the game sets it

    explicit Splat(const Vexa::TRect<int>& rect) : mRect(rect), mAlpha(255), mSystem(nullptr) {}
};

class FlyGame : public MiniGame
{
public:
    // Game states after the frame's countdown (COUNTDOWN_START to COUNTDOWN_GO, 0 to 3).
    enum
    {
        STATE_PLAYING = 4,
        STATE_FINISHED = 5,
    };
    // Steps of the finished state.
    enum
    {
        END_PAPER_SLIDING = 0,
        END_REVEALING = 1,
        END_COMPLETE = 2,
    };

    Vexa::Image* mSwatter;       // owned: 3 cels in a row, ping-pong every 15 ticks
    Vexa::Image* mSwatterActive; // owned: 3 cels, ping-pong every 7 ticks, shown just after a click
    Vexa::Image* mSplatImage;    // owned
    Vexa::Image* mBorder;        // owned
    Vexa::Image* mPaper;         // owned: the sheet the statistics are written on
    int mTimeLeft;               // ticks
    int mEndPhase;               // in the finished state: paper sliding, statistics revealed, complete
    Vexa::TRect<int> mPaperRect; // one paper cel, centred across; only its y moves
    FlyStats mStats;
    std::vector<Splat> mSplats;
    std::vector<GameItems::Item*> mFlies;           // owned, 10 animated bonus items
    std::vector<Kelv::kelvParticleSystem*> mTrails; // owned, trail i follows fly i
    Kelv::kelvParticleSystem* mSplatTemplate;       // owned: only its description is copied
    Kelv::kelvParticleSystem* mClouds;              // owned
    int mBlink;                                     // the clock shows red; flips in the last 20 seconds
    int mSwatCounter;                               // ticks since the last click
    RequiredPictures mRequired;

    FlyGame(GamePlay::MiniGameListener* model, int level);
    // Frees the pictures, the background (bgImage becomes null), the flies, trails, splats and clouds.
    ~FlyGame() override;

    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    void MouseEnter() override;
    using Vexa::Widget::MouseUp;
    // The left button swats during play and pages through the end; other buttons do nothing.
    void MouseUp(int x, int y, int button, int clickCount) override;
    // 0, the exit link: it stops taking the mouse, then the game reports itself left.
    void ButtonPress(int id) override;

    // A new fly on its first flight; the caller owns it.
    virtual GameItems::Item* NewFly();
    // A new random flight across the screen from one edge to the opposite one; counts toward the total
    // energy. Anything but an animated bonus item is left alone.
    virtual void RegenerateFly(GameItems::Item* fly);
    // More flies swatted than the level needs.
    virtual bool isWinner();

    // Flies the level needs, and the full play time in ticks.
    int GetNeeded() const;
    int GetPlayTime() const;
    // Where trail i is drawn for fly i.
    static void TrailPoint(GameItems::Item* fly, float* x, float* y);

    // The tuning file into the globals above, by the frame's reader and its integer reading.
    static void LoadFlyGlobals();
    static void ReadFlyInt(Vexa::XMLParser* parser, Vexa::XMLElement* element, int* value)
    {
        ReadTuningInt(parser, element, value);
    }

protected:
    void OnReplay() override;

private:
    // Go has ended: the swatter cursor, and every trail fired where its fly is.
    void StartPlay();
    void PlayStep();
    void EndStep();
    void Swat(int x, int y);
    void DrawPlay(Vexa::Graphics* g);
    void DrawEnd(Vexa::Graphics* g);
    void WriteShadowed(Vexa::Graphics* g, const Vexa::TRect<int>& rect, const std::string& text,
                       const Vexa::Color& colour, int justification);
};
} // namespace MiniGames
