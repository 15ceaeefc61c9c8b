// Logo transition: black cover and logo fading in five-update steps of 15.
#include "screens/DevPubTransition.h"

#include "app/VexaAppBase.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resids/Res.h"
#include "screens/DevPubListener.h"

namespace Transitions
{
DevPubTransition::DevPubTransition(DevPubListener* listener) : mListener(listener), mImage(Vexa::IMAGE_LOGO)
{
}

DevPubTransition::~DevPubTransition() = default;

void DevPubTransition::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
}

void DevPubTransition::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
}

void DevPubTransition::Update()
{
    Vexa::Widget::Update();
    // Steps run on one update in five. Seventeen steps of 15 take an alpha from 0 to 255, so each
    // fade lasts 85 updates.
    if (mUpdateCount % 5 != 0)
        return;

    switch (mState)
    {
    case 0:
        mBlackAlpha += 15;
        if (mBlackAlpha > 254)
        {
            mBlackAlpha = 255;
            mState = 1;
            // Resetting the count starts the logo animation at its first frame, since
            // DrawImageAnim is given mUpdateCount.
            mUpdateCount = 0;
        }
        break;
    case 1:
        mLogoAlpha += 15;
        if (mLogoAlpha > 254)
        {
            mLogoAlpha = 255;
            mState = 2;
        }
        break;
    case 2:
        // Twenty steps of five updates keep the logo at full opacity for 100 updates.
        if (--mHoldCount < 1)
            mState = 3;
        break;
    case 3:
        mLogoAlpha -= 15;
        if (mLogoAlpha < 1)
        {
            mLogoAlpha = 0;
            mState = 4;
        }
        break;
    case 4:
        mBlackAlpha -= 15;
        if (mBlackAlpha < 1)
        {
            // The widget is removed and queued for deletion before the listener is told, so the
            // listener can put up the next screen. The return skips MarkDirty on a widget that has
            // left.
            if (mParent != nullptr)
                mParent->RemoveWidget(this);
            Vexa::gVexaAppBase->SafeDeleteWidget(this);
            if (mListener != nullptr)
                mListener->OnTransitionChangeScreen();
            return;
        }
        break;
    default:
        break;
    }
    MarkDirty();
}

void DevPubTransition::Draw(Vexa::Graphics*)
{
    // Everything is drawn in DrawOverlay through the deferred overlay at priority 2.
    DeferOverlay(2);
}

void DevPubTransition::DrawOverlay(Vexa::Graphics* g)
{
    g->SetColor(Vexa::Color(0, 0, 0, mBlackAlpha));
    g->FillRect(0, 0, mWidth, mHeight);
    if (mLogoAlpha == 0 || mImage == nullptr)
        return;
    g->SetColor(Vexa::Color(255, 255, 255, mLogoAlpha));
    g->SetColorizeImages(true);
    // Centred by the cel size of the logo, not the whole image.
    g->DrawImageAnim(mImage, mWidth / 2 - mImage->GetCelWidth() / 2, mHeight / 2 - mImage->GetCelHeight() / 2,
                     mUpdateCount);
    g->SetColorizeImages(false);
}
} // namespace Transitions
