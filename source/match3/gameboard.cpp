// The generic tile-board engine.
#include "match3/gameboard.h"

#include <algorithm>

#include "core/Common.h"
#include "match3/gameboardlistener.h"
#include "match3/gametile.h"
#include "match3/gametileslot.h"
#include "match3/quadnode.h"
#include "match3/recttile.h"

namespace GameMechanics
{
// Shared by every board. UpdateHint counts it down once per update and flips the blink at each
// multiple of 20, so a fresh hint from 100 blinks on at 100, off at 80, on at 60, and is cleared
// after the update at 0.
int CGameBoard::sBlinkTimer = 100;
bool CGameBoard::sBlinkState = false;

namespace
{
// Removes every copy of the tile; found tells whether there was any.
void RemoveAll(std::vector<CGameTile*>& list, CGameTile* tile, bool* found)
{
    auto it = std::remove(list.begin(), list.end(), tile);
    *found = it != list.end();
    list.erase(it, list.end());
}
} // namespace

CGameBoard::CGameBoard(CGameBoardListener* listener, int x, int y, int width, int height)
    : mListener(listener)
{
    Init(x, y, width, height);
}

CGameBoard::~CGameBoard()
{
    // The board owns its root node, every slot, and every tile on both the live and the dead list.
    delete mRoot;
    for (std::vector<CGameTileSlot*>& column : mSlots)
    {
        for (CGameTileSlot* slot : column)
            delete slot;
    }
    for (CGameTile* tile : mTiles)
        delete tile;
    for (CGameTile* tile : mDeadTiles)
        delete tile;
}

void CGameBoard::Init(int x, int y, int width, int height)
{
    // Replaces any earlier root, so calling Init again does not keep the old tree.
    delete mRoot;
    mRoot = new CQuadNode(nullptr, 2, Vexa::TRect<int>(x, y, width, height));
    mBoardRect = Vexa::TRect<int>(x, y, width, height);
}

// ---- Grid ----

void CGameBoard::CreateBoard(int, int, int) {}
void CGameBoard::CreateEmptyBoard(int, int) {}
void CGameBoard::ResolveSlotAdjacency() {}
void CGameBoard::CreateRectSlotAdjacency(int, int, int, int, CGameTileSlot*) {}

void CGameBoard::ResetBoard()
{
    // Slots and live tiles are deleted here. Dead tiles stay until the destructor, and the root
    // node only loses its leaves.
    for (std::vector<CGameTileSlot*>& column : mSlots)
    {
        for (CGameTileSlot* slot : column)
            delete slot;
    }
    mSlots.clear();
    for (CGameTile* tile : mTiles)
        delete tile;
    mTiles.clear();
    mHoverSlot = nullptr;
    mSelection.clear();
    mActions.Clear();
    mRoot->RemoveAllLeaves();
    // The slots and live tiles are gone: nothing may point at them any more.
    mEmptySlots.clear();
    mHintTile = nullptr;
}

void CGameBoard::RedrawAll()
{
    mRedrawAll = true;
}

bool CGameBoard::isBusy()
{
    return mBusy;
}

void CGameBoard::SetHintTime(int ticks)
{
    mHintDelay = ticks;
}

void CGameBoard::KillTile(CGameTile* tile)
{
    // Moves the tile to the dead list without deleting it; a tile not on the live list is left
    // alone. Dead tiles are neither updated nor drawn.
    if (tile == nullptr)
        return;
    bool found = false;
    RemoveAll(mTiles, tile, &found);
    if (found)
        mDeadTiles.push_back(tile);
}

void CGameBoard::ReviveTile(CGameTile* tile)
{
    if (tile == nullptr)
        return;
    bool found = false;
    RemoveAll(mDeadTiles, tile, &found);
    if (found)
        mTiles.push_back(tile);
}

void CGameBoard::OnEmptySlot(CGameTileSlot* slot)
{
    // The same slot may be queued more than once; SortEmptySlots keeps each slot only once.
    if (slot != nullptr)
        mEmptySlots.push_back(slot);
    mComboPending = true;
}

void CGameBoard::OnActionEvent(Action* action)
{
    mActions.AddAndPerformAction(action);
}

void CGameBoard::SwapTiles(CGameTile* a, CGameTile* b)
{
    // Only the first tile's slot loses its highlight; both tiles are told of each other.
    if (a->GetSlot() != nullptr)
        a->GetSlot()->SetHighlighted(false);
    a->OnSwap(b);
    b->OnSwap(a);
}

void CGameBoard::TradeTiles(CGameTile* a, CGameTile* b)
{
    if (a->GetSlot() != nullptr)
        a->GetSlot()->SetHighlighted(false);
    a->OnTrade(b);
    b->OnTrade(a);
}

void CGameBoard::DrawHint(Vexa::Graphics*, CGameTileSlot*, CGameTile*) {}

// ---- Update ----

void CGameBoard::Update()
{
    // Each update advances slots and tiles, settles a finished pair of selected tiles and
    // refreshes mBusy. It then does at most one step of the chain below, with the earlier branch
    // winning: refill, match scan, combo report, move scan, then hint timing.
    for (std::vector<CGameTileSlot*>& column : mSlots)
    {
        for (CGameTileSlot* slot : column)
        {
            if (slot != nullptr)
                slot->Update();
        }
    }
    for (size_t i = 0; i < mTiles.size(); i++)
    {
        if (mTiles[i] != nullptr)
            mTiles[i]->Update();
    }

    if (mSelection.size() == 2)
    {
        CGameTile* first = mSelection[0];
        CGameTile* second = mSelection[1];
        // The pair is swapped when either tile accepts the other and traded otherwise; the
        // selection empties either way.
        if (first->isSwappable(second) || second->isSwappable(first))
            SwapTiles(first, second);
        else
            TradeTiles(first, second);
        mSelection.clear();
    }

    ScanBoard();

    if (!mBusy && !mEmptySlots.empty())
    {
        SortEmptySlots();
        if (mListener != nullptr)
            mListener->OnScore(static_cast<int>(mEmptySlots.size()));
        ProcessEmptySlots();
    }
    else if (!mBusy && mMatchScanPending)
    {
        ScanForMatches();
    }
    else if (!mBusy && mComboPending)
    {
        // Reports how many refill rounds ran since the last report, then starts counting again.
        if (mListener != nullptr)
            mListener->OnComboEvent(mRefillRounds);
        mComboPending = false;
        mRefillRounds = 0;
    }
    else if (!mBusy && mMoveScanPending)
    {
        ScanForNoMatches(false);
    }
    else if (!mHintShowing)
    {
        if (mHintTile != nullptr)
        {
            // The hint shows after mHintDelay idle updates once a hint tile has been found: with a
            // delay of 300, it shows on the 300th.
            mIdleCounter++;
            if (mIdleCounter >= mHintDelay)
            {
                mIdleCounter = 0;
                mHintShowing = true;
            }
        }
    }
    else if (mHintTile == nullptr)
    {
        mHintShowing = false;
    }
    else
    {
        UpdateHint(mHintTile->GetSlot(), mHintTile);
    }
}

void CGameBoard::SortEmptySlots()
{
    // Grid order (column by column, top to bottom), each slot once: the refill then draws its random
    // pieces in the same order on every run.
    std::vector<CGameTileSlot*> sorted;
    for (std::vector<CGameTileSlot*>& column : mSlots)
    {
        for (CGameTileSlot* slot : column)
        {
            if (slot != nullptr &&
                std::find(mEmptySlots.begin(), mEmptySlots.end(), slot) != mEmptySlots.end())
                sorted.push_back(slot);
        }
    }
    // Queued slots that are not in the grid are dropped.
    mEmptySlots.swap(sorted);
}

void CGameBoard::ScanBoard()
{
    // The board is busy while any slotted tile is neither selectable nor popped. The first such
    // tile ends the scan, and a board with no tiles is never busy.
    mBusy = false;
    for (std::vector<CGameTileSlot*>& column : mSlots)
    {
        for (CGameTileSlot* slot : column)
        {
            if (slot == nullptr)
                continue;
            CGameTile* tile = slot->GetTile();
            if (tile != nullptr && !tile->isSelectable() && !tile->isPopped())
            {
                mBusy = true;
                return;
            }
        }
    }
}

// ---- Refill ----

void CGameBoard::ProcessEmptySlots()
{
    // The list grows while it is walked: each slot that hands its tile down joins it.
    for (size_t i = 0; i < mEmptySlots.size(); i++)
        ProcessEmptySlot(mEmptySlots[i]);
    // After the refill, the tiles are asked to check for matches and the move scan is re-armed to
    // start from the first tile.
    mEmptySlots.clear();
    mMatchScanPending = true;
    ScanForNoMatches(true);
    mRefillRounds++;
}

void CGameBoard::ProcessEmptySlot(CGameTileSlot* slot)
{
    if (slot == nullptr || !slot->isEmpty())
        return;
    // The slot's old tile, if there is one, goes to the dead list.
    KillTile(slot->GetTile());
    slot->SetTile(nullptr);

    // The slot at adjacency 0 is asked to drop its tile into this one; when it does, no new tile
    // is made here.
    CGameTileSlot* above = slot->GetAdjacentSlot(0);
    if (above != nullptr && above->DropTile(slot, 0))
        return;

    // Otherwise a new tile is made with Rand() % 4 (0..3). It starts one slot height above the top
    // edge, at the slot's centre x: a 64-high slot starts it at y −64.
    CRectTile* tile = new CRectTile(slot, Vexa::Rand() % 4);
    Vexa::TPoint<int> start(slot->GetCenterPoint().mX, -slot->GetDrawRect().mHeight);
    tile->SetPosition(start);
    tile->SetSlot(slot);
    slot->SetTile(tile);
    mTiles.push_back(tile);
}

// ---- Scans ----

void CGameBoard::ScanForMatches()
{
    // Every live tile gets OnSwapped, and the scan is finished in this one update.
    for (size_t i = 0; i < mTiles.size(); i++)
    {
        if (mTiles[i] != nullptr)
            mTiles[i]->OnSwapped();
    }
    mMatchScanPending = false;
}

void CGameBoard::ScanForNoMatches(bool restart)
{
    // Restart only arms the scan; later updates run it two tiles at a time. With 10 tiles and no
    // swappable neighbour, it takes 5 updates before OnNoMoreMatches.
    if (restart)
    {
        mMoveScanPending = true;
        mMoveScanPos = 0;
        return;
    }
    int count = static_cast<int>(mTiles.size());
    // If tiles were removed below the scan position, the loop is skipped and the scan ends below.
    int end = std::min(mMoveScanPos + 2, count);
    while (mMoveScanPos < end)
    {
        CGameTile* tile = mTiles[mMoveScanPos];
        mMoveScanPos++;
        CGameTileSlot* slot = tile != nullptr ? tile->GetSlot() : nullptr;
        if (slot == nullptr)
            continue;
        for (int direction = 0; direction < slot->GetAdjacentSlotCount(); direction++)
        {
            CGameTileSlot* neighbour = slot->GetAdjacentSlot(direction);
            if (neighbour == nullptr || neighbour->GetTile() == nullptr)
                continue;
            // The first tile with a swappable neighbour becomes the hint tile, and the idle count
            // restarts.
            if (tile->isSwappable(neighbour->GetTile()))
            {
                mHintTile = tile;
                mIdleCounter = 0;
                mMoveScanPending = false;
                mMoveScanPos = 0;
                return;
            }
        }
    }
    if (mMoveScanPos >= count)
    {
        mMoveScanPos = 0;
        mMoveScanPending = false;
        if (mListener != nullptr)
            mListener->OnNoMoreMatches();
    }
}

// ---- Hint ----

void CGameBoard::UpdateHint(CGameTileSlot* slot, CGameTile*)
{
    if (sBlinkTimer % 20 == 0)
    {
        sBlinkState = !sBlinkState;
        if (slot != nullptr)
            slot->SetHighlighted(sBlinkState);
    }
    // Below 1 the hint ends: the highlight is cleared and the timer goes back to 100 before the
    // decrement that follows.
    if (sBlinkTimer < 1)
    {
        mHintShowing = false;
        sBlinkState = false;
        mHintTile = nullptr;
        sBlinkTimer = 100;
        if (slot != nullptr)
            slot->SetHighlighted(false);
    }
    sBlinkTimer--;
}

// ---- Mouse ----

void CGameBoard::MouseEvent(int kind, Vexa::TPoint<int>& point)
{
    if (mBusy)
        return;
    // Kinds 3, 4 and 5 go to their handlers, and 6 goes straight to the root node. Other kinds are
    // ignored, and so is every kind while the board is busy.
    switch (kind)
    {
    case 3:
        HandleMove(point);
        break;
    case 4:
        HandleDrag(point);
        break;
    case 5:
        HandlePress(point);
        break;
    case 6:
        mRoot->MouseEvent(6, point);
        break;
    default:
        break;
    }
}

void CGameBoard::HandleMove(Vexa::TPoint<int>& point)
{
    // The old hover slot is told with kind 2 before the root picks the new one, which may be null.
    if (mHoverSlot != nullptr)
        mHoverSlot->OnMouseEvent(2, point);
    mHoverSlot = static_cast<CGameTileSlot*>(mRoot->MouseEvent(1, point));
}

void CGameBoard::HandleDrag(Vexa::TPoint<int>& point)
{
    // A drag adds a second tile only when exactly one is selected, and only when the slot under
    // the point holds a different, selectable tile next to it; Update then settles the pair.
    if (mSelection.size() != 1)
        return;
    CGameTileSlot* slot = static_cast<CGameTileSlot*>(mRoot->MouseEvent(4, point));
    if (slot == nullptr)
        return;
    CGameTile* selected = mSelection[0];
    CGameTile* tile = slot->GetTile();
    if (tile == nullptr || tile == selected || !slot->isAdjacentTo(selected->GetSlot()) ||
        !tile->isSelectable())
        return;
    mSelection.push_back(tile);
    tile->OnSelected();
}

void CGameBoard::HandlePress(Vexa::TPoint<int>& point)
{
    CGameTileSlot* slot = static_cast<CGameTileSlot*>(mRoot->MouseEvent(5, point));
    if (slot == nullptr || slot->GetTile() == nullptr)
        return;
    CGameTile* tile = slot->GetTile();
    // With nothing selected, a press selects a selectable tile.
    if (mSelection.empty())
    {
        if (tile->isSelectable())
        {
            mSelection.push_back(tile);
            tile->OnSelected();
        }
        return;
    }
    if (mSelection.size() != 1)
        return;
    CGameTile* selected = mSelection[0];
    if (selected == tile)
    {
        mSelection.clear();
        tile->OnDeselected();
        return;
    }
    CGameTileSlot* selectedSlot = selected->GetSlot();
    // A selectable tile next to the selected one joins as the second without OnSelected, unlike a
    // drag, and a non-selectable one is ignored. A tile elsewhere replaces the selection.
    if (selectedSlot != nullptr && selectedSlot->isAdjacentTo(slot))
    {
        if (tile->isSelectable())
            mSelection.push_back(tile);
        return;
    }
    selected->OnDeselected();
    mSelection.clear();
    if (tile->isSelectable())
    {
        mSelection.push_back(tile);
        tile->OnSelected();
    }
}

// ---- Drawing ----

void CGameBoard::Draw(Vexa::Graphics* g)
{
    // While a hint shows, every slot is redrawn each frame; otherwise only dirty slots are. Tiles
    // are always drawn, after the slots.
    if (mHintShowing)
        mRedrawAll = true;
    for (std::vector<CGameTileSlot*>& column : mSlots)
    {
        for (CGameTileSlot* slot : column)
        {
            if (slot != nullptr && (mRedrawAll || slot->IsDirty()))
                slot->Draw(g);
        }
    }
    for (CGameTile* tile : mTiles)
    {
        if (tile != nullptr)
            tile->Draw(g);
    }
    mRedrawAll = false;
    if (mHintShowing)
    {
        // A hint whose tile has been cleared is hidden instead of drawn.
        if (mHintTile == nullptr)
            mHintShowing = false;
        else
            DrawHint(g, mHintTile->GetSlot(), mHintTile);
    }
}
} // namespace GameMechanics
