// Fade transition: the snapshot of the old screen fading out over the new one.
#include "screens/FadeTransition.h"

#include <cstring>
#include <vector>

#include "DDrawGLMachSurfaceTex.h"
#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"

namespace Transitions
{
FadeTransition::FadeTransition() : mSnapshot(nullptr)
{
    TakeScreenShot();
    mAlpha = 255;
}

FadeTransition::~FadeTransition()
{
    delete mSnapshot;
}

void FadeTransition::TakeScreenShot()
{
    delete mSnapshot;
    mSnapshot = nullptr;
    Vexa::DDInterface* display = Vexa::gVexaAppBase != nullptr ? Vexa::gVexaAppBase->mDDInterface : nullptr;
    if (display == nullptr || display->mDrawSurface == nullptr)
        return;

    // The wrapper must not be taken for the screen image itself, or it would refuse to be read: the
    // display forgets its drawing surface for the moment of the copy.
    DIRECTDRAWSURFACE3* surface = display->mDrawSurface;
    display->mDrawSurface = nullptr;
    std::vector<uint32_t> frame;
    int width = 0;
    int height = 0;
    {
        Vexa::DDImage wrapper(display);
        wrapper.SetSurface(surface);
        width = wrapper.mWidth;
        height = wrapper.mHeight;
        frame.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        bool read = false;
        if (display->mIs3D)
            read = !frame.empty() && DDReadShownFrame(width, height, frame.data());
        else if (const uint32_t* bits = wrapper.GetBits())
        {
            std::memcpy(frame.data(), bits, frame.size() * sizeof(uint32_t));
            read = true;
        }
        if (!read)
            frame.clear();
    }
    display->mDrawSurface = surface;
    if (frame.empty())
        return;

    // The snapshot owns its pixels: it holds no reference to the display's surface and goes with the
    // transition.
    mSnapshot = new Vexa::DDImage(display);
    mSnapshot->Create(width, height);
    std::memcpy(mSnapshot->GetBits(), frame.data(), frame.size() * sizeof(uint32_t));
    mSnapshot->CommitBits();
    mSnapshot->SetVolatile(true);
}

void FadeTransition::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
}

void FadeTransition::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
}

void FadeTransition::Update()
{
    Vexa::Widget::Update();
    if (mUpdateCount % 5 != 0)
        return;
    mAlpha -= 15;
    if (mAlpha < 1)
    {
        if (mParent != nullptr)
            mParent->RemoveWidget(this);
        Vexa::gVexaAppBase->SafeDeleteWidget(this);
        return;
    }
    MarkDirty();
}

void FadeTransition::UpdateF(float)
{
    Vexa::Widget::Update();
    if (mUpdateCount % 10 == 0)
        MarkDirty();
}

void FadeTransition::Draw(Vexa::Graphics*)
{
    DeferOverlay(2);
}

void FadeTransition::DrawOverlay(Vexa::Graphics* g)
{
    g->SetColor(Vexa::Color(255, 255, 255, mAlpha));
    g->SetColorizeImages(true);
    g->DrawImage(mSnapshot, 0, 0);
    g->SetColorizeImages(false);
}
} // namespace Transitions
