// The tile board's quad tree.
#include "match3/quadnode.h"

namespace GameMechanics
{
// Depth d gives 4^d terminal cells. The halves come from integer division, so with a width of 101
// both halves are 50 wide and x + 100 lies in no child.
CQuadNode::CQuadNode(CQuadNode* parent, int depth, Vexa::TRect<int> rect)
    : mParent(parent), mTerminal(depth <= 0), mRect(rect)
{
    if (mTerminal)
        return;
    int halfWidth = rect.mWidth / 2;
    int halfHeight = rect.mHeight / 2;
    mChildren.push_back(
        new CQuadNode(this, depth - 1, Vexa::TRect<int>(rect.mX, rect.mY, halfWidth, halfHeight)));
    mChildren.push_back(new CQuadNode(this, depth - 1,
                                      Vexa::TRect<int>(rect.mX + halfWidth, rect.mY, halfWidth, halfHeight)));
    mChildren.push_back(new CQuadNode(
        this, depth - 1, Vexa::TRect<int>(rect.mX, rect.mY + halfHeight, halfWidth, halfHeight)));
    mChildren.push_back(new CQuadNode(
        this, depth - 1, Vexa::TRect<int>(rect.mX + halfWidth, rect.mY + halfHeight, halfWidth, halfHeight)));
}

CQuadNode::~CQuadNode()
{
    // Only the child nodes are deleted; leaves are never deleted here.
    for (CQuadNode* child : mChildren)
        delete child;
    mChildren.clear();
}

void CQuadNode::InsertLeaf(CQuadNodeLeaf* leaf)
{
    // A leaf overlapping several cells is stored in each of them.
    if (!leaf->Intersects(mRect))
        return;
    if (mTerminal)
    {
        mLeaves.push_back(leaf);
        return;
    }
    for (CQuadNode* child : mChildren)
    {
        if (child != nullptr)
            child->InsertLeaf(leaf);
    }
}

CQuadNodeLeaf* CQuadNode::MouseEvent(int kind, Vexa::TPoint<int>& point)
{
    // Children are tried in creation order, and only the first leaf containing the point gets the
    // event; that leaf is returned, otherwise null.
    if (!mRect.Contains(point))
        return nullptr;
    if (!mTerminal)
    {
        for (CQuadNode* child : mChildren)
        {
            if (child == nullptr)
                continue;
            if (CQuadNodeLeaf* hit = child->MouseEvent(kind, point))
                return hit;
        }
        return nullptr;
    }
    for (CQuadNodeLeaf* leaf : mLeaves)
    {
        if (leaf->Contains(point))
        {
            leaf->OnMouseEvent(kind, point);
            return leaf;
        }
    }
    return nullptr;
}

void CQuadNode::RemoveAllLeaves()
{
    // The cells stay; only their leaf lists are cleared, so leaves can be inserted again.
    if (mTerminal)
    {
        mLeaves.clear();
        return;
    }
    for (CQuadNode* child : mChildren)
    {
        if (child != nullptr)
            child->RemoveAllLeaves();
    }
}
} // namespace GameMechanics
