// WidgetContainer: the common base of the widget tree (widgets and the widget manager): the ordered child
// list, dirty marking, the update and draw walks with their modal flags, and hit testing.
#pragma once

#include <list>

#include "widgets/Flags.h"
#include "core/Point.h"
#include "core/Rect.h"

namespace Vexa
{
class Graphics;
class Widget;
class WidgetManager;

typedef std::list<Widget*> WidgetList;

// Children are not owned: whoever creates a widget removes and deletes it. A container must be detached
// and empty when destroyed. Main thread only.
class WidgetContainer
{
public:
    WidgetList mWidgets; // sorted by ascending mZOrder; the last entry is the top-most
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
    bool mUpdateIteratorChanged = false;
    WidgetList::iterator mUpdateIterator;
    int mLastManagerUpdateCount = 0;
    int mUpdateCount = 0;
    bool mDirty = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mHasAlpha = false;
    bool mClip = true;
    FlagsMod mFlagsMod;
    int mPriority = 0;
    int mZOrder = 0;
    // The container whose own Draw or DrawOverlay runs in the widget manager's draw pass (null outside it),
    // so that a test tool observing the drawing (Graphics::sTextObserver) knows which widget drew what.
    static WidgetContainer* sDrawing;
    // Called each time a container's own drawing begins in the draw pass (its Draw, its DrawOverlay, or what
    // its DrawAll draws after its children), when set by a test tool that records the drawing order; null in
    // normal play.
    using DrawObserver = void (*)(WidgetContainer* container);
    static DrawObserver sDrawObserver;
    // Makes the container sDrawing and tells the observer.
    static void NoteDrawing(WidgetContainer* container);

    WidgetContainer();
    virtual ~WidgetContainer();

    virtual TRect<int> GetRect();
    virtual bool Intersects(WidgetContainer* other);
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    virtual void DisableWidget(Widget* widget);
    virtual void RemoveAllWidgets(bool doDelete = false, bool recursive = false);
    virtual void SetFocus(Widget* widget);
    virtual bool IsBelow(Widget* widget1, Widget* widget2);
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* refWidget);
    virtual void PutInfront(Widget* widget, Widget* refWidget);
    virtual TPoint<int> GetAbsPos();
    virtual void MarkDirty();
    virtual void MarkDirtyFull();
    virtual void MarkDirtyFull(WidgetContainer* child);
    virtual void MarkDirty(WidgetContainer* child);
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlags* flags);
    virtual void UpdateF(float frac);
    virtual void UpdateFAll(ModalFlags* flags, float frac);
    virtual void Draw(Graphics* g);
    virtual void DrawAll(ModalFlags* flags, Graphics* g);
    virtual void SysColorChangedAll();
    virtual void SysColorChanged();

    // Hit test in this container's coordinates; found ends true exactly when a widget is returned.
    Widget* GetWidgetAtHelper(int x, int y, int flags, bool* found, int* widgetX, int* widgetY);
    // Detaches the widget's subtree from the manager (hover, capture, focus, modal references end).
    void WidgetRemovedHelper();

protected:
    void InsertWidgetHelper(WidgetList::iterator where, Widget* widget);
    // Erases the widget, moving a running update walk past it.
    void EraseWidget(WidgetList::iterator it);
    bool IsBelowHelper(Widget* widget1, Widget* widget2, bool* found);
};
} // namespace Vexa
