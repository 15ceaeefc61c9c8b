// CRectGameBoard: the tile board on a rectangular grid of columns by rows of equal slots inside the board
// rectangle, each linked to its four neighbours, filled with tiles that fall in from above the host's top
// edge. Rows count from the top (row 0), columns from the left (column 0).
#pragma once

#include "match3/gameboard.h"

namespace GameMechanics
{
class CRectGameBoard : public CGameBoard
{
public:
    CRectGameBoard(CGameBoardListener* listener, int x, int y, int width, int height);
    ~CRectGameBoard() override;

    // Builds the grid and its first tiles; the first filling draws its pieces from kinds kinds (refills
    // always use 4). Slots are board width / columns by board height / rows pixels; leftover pixels at the
    // right and bottom belong to no slot. A size or kind count below 1 builds nothing.
    void CreateBoard(int columns, int rows, int kinds) override;
    // Resets the board, then sizes the grid to columns of rows null entries.
    void CreateEmptyBoard(int columns, int rows) override;
    // Turns each slot's neighbour coordinates into adjacent slots (null outside the grid). Run once per
    // grid: a second run appends four more entries.
    void ResolveSlotAdjacency() override;
    // Appends the slot's neighbour coordinates: up (always, also above row 0), right, down, left, with
    // (-1, -1) where the grid ends.
    void CreateRectSlotAdjacency(int column, int row, int columns, int rows, CGameTileSlot* slot) override;
};
} // namespace GameMechanics
