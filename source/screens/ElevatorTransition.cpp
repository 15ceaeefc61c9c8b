// Elevator transition: doors closing and opening at 2.5 pixels per tick, fading with them.
#include "screens/ElevatorTransition.h"

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "model/CurrentGameState.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "model/ElevatorListener.h"

namespace Transitions
{
namespace
{
int WidthOf(Vexa::Image* image)
{
    // A missing image counts as 0 wide, so positions can still be computed without it.
    return image != nullptr ? image->GetWidth() : 0;
}

int CelWidthOf(Vexa::Image* image)
{
    return image != nullptr ? image->GetCelWidth() : 0;
}
} // namespace

ElevatorTransition::ElevatorTransition(ElevatorListener* listener) : mListener(listener)
{
    // Only a game model with a profile gives a level number, counted from 1; any other listener
    // leaves 0.
    auto* model = dynamic_cast<GamePlay::CurrentGameState*>(listener);
    if (model != nullptr && model->GetProfile() != nullptr)
        mLevelNumber = model->GetProfile()->GetCurrentLevel() + 1;
}

ElevatorTransition::~ElevatorTransition() = default;

int ElevatorTransition::OpenOffset()
{
    return WidthOf(Vexa::IMAGE_ELEVATOR_DOOR) + WidthOf(Vexa::IMAGE_ELEVATOR_BAR) / 2;
}

void ElevatorTransition::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
    // The doors meet half a bar width left of the window's centre.
    mCenterX = static_cast<float>(mWidth / 2 - WidthOf(Vexa::IMAGE_ELEVATOR_BAR) / 2);
    // The doors start fully open.
    mDoorOffset = static_cast<float>(OpenOffset());
}

void ElevatorTransition::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
}

void ElevatorTransition::Update()
{
    Vexa::Widget::Update();
}

void ElevatorTransition::Finish()
{
    if (mParent != nullptr)
        mParent->RemoveWidget(this);
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}

void ElevatorTransition::UpdateF(float f)
{
    switch (mState)
    {
    case 5:
        // The first step only switches to closing without moving the doors, so the first frame
        // shows them open and transparent.
        mState = 1;
        break;
    case 1:
        if (mDoorOffset > 0.0f)
        {
            // Door offset shrinks by 2.5 and alpha grows by 2 per tick. With f = 1 and an open
            // offset of 250, closing takes 100 ticks and ends at alpha 200, so the doors may shut
            // before they are opaque.
            mDoorOffset = mDoorOffset - 2.5f * f;
            if (mDoorOffset < 0.0f)
                mDoorOffset = 0.0f;
            mAlpha = mAlpha + 2.0f * f;
            if (mAlpha > 255.0f)
                mAlpha = 255.0f;
        }
        else
        {
            // The step after the doors reach 0 turns to opening. The listener is cleared so it is
            // told only once.
            mState = 0;
            if (mListener != nullptr)
                mListener->OnElevatorDoorsClosed();
            mListener = nullptr;
        }
        break;
    case 0:
        // The check comes before moving: once fully open, the widget removes itself and returns
        // without MarkDirty.
        if (mDoorOffset >= static_cast<float>(OpenOffset()))
        {
            Finish();
            return;
        }
        mDoorOffset = mDoorOffset + 2.5f * f;
        mAlpha = mAlpha - 2.0f * f;
        if (mAlpha < 0.0f)
            mAlpha = 0.0f;
        break;
    default:
        break;
    }
    MarkDirty();
}

void ElevatorTransition::Draw(Vexa::Graphics*)
{
    DeferOverlay(2);
}

void ElevatorTransition::DrawDoors(Vexa::Graphics* g, float dx)
{
    Vexa::Image* door = Vexa::IMAGE_ELEVATOR_DOOR;
    if (door == nullptr)
        return;
    const Vexa::TRect<int> cel = door->GetAnimCelRect(mUpdateCount);
    const int celWidth = door->GetCelWidth();
    const int celHeight = door->GetCelHeight();
    // The left door's right edge sits at mCenterX - mDoorOffset; the mirrored right door starts at
    // mCenterX + mDoorOffset.
    g->DrawImage(
        door,
        Vexa::TRect<int>(static_cast<int>(mCenterX - celWidth - mDoorOffset + dx), 0, celWidth, celHeight),
        cel);
    g->PushState();
    // The clip keeps the right door off the bar at the window's right edge; PopState restores the
    // previous clip.
    g->ClipRect(0, 0, mWidth - WidthOf(Vexa::IMAGE_ELEVATOR_BAR), mHeight);
    g->DrawImageMirror(
        door, Vexa::TRect<int>(static_cast<int>(mCenterX + mDoorOffset + dx), 0, celWidth, celHeight), cel,
        true);
    g->PopState();
}

void ElevatorTransition::DrawOverlay(Vexa::Graphics* g)
{
    // Fully opaque drawing skips colorizing. Colorizing is switched off at the end in either case.
    if (mAlpha < 255.0f)
    {
        g->SetColor(Vexa::Color(255, 255, 255, static_cast<int>(mAlpha)));
        g->SetColorizeImages(true);
    }
    DrawDoors(g, 0.0f);
    g->DrawImage(Vexa::IMAGE_ELEVATOR_BAR, mWidth - WidthOf(Vexa::IMAGE_ELEVATOR_BAR), 0);
    if (Vexa::FONT_CLOCK != nullptr)
    {
        g->SetFont(Vexa::FONT_CLOCK);
        const int sidebarWidth = CelWidthOf(Vexa::IMAGE_SIDEBAR);
        // The level number sits in the top-right corner of an 800-wide screen, as wide as the
        // sidebar cel.
        RenderTextWithShadow(
            g, Vexa::TRect<int>(800 - sidebarWidth, 10, sidebarWidth, Vexa::FONT_CLOCK->GetHeight()),
            Vexa::StrFormat("%i", mLevelNumber), Vexa::Color(236, 235, 168, static_cast<int>(mAlpha)),
            Vexa::Color(0, 0, 0, static_cast<int>(mAlpha)), 2);
    }
    g->SetColorizeImages(false);
}

void ElevatorTransition::RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                              Vexa::Color color, Vexa::Color shadowColor, int)
{
    const bool colorCodes = g->mWriteColoredString;
    // The shadow is written with colour codes off so it stays in the shadow colour; the setting is
    // restored for the main text.
    g->mWriteColoredString = false;
    g->SetColor(shadowColor);
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1, 0);
    g->mWriteColoredString = colorCodes;
    g->SetColor(color);
    g->WriteWordWrapped(rect, text, -1, 0);
}
} // namespace Transitions
