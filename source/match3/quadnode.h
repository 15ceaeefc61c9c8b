// CQuadNode and CQuadNodeLeaf: the depth-limited quad tree a tile board builds once over its rectangle to
// find the cell under the mouse. The tree routes a mouse event to the first leaf of the terminal cell that
// contains the point; what the event means is decided by the board and the leaf.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Point.h"
#include "core/Rect.h"

namespace GameMechanics
{
// An area the tree can hold: the board's slots. The tree never owns or deletes its leaves.
class CQuadNodeLeaf
{
public:
    // Whether the leaf's area overlaps the rectangle.
    virtual bool Intersects(Vexa::TRect<int>& rect) = 0;
    // Whether the point lies in the leaf's area.
    virtual bool Contains(Vexa::TPoint<int>& point) = 0;
    // Delivers a mouse event of the given kind (1 hover, 4 drag, 5 press, 6 relay; the board's numbers).
    virtual void OnMouseEvent(int kind, Vexa::TPoint<int>& point) = 0;

protected:
    ~CQuadNodeLeaf() = default;
};

// A node over a rectangle: a branch with four children (top-left, top-right, bottom-left, bottom-right)
// or, when built with a depth of 0 or less, a terminal cell holding leaves. Halving truncates, so an odd
// width or height leaves the parent's last column or row outside every child. Main thread only.
class CQuadNode final
{
public:
    std::vector<CQuadNode*> mChildren;   // owned; four in a branch, none in a terminal cell
    std::vector<CQuadNodeLeaf*> mLeaves; // not owned; terminal cells only, in insertion order
    CQuadNode* mParent;                  // not owned; null for the root
    int32_t mTerminal;
    Vexa::TRect<int> mRect;

    CQuadNode(CQuadNode* parent, int depth, Vexa::TRect<int> rect);
    ~CQuadNode();
    CQuadNode(const CQuadNode&) = delete;
    CQuadNode& operator=(const CQuadNode&) = delete;

    // Stores the leaf in every terminal cell its area overlaps (duplicates are kept).
    virtual void InsertLeaf(CQuadNodeLeaf* leaf);
    // The first leaf of the cell holding the point whose Contains is true, after it has received the event;
    // null when the point lies outside the tree or no leaf contains it.
    virtual CQuadNodeLeaf* MouseEvent(int kind, Vexa::TPoint<int>& point);
    // Empties every terminal cell; the nodes stay.
    virtual void RemoveAllLeaves();
};
} // namespace GameMechanics
