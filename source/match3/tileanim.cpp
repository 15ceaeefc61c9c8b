// The tile animation states.
#include "match3/tileanim.h"

#include <cmath>
#include <cstdlib>

#include "app/VexaAppBase.h"
#include "core/VexaVector.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "match3/gametile.h"
#include "match3/gametileslot.h"
#include "resids/Res.h"

namespace TileImages
{
// Implements how a tile draws and moves in each state. CTileAnim resolves its listener to a tile,
// fixes the four piece pictures at construction and derives rectangles from the tile's slot. The
// states that draw set mDrawRect, in Update or in Draw, before DrawPiece uses it. Swap, trade and
// fall advance a point from their tick counter on each Update and call AnimationFinished on the
// listener when it arrives; popping ends on a tick count. popsound is shared by every popping tile
// so that a group makes one sound.
Vexa::Image* gTileImage1 = nullptr;
Vexa::Image* gTileImage2 = nullptr;
Vexa::Image* gTileImage3 = nullptr;
Vexa::Image* gTileImage4 = nullptr;
} // namespace TileImages

namespace GameAnimations
{
int popsound = 0;

namespace
{
constexpr float kMoveSpeed = 200.0f; // pixels per second, swaps and trades
// Added to the fall speed on each update, scaled by the tick time; see CFallAnim::Update.
constexpr float kFallGravity = 4.9f;

// One axis of a straight move from `from` by `covered` pixels, stopping at `to`.
int MoveAxis(int from, int to, float covered)
{
    // The move is clamped at the target. From 100 to 160, 40 covered pixels give 140 and 75 give
    // 160. From 160 to 100, a covered value of -40 gives 120.
    if (std::fabs(covered) > static_cast<float>(std::abs(to - from)))
        return to;
    return static_cast<int>(static_cast<float>(from) + covered);
}

Vexa::VexaVector2 Direction(const Vexa::TPoint<int>& from, const Vexa::TPoint<int>& to)
{
    // CSwapAnim only reaches this after checking that its current point differs from the target,
    // so for a swap the two points here differ.
    return Vexa::VexaVector2(static_cast<float>(to.mX - from.mX), static_cast<float>(to.mY - from.mY))
        .Normalize();
}

bool SamePoint(const Vexa::TPoint<int>& a, const Vexa::TPoint<int>& b)
{
    return !(a != b);
}
} // namespace

// ---- CTileAnim ----

CTileAnim::CTileAnim(AnimStateListener* listener)
    : CAnimState(listener), mTile(dynamic_cast<GameMechanics::CGameTile*>(listener))
{
    // Index i holds the picture for piece kind i. Each null global falls back to the resource
    // image of its kind.
    Vexa::Image* chosen[4] = {TileImages::gTileImage1, TileImages::gTileImage2, TileImages::gTileImage3,
                              TileImages::gTileImage4};
    Vexa::Image* fallback[4] = {Vexa::IMAGE_JOKER, Vexa::IMAGE_KING, Vexa::IMAGE_QUEEN, Vexa::IMAGE_JACK};
    for (int i = 0; i < 4; i++)
        mPieceImages.push_back(chosen[i] != nullptr ? chosen[i] : fallback[i]);
}

void CTileAnim::Draw(Vexa::Graphics*) {}

void CTileAnim::RestartAnim(AnimStateListener* listener)
{
    mListener = listener;
    mTile = dynamic_cast<GameMechanics::CGameTile*>(listener);
}

void CTileAnim::DrawPiece(Vexa::Graphics* g)
{
    // Without a tile, piece 0 is drawn.
    int piece = mTile != nullptr ? mTile->GetPiece() : 0;
    if (piece < 0 || piece > 3)
        return;
    Vexa::Image* image = mPieceImages[piece];
    if (image == nullptr)
        return;
    // The source cel is chosen by mTick, so the picture animates in states whose tick advances,
    // stretched into mDrawRect.
    g->DrawImage(image, mDrawRect, image->GetAnimCelRect(mTick));
}

Vexa::TRect<int> CTileAnim::SlotRect()
{
    if (mTile == nullptr || mTile->GetSlot() == nullptr)
        return Vexa::TRect<int>();
    return mTile->GetSlot()->GetDrawRect();
}

Vexa::TRect<int> CTileAnim::InsetRect()
{
    Vexa::TRect<int> r = SlotRect();
    float w = static_cast<float>(r.mWidth);
    float h = static_cast<float>(r.mHeight);
    // A 62 by 60 slot at (134, 60) gives (137, 63) and 55 by 54: 5 percent inset on each side,
    // with sizes truncated.
    return Vexa::TRect<int>(static_cast<int>(static_cast<float>(r.mX) + w * 0.05f),
                            static_cast<int>(static_cast<float>(r.mY) + h * 0.05f),
                            static_cast<int>(w * 0.9f), static_cast<int>(h * 0.9f));
}

Vexa::TRect<int> CTileAnim::MovingRect(const Vexa::TPoint<int>& point)
{
    Vexa::TRect<int> r = SlotRect();
    float w = static_cast<float>(r.mWidth);
    float h = static_cast<float>(r.mHeight);
    // The rectangle is centred on the point. For (165, 90) and a 62 by 60 slot it is (137, 63), 55
    // by 54. Points above the board truncate toward zero, so -27.9 becomes -27.
    return Vexa::TRect<int>(static_cast<int>(static_cast<float>(point.mX) + w * -0.45f),
                            static_cast<int>(static_cast<float>(point.mY) + h * -0.45f),
                            static_cast<int>(w * 0.9f), static_cast<int>(h * 0.9f));
}

// ---- Resting states ----

CIdleAnim::CIdleAnim(AnimStateListener* listener) : CTileAnim(listener) {}

void CIdleAnim::Draw(Vexa::Graphics* g)
{
    mDrawRect = InsetRect();
    DrawPiece(g);
}

CSelectedAnim::CSelectedAnim(AnimStateListener* listener) : CTileAnim(listener) {}

void CSelectedAnim::Draw(Vexa::Graphics* g)
{
    mDrawRect = InsetRect();
    g->SetColor(Vexa::Color(200, 0, 256, 64));
    g->FillRect(SlotRect());
    DrawPiece(g);
}

CPoppedAnim::CPoppedAnim(AnimStateListener* listener) : CTileAnim(listener) {}

void CPoppedAnim::Draw(Vexa::Graphics*) {}

// ---- Swap ----

CSwapAnim::CSwapAnim(AnimStateListener* listener) : CTileAnim(listener) {}

void CSwapAnim::RestartAnim(AnimStateListener* listener)
{
    // The argument is the partner, not a new listener. This override does not call the base, so
    // mListener and mTile stay as they were set at construction.
    GameMechanics::CGameTile* partner = dynamic_cast<GameMechanics::CGameTile*>(listener);
    if (partner == nullptr)
    {
        if (mListener != nullptr)
            mListener->AnimationFinished();
        return;
    }
    Vexa::TPoint<int> home;
    if (mTile != nullptr && mTile->GetSlot() != nullptr)
        home = mTile->GetSlot()->GetCenterPoint();
    mStart = home;
    mCurrent = home;
    // A partner without a slot targets home, so the first Update finishes at once.
    mTarget = partner->GetSlot() != nullptr ? partner->GetSlot()->GetCenterPoint() : home;
    mTick = 0;
}

void CSwapAnim::Update()
{
    mTick++;
    // Arrival is checked before moving, so the listener hears of it one update after the point
    // lands.
    if (SamePoint(mCurrent, mTarget))
    {
        mDrawRect = MovingRect(mCurrent);
        if (mListener != nullptr)
            mListener->AnimationFinished();
        return;
    }
    Vexa::VexaVector2 covered =
        Direction(mStart, mTarget) * kMoveSpeed * (static_cast<float>(mTick) / 100.0f);
    mCurrent = Vexa::TPoint<int>(MoveAxis(mStart.mX, mTarget.mX, covered.x),
                                 MoveAxis(mStart.mY, mTarget.mY, covered.y));
    mDrawRect = MovingRect(mCurrent);
}

void CSwapAnim::Draw(Vexa::Graphics* g)
{
    g->SetColor(Vexa::Color(255, 255, 255, 128));
    // Colourising with half-alpha white draws the piece half transparent. It is switched off
    // afterwards so that later drawing is not tinted.
    g->SetColorizeImages(true);
    DrawPiece(g);
    g->SetColorizeImages(false);
}

// ---- Trade ----

CTradeAnim::CTradeAnim(AnimStateListener* listener) : CTileAnim(listener) {}

void CTradeAnim::RestartAnim(AnimStateListener* listener)
{
    GameMechanics::CGameTile* partner = dynamic_cast<GameMechanics::CGameTile*>(listener);
    if (partner == nullptr)
    {
        if (mListener != nullptr)
            mListener->AnimationFinished();
        return;
    }
    Vexa::TPoint<int> home;
    if (mTile != nullptr && mTile->GetSlot() != nullptr)
        home = mTile->GetSlot()->GetCenterPoint();
    mCurrent = home;
    mTarget = partner->GetSlot() != nullptr ? partner->GetSlot()->GetCenterPoint() : home;
    mPhase = 0;
    mTick = 0;
}

void CTradeAnim::Update()
{
    mTick++;
    if (mTile == nullptr || mTile->GetSlot() == nullptr)
        return;
    // Home is read from the slot on each update, so the return leg ends wherever the slot centre
    // is now.
    Vexa::TPoint<int> home = mTile->GetSlot()->GetCenterPoint();
    Vexa::VexaVector2 covered = Direction(home, mTarget) * kMoveSpeed * (static_cast<float>(mTick) / 100.0f);
    if (mPhase == 0)
    {
        if (SamePoint(mCurrent, mTarget))
        {
            // The tick is reset so that the return leg starts from zero distance at the target.
            mPhase = 1;
            mTick = 0;
        }
        else
        {
            mCurrent = Vexa::TPoint<int>(MoveAxis(home.mX, mTarget.mX, covered.x),
                                         MoveAxis(home.mY, mTarget.mY, covered.y));
        }
    }
    else if (SamePoint(mCurrent, home))
    {
        mDrawRect = MovingRect(mCurrent);
        if (mListener != nullptr)
            mListener->AnimationFinished();
        return;
    }
    else
    {
        // The negated distance runs the move backwards from the target to home, with each axis
        // clamped at home.
        mCurrent = Vexa::TPoint<int>(MoveAxis(mTarget.mX, home.mX, -covered.x),
                                     MoveAxis(mTarget.mY, home.mY, -covered.y));
    }
    mDrawRect = MovingRect(mCurrent);
}

void CTradeAnim::Draw(Vexa::Graphics* g)
{
    DrawPiece(g);
}

// ---- Popping ----

CPoppingAnim::CPoppingAnim(AnimStateListener* listener) : CTileAnim(listener) {}

void CPoppingAnim::RestartAnim(AnimStateListener* listener)
{
    // The tick is reset here, before the base takes the listener, so the 41-update count starts
    // again with each pop.
    mTick = 0;
    CTileAnim::RestartAnim(listener);
    // Only a tile that starts popping while popsound is 0 plays the sample; later ones in the same
    // group see 1.
    if (popsound == 0 && Vexa::gVexaAppBase != nullptr)
        Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MATCH3_POP);
    popsound = 1;
}

void CPoppingAnim::Update()
{
    mTick++;
    // From tick 41 on, the listener is told on each update for as long as this state stays
    // current, and each call clears popsound.
    if (mTick > 40 && mListener != nullptr)
    {
        popsound = 0;
        mListener->AnimationFinished();
    }
}

void CPoppingAnim::Draw(Vexa::Graphics*) {}

// ---- Fall ----

CFallAnim::CFallAnim(AnimStateListener* listener) : CTileAnim(listener) {}

void CFallAnim::RestartAnim(AnimStateListener* listener)
{
    CTileAnim::RestartAnim(listener);
    // The start is the tile's position when the fall begins, for example where CreateBoard placed
    // it above the board.
    if (mTile != nullptr)
        mStart = mTile->GetPosition();
    mCurrent = mStart;
}

void CFallAnim::Update()
{
    mTick++;
    if (mTile == nullptr || mTile->GetSlot() == nullptr)
    {
        if (mListener != nullptr)
            mListener->AnimationFinished();
        return;
    }
    Vexa::TPoint<int> center = mTile->GetSlot()->GetCenterPoint();
    // Clearing mSpeed makes the finish call happen once; later updates at the centre return
    // without calling.
    if (SamePoint(mCurrent, center))
    {
        if (mSpeed != 0.0f)
        {
            mSpeed = 0.0f;
            if (mListener != nullptr)
                mListener->AnimationFinished();
        }
        return;
    }
    float t = static_cast<float>(mTick) / 100.0f;
    // t itself grows with the tick, so speed grows quadratically: after ticks 1 and 2 it is 0.049
    // and then 0.147.
    mSpeed += t * kFallGravity;
    // Reach is compared with the whole distance from the start, and once it covers that distance
    // the axis snaps to the target.
    float reach = std::fabs(mSpeed * t);
    auto axis = [&](int start, int current, int target)
    {
        if (static_cast<float>(std::abs(target - start)) <= reach)
            return target;
        float sign = target - current >= 0 ? 1.0f : -1.0f;
        // For a first fall from tick 0, tick 100 gives t = 1 and a speed of 4.9 times 50.5, which
        // is 247.45, so the point is about 247 pixels from its start towards the target.
        return static_cast<int>(static_cast<float>(start) + mSpeed * sign * t);
    };
    mCurrent =
        Vexa::TPoint<int>(axis(mStart.mX, mCurrent.mX, center.mX), axis(mStart.mY, mCurrent.mY, center.mY));
    mDrawRect = MovingRect(mCurrent);
}

void CFallAnim::Draw(Vexa::Graphics* g)
{
    DrawPiece(g);
}
} // namespace GameAnimations
