// The seven animation states of a rectangular tile, one per tile state: idle, selected, swapping, trading,
// popping, popped and dropping. Each draws the tile's piece picture (or nothing), the moving ones compute
// where, and each tells its tile when it is over.
//
// Ticks are the host's updates (100 per second). Positions are slot centres in the host's coordinates;
// position arithmetic is single precision, truncated toward zero. The resting states draw the piece at
// 90 percent of the slot, centred; the moving ones at 90 percent of the slot size around their current
// point. Swaps and trades move 200 pixels a second; falls accelerate.
#pragma once

#include <vector>

#include "core/Point.h"
#include "core/Rect.h"
#include "match3/animstate.h"

namespace Vexa
{
class Image;
}

namespace GameMechanics
{
class CGameTile;
}

// The piece pictures of the match-3 game (kinds 0 to 3: bandito, king, queen, jack), owned here and
// replaced by each new game. A tile takes them when it is created; a null one falls back to the resource
// image of its kind.
namespace TileImages
{
extern Vexa::Image* gTileImage1;
extern Vexa::Image* gTileImage2;
extern Vexa::Image* gTileImage3;
extern Vexa::Image* gTileImage4;
} // namespace TileImages

namespace GameAnimations
{
// Set while a pop sound plays for tiles that started popping together; the first popping tile to finish
// clears it.
extern int popsound;

// A tile animation state. The piece images are not owned.
class CTileAnim : public CAnimState
{
public:
    Vexa::TRect<int> mDrawRect; // where the piece is drawn; empty until first computed
    std::vector<Vexa::Image*> mPieceImages;
    GameMechanics::CGameTile* mTile; // the listener seen as a tile; null when it is not one

    explicit CTileAnim(AnimStateListener* listener);

    void Draw(Vexa::Graphics* g) override;
    // Takes the listener and, when it is a tile, the tile.
    void RestartAnim(AnimStateListener* listener) override;

protected:
    // The piece's animation cel stretched into the draw rectangle; kinds outside 0 to 3 draw nothing.
    void DrawPiece(Vexa::Graphics* g);
    // The tile's slot draw rectangle; empty without a tile or a slot.
    Vexa::TRect<int> SlotRect();
    Vexa::TRect<int> InsetRect();
    Vexa::TRect<int> MovingRect(const Vexa::TPoint<int>& point);
};

class CIdleAnim : public CTileAnim
{
public:
    explicit CIdleAnim(AnimStateListener* listener);
    void Draw(Vexa::Graphics* g) override;
};

// The piece over the slot filled with a translucent violet.
class CSelectedAnim : public CTileAnim
{
public:
    explicit CSelectedAnim(AnimStateListener* listener);
    void Draw(Vexa::Graphics* g) override;
};

// Moves the piece from its slot's centre to its partner's, drawn half transparent.
class CSwapAnim : public CTileAnim
{
public:
    Vexa::TPoint<int> mStart;
    Vexa::TPoint<int> mCurrent;
    Vexa::TPoint<int> mTarget;

    explicit CSwapAnim(AnimStateListener* listener);
    void Draw(Vexa::Graphics* g) override;
    void Update() override;
    // The argument is the partner tile; without one the animation is over at once.
    void RestartAnim(AnimStateListener* listener) override;
};

// The rejected swap: towards the partner's slot centre and back.
class CTradeAnim : public CTileAnim
{
public:
    Vexa::TPoint<int> mCurrent;
    Vexa::TPoint<int> mTarget;
    int mPhase = 0; // 0 out, 1 back

    explicit CTradeAnim(AnimStateListener* listener);
    void Draw(Vexa::Graphics* g) override;
    void Update() override;
    void RestartAnim(AnimStateListener* listener) override;
};

// Invisible for 41 updates (the explosion shows); tiles that start popping together make one sound.
class CPoppingAnim : public CTileAnim
{
public:
    explicit CPoppingAnim(AnimStateListener* listener);
    void Draw(Vexa::Graphics* g) override;
    void Update() override;
    void RestartAnim(AnimStateListener* listener) override;
};

class CPoppedAnim : public CTileAnim
{
public:
    explicit CPoppedAnim(AnimStateListener* listener);
    void Draw(Vexa::Graphics* g) override;
};

// Falls from the tile's position to its slot's centre, speeding up. The tick counter is never reset, so a
// tile's later falls accelerate faster than its first.
class CFallAnim : public CTileAnim
{
public:
    Vexa::TPoint<int> mStart;
    Vexa::TPoint<int> mCurrent;
    float mSpeed = 0.0f;

    explicit CFallAnim(AnimStateListener* listener);
    void Draw(Vexa::Graphics* g) override;
    void Update() override;
    void RestartAnim(AnimStateListener* listener) override;
};
} // namespace GameAnimations
