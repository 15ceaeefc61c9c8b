// The tile board: grid geometry and first filling, mouse selection and hover, swaps and trades, cascades
// and their reports, the background move scan and the hint's blink.
#include "match3/gameboard.h"

#include <gtest/gtest.h>

#include "BoardHarness.h"
#include "match3/gametile.h"

using namespace GameMechanics;
using match3test::BoardHarness;
using Vexa::TPoint;
using Vexa::TRect;

namespace
{
// No swap on this board makes a line: rows hold four different pieces and neighbouring columns share
// none.
const std::vector<std::vector<int>> kNoMoves = {{0, 1, 2, 3}, {2, 3, 0, 1}, {0, 1, 2, 3}, {2, 3, 0, 1}};

// Two columns. Swapping the A (0) of column 1 into row 3 of column 0 makes A A A there; the B (1) above
// then lands on B B, and the C (2) above that on C C: three refill rounds. Pieces from 10 on are unique.
const std::vector<std::vector<int>> kCascade = {{2, 10}, {1, 11}, {0, 12}, {3, 0}, {0, 13},
                                                {1, 14}, {1, 15}, {2, 16}, {2, 17}};
} // namespace

TEST(GameBoard, GridGeometryAndFirstFilling)
{
    CRectGameBoard board(nullptr, 16, 12, 584, 528);
    board.CreateBoard(4, 4, 4);
    ASSERT_EQ(board.mSlots.size(), 4u);
    CGameTileSlot* first = board.mSlots[0][0];
    EXPECT_EQ(first->GetDrawRect(), TRect<int>(16, 12, 146, 132));
    EXPECT_EQ(board.mSlots[3][3]->GetCenterPoint().mX, 16 + 3 * 146 + 73);
    EXPECT_EQ(board.mSlots[3][3]->GetCenterPoint().mY, 12 + 3 * 132 + 66);
    for (int c = 0; c < 4; c++)
    {
        for (int r = 0; r < 4; r++)
        {
            CGameTileSlot* slot = board.mSlots[c][r];
            ASSERT_EQ(slot->GetAdjacentSlotCount(), 4);
            int missing = 0;
            for (int d = 0; d < 4; d++)
                missing += slot->GetAdjacentSlot(d) == nullptr;
            int edges = (c == 0 || c == 3) + (r == 0 || r == 3);
            EXPECT_EQ(missing, edges) << c << "," << r;
        }
    }
    EXPECT_EQ(first->GetAdjacentSlot(1), board.mSlots[1][0]);
    EXPECT_EQ(first->GetAdjacentSlot(2), board.mSlots[0][1]);

    // Bottom row first, odd rows from the right; each tile one slot height above the one before.
    ASSERT_EQ(board.mTiles.size(), 16u);
    EXPECT_EQ(board.mTiles.front()->GetSlot(), board.mSlots[3][3]);
    EXPECT_EQ(board.mTiles.front()->GetPosition().mY, 0);
    EXPECT_EQ(board.mTiles[4]->GetSlot(), board.mSlots[0][2]);
    EXPECT_EQ(board.mTiles.back()->GetSlot(), board.mSlots[3][0]);
    EXPECT_EQ(board.mTiles.back()->GetPosition().mY, -15 * 132);
    for (CGameTile* tile : board.mTiles)
        EXPECT_EQ(tile->mState, TILE_DROPPING);

    // More rows than columns: every slot above the last row has a lower neighbour.
    CRectGameBoard tall(nullptr, 0, 0, 200, 300);
    tall.CreateBoard(2, 3, 4);
    for (int c = 0; c < 2; c++)
        for (int r = 0; r < 3; r++)
            EXPECT_EQ(tall.mSlots[c][r]->GetAdjacentSlot(2) != nullptr, r < 2) << c << "," << r;

    // Sizes below 1 build nothing.
    CRectGameBoard empty(nullptr, 0, 0, 100, 100);
    empty.CreateBoard(0, 4, 4);
    empty.CreateBoard(4, 4, 0);
    EXPECT_TRUE(empty.mSlots.empty());
    EXPECT_TRUE(empty.mTiles.empty());
}

TEST(GameBoard, MouseSelectsHoversAndIsIgnoredWhileBusy)
{
    BoardHarness h(4, 4);
    h.SetPieces(kNoMoves);
    h.Tick();
    ASSERT_TRUE(h.mBoard->isBusy());
    h.Mouse(3, 0, 3);
    h.Mouse(5, 0, 3);
    EXPECT_EQ(h.mBoard->mHoverSlot, nullptr);
    EXPECT_FALSE(h.Slot(0, 3)->mHighlighted);
    EXPECT_TRUE(h.mBoard->mSelection.empty());
    ASSERT_GT(h.Settle(), 0);

    h.Mouse(3, 0, 0);
    EXPECT_TRUE(h.Slot(0, 0)->mHighlighted);
    h.Mouse(3, 1, 0);
    EXPECT_FALSE(h.Slot(0, 0)->mHighlighted);
    EXPECT_TRUE(h.Slot(1, 0)->mHighlighted);

    h.Mouse(5, 0, 0);
    EXPECT_EQ(h.Tile(0, 0)->mState, TILE_SELECTED);
    h.Mouse(5, 0, 0); // the same tile again: deselected
    EXPECT_EQ(h.Tile(0, 0)->mState, TILE_IDLE);
    EXPECT_TRUE(h.mBoard->mSelection.empty());

    h.Move(0, 0, 2, 0); // not adjacent: the selection moves
    EXPECT_EQ(h.Tile(0, 0)->mState, TILE_IDLE);
    EXPECT_EQ(h.Tile(2, 0)->mState, TILE_SELECTED);
    ASSERT_EQ(h.mBoard->mSelection.size(), 1u);

    // A drag onto a neighbour selects it as the second tile; the next update trades the pair (no line
    // either way): over and back, no pops, no report.
    int before[2] = {h.Piece(2, 0), h.Piece(2, 1)};
    h.Mouse(4, 2, 1);
    ASSERT_EQ(h.mBoard->mSelection.size(), 2u);
    EXPECT_EQ(h.Tile(2, 1)->mState, TILE_SELECTED);
    h.Mouse(5, 3, 3); // a third press is ignored
    h.Tick();
    EXPECT_EQ(h.Tile(2, 0)->mState, TILE_TRADING);
    EXPECT_EQ(h.Tile(2, 1)->mState, TILE_TRADING);
    EXPECT_TRUE(h.mBoard->mSelection.empty());
    EXPECT_GT(h.Settle(), 0);
    EXPECT_EQ(h.Piece(2, 0), before[0]);
    EXPECT_EQ(h.Piece(2, 1), before[1]);
    EXPECT_EQ(h.Tile(2, 0)->mState, TILE_IDLE);
    for (int n = 0; n < 300; n++)
        h.Tick();
    EXPECT_EQ(h.mListener.mEvents, (std::vector<std::string>{"no more matches"}));
}

TEST(GameBoard, BoardWithoutMovesReportsAfterScanningTwoTilesATick)
{
    BoardHarness h(4, 4);
    h.SetPieces(kNoMoves);
    int firstQuiet = 0;
    int report = 0;
    for (int tick = 1; tick < 2000 && report == 0; tick++)
    {
        h.Tick();
        if (firstQuiet == 0 && !h.mBoard->isBusy())
            firstQuiet = tick; // this tick runs the match scan; the move scan follows
        if (!h.mListener.mEvents.empty())
            report = tick;
    }
    EXPECT_EQ(report - firstQuiet, 8);
    EXPECT_EQ(h.mListener.mEvents, (std::vector<std::string>{"no more matches"}));
    EXPECT_EQ(h.mBoard->mHintTile, nullptr);
}

TEST(GameBoard, CascadeReportsEachRoundThenTheCombo)
{
    BoardHarness h(2, 9);
    h.SetPieces(kCascade);
    ASSERT_GT(h.Settle(), 0);
    EXPECT_TRUE(h.mListener.mEvents.empty());
    ASSERT_NE(h.mBoard->mHintTile, nullptr);

    h.Move(0, 3, 1, 3);
    ASSERT_GT(h.Settle(), 0);
    // Then the move scan finds nothing among the unique new pieces.
    EXPECT_EQ(h.mListener.mEvents,
              (std::vector<std::string>{"score 3", "score 3", "score 3", "combo 3", "no more matches"}));
    EXPECT_EQ(h.Piece(1, 3), 3);
    EXPECT_EQ(h.mBoard->mTiles.size(), 18u);
    EXPECT_EQ(h.mBoard->mDeadTiles.size(), 9u);
}

TEST(GameBoard, HintBlinksOnceAfterFiveHundredQuietTicks)
{
    BoardHarness h(2, 9);
    h.SetPieces(kCascade);
    ASSERT_GT(h.Settle(), 0);
    CGameTile* hint = h.mBoard->mHintTile;
    ASSERT_NE(hint, nullptr);
    CGameBoard::sBlinkTimer = 100;
    CGameBoard::sBlinkState = false;

    std::vector<int> lit;
    for (int tick = 1; tick <= 1200; tick++)
    {
        h.Tick();
        if (hint->GetSlot()->mHighlighted)
            lit.push_back(tick);
        if (tick == 500)
        {
            EXPECT_TRUE(h.mBoard->mHintShowing);
        }
    }
    std::vector<int> expected;
    for (int start : {501, 541, 581})
        for (int tick = start; tick < start + 20; tick++)
            expected.push_back(tick);
    EXPECT_EQ(lit, expected);
    EXPECT_EQ(h.mBoard->mHintTile, nullptr);
    EXPECT_FALSE(h.mBoard->mHintShowing);
    EXPECT_EQ(CGameBoard::sBlinkTimer, 99);
}
