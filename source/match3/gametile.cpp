// The generic tile and its state machine.
#include "match3/gametile.h"

#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "match3/gametileslot.h"

// Both start null and only OnPop reads them, testing each for null before spawning.
Kelv::kelvParticleManager* gParticleManager = nullptr;
Kelv::kelvParticleSystem* gMatch3Explode = nullptr;

namespace GameMechanics
{
CGameTile::CGameTile(CGameTileSlot*) {}

CGameTile::~CGameTile()
{
    // Each animation state is deleted here; null entries are allowed, since RestartState and
    // Update skip them.
    for (GameAnimations::CAnimState* state : mAnimStates)
        delete state;
}

void CGameTile::RestartState(int state, GameAnimations::AnimStateListener* listener)
{
    // A state with no entry, whether past the end of the vector or null, simply starts no
    // animation here.
    if (state >= 0 && state < static_cast<int>(mAnimStates.size()) && mAnimStates[state] != nullptr)
        mAnimStates[state]->RestartAnim(listener);
}

// ---- State machine ----

void CGameTile::AnimationFinished()
{
    // Reached when a state's animation reports its end to this listener; each finished state
    // reports to the slot the tile is then in.
    switch (mState)
    {
    case TILE_SWAPPING:
        mState = TILE_IDLE;
        if (mTargetSlot != nullptr)
        {
            // The partner may already have moved into the old slot; leave it there.
            if (mSlot != nullptr && mSlot->GetTile() == this)
                mSlot->SetTile(nullptr);
            mSlot = mTargetSlot;
            mSlot->SetTile(this);
            mSlot->OnSwapped();
            mTargetSlot = nullptr;
            // The resting position snaps to the new centre, so a later SetSlot with this slot
            // starts no fall.
            mPosition = mSlot->GetCenterPoint();
            OnSwapped();
        }
        break;
    case TILE_TRADING:
        mState = TILE_IDLE;
        if (mSlot != nullptr)
            mSlot->OnTraded();
        break;
    case TILE_POPPING:
        // A popped tile stays in its slot, but the slot now counts as empty and reports itself to
        // the board.
        mState = TILE_POPPED;
        if (mSlot != nullptr)
            mSlot->OnPopped();
        break;
    case TILE_DROPPING:
        mState = TILE_IDLE;
        if (mSlot != nullptr)
        {
            mSlot->OnDropped();
            // The position changes only when the fall ends, which is what SetSlot compares
            // against.
            mPosition = mSlot->GetCenterPoint();
        }
        break;
    default:
        break;
    }
}

void CGameTile::Update()
{
    // Only the current state's animation advances; states without an entry do nothing per tick.
    if (mState >= 0 && mState < static_cast<int>(mAnimStates.size()) && mAnimStates[mState] != nullptr)
        mAnimStates[mState]->Update();
}

void CGameTile::Draw(Vexa::Graphics*) {}

void CGameTile::SetSlot(CGameTileSlot* slot)
{
    mSlot = slot;
    // SetSlot links both ways, so callers need not call the slot's SetTile themselves.
    slot->SetTile(this);
    // A tile coming from a slot higher up keeps its old centre, so it differs from the new one and
    // the fall starts; a tile already at this centre keeps its state.
    if (mPosition != slot->GetCenterPoint())
    {
        mState = TILE_DROPPING;
        RestartState(TILE_DROPPING, this);
    }
}

CGameTileSlot* CGameTile::GetSlot()
{
    return mSlot;
}

void CGameTile::SetPosition(Vexa::TPoint<int>& position)
{
    mPosition = position;
}

int CGameTile::GetPiece()
{
    return mPiece;
}

Vexa::TPoint<int> CGameTile::GetPosition()
{
    return mPosition;
}

void CGameTile::OnSwap(CGameTile* other)
{
    if (other == nullptr)
    {
        // Nothing to swap with: the tile stays where it is.
        mState = TILE_IDLE;
        mTargetSlot = nullptr;
        return;
    }
    mState = TILE_SWAPPING;
    RestartState(TILE_SWAPPING, other);
    // The target is read when the animation ends, so the partner's slot at the start of the swap
    // is the destination.
    mTargetSlot = other->GetSlot();
}

void CGameTile::OnDrop(CGameTileSlot*)
{
    // Only the state changes; no animation is restarted here, unlike in SetSlot.
    mState = TILE_DROPPING;
}

void CGameTile::OnTrade(CGameTile* other)
{
    mState = TILE_TRADING;
    RestartState(TILE_TRADING, other);
}

void CGameTile::OnSelected()
{
    mState = TILE_SELECTED;
}

void CGameTile::OnDeselected()
{
    mState = TILE_IDLE;
}

void CGameTile::OnPop()
{
    mState = TILE_POPPING;
    RestartState(TILE_POPPING, this);
    if (gParticleManager != nullptr && gMatch3Explode != nullptr)
    {
        Kelv::kelvParticleSystem* explosion = gParticleManager->SpawnPS(
            &gMatch3Explode->mInfo, static_cast<float>(mPosition.mX), static_cast<float>(mPosition.mY));
        if (explosion != nullptr)
            explosion->mAdditive = 1;
    }
}

void CGameTile::OnPopped() {}
void CGameTile::OnDropped() {}
void CGameTile::OnSwapped() {}
void CGameTile::OnTraded() {}

bool CGameTile::isSwappable(CGameTile*)
{
    return false;
}

bool CGameTile::isSelectable()
{
    return mState == TILE_IDLE || mState == TILE_SELECTED;
}

bool CGameTile::isPoppable()
{
    return false;
}

bool CGameTile::isPopped()
{
    return mState == TILE_POPPED;
}

// ---- Runs ----

int CGameTile::GetCount(int piece, int direction)
{
    // The count covers this tile, then follows the neighbour in the direction until it meets a
    // missing slot, an empty slot, another piece or a flagged tile. Example, going right over A A
    // A B: 1 + 1 + 1 + 0 = 3. A popped tile still held by a slot counts like any other.
    if (GetPiece() != piece || mCounting)
        return 0;
    int count = 1;
    if (mSlot != nullptr)
    {
        CGameTileSlot* next = mSlot->GetAdjacentSlot(direction);
        if (next != nullptr && next->GetTile() != nullptr)
            count += next->GetTile()->GetCount(piece, direction);
    }
    return count;
}

void CGameTile::Pop(int piece, int direction)
{
    // The run has no length limit; it ends at the first tile of another piece or a slot without a
    // tile.
    if (GetPiece() != piece)
        return;
    OnPop();
    if (mSlot == nullptr)
        return;
    CGameTileSlot* next = mSlot->GetAdjacentSlot(direction);
    if (next != nullptr && next->GetTile() != nullptr)
        next->GetTile()->Pop(piece, direction);
}
} // namespace GameMechanics
