// The generic slot of a tile board.
#include "match3/gametileslot.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "match3/gameboard.h"
#include "match3/gametile.h"

namespace GameMechanics
{
CGameTileSlot::CGameTileSlot(CGameBoard* board) : mBoard(board) {}

CGameTileSlot::~CGameTileSlot() = default;

bool CGameTileSlot::Intersects(Vexa::TRect<int>&)
{
    return false;
}

bool CGameTileSlot::Contains(Vexa::TPoint<int>&)
{
    return false;
}

void CGameTileSlot::OnMouseEvent(int, Vexa::TPoint<int>&) {}

CGameTile* CGameTileSlot::GetTile()
{
    return mTile;
}

// Only the slot side changes; the tile's own slot pointer is left as it was.
CGameTile* CGameTileSlot::SetTile(CGameTile* tile)
{
    CGameTile* previous = mTile;
    mTile = tile;
    return previous;
}

void CGameTileSlot::AddAdjacentSlot(CGameTileSlot* slot)
{
    mAdjacentSlots.push_back(slot);
}

CGameTileSlot* CGameTileSlot::GetAdjacentSlot(int direction)
{
    // Directions outside the list, negative ones included, give null rather than an out-of-range
    // read.
    if (direction < 0 || direction >= static_cast<int>(mAdjacentSlots.size()))
        return nullptr;
    return mAdjacentSlots[direction];
}

int CGameTileSlot::GetAdjacentSlotCount()
{
    return static_cast<int>(mAdjacentSlots.size());
}

void CGameTileSlot::SetGameBoard(CGameBoard* board)
{
    mBoard = board;
}

void CGameTileSlot::SetSlotPosition(Vexa::TPoint<int> center, int width, int height)
{
    mCenter = center;
    mWidth = width;
    mHeight = height;
}

void CGameTileSlot::SetSlotImage(Vexa::Image* image)
{
    mImage = image;
}

void CGameTileSlot::SetSlotPosition(Vexa::TPoint<int> center, Vexa::Image* image)
{
    // The slot takes the size of one cel, not of the whole image.
    if (image != nullptr)
        SetSlotPosition(center, image->GetCelWidth(), image->GetCelHeight());
    else
        SetSlotPosition(center, 0, 0);
    mImage = image;
}

void CGameTileSlot::Draw(Vexa::Graphics* g)
{
    Vexa::TRect<int> rect = GetDrawRect();
    Vexa::TRect<int> cel;
    if (mImage == nullptr)
    {
        g->SetColor(Vexa::Color::White);
        g->FillRect(rect);
        g->SetColor(Vexa::Color::Black);
        g->DrawRect(rect);
    }
    else
    {
        // The counter picks the cel, so the background animates; the highlight below redraws the
        // same cel.
        cel = mImage->GetAnimCelRect(mAnimCounter);
        g->DrawImage(mImage, rect, cel);
    }

    // While the board is busy no highlight shows, even if it is set.
    if (mHighlighted && (mBoard == nullptr || !mBoard->isBusy()))
    {
        if (mImage == nullptr)
        {
            g->SetColor(Vexa::Color(170, 255, 255));
            g->FillRect(rect);
            g->SetColor(Vexa::Color::Black);
            g->DrawRect(rect);
        }
        else
        {
            // Draw mode 1 is set only for the highlight pass; the caller's mode is restored
            // afterwards.
            int previousMode = g->GetDrawMode();
            g->SetDrawMode(1);
            g->DrawImage(mImage, rect, cel);
            g->SetDrawMode(previousMode);
        }
    }
    // Cleared after drawing, so the slot stays clean until its next MarkDirty or its next
    // twentieth Update.
    mDirty = false;
}

bool CGameTileSlot::IsDirty()
{
    return mDirty;
}

void CGameTileSlot::MarkDirty()
{
    mDirty = true;
}

void CGameTileSlot::Update()
{
    mAnimCounter++;
    // At the host's 100 ticks a second this is five redraws a second.
    if (mAnimCounter % 20 == 0)
        MarkDirty();
}

void CGameTileSlot::SetHighlighted(bool highlighted)
{
    mHighlighted = highlighted;
    MarkDirty();
}

Vexa::TRect<int> CGameTileSlot::GetDrawRect()
{
    // Integer halves: a width of 5 at centre x 10 gives x 8, covering 8 to 12.
    return Vexa::TRect<int>(mCenter.mX - mWidth / 2, mCenter.mY - mHeight / 2, mWidth, mHeight);
}

Vexa::TPoint<int> CGameTileSlot::GetCenterPoint()
{
    return mCenter;
}

bool CGameTileSlot::DropTile(CGameTileSlot* target, int direction)
{
    // A slot holding a live tile hands it over. Otherwise the walk goes on to the next neighbour
    // in the direction. Example, target T, direction 0: the slot above T is empty, and the one
    // above that holds X, so X goes to T and starts falling.
    if (!isEmpty())
    {
        if (target == nullptr)
            return false;
        CGameTile* tile = mTile;
        target->SetTile(tile);
        tile->SetSlot(target);
        // The slot is cleared only after the tile has been linked to the target, and then reports
        // itself emptied, so the board refills it in a later round.
        mTile = nullptr;
        OnPopped();
        return true;
    }
    CGameTileSlot* next = GetAdjacentSlot(direction);
    if (next == nullptr)
        return false;
    return next->DropTile(target, direction);
}

bool CGameTileSlot::isAdjacentTo(CGameTileSlot* other)
{
    if (other == nullptr)
        return false;
    for (CGameTileSlot* slot : mAdjacentSlots)
    {
        if (slot == other)
            return true;
    }
    return false;
}

bool CGameTileSlot::isEmpty()
{
    // Because a popped tile counts as empty, the drop walk passes it by and never moves it.
    return mTile == nullptr || mTile->isPopped();
}

void CGameTileSlot::OnRelayTileEvent(Action* action)
{
    // Without a board, actions and empty reports are dropped.
    if (mBoard != nullptr)
        mBoard->OnActionEvent(action);
}

void CGameTileSlot::OnPopped()
{
    if (mBoard != nullptr)
        mBoard->OnEmptySlot(this);
}

void CGameTileSlot::OnDropped() {}
void CGameTileSlot::OnSwapped() {}
void CGameTileSlot::OnTraded() {}
} // namespace GameMechanics
