// CRectTileSlot: a slot of the rectangular board, with a hit rectangle (equal to its draw rectangle) for
// the quad tree and the hover highlight.
#pragma once

#include "match3/gametileslot.h"

namespace GameMechanics
{
class CRectTileSlot : public CGameTileSlot
{
public:
    Vexa::TRect<int> mHitRect;

    explicit CRectTileSlot(CGameBoard* board);
    ~CRectTileSlot() override;

    // The hit rectangle overlaps the rectangle (touching edges do not count).
    bool Intersects(Vexa::TRect<int>& rect) override;
    // The hit rectangle holds the point (left and top inclusive, right and bottom exclusive).
    bool Contains(Vexa::TPoint<int>& point) override;
    // Kinds 0, 1 and 3 light the slot when the point is inside; kind 2 switches it off when the point is
    // outside. Every event marks the slot dirty.
    void OnMouseEvent(int kind, Vexa::TPoint<int>& point) override;
    using CGameTileSlot::SetSlotPosition;
    void SetSlotPosition(Vexa::TPoint<int> center, int width, int height) override;
};
} // namespace GameMechanics
