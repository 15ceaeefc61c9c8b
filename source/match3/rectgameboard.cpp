// The rectangular tile board: the grid, its adjacency and its first filling.
#include "match3/rectgameboard.h"

#include "core/Common.h"
#include "match3/quadnode.h"
#include "match3/recttile.h"
#include "match3/recttileslot.h"
#include "resids/Res.h"

namespace GameMechanics
{
// Builds the rectangular board in three steps. CreateEmptyBoard resets the board and sizes the
// grid, indexed [column][row]. CreateBoard then creates one slot per cell, positions it, records
// its neighbour coordinates and inserts it into the quad tree root. ResolveSlotAdjacency turns
// those coordinates into slot pointers only after the whole grid exists, because a slot's right
// and down neighbours are created after it. Last, one tile per slot is placed above the board in a
// snaking order so that the tiles land bottom row first.
CRectGameBoard::CRectGameBoard(CGameBoardListener* listener, int x, int y, int width, int height)
    : CGameBoard(listener, x, y, width, height)
{
}

CRectGameBoard::~CRectGameBoard() = default;

void CRectGameBoard::CreateEmptyBoard(int columns, int rows)
{
    ResetBoard();
    // assign replaces any earlier grid, so the column and row counts always match the new board;
    // every entry starts null until CreateBoard fills it.
    mSlots.assign(columns, std::vector<CGameTileSlot*>(rows, nullptr));
}

void CRectGameBoard::CreateRectSlotAdjacency(int column, int row, int columns, int rows, CGameTileSlot* slot)
{
    std::vector<Vexa::TPoint<int>>& coords = slot->mNeighbourCoords;
    // The four entries are in direction order 0 up, 1 right, 2 down, 3 left, which is the order
    // LineLengths in recttile.cpp reads. The up entry for row 0 is (column, -1), which
    // ResolveSlotAdjacency turns into null.
    coords.push_back(Vexa::TPoint<int>(column, row - 1));
    coords.push_back(column < columns - 1 ? Vexa::TPoint<int>(column + 1, row) : Vexa::TPoint<int>(-1, -1));
    coords.push_back(row < rows - 1 ? Vexa::TPoint<int>(column, row + 1) : Vexa::TPoint<int>(-1, -1));
    coords.push_back(column > 0 ? Vexa::TPoint<int>(column - 1, row) : Vexa::TPoint<int>(-1, -1));
}

void CRectGameBoard::ResolveSlotAdjacency()
{
    int columns = static_cast<int>(mSlots.size());
    for (std::vector<CGameTileSlot*>& column : mSlots)
    {
        for (CGameTileSlot* slot : column)
        {
            if (slot == nullptr)
                continue;
            for (const Vexa::TPoint<int>& at : slot->mNeighbourCoords)
            {
                // The row bound is taken from that column's own size, and (-1, -1) fails at mX >=
                // 0. A null is still appended, so each slot's adjacent list keeps the same index
                // for each direction.
                bool inside = at.mX >= 0 && at.mX < columns && at.mY >= 0 &&
                              at.mY < static_cast<int>(mSlots[at.mX].size());
                slot->AddAdjacentSlot(inside ? mSlots[at.mX][at.mY] : nullptr);
            }
        }
    }
}

void CRectGameBoard::CreateBoard(int columns, int rows, int kinds)
{
    if (columns < 1 || rows < 1 || kinds < 1)
        return;
    int x = mBoardRect.mX;
    int y = mBoardRect.mY;
    // Integer division: a 500-pixel board with 8 columns gives 62-pixel slots, which leaves 4
    // pixels on the right that belong to no slot.
    int slotWidth = mBoardRect.mWidth / columns;
    int slotHeight = mBoardRect.mHeight / rows;

    CreateEmptyBoard(columns, rows);
    for (int c = 0; c < columns; c++)
    {
        for (int r = 0; r < rows; r++)
        {
            CRectTileSlot* slot = new CRectTileSlot(this);
            slot->SetSlotImage(Vexa::IMAGE_RECT_TILE_SLOT_BG);
            // The centre of cell c is x + c * w + w / 2. With x = 10 and 62-pixel slots, column 2
            // is centred at 10 + 124 + 31 = 165.
            slot->SetSlotPosition(
                Vexa::TPoint<int>(x + c * slotWidth + slotWidth / 2, y + r * slotHeight + slotHeight / 2),
                slotWidth, slotHeight);
            CreateRectSlotAdjacency(c, r, columns, rows, slot);
            mSlots[c][r] = slot;
            // Insertion comes after SetSlotPosition because the tree asks the slot's Intersects,
            // which reads the hit rectangle set there.
            mRoot->InsertLeaf(slot);
        }
    }
    ResolveSlotAdjacency();

    // Bottom row first, snaking: odd rows from the right, even rows from the left. Each tile starts one
    // slot height above the one before it, the first at the host's top edge, so they land in this order.
    int startY = 0;
    for (int r = rows - 1; r >= 0; r--)
    {
        for (int i = 0; i < columns; i++)
        {
            // Odd rows run right to left. With 3 columns and 4 rows, row 3 visits columns 2, 1, 0,
            // then row 2 visits 0, 1, 2.
            int c = (r % 2 == 1) ? columns - 1 - i : i;
            CGameTileSlot* slot = mSlots[c][r];
            CRectTile* tile = new CRectTile(slot, Vexa::Rand() % kinds);
            // startY goes 0, -h, -2h and so on. With 60-pixel slots, the third tile starts at y =
            // -120, directly above its own slot's centre.
            Vexa::TPoint<int> start(slot->GetCenterPoint().mX, startY);
            tile->SetPosition(start);
            tile->SetSlot(slot);
            mTiles.push_back(tile);
            startY -= slotHeight;
        }
    }
}
} // namespace GameMechanics
