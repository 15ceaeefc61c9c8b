// MiniGames::PuzzlePieceBar: the strip at the left of the jigsaw screen holding the pieces not yet placed,
// as 67 x 67 thumbnails in their current turn, 72 pixels apart. Resting the mouse on its top or bottom
// 20 pixels scrolls the list 5 pixels every fifth update; a release of any button on a thumbnail makes that
// piece the game's carried piece. It owns no piece: it reads the game's piece list and writes the game's
// carried index. Placed at (0, 0) of the game, so its coordinates are screen coordinates. Main thread only.
#pragma once

#include "core/Rect.h"
#include "widgets/Widget.h"

namespace Vexa
{
class Image;
}

namespace MiniGames
{
class PuzzleGame;

// The thumbnail hover picture "images/puzzles/puzz_bar_bg", loaded by the bar's constructor and deleted by
// its destructor; null when missing.
extern Vexa::Image* gPuzzBarBG;

class PuzzlePieceBar : public Vexa::Widget
{
public:
    PuzzleGame* mGame;            // the owner, not owned
    Vexa::TRect<int> mTopZone;    // (0, 0, 100, 20): scrolls up
    Vexa::TRect<int> mBottomZone; // (0, 580, 100, 20): scrolls down
    Vexa::TRect<int> mSlotArea;   // (6, 21, 87, 557): the visible part of the list
    int mScroll;                  // pixels the list is moved up
    int mState;                   // 1 active (scrolls), 2 arriving, 4 idle
    int mSlideSpeed;

    explicit PuzzlePieceBar(PuzzleGame* game);
    ~PuzzlePieceBar() override;

    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using Vexa::Widget::MouseUp;
    void MouseUp(int x, int y) override;

    // The thumbnail rectangle of the piece at that place of the list: (16, 26 - scroll + 72 i, 67, 67).
    Vexa::TRect<int> GetSlot(int index) const;
    // The largest scroll for a number of pieces: max(0, 72 n - 552).
    static int ScrollLimit(int pieces);
};
} // namespace MiniGames
