// Level-up elevator: the elevator's doors with a wait before, a shake and a travelling light between
// closing and opening.
#include "screens/LevelUpElevator.h"

#include <cmath>

#include "app/VexaAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resids/Res.h"
#include "model/ElevatorListener.h"

namespace Transitions
{
// Writable globals, so every elevator reads whatever values they hold at each use.
float DOORSPEED = 2.5f;
int SHAKEMAG = 3;
int PLAYLENGTH = 500;
int DOORSHAKES = 30;

LevelUpElevator::LevelUpElevator(ElevatorListener* listener) : ElevatorTransition(listener)
{
    mState = 5;
    mWait = 50.0f;
}

LevelUpElevator::~LevelUpElevator() = default;

void LevelUpElevator::AddedToManager(Vexa::WidgetManager* manager)
{
    // The doors start outside the view (offset 400) rather than at the open position of the base.
    Vexa::Widget::AddedToManager(manager);
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
    const int barWidth = Vexa::IMAGE_ELEVATOR_BAR != nullptr ? Vexa::IMAGE_ELEVATOR_BAR->GetWidth() : 0;
    mCenterX = static_cast<float>(mWidth / 2 - barWidth / 2);
}

void LevelUpElevator::UpdateF(float f)
{
    switch (mState)
    {
    case 5:
        // Nothing is drawn in this state; at 5 per tick, the alpha reaches 255 in 51 ticks from 0.
        mAlpha = mAlpha + 5.0f * f;
        if (mAlpha >= 255.0f)
        {
            mAlpha = 255.0f;
            mState = 1;
        }
        break;
    case 1:
        if (mDoorOffset > 0.0f)
        {
            // At 2.5 per tick, doors at offset 400 take 160 ticks to close, clamped at exactly 0.
            mDoorOffset = mDoorOffset - DOORSPEED * f;
            if (mDoorOffset < 0.0f)
                mDoorOffset = 0.0f;
        }
        else
        {
            mState = 2;
            // The listener is told once and then dropped, so later states never call it again.
            if (mListener != nullptr)
                mListener->OnElevatorDoorsNextLevel();
            mListener = nullptr;
        }
        break;
    case 2:
        // The shake is reset here on its own tick so that it always starts from time 0 with the
        // current global values.
        mShakeTime = 0.0f;
        mShakeMagnitude = static_cast<float>(SHAKEMAG);
        mShakeLength = static_cast<float>(PLAYLENGTH);
        mState = 3;
        break;
    case 3:
        mShakeTime = mShakeTime + f;
        if (mShakeTime >= mShakeLength)
        {
            mState = 4;
            // The stored number advances only when the shake ends, although DrawOverlay already
            // shows the next number once the light passes y 400.
            mLevelNumber++;
        }
        break;
    case 4:
        mWait = mWait - f;
        if (mWait <= 0.0f)
            mState = 0;
        break;
    case 0:
        if (mDoorOffset >= static_cast<float>(OpenOffset()))
        {
            Finish();
            // Finish ends the transition, and the return skips MarkDirty for a widget that is
            // being taken away.
            return;
        }
        mDoorOffset = mDoorOffset + DOORSPEED * f;
        mAlpha = mAlpha - 2.0f * f;
        if (mAlpha < 0.0f)
            mAlpha = 0.0f;
        break;
    default:
        break;
    }
    MarkDirty();
}

float LevelUpElevator::Amplitude(float t)
{
    // 4(t - t²) is 0 at both ends and 1 at t = 0.5; at t = 0.25 it is 0.75, so with a magnitude of
    // 3 the peak there is 2.25 pixels.
    return mShakeMagnitude * 4.0f * (t - t * t);
}

float LevelUpElevator::Displacement()
{
    const float t = mShakeLength != 0.0f ? mShakeTime / mShakeLength : 0.0f;
    // sin(2 · DOORSHAKES · π · t) completes DOORSHAKES periods as t goes from 0 to 1; a zero shake
    // length gives t = 0 and no displacement.
    return static_cast<float>(Amplitude(t) * std::sin(static_cast<float>(DOORSHAKES * 2) * t * M_PI));
}

void LevelUpElevator::DrawOverlay(Vexa::Graphics* g)
{
    if (mState == 5)
        return;
    if (mState != 3)
    {
        ElevatorTransition::DrawOverlay(g);
        return;
    }

    const float d = Displacement();
    Vexa::Image* bar = Vexa::IMAGE_ELEVATOR_BAR;
    Vexa::Image* light = Vexa::IMAGE_ELEVATOR_LIGHT;
    const int barWidth = bar != nullptr ? bar->GetWidth() : 0;

    g->SetColor(Vexa::Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    DrawDoors(g, d);

    // The light runs from just above the view to just below it during the shake.
    const int lightHeight = light != nullptr ? light->GetHeight() : 0;
    // The light moves from -lightHeight at the start to mHeight + lightHeight at the end; with
    // mHeight 600 and a light 100 high, it is at 300 halfway.
    const float lightY = static_cast<float>(mHeight + 2 * lightHeight) * mShakeTime / mShakeLength -
                         static_cast<float>(lightHeight);
    if (light != nullptr)
    {
        g->SetDrawMode(1);
        g->DrawImageF(light, mCenterX - static_cast<float>(light->GetCelWidth() / 2) + d, lightY);
        g->SetDrawMode(0);
    }
    g->DrawImage(bar, static_cast<int>(static_cast<float>(mWidth - barWidth) + d), 0);

    if (Vexa::FONT_CLOCK != nullptr)
    {
        g->SetFont(Vexa::FONT_CLOCK);
        const int sidebarWidth = Vexa::IMAGE_SIDEBAR != nullptr ? Vexa::IMAGE_SIDEBAR->GetCelWidth() : 0;
        const int number = lightY > 400.0f ? mLevelNumber + 1 : mLevelNumber;
        // The level number is placed over the sidebar at the right of the 800-wide view and moves
        // by d, so it shakes with the doors.
        RenderTextWithShadow(g,
                             Vexa::TRect<int>(static_cast<int>(static_cast<float>(800 - sidebarWidth) + d),
                                              10, sidebarWidth, Vexa::FONT_CLOCK->GetHeight()),
                             Vexa::StrFormat("%i", number), Vexa::Color(236, 235, 168),
                             Vexa::Color(0, 0, 0, 164), 2);
    }
}
} // namespace Transitions
