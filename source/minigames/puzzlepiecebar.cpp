// The jigsaw's piece bar: scrolling, picking and drawing the thumbnails.
#include "minigames/puzzlepiecebar.h"

#include <algorithm>

#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "minigames/puzzlegame.h"
#include "resids/Res.h"
#include "widgets/WidgetManager.h"

namespace MiniGames
{
// Shared by all bars: a bar's destructor frees it and sets it back to null.
Vexa::Image* gPuzzBarBG = nullptr;

namespace
{
constexpr int kSlotStep = 72;
constexpr int kSlotSize = 67;
constexpr int kScrollStep = 5;
} // namespace

// Sized to one cel of the bar picture, or 100 x 600 without it. It starts active (state 1) at x 0,
// so scrolling works from the first update.
PuzzlePieceBar::PuzzlePieceBar(PuzzleGame* game)
    : mGame(game), mTopZone(0, 0, 100, 20), mBottomZone(0, 580, 100, 20), mSlotArea(6, 21, 87, 557),
      mScroll(0), mState(1), mSlideSpeed(15)
{
    Vexa::Image* bar = Vexa::IMAGE_PUZZ_BAR;
    if (bar != nullptr)
        Resize(0, 0, bar->GetCelWidth(), bar->GetCelHeight());
    else
        Resize(0, 0, 100, 600);
    // A picture left by an earlier bar is freed before loading, so only one copy is held.
    delete gPuzzBarBG;
    gPuzzBarBG = Vexa::gVexaAppBase->GetImage("images/puzzles/puzz_bar_bg", true);
}

PuzzlePieceBar::~PuzzlePieceBar()
{
    delete gPuzzBarBG;
    gPuzzBarBG = nullptr;
}

Vexa::TRect<int> PuzzlePieceBar::GetSlot(int index) const
{
    // Example: index 2 with scroll 10 gives a top of 26 - 10 + 144 = 160.
    return Vexa::TRect<int>(16, 26 - mScroll + kSlotStep * index, kSlotSize, kSlotSize);
}

int PuzzlePieceBar::ScrollLimit(int pieces)
{
    // Example: 10 pieces give 720 - 552 = 168. With 7 pieces the list takes 504 pixels, fewer than
    // 552, so it cannot scroll.
    return std::max(0, kSlotStep * pieces - 552);
}

void PuzzlePieceBar::MouseEnter()
{
    // Arriving: Update slides mX toward 0 by mSlideSpeed, then turns the bar active. MouseLeave
    // sets state 4, where Update neither scrolls nor slides.
    mState = 2;
}

void PuzzlePieceBar::MouseLeave()
{
    mState = 4;
}

void PuzzlePieceBar::MouseMove(int, int) {}

void PuzzlePieceBar::Update()
{
    Vexa::Widget::Update();
    // Scrolling and sliding run only every fifth update, and only with a manager to read the mouse
    // from.
    if (mUpdateCount % 5 != 0 || mWidgetManager == nullptr)
        return;
    const int mouseX = mWidgetManager->mLastMouseX;
    const int mouseY = mWidgetManager->mLastMouseY;
    if (mState == 1)
    {
        if (mTopZone.Contains(mouseX, mouseY))
            mScroll = std::max(0, mScroll - kScrollStep);
        else if (mBottomZone.Contains(mouseX, mouseY))
            mScroll = std::min(mScroll + kScrollStep, ScrollLimit(static_cast<int>(mGame->mPieces.size())));
    }
    else if (mState == 2)
    {
        // Example: from mX -40 at speed 15, mX goes -25, then -10, then 5, which is clamped to 0
        // as the bar turns active. When mX is already 0, the first pass turns it active.
        mX += mSlideSpeed;
        if (mX >= 0)
        {
            mX = 0;
            mState = 1;
        }
    }
}

void PuzzlePieceBar::MouseUp(int x, int y)
{
    // The first slot holding the point wins, and its list index becomes the carried piece.
    for (size_t i = 0; i < mGame->mPieces.size(); i++)
    {
        if (GetSlot(static_cast<int>(i)).Contains(x, y))
        {
            mGame->mSelected = static_cast<unsigned>(i);
            Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_PUZZLE_PIECE_SELECT);
            return;
        }
    }
}

void PuzzlePieceBar::Draw(Vexa::Graphics* g)
{
    g->DrawImage(Vexa::IMAGE_PUZZ_BAR, 0, 0);
    const int mouseX = mWidgetManager != nullptr ? mWidgetManager->mLastMouseX : 0;
    const int mouseY = mWidgetManager != nullptr ? mWidgetManager->mLastMouseY : 0;

    // The clip keeps scrolled thumbnails inside the slot area. Popping it before the carried piece
    // lets that piece be drawn anywhere.
    g->PushState();
    g->ClipRect(mSlotArea.mX, mSlotArea.mY, mSlotArea.mWidth, mSlotArea.mHeight);
    for (size_t i = 0; i < mGame->mPieces.size(); i++)
    {
        const Vexa::TRect<int> slot = GetSlot(static_cast<int>(i));
        if (gPuzzBarBG != nullptr && slot.Contains(mouseX, mouseY))
            g->DrawImage(gPuzzBarBG, slot, gPuzzBarBG->GetCelRect(0, 0));
        const PuzzlePiece& piece = mGame->mPieces[i];
        // Each thumbnail shows the piece in its current turn, with its first cel scaled into the
        // 67 x 67 slot.
        Vexa::Image* image = piece.mImages[piece.mRotation];
        g->DrawImage(image, slot, image->GetCelRect(0));
    }
    g->PopState();

    if (PuzzlePiece* carried = mGame->GetCarriedPiece())
    {
        Vexa::Image* image = carried->mImages[carried->mRotation];
        // Drawn at full size, centred on the mouse.
        g->DrawImage(image, mouseX - image->GetCelWidth() / 2, mouseY - image->GetCelHeight() / 2);
    }
}
} // namespace MiniGames
