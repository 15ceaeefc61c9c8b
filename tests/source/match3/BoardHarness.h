// A rectangular tile board driven tick by tick for tests: pieces set from a picture of the grid, tiles
// created by refills given pieces that never match (unless the test asks for random ones), the board's
// reports recorded, and mouse input at slot centres.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "match3/gameboardlistener.h"
#include "match3/gametileslot.h"
#include "match3/rectgameboard.h"
#include "match3/recttile.h"

namespace match3test
{
class RecordingBoardListener : public GameMechanics::CGameBoardListener
{
public:
    void OnComboEvent(int rounds) override { mEvents.push_back("combo " + std::to_string(rounds)); }
    void OnScore(int count) override { mEvents.push_back("score " + std::to_string(count)); }
    void OnNoMoreMatches() override { mEvents.push_back("no more matches"); }
    std::vector<std::string> mEvents;
};

class BoardHarness
{
public:
    // A board of columns x rows slots of 100 x 100 pixels at (0, 0); with kinds given, its first
    // filling draws random pieces of that many kinds.
    BoardHarness(int columns, int rows, int kinds = 4)
        : mColumns(columns), mRows(rows),
          mBoard(new GameMechanics::CRectGameBoard(&mListener, 0, 0, columns * 100, rows * 100))
    {
        mBoard->CreateBoard(columns, rows, kinds);
        Remember();
    }

    // Pieces by row from the top, each row from the left, before the first tiles have landed.
    void SetPieces(const std::vector<std::vector<int>>& rows)
    {
        for (int r = 0; r < mRows; r++)
            for (int c = 0; c < mColumns; c++)
                Tile(c, r)->SetPiece(rows[r][c]);
    }

    GameMechanics::CGameTileSlot* Slot(int column, int row) { return mBoard->mSlots[column][row]; }
    GameMechanics::CRectTile* Tile(int column, int row)
    {
        return static_cast<GameMechanics::CRectTile*>(Slot(column, row)->GetTile());
    }
    int Piece(int column, int row) { return Tile(column, row)->GetPiece(); }
    Vexa::TPoint<int> Center(int column, int row) { return Slot(column, row)->GetCenterPoint(); }

    void Mouse(int kind, int column, int row)
    {
        Vexa::TPoint<int> point = Center(column, row);
        mBoard->MouseEvent(kind, point);
    }
    // A move by two presses.
    void Move(int column1, int row1, int column2, int row2)
    {
        Mouse(5, column1, row1);
        Mouse(5, column2, row2);
    }

    void Tick()
    {
        mBoard->Update();
        for (GameMechanics::CGameTile* tile : mBoard->mTiles)
        {
            if (mKnown.insert(tile).second && mUniqueRefills)
                static_cast<GameMechanics::CRectTile*>(tile)->SetPiece(mNextUnique++);
        }
    }

    bool Quiet()
    {
        GameMechanics::CGameBoard& b = *mBoard;
        return !b.mBusy && b.mEmptySlots.empty() && !b.mMatchScanPending && !b.mComboPending &&
               !b.mMoveScanPending;
    }

    // Ticks until the board is quiet; the number of ticks, or -1 when it does not settle.
    int Settle(int limit = 20000)
    {
        for (int ticks = 1; ticks <= limit; ticks++)
        {
            Tick();
            if (Quiet())
                return ticks;
        }
        return -1;
    }

    int mColumns;
    int mRows;
    RecordingBoardListener mListener;
    std::unique_ptr<GameMechanics::CRectGameBoard> mBoard;
    bool mUniqueRefills = true;
    int mNextUnique = 100;

private:
    void Remember()
    {
        for (GameMechanics::CGameTile* tile : mBoard->mTiles)
            mKnown.insert(tile);
    }

    std::set<GameMechanics::CGameTile*> mKnown;
};
} // namespace match3test
