// HintWidget: the hint marker's placement, lifetime and drawing.
#include "room/HintWidget.h"

#include <vector>

#include "app/VexaAppBase.h"
#include "graphics/Graphics.h"
#include "resids/Res.h"
#include "room/RoomResources.h"
#include "room/RoomViewer.h"
#include "widgets/WidgetManager.h"

namespace GameScreens
{
namespace
{
// Updates the marker lives.
constexpr int kLifetime = 200;
} // namespace

HintWidget::HintWidget(Vexa::TPoint<int> p)
{
    // A missing IMAGE_HINT_ANIM measures 0 by 0, so the marker becomes an empty widget at p, and
    // Draw draws nothing for it.
    const int width = CelWidth(Vexa::IMAGE_HINT_ANIM);
    const int height = CelHeight(Vexa::IMAGE_HINT_ANIM);
    Resize(p.mX - width / 2, p.mY - height / 2, width, height);
    mAcceptsMouse = false;
}

HintWidget::~HintWidget()
{
    // The marker leaves its room's list here. The room's destructor clears mRoom first, because by
    // the time deferred deletion reaches the marker that room may be gone.
    if (mRoom != nullptr)
        std::erase(mRoom->mHintWidgets, this);
}

void HintWidget::Update()
{
    Vexa::Widget::Update();
    // The base Update runs first. The marker stays while the count is at most 200, and the first
    // Update past that takes it off its parent.
    if (mUpdateCount <= kLifetime)
        return;
    if (mParent != nullptr)
        mParent->RemoveWidget(this);
}

void HintWidget::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}

void HintWidget::Draw(Vexa::Graphics* g)
{
    if (Vexa::IMAGE_HINT_ANIM == nullptr)
        return;
    g->SetDrawMode(1);
    // The cel shown is chosen by the update count, so the animation's time is the marker's age.
    g->DrawImageAnim(Vexa::IMAGE_HINT_ANIM, 0, 0, mUpdateCount);
}
} // namespace GameScreens
