// CGameBoard: the generic engine of a tile-matching board. It owns the slots and tiles, routes the mouse
// through its quad tree to the slots, turns two selected neighbouring tiles into a swap (a legal move) or
// a trade (slide over and back), waits until every animation has settled, refills emptied slots by
// letting tiles drop and creating new ones above the board, scans for new lines after each refill,
// counts the refill rounds of one move, looks for a legal move in the background (two tiles per tick),
// and after a quiet spell blinks one movable tile's slot as a hint. The grid itself is built by a
// subclass (CRectGameBoard).
//
// Time is counted in the host's update ticks (100 per second); coordinates are the host widget's.
// The owner calls Update once per tick, RedrawAll before drawing over its own background, Draw, and
// MouseEvent with kind 3 (move), 4 (drag), 5 (left press) or 6 (relay). Main thread only.
#pragma once

#include <vector>

#include "core/Point.h"
#include "core/Rect.h"
#include "match3/actioncontainer.h"

namespace Vexa
{
class Graphics;
}

namespace GameMechanics
{
class CGameBoardListener;
class CGameTile;
class CGameTileSlot;
class CQuadNode;

// Owns the quad tree, every slot of the grid, every tile it created (live or dead) and its actions;
// the listener is not owned.
class CGameBoard
{
public:
    CQuadNode* mRoot = nullptr;
    std::vector<CGameTile*> mTiles;                  // live tiles in creation order
    std::vector<CGameTile*> mDeadTiles;              // taken off the board, kept until the board is destroyed
    std::vector<std::vector<CGameTileSlot*>> mSlots; // [column][row]
    std::vector<CGameTileSlot*> mEmptySlots;         // reported emptied since the last refill
    CGameTileSlot* mHoverSlot = nullptr;
    std::vector<CGameTile*> mSelection; // 0, 1 or 2 tiles
    ActionContainer mActions;
    CGameBoardListener* mListener;
    bool mRedrawAll = true;
    Vexa::TRect<int> mBoardRect;
    bool mBusy = false;
    bool mMatchScanPending = true;
    bool mMoveScanPending = true;
    bool mComboPending = false;
    int mRefillRounds = 0;
    int mIdleCounter = 0;
    int mHintDelay = 500;
    CGameTile* mHintTile = nullptr;
    bool mHintShowing = false;
    int mMoveScanPos = 0;

    // The hint blink, shared by every board of the program: the timer counts down from 100 while a hint
    // shows; the state says whether the hint slot is lit.
    static int sBlinkTimer;
    static bool sBlinkState;

    CGameBoard(CGameBoardListener* listener, int x, int y, int width, int height);
    virtual ~CGameBoard();
    CGameBoard(const CGameBoard&) = delete;
    CGameBoard& operator=(const CGameBoard&) = delete;

    // Builds the quad tree (depth 2: 16 cells) over the rectangle and keeps the rectangle.
    virtual void Init(int x, int y, int width, int height);
    virtual void Draw(Vexa::Graphics* g);
    // Draws nothing: the visible hint is the slot's blinking highlight.
    virtual void DrawHint(Vexa::Graphics* g, CGameTileSlot* slot, CGameTile* tile);
    virtual void Update();
    // One tick of the hint's blink cycle at the slot.
    virtual void UpdateHint(CGameTileSlot* slot, CGameTile* tile);
    // Every slot is drawn at the next Draw.
    virtual void RedrawAll();
    // Ignored while the board is busy.
    virtual void MouseEvent(int kind, Vexa::TPoint<int>& point);
    // True while a tile animates, as computed by the last Update.
    virtual bool isBusy();
    // Grid building belongs to the subclass; these do nothing here.
    virtual void CreateBoard(int columns, int rows, int kinds);
    virtual void CreateEmptyBoard(int columns, int rows);
    // Deletes the grid's slots and the live tiles, clears hover, selection, actions, the empty-slot list
    // and the hint tile, and empties the quad tree. Dead tiles and the flags stay.
    virtual void ResetBoard();
    virtual void ResolveSlotAdjacency();
    virtual void CreateRectSlotAdjacency(int column, int row, int columns, int rows, CGameTileSlot* slot);
    // Computes the busy flag.
    virtual void ScanBoard();
    // One refill round over the empty-slot list.
    virtual void ProcessEmptySlots();
    virtual void ProcessEmptySlot(CGameTileSlot* slot);
    // Every live tile tests for lines through itself and pops them.
    virtual void ScanForMatches();
    // restart: request a new move scan from the first tile. Otherwise examine at most two tiles; the first
    // with a legal move becomes the hint tile; after the last tile without one, OnNoMoreMatches.
    virtual void ScanForNoMatches(bool restart);
    virtual void SwapTiles(CGameTile* a, CGameTile* b);
    virtual void TradeTiles(CGameTile* a, CGameTile* b);
    virtual void SetHintTime(int ticks);
    // Moves a live tile to the dead list; it is neither updated nor drawn any more.
    virtual void KillTile(CGameTile* tile);
    virtual void ReviveTile(CGameTile* tile);
    // Performs the action and stores it for undo.
    virtual void OnActionEvent(Action* action);
    // A slot reports that it has been emptied.
    virtual void OnEmptySlot(CGameTileSlot* slot);

private:
    void HandleMove(Vexa::TPoint<int>& point);
    void HandleDrag(Vexa::TPoint<int>& point);
    void HandlePress(Vexa::TPoint<int>& point);
    void SortEmptySlots();
};
} // namespace GameMechanics
