// CRectTile: a tile of the rectangular board. Its piece kind decides what is a line (three or more equal
// pieces in a row or a column) and what is a legal move (a swap after which the moved tile stands in a
// line). It runs the seven animation states of tileanim.h.
#pragma once

#include "match3/gametile.h"

namespace GameMechanics
{
class CRectTile : public CGameTile
{
public:
    // Creates the seven animation states with this tile as their listener; the state is idle. The piece
    // pictures are fixed now, from the current TileImages.
    CRectTile(CGameTileSlot* slot, int piece);
    ~CRectTile() override;

    // Draws the current animation state.
    void Draw(Vexa::Graphics* g) override;
    int GetPiece() override;
    // The match test: pops the vertical line through this tile, then the horizontal one.
    void OnSwapped() override;
    // Whether this tile, standing in the other tile's slot, would be part of a line there.
    bool isSwappable(CGameTile* other) override;
    virtual void SetPiece(int piece);
    using CGameTile::isPoppable;
    // Whether this tile is part of a vertical (true) or horizontal (false) line of three or more.
    virtual bool isPoppable(bool vertical);

private:
    // Line lengths through the slot for this tile's piece, counted from the slot's four neighbours.
    void LineLengths(CGameTileSlot* slot, int* horizontal, int* vertical);
};
} // namespace GameMechanics
