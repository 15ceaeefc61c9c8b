// The rectangular board's tile: lines, legal moves and the match test.
#include "match3/recttile.h"

#include "match3/gametileslot.h"
#include "match3/tileanim.h"

namespace GameMechanics
{
// Gives each tile its seven animation states. Draw indexes mAnimStates by mState, so the push
// order has to match the tile state numbers. The match rules all rest on LineLengths, which counts
// equal pieces outward from the four neighbours of a given slot. isPoppable measures through the
// tile's own slot and isSwappable through the other tile's slot. OnSwapped pops each line through
// the tile that reaches three.
CRectTile::CRectTile(CGameTileSlot* slot, int piece) : CGameTile(slot)
{
    mPiece = piece;
    mAnimStates.push_back(new GameAnimations::CIdleAnim(this));
    mAnimStates.push_back(new GameAnimations::CSelectedAnim(this));
    mAnimStates.push_back(new GameAnimations::CSwapAnim(this));
    mAnimStates.push_back(new GameAnimations::CTradeAnim(this));
    mAnimStates.push_back(new GameAnimations::CPoppingAnim(this));
    mAnimStates.push_back(new GameAnimations::CPoppedAnim(this));
    mAnimStates.push_back(new GameAnimations::CFallAnim(this));
    mState = TILE_IDLE;
}

CRectTile::~CRectTile() = default;

void CRectTile::SetPiece(int piece)
{
    mPiece = piece;
}

int CRectTile::GetPiece()
{
    return mPiece;
}

void CRectTile::Draw(Vexa::Graphics* g)
{
    // An out-of-range state falls back to idle instead of indexing past the states. The size check
    // also covers a vector shorter than the state range.
    if (mState < TILE_IDLE || mState > TILE_DROPPING)
        mState = TILE_IDLE;
    if (mState < static_cast<int>(mAnimStates.size()) && mAnimStates[mState] != nullptr)
        mAnimStates[mState]->Draw(g);
}

void CRectTile::LineLengths(CGameTileSlot* slot, int* horizontal, int* vertical)
{
    // The indices follow the board's neighbour order: 0 up, 1 right, 2 down, 3 left. A missing
    // slot, or a slot without a tile, leaves a null here and adds nothing.
    CGameTile* neighbours[4];
    for (int direction = 0; direction < 4; direction++)
    {
        CGameTileSlot* next = slot->GetAdjacentSlot(direction);
        neighbours[direction] = next != nullptr ? next->GetTile() : nullptr;
    }
    int piece = GetPiece();
    // Each length is this tile plus what its two opposite neighbours report for this piece in
    // their outward directions, so a tile with no match on either side has length 1. mCounting is
    // raised only while those counts run.
    mCounting = 1;
    *horizontal = 1 + (neighbours[1] != nullptr ? neighbours[1]->GetCount(piece, 1) : 0) +
                  (neighbours[3] != nullptr ? neighbours[3]->GetCount(piece, 3) : 0);
    *vertical = 1 + (neighbours[0] != nullptr ? neighbours[0]->GetCount(piece, 0) : 0) +
                (neighbours[2] != nullptr ? neighbours[2]->GetCount(piece, 2) : 0);
    mCounting = 0;
}

bool CRectTile::isPoppable(bool vertical)
{
    if (mSlot == nullptr)
        return false;
    int horizontal = 0;
    int verticalLength = 0;
    LineLengths(mSlot, &horizontal, &verticalLength);
    // Three or more qualifies: a length of 3 returns true, a length of 2 does not.
    return vertical ? verticalLength > 2 : horizontal > 2;
}

bool CRectTile::isSwappable(CGameTile* other)
{
    if (other == nullptr || other->GetSlot() == nullptr)
        return false;
    int horizontal = 0;
    int vertical = 0;
    // The lengths use this tile's piece but the other tile's slot, that is, the place this tile
    // would stand after the swap.
    LineLengths(other->GetSlot(), &horizontal, &vertical);
    return horizontal > 2 || vertical > 2;
}

void CRectTile::OnSwapped()
{
    int piece = GetPiece();
    // The vertical line is tested and popped before the horizontal one, and both can fire for a
    // cross or L shape, each calling OnPop. Directions 0 and 2 make the vertical line, 1 and 3 the
    // horizontal.
    if (isPoppable(true))
    {
        OnPop();
        Pop(piece, 0);
        Pop(piece, 2);
    }
    if (isPoppable(false))
    {
        OnPop();
        Pop(piece, 1);
        Pop(piece, 3);
    }
}
} // namespace GameMechanics
