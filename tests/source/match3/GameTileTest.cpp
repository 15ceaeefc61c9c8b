// Tiles and slots: the tile state machine through AnimationFinished, the swap hand-over between slots,
// run counting and popping, and the slot's hand-down of tiles.
#include "match3/gametile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawRecorder.h"
#include "graphics/Graphics.h"
#include "match3/gameboard.h"
#include "match3/recttile.h"
#include "match3/recttileslot.h"

using namespace GameMechanics;
using Vexa::TPoint;

namespace
{
class RecordingSlot : public CRectTileSlot
{
public:
    explicit RecordingSlot(TPoint<int> center) : CRectTileSlot(nullptr) { SetSlotPosition(center, 100, 100); }
    void OnPopped() override { mLog.push_back("popped"); }
    void OnDropped() override { mLog.push_back("dropped"); }
    void OnSwapped() override { mLog.push_back("swapped"); }
    void OnTraded() override { mLog.push_back("traded"); }
    std::vector<std::string> mLog;
};

// A column of slots linked up and down, top first, each holding a tile of the given piece (-1: none).
struct Column
{
    explicit Column(const std::vector<int>& pieces)
    {
        for (size_t i = 0; i < pieces.size(); i++)
            mSlots.push_back(new CRectTileSlot(nullptr));
        for (size_t i = 0; i < pieces.size(); i++)
        {
            mSlots[i]->SetSlotPosition(TPoint<int>(50, 50 + 100 * static_cast<int>(i)), 100, 100);
            mSlots[i]->AddAdjacentSlot(i > 0 ? mSlots[i - 1] : nullptr);
            mSlots[i]->AddAdjacentSlot(nullptr);
            mSlots[i]->AddAdjacentSlot(i + 1 < pieces.size() ? mSlots[i + 1] : nullptr);
            mSlots[i]->AddAdjacentSlot(nullptr);
            if (pieces[i] < 0)
            {
                mTiles.push_back(nullptr);
                continue;
            }
            CRectTile* tile = new CRectTile(mSlots[i], pieces[i]);
            TPoint<int> center = mSlots[i]->GetCenterPoint();
            tile->SetPosition(center);
            tile->SetSlot(mSlots[i]);
            mTiles.push_back(tile);
        }
    }
    ~Column()
    {
        for (CRectTile* tile : mTiles)
            delete tile;
        for (CRectTileSlot* slot : mSlots)
            delete slot;
    }
    std::vector<CRectTileSlot*> mSlots;
    std::vector<CRectTile*> mTiles;
};
} // namespace

TEST(GameTile, AnimationFinishedActsByTheCurrentState)
{
    struct Case
    {
        int state;
        int after;
        std::vector<std::string> slotLog;
    };
    const Case cases[] = {
        {TILE_IDLE, TILE_IDLE, {}},
        {TILE_SELECTED, TILE_SELECTED, {}},
        {TILE_POPPED, TILE_POPPED, {}},
        {TILE_SWAPPING, TILE_IDLE, {}}, // no target slot: back to idle only
        {TILE_TRADING, TILE_IDLE, {"traded"}},
        {TILE_POPPING, TILE_POPPED, {"popped"}},
        {TILE_DROPPING, TILE_IDLE, {"dropped"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        RecordingSlot slot(TPoint<int>(50, 150));
        CRectTile tile(&slot, 0);
        tile.SetSlot(&slot); // position (0, 0) is not the centre: the tile starts dropping
        EXPECT_EQ(tile.mState, TILE_DROPPING);
        tile.mState = c.state;
        tile.AnimationFinished();
        EXPECT_EQ(tile.mState, c.after);
        EXPECT_EQ(slot.mLog, c.slotLog);
        bool landed = c.state == TILE_DROPPING;
        EXPECT_EQ(tile.GetPosition().mY, landed ? 150 : 0);
        EXPECT_EQ(slot.GetTile(), &tile);
    }
}

TEST(GameTile, SwapHandsTheTilesOverInBoardOrder)
{
    RecordingSlot left(TPoint<int>(50, 50));
    RecordingSlot right(TPoint<int>(150, 50));
    CRectTile a(&left, 1);
    CRectTile b(&right, 2);
    TPoint<int> leftCenter(50, 50), rightCenter(150, 50);
    a.SetPosition(leftCenter);
    b.SetPosition(rightCenter);
    a.SetSlot(&left);
    b.SetSlot(&right);
    EXPECT_EQ(a.mState, TILE_IDLE); // placed at the centre: no fall

    a.OnSwap(&b);
    b.OnSwap(&a);
    EXPECT_EQ(a.mTargetSlot, &right);
    a.AnimationFinished(); // a arrives first: its old slot still held it and is cleared
    EXPECT_EQ(right.GetTile(), &a);
    EXPECT_EQ(left.GetTile(), nullptr);
    b.AnimationFinished(); // b finds its old slot holding a and leaves it so
    EXPECT_EQ(left.GetTile(), &b);
    EXPECT_EQ(right.GetTile(), &a);
    EXPECT_EQ(a.GetSlot(), &right);
    EXPECT_EQ(a.GetPosition().mX, 150);
    EXPECT_EQ(b.GetPosition().mX, 50);
    EXPECT_EQ(a.mTargetSlot, nullptr);
    EXPECT_EQ(right.mLog, (std::vector<std::string>{"swapped"}));
    EXPECT_EQ(left.mLog, (std::vector<std::string>{"swapped"}));
}

TEST(GameTile, SwapWithoutPartnerLeavesTheTileIdleInItsSlot)
{
    RecordingSlot slot(TPoint<int>(50, 50));
    CRectTile tile(&slot, 0);
    TPoint<int> center(50, 50);
    tile.SetPosition(center);
    tile.SetSlot(&slot);
    tile.OnSwap(nullptr);
    EXPECT_EQ(tile.mState, TILE_IDLE);
    EXPECT_EQ(tile.GetSlot(), &slot);
    EXPECT_EQ(slot.GetTile(), &tile);
    tile.Update();
    tile.AnimationFinished();
    EXPECT_EQ(tile.GetSlot(), &slot);
    EXPECT_EQ(tile.GetPosition().mX, 50);

    // A trade asked for without a partner ends at once.
    tile.OnTrade(nullptr);
    EXPECT_EQ(tile.mState, TILE_IDLE);
    EXPECT_EQ(slot.mLog, (std::vector<std::string>{"traded"}));
}

TEST(GameTile, RunsCountAndPopEqualPieces)
{
    // Top to bottom: 1 1 1 1 2 1, and a gap below.
    Column column({1, 1, 1, 1, 2, 1, -1});
    EXPECT_EQ(column.mTiles[0]->GetCount(1, 2), 4);
    EXPECT_EQ(column.mTiles[3]->GetCount(1, 0), 4);
    EXPECT_EQ(column.mTiles[5]->GetCount(1, 2), 1); // no tile below
    EXPECT_EQ(column.mTiles[4]->GetCount(1, 2), 0); // another piece
    column.mTiles[1]->mCounting = 1;
    EXPECT_EQ(column.mTiles[1]->GetCount(1, 2), 0);
    EXPECT_EQ(column.mTiles[0]->GetCount(1, 2), 1); // counting stops at the flagged tile
    column.mTiles[1]->mCounting = 0;

    column.mTiles[2]->OnPop(); // already popping: still part of the run
    column.mTiles[0]->Pop(1, 2);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(column.mTiles[i]->mState, TILE_POPPING) << i;
    EXPECT_EQ(column.mTiles[4]->mState, TILE_IDLE);
    EXPECT_EQ(column.mTiles[5]->mState, TILE_IDLE);
}

TEST(GameTile, LinesAndLegalMovesOfTheRectangularTile)
{
    Column line({3, 3, 3, 4});
    EXPECT_TRUE(line.mTiles[1]->isPoppable(true));
    EXPECT_FALSE(line.mTiles[1]->isPoppable(false));
    EXPECT_FALSE(line.mTiles[3]->isPoppable(true));

    struct Case
    {
        std::vector<int> column; // top to bottom
        int mover;
        int other;
        bool legal;
    };
    const Case cases[] = {
        {{7, 5, 7, 7}, 0, 1, true},  // the top 7 in the 5's place makes 7 7 7
        {{7, 5, 7, 7}, 1, 0, false}, // the moving tile stops its own count
        {{4, 4, 9, 4}, 0, 1, false}, // equal pieces that complete nothing either way
        {{4, 4, 9, 4}, 1, 0, false}, {{6, 2, 6, 6}, 1, 2, false},
    };
    for (const Case& c : cases)
    {
        Column column(c.column);
        EXPECT_EQ(column.mTiles[c.mover]->isSwappable(column.mTiles[c.other]), c.legal)
            << c.mover << " into " << c.other;
    }
    EXPECT_FALSE(line.mTiles[0]->isSwappable(nullptr));
}

TEST(GameTileSlot, DropTileHandsTheFirstTileAboveDown)
{
    Column column({8, -1, -1, 9});
    CRectTileSlot* bottom = column.mSlots[3];
    CRectTile* falling = column.mTiles[0];
    column.mTiles[3]->mState = TILE_POPPED;
    EXPECT_TRUE(bottom->isEmpty());
    // The popped bottom slot and the empty ones above hand the request on; the top one refuses no target.
    EXPECT_FALSE(bottom->DropTile(nullptr, 0));

    EXPECT_TRUE(column.mSlots[2]->DropTile(bottom, 0));
    EXPECT_EQ(bottom->GetTile(), falling);
    EXPECT_EQ(falling->GetSlot(), bottom);
    EXPECT_EQ(falling->mState, TILE_DROPPING);
    EXPECT_EQ(column.mSlots[0]->GetTile(), nullptr);
    EXPECT_FALSE(column.mSlots[2]->DropTile(column.mSlots[2], 0)); // everything above is empty now

    EXPECT_EQ(bottom->GetAdjacentSlot(-1), nullptr);
    EXPECT_EQ(bottom->GetAdjacentSlot(4), nullptr);
    EXPECT_EQ(bottom->GetAdjacentSlot(0), column.mSlots[2]);
    EXPECT_TRUE(bottom->isAdjacentTo(column.mSlots[2]));
    EXPECT_FALSE(bottom->isAdjacentTo(column.mSlots[1]));
}

TEST(GameTileSlot, DrawsItsBackgroundAndHighlightUnlessTheBoardIsBusy)
{
    CGameBoard board(nullptr, 0, 0, 100, 100);
    CRectTileSlot slot(&board);
    slot.SetSlotPosition(TPoint<int>(50, 40), 30, 21); // draw rectangle (35, 30, 30, 21)
    gmtest::DrawRecorder screen(200, 200);
    Vexa::Graphics g(&screen);

    // Without a picture: a white box with a black outline; highlighted, a cyan one over it.
    slot.SetHighlighted(true);
    slot.Draw(&g);
    std::vector<gmtest::DrawCall> fills = screen.Fills();
    ASSERT_EQ(fills.size(), 10u); // box, 4 outline edges, highlight box, 4 outline edges
    EXPECT_EQ(fills[0].mDest, Vexa::TRect<int>(35, 30, 30, 21));
    EXPECT_EQ(fills[0].mColor, Vexa::Color::White);
    EXPECT_EQ(fills[1].mColor, Vexa::Color::Black);
    EXPECT_EQ(fills[5].mColor, Vexa::Color(170, 255, 255));
    EXPECT_FALSE(slot.IsDirty());

    // With a picture: its cel stretched over the rectangle, and again additively for the highlight, not
    // while the board is busy.
    gmtest::BlankPicture background(64, 64);
    slot.SetSlotImage(&background);
    for (bool busy : {false, true})
    {
        board.mBusy = busy;
        screen.mCalls.clear();
        slot.Draw(&g);
        std::vector<gmtest::DrawCall> draws = screen.DrawsOf(&background);
        ASSERT_EQ(draws.size(), busy ? 1u : 2u);
        EXPECT_EQ(draws[0].mDest, Vexa::TRect<int>(35, 30, 30, 21));
        EXPECT_EQ(draws[0].mSource, Vexa::TRect<int>(0, 0, 64, 64));
        if (!busy)
        {
            EXPECT_EQ(draws[1].mDrawMode, 1);
        }
    }
    EXPECT_EQ(g.GetDrawMode(), 0);

    // The slot asks to be redrawn every 20 updates even when nothing changed.
    for (int round = 0; round < 2; round++)
    {
        for (int n = 1; n < 20; n++)
            slot.Update();
        EXPECT_FALSE(slot.IsDirty());
        slot.Update();
        EXPECT_TRUE(slot.IsDirty());
        slot.Draw(&g);
    }
}
