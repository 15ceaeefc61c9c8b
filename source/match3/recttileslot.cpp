// The rectangular board's slot.
#include "match3/recttileslot.h"

namespace GameMechanics
{
// Keeps a hit rectangle in step with the slot's position so that the quad tree can route points to
// it. Intersects and Contains both read that rectangle, so SetSlotPosition has to run before the
// slot is inserted into the tree.
CRectTileSlot::CRectTileSlot(CGameBoard* board) : CGameTileSlot(board) {}

CRectTileSlot::~CRectTileSlot() = default;

bool CRectTileSlot::Intersects(Vexa::TRect<int>& rect)
{
    return mHitRect.Intersects(rect);
}

bool CRectTileSlot::Contains(Vexa::TPoint<int>& point)
{
    return mHitRect.Contains(point);
}

void CRectTileSlot::OnMouseEvent(int kind, Vexa::TPoint<int>& point)
{
    bool inside = mHitRect.Contains(point);
    // A kind 2 event inside the rectangle, or a kind 0, 1 or 3 event outside it, leaves the
    // highlight unchanged.
    if ((kind == 0 || kind == 1 || kind == 3) && inside)
        SetHighlighted(true);
    else if (kind == 2 && !inside)
        SetHighlighted(false);
    MarkDirty();
}

void CRectTileSlot::SetSlotPosition(Vexa::TPoint<int> center, int width, int height)
{
    CGameTileSlot::SetSlotPosition(center, width, height);
    // The rectangle is centred on the point: centre (165, 90) at 62 by 60 gives a top-left of
    // (134, 60). For an odd width, width / 2 truncates.
    mHitRect = Vexa::TRect<int>(center.mX - width / 2, center.mY - height / 2, width, height);
}
} // namespace GameMechanics
