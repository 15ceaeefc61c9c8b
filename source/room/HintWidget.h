// GameScreens::HintWidget: the marker a hint shows over an item: the animation of IMAGE_HINT_ANIM played
// additively for 200 updates, centred on the item; then it removes and deletes itself.
#pragma once

#include "core/Point.h"
#include "widgets/Widget.h"

namespace GameScreens
{
class RoomViewer;

// Added by its creator to the application's widget manager as a top-level widget; from then on it manages
// itself: however it leaves the manager, at the end of its life, with the room that made it or when the
// application takes every widget off at its end, it queues itself for deferred deletion. Mouse input
// passes through it to the widgets below. The animation time is the widget's own update count. Main thread
// only.
class HintWidget : public Vexa::Widget
{
public:
    // The room that made the marker and lists it in its mHintWidgets, or null; the marker leaves that list
    // when it is deleted, so the room never holds a pointer to a deleted marker. Not owned.
    RoomViewer* mRoom = nullptr;

    // Centred on the item's centre p (one cel of IMAGE_HINT_ANIM); a marker near the window's edge reaches
    // past it and is cut by drawing.
    explicit HintWidget(Vexa::TPoint<int> p);
    ~HintWidget() override;

    // In the update in which the count passes 200 the marker leaves the manager for deferred deletion.
    void Update() override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Draw(Vexa::Graphics* g) override;
};
} // namespace GameScreens
