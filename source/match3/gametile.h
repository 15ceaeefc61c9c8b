// CGameTile: one piece on a tile board, with its state machine. Each state runs its own animation state
// (tileanim.h); the animation tells the tile when it is over, and the tile then reports to its slot.
//
// States: 0 idle, 1 selected, 2 swapping, 3 trading (a rejected swap: over and back), 4 popping,
// 5 popped, 6 dropping. Only idle and selected tiles can be selected; swapping, trading, popping and
// dropping tiles keep the board busy.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Point.h"
#include "match3/animstate.h"

namespace Kelv
{
class kelvParticleManager;
class kelvParticleSystem;
} // namespace Kelv

// The match-3 game's particle manager and the explosion template each popping tile spawns from; both are
// made and deleted by the game. While either is null, popping spawns nothing.
extern Kelv::kelvParticleManager* gParticleManager;
extern Kelv::kelvParticleSystem* gMatch3Explode;

namespace GameMechanics
{
class CGameTileSlot;

enum
{
    TILE_IDLE = 0,
    TILE_SELECTED = 1,
    TILE_SWAPPING = 2,
    TILE_TRADING = 3,
    TILE_POPPING = 4,
    TILE_POPPED = 5,
    TILE_DROPPING = 6,
};

// Owns its animation states (filled by the subclass, indexed by state). The slots are not owned.
// Main thread only.
class CGameTile : public GameAnimations::AnimStateListener
{
public:
    std::vector<GameAnimations::CAnimState*> mAnimStates;
    int mState = TILE_IDLE;
    CGameTileSlot* mSlot = nullptr;
    CGameTileSlot* mTargetSlot = nullptr; // while swapping: the slot the tile moves to
    Vexa::TPoint<int> mPosition;          // resting centre
    int mPiece = 0;
    int32_t mCounting = 0; // while set, run counting stops at this tile

    // The slot is not stored: the tile gets its slot through SetSlot.
    explicit CGameTile(CGameTileSlot* slot);
    ~CGameTile() override;
    CGameTile(const CGameTile&) = delete;
    CGameTile& operator=(const CGameTile&) = delete;

    void AnimationFinished() override;
    // Advances the current state's animation.
    virtual void Update();
    virtual void Draw(Vexa::Graphics* g);
    // Puts the tile into the slot; when the tile's position is not the slot's centre it starts falling
    // there (the position changes when the fall ends).
    virtual void SetSlot(CGameTileSlot* slot);
    virtual CGameTileSlot* GetSlot();
    virtual void SetPosition(Vexa::TPoint<int>& position);
    virtual int GetPiece();
    virtual Vexa::TPoint<int> GetPosition();
    // Starts moving into the other tile's slot. Without a partner the tile stays idle in its slot.
    virtual void OnSwap(CGameTile* other);
    virtual void OnDrop(CGameTileSlot* slot);
    // Starts sliding towards the other tile and back.
    virtual void OnTrade(CGameTile* other);
    virtual void OnSelected();
    virtual void OnDeselected();
    // Starts popping and spawns one explosion at the tile's position.
    virtual void OnPop();
    virtual void OnPopped();
    virtual void OnDropped();
    // Called when a swap ends and for every tile of a match scan; the rectangular tile tests for lines.
    virtual void OnSwapped();
    virtual void OnTraded();
    virtual bool isSwappable(CGameTile* other);
    virtual bool isSelectable();
    virtual bool isPoppable();
    virtual bool isPopped();
    // Length of the run of tiles of that piece starting here and going in the direction (0 up, 1 right,
    // 2 down, 3 left); 0 when this tile's piece differs or its counting flag is set.
    virtual int GetCount(int piece, int direction);
    // Pops this tile and the run of equal pieces after it in the direction.
    virtual void Pop(int piece, int direction);

protected:
    void RestartState(int state, GameAnimations::AnimStateListener* listener);
};
} // namespace GameMechanics
