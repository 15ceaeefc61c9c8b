// CGameTileSlot: one cell of a tile board, holding at most one tile. It draws its background and its
// highlight (hover and hint), knows its neighbours by direction (0 up, 1 right, 2 down, 3 left; a
// missing neighbour is a null entry), hands its tile down to an emptied slot below, and reports itself
// emptied to the board.
#pragma once

#include <vector>

#include "core/Point.h"
#include "core/Rect.h"
#include "match3/gametilelistener.h"
#include "match3/quadnode.h"

namespace Vexa
{
class Graphics;
class Image;
} // namespace Vexa

namespace GameMechanics
{
class CGameBoard;
class CGameTile;

// Owns nothing: the tile, the board, the neighbours and the image belong to others. Main thread only.
class CGameTileSlot : public CQuadNodeLeaf, public CGameTileListener
{
public:
    CGameTile* mTile = nullptr;
    CGameBoard* mBoard;
    std::vector<CGameTileSlot*> mAdjacentSlots; // by direction
    Vexa::TPoint<int> mCenter;
    Vexa::Image* mImage = nullptr; // background; animated by the slot's own counter
    int mWidth = 0;
    int mHeight = 0;
    int mAnimCounter = 0;
    bool mDirty = true;
    bool mHighlighted = false;
    // Grid (column, row) of each neighbour in direction order, written and resolved by the rectangular
    // board; a coordinate outside the grid means no neighbour.
    std::vector<Vexa::TPoint<int>> mNeighbourCoords;

    explicit CGameTileSlot(CGameBoard* board);
    CGameTileSlot(const CGameTileSlot&) = delete;
    CGameTileSlot& operator=(const CGameTileSlot&) = delete;

    // The generic slot has no area: these answer false and do nothing.
    bool Intersects(Vexa::TRect<int>& rect) override;
    bool Contains(Vexa::TPoint<int>& point) override;
    void OnMouseEvent(int kind, Vexa::TPoint<int>& point) override;
    ~CGameTileSlot() override;

    virtual CGameTile* GetTile();
    // Stores the tile; returns the previous one.
    virtual CGameTile* SetTile(CGameTile* tile);
    virtual void AddAdjacentSlot(CGameTileSlot* slot);
    // The neighbour in the direction; null when there is none or the direction is not an entry.
    virtual CGameTileSlot* GetAdjacentSlot(int direction);
    virtual int GetAdjacentSlotCount();
    virtual void SetGameBoard(CGameBoard* board);
    virtual void SetSlotPosition(Vexa::TPoint<int> center, int width, int height);
    virtual void SetSlotImage(Vexa::Image* image);
    // Centre and the image's cel size (0 by 0 without an image), then the image.
    virtual void SetSlotPosition(Vexa::TPoint<int> center, Vexa::Image* image);
    // Background (white box with a black outline without an image), then the highlight unless the
    // board is busy.
    virtual void Draw(Vexa::Graphics* g);
    virtual bool IsDirty();
    virtual void MarkDirty();
    // Advances the background animation; the slot redraws itself every 20 updates.
    virtual void Update();
    virtual void SetHighlighted(bool highlighted);
    // (centre x - width / 2, centre y - height / 2, width, height).
    virtual Vexa::TRect<int> GetDrawRect();
    virtual Vexa::TPoint<int> GetCenterPoint();
    // Gives the tile of the first non-empty slot met walking from here in the direction to the target,
    // where it starts falling; that slot then reports itself emptied. False when no such slot exists.
    virtual bool DropTile(CGameTileSlot* target, int direction);
    virtual bool isAdjacentTo(CGameTileSlot* other);
    // No tile, or a popped one.
    virtual bool isEmpty();
    void OnRelayTileEvent(Action* action) override;
    // Reports the slot emptied to the board.
    void OnPopped() override;
    void OnDropped() override;
    void OnSwapped() override;
    void OnTraded() override;
};
} // namespace GameMechanics
