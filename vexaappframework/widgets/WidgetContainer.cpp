// WidgetContainer: child list, ordering, dirty marking, update and draw walks, hit testing.
#include "widgets/WidgetContainer.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "core/VexaAssert.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
// The update iterator starts at the end of the empty list, the value it holds whenever no walk is
// running, so EraseWidget never takes it for a walk position.
WidgetContainer::WidgetContainer() : mUpdateIterator(mWidgets.end()) {}

// Children are not owned, so a container must be removed from its parent and emptied before it is
// destroyed; these asserts report either step being missed.
WidgetContainer::~WidgetContainer()
{
    if (mParent != nullptr)
        AssertFailed("vexaappframework/WidgetContainer", __LINE__, "mParent == __null");
    if (!mWidgets.empty())
        AssertFailed("vexaappframework/WidgetContainer", __LINE__, "mWidgets.empty()");
}

// The rectangle is in the parent's coordinates, since mX and mY are offsets that the draw walk
// translates by.
TRect<int> WidgetContainer::GetRect()
{
    return TRect<int>(mX, mY, mWidth, mHeight);
}

// Meaningful between siblings, whose rectangles share the parent's coordinates, which is how the
// dirty marking uses it.
bool WidgetContainer::Intersects(WidgetContainer* other)
{
    return GetRect().Intersects(other->GetRect());
}

// ---- Child list ----
void WidgetContainer::InsertWidgetHelper(WidgetList::iterator where, Widget* widget)
{
    // Keeps the list sorted by mZOrder and places the widget near where within its own band.
    // Scanning forward, the first entry of equal z-order, or the list head, takes the widget in
    // front of it. A higher z-order ends the scan, and the backward scan then places the widget
    // after the last entry not above it. Example with z-orders [0, 0, 5]: inserting z 0 from end
    // lands after the second 0, from begin lands first, and z 3 from begin lands between the
    // second 0 and the 5.
    WidgetList::iterator it = where;
    while (it != mWidgets.end())
    {
        if ((*it)->mZOrder >= widget->mZOrder)
        {
            if (it == mWidgets.begin() || (*it)->mZOrder == widget->mZOrder)
            {
                mWidgets.insert(it, widget);
                return;
            }
            break;
        }
        ++it;
    }
    while (it != mWidgets.begin())
    {
        --it;
        if ((*it)->mZOrder <= widget->mZOrder)
        {
            mWidgets.insert(std::next(it), widget);
            return;
        }
    }
    // Reached only when the list is empty or every entry has a higher z-order.
    mWidgets.push_front(widget);
}

// Erasing the entry an update walk stands on moves the walk's iterator to the next entry and flags
// it. UpdateAll then does not step a second time after a child is removed from inside an update.
// std::list erasure leaves every other iterator valid.
void WidgetContainer::EraseWidget(WidgetList::iterator it)
{
    if (it == mUpdateIterator)
    {
        mUpdateIterator = mWidgets.erase(it);
        mUpdateIteratorChanged = true;
    }
    else
        mWidgets.erase(it);
}

// Duplicates are ignored. The child goes to the top of its z-order band and inherits this
// container's manager. When attached, its subtree is told and it is repainted with what it
// overlaps. Hover is tested again because the child may now lie under the cursor.
void WidgetContainer::AddWidget(Widget* widget)
{
    if (HasWidget(widget))
        return;
    InsertWidgetHelper(mWidgets.end(), widget);
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager != nullptr)
    {
        widget->AddedToManager(mWidgetManager);
        widget->MarkDirtyFull();
        mWidgetManager->RehupMouse();
    }
    MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    // Runs while mParent is still set, because the full dirty marking inside climbs through the
    // parent so the area the widget leaves is repainted.
    widget->WidgetRemovedHelper();
    widget->mParent = nullptr;
    // Listener callbacks during the removal may have reordered the list: look the widget up again.
    it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    // A listener may already have erased it, and then nothing is left to do.
    if (it != mWidgets.end())
        EraseWidget(it);
}

void WidgetContainer::WidgetRemovedHelper()
{
    // A widget with no manager has no hover, capture or focus to release.
    if (mWidgetManager == nullptr)
        return;
    // Children are detached first, so each descendant drops its own manager state, and
    // RemovedFromManager below skips them.
    for (Widget* child : mWidgets)
        child->WidgetRemovedHelper();
    WidgetManager* manager = mWidgetManager;
    // Reached only through RemoveWidget and this recursion, both on widgets, so the cast holds.
    Widget* self = static_cast<Widget*>(this);
    manager->DisableWidget(self);
    // Stored modal records forget this widget, so RemoveBaseModal never restores focus or modality
    // to it.
    for (PreModalInfo& info : manager->mPreModalInfoList)
    {
        if (info.mPrevBaseModalWidget == self)
            info.mPrevBaseModalWidget = nullptr;
        if (info.mPrevFocusWidget == self)
            info.mPrevFocusWidget = nullptr;
    }
    RemovedFromManager(manager);
    MarkDirtyFull(this);
    mWidgetManager = nullptr;
}

bool WidgetContainer::HasWidget(Widget* widget)
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

// Nothing in the base; WidgetManager overrides it to release hover, capture, focus and modal
// references.
void WidgetContainer::DisableWidget(Widget*) {}

void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive)
{
    // RemoveWidget erases the front entry each time, so the loop ends. When deleted, a child still
    // holding children trips its destructor's assert unless recursive emptied it first.
    while (!mWidgets.empty())
    {
        Widget* child = mWidgets.front();
        RemoveWidget(child);
        if (recursive)
            child->RemoveAllWidgets(doDelete, recursive);
        if (doDelete)
            delete child;
    }
}

void WidgetContainer::SetFocus(Widget*) {}

bool WidgetContainer::IsBelowHelper(Widget* widget1, Widget* widget2, bool* found)
{
    // Walks depth-first in drawing order, each child before its own subtree and a subtree before
    // later siblings. Whichever widget turns up first decides, with widget1 first meaning below,
    // and found stops every enclosing level. If neither widget is found, the result is false.
    for (Widget* child : mWidgets)
    {
        if (child == widget1)
        {
            *found = true;
            return true;
        }
        if (child == widget2)
        {
            *found = true;
            return false;
        }
        bool result = child->IsBelowHelper(widget1, widget2, found);
        if (*found)
            return result;
    }
    return false;
}

bool WidgetContainer::IsBelow(Widget* widget1, Widget* widget2)
{
    bool found = false;
    return IsBelowHelper(widget1, widget2, &found);
}

void WidgetContainer::MarkAllDirty()
{
    // Each child's flag is set before its own MarkAllDirty. The child's MarkDirty then stops at
    // the parent's already-dirty check instead of walking overlapping siblings again.
    MarkDirty();
    for (Widget* child : mWidgets)
    {
        child->mDirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::BringToFront(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    // The widget re-enters through the z-order insertion, so it becomes top-most only within its
    // own band.
    EraseWidget(it);
    InsertWidgetHelper(mWidgets.end(), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::BringToBack(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    EraseWidget(it);
    // It becomes bottom-most only within its band.
    InsertWidgetHelper(mWidgets.begin(), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutBehind(Widget* widget, Widget* refWidget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    EraseWidget(it);
    // The widget is inserted before refWidget in the list, so it is drawn under refWidget; the
    // z-order band still takes precedence. An absent refWidget gives end, which acts like
    // BringToFront.
    InsertWidgetHelper(std::find(mWidgets.begin(), mWidgets.end(), refWidget), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutInfront(Widget* widget, Widget* refWidget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    EraseWidget(it);
    auto where = std::find(mWidgets.begin(), mWidgets.end(), refWidget);
    // Stepping past refWidget inserts the widget just after it, drawn above it. An absent
    // refWidget leaves end.
    if (where != mWidgets.end())
        ++where;
    InsertWidgetHelper(where, widget);
    widget->OrderInManagerChanged();
}

TPoint<int> WidgetContainer::GetAbsPos()
{
    if (mParent == nullptr)
        return TPoint<int>(mX, mY);
    return TPoint<int>(mX, mY) + mParent->GetAbsPos();
}

// ---- Dirty marking ----
void WidgetContainer::MarkDirty()
{
    // Only the root keeps its own flag. Any other container defers to its parent, which also
    // handles the siblings it overlaps.
    if (mParent != nullptr)
        mParent->MarkDirty(this);
    else
        mDirty = true;
}

void WidgetContainer::MarkDirtyFull()
{
    if (mParent != nullptr)
        mParent->MarkDirtyFull(this);
    else
        mDirty = true;
}

void WidgetContainer::MarkDirty(WidgetContainer* child)
{
    // Stopping at an already dirty child keeps overlapping siblings from marking each other
    // without end.
    if (child->mDirty)
        return;
    MarkDirty();
    child->mDirty = true;
    // Overlap matters only at the root. DrawScreen repaints only dirty top-level widgets, and a
    // top-level widget's DrawAll redraws every visible child anyway.
    if (mParent != nullptr)
        return;
    // A child with alpha shows what lies beneath it, so the siblings below it need repainting too.
    if (child->mHasAlpha)
    {
        MarkDirtyFull(child);
        return;
    }
    bool found = false;
    // For an opaque child, only the later siblings that intersect it need redrawing, since they
    // are drawn over it.
    for (Widget* sibling : mWidgets)
    {
        if (sibling == child)
            found = true;
        else if (found && sibling->mVisible && sibling->Intersects(child))
            MarkDirty(sibling);
    }
}

void WidgetContainer::MarkDirtyFull(WidgetContainer* child)
{
    // Unlike MarkDirty, this does not stop at a child that is already dirty.
    MarkDirtyFull();
    child->mDirty = true;
    if (mParent != nullptr)
        return;
    auto it = std::find(mWidgets.begin(), mWidgets.end(), static_cast<Widget*>(child));
    if (it == mWidgets.end())
        return;
    TRect<int> area = child->GetRect().Intersection(TRect<int>(0, 0, mWidth, mHeight));
    auto down = it;
    while (down != mWidgets.begin())
    {
        --down;
        Widget* sibling = *down;
        if (!sibling->mVisible)
            continue;
        // A visible, fully opaque sibling below that holds both corners of the area hides
        // everything further down. It is repainted, and the walk stops there.
        if (!sibling->mHasTransparentParts && !sibling->mHasAlpha && sibling->Contains(area.mX, area.mY) &&
            sibling->Contains(area.mX + area.mWidth - 1, area.mY + area.mHeight - 1))
        {
            MarkDirty(sibling);
            break;
        }
        if (sibling->Intersects(child))
            MarkDirty(sibling);
    }
    // The walk starts at the child itself, which is already dirty, so only the intersecting
    // siblings drawn above it change.
    for (auto up = it; up != mWidgets.end(); ++up)
    {
        Widget* sibling = *up;
        if (sibling->mVisible && sibling->Intersects(child))
            MarkDirty(sibling);
    }
}

// ---- Manager membership ----
void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    // Passes the manager down depth-first, setting each child's pointer before its subtree is
    // told.
    for (Widget* child : mWidgets)
    {
        child->mWidgetManager = manager;
        child->AddedToManager(manager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        // A child already detached (WidgetRemovedHelper detaches the children first) is not told twice:
        // a widget that hands itself to the deferred deletion when removed would be queued twice.
        if (child->mWidgetManager == nullptr)
            continue;
        // Each child still attached first loses its manager state, then its subtree is detached,
        // and only then is its pointer cleared.
        manager->DisableWidget(child);
        child->RemovedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
}

// ---- Update walks ----
void WidgetContainer::Update()
{
    // Only counts; widgets override it for per-frame work.
    mUpdateCount++;
}

void WidgetContainer::UpdateAll(ModalFlags* flags)
{
    AutoModalFlags autoFlags(flags, mFlagsMod);
    if (flags->GetFlags() & WF_MARK_DIRTY)
        MarkDirty();
    WidgetManager* manager = mWidgetManager;
    if (manager == nullptr)
        return;
    // The count check runs Update at most once per manager frame. UpdateFrame sets the manager's
    // own count first, so the root's Update is not run here.
    if ((flags->GetFlags() & WF_UPDATE) && mLastManagerUpdateCount != manager->mUpdateCount)
    {
        mLastManagerUpdateCount = manager->mUpdateCount;
        Update();
    }
    // The member iterator lets EraseWidget move the walk past a child removed during updating,
    // including the current one.
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end())
    {
        mUpdateIteratorChanged = false;
        Widget* child = *mUpdateIterator;
        // From the modal widget on, that widget and the siblings above it get the over flags.
        if (child == manager->mModalWidget)
            flags->mIsOver = true;
        child->UpdateAll(flags);
        if (!mUpdateIteratorChanged)
            ++mUpdateIterator;
    }
    mUpdateIteratorChanged = true;
}

void WidgetContainer::UpdateF(float) {}

void WidgetContainer::UpdateFAll(ModalFlags* flags, float frac)
{
    AutoModalFlags autoFlags(flags, mFlagsMod);
    WidgetManager* manager = mWidgetManager;
    // UpdateF runs on every call, with no once-per-frame check and before the manager test, so a
    // detached container still gets it but its children are not walked.
    if (flags->GetFlags() & WF_UPDATE)
        UpdateF(frac);
    if (manager == nullptr)
        return;
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end())
    {
        mUpdateIteratorChanged = false;
        Widget* child = *mUpdateIterator;
        if (child == manager->mModalWidget)
            flags->mIsOver = true;
        child->UpdateFAll(flags, frac);
        if (!mUpdateIteratorChanged)
            ++mUpdateIterator;
    }
    mUpdateIteratorChanged = true;
}

// ---- Draw walk ----
WidgetContainer* WidgetContainer::sDrawing = nullptr;
WidgetContainer::DrawObserver WidgetContainer::sDrawObserver = nullptr;

void WidgetContainer::NoteDrawing(WidgetContainer* container)
{
    // A null container clears sDrawing without notifying the observer.
    sDrawing = container;
    if (sDrawObserver != nullptr && container != nullptr)
        sDrawObserver(container);
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::DrawAll(ModalFlags* flags, Graphics* g)
{
    // Deferred overlays with a priority below this container's are drawn first, so they end up
    // under it.
    if (mWidgetManager != nullptr && mPriority > mWidgetManager->mLowestDeferredPriority)
        mWidgetManager->FlushDeferredOverlayWidgets(mPriority);
    AutoModalFlags autoFlags(flags, mFlagsMod);
    if (mClip && (flags->GetFlags() & WF_CLIP))
        g->ClipRect(0, 0, mWidth, mHeight);
    // With no children there is no state to protect, so Draw uses g directly.
    if (mWidgets.empty())
    {
        if (flags->GetFlags() & WF_DRAW)
        {
            NoteDrawing(this);
            Draw(g);
        }
        return;
    }
    if (flags->GetFlags() & WF_DRAW)
    {
        // Push and pop keep the container's own state changes out of its children's drawing.
        g->PushState();
        NoteDrawing(this);
        Draw(g);
        g->PopState();
    }
    // Children are drawn after the container, bottom to top, each on a copy translated by its
    // offset, and each child's dirty flag is cleared once it is drawn.
    for (Widget* child : mWidgets)
    {
        if (!child->mVisible)
            continue;
        if (mWidgetManager != nullptr && child == mWidgetManager->mModalWidget)
            flags->mIsOver = true;
        Graphics copy(*g);
        copy.Translate(child->mX, child->mY);
        child->DrawAll(flags, &copy);
        child->mDirty = false;
    }
    // What an override of DrawAll draws after its children is this container's own drawing again.
    NoteDrawing(this);
}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    for (Widget* child : mWidgets)
        child->SysColorChangedAll();
}

void WidgetContainer::SysColorChanged() {}

// ---- Hit test ----
Widget* WidgetContainer::GetWidgetAtHelper(int x, int y, int flags, bool* found, int* widgetX, int* widgetY)
{
    ModFlags(flags, mFlagsMod);
    bool belowModal = false;
    // Children are tested top-most first.
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it)
    {
        Widget* child = *it;
        int childFlags = GetModFlags(flags, child->mFlagsMod);
        // Children below the modal widget also get the manager's below-modal modifier. belowModal
        // is set only after the modal widget itself is tested.
        if (belowModal && mWidgetManager != nullptr)
            ModFlags(childFlags, mWidgetManager->mBelowModalFlagsMod);
        if ((childFlags & WF_ALLOW_MOUSE) && child->mVisible)
        {
            bool childFound = false;
            // A descendant wins over its parent; the point is moved into the child's coordinates.
            Widget* hit = child->GetWidgetAtHelper(x - child->mX, y - child->mY, childFlags, &childFound,
                                                   widgetX, widgetY);
            if (hit != nullptr)
            {
                *found = true;
                return hit;
            }
            // The inset rectangle is tested against the point in this container's coordinates. A
            // false IsPointVisible lets the point fall through to the widgets beneath. A child
            // that refuses the mouse can still pass hits to its own children.
            if (child->mAcceptsMouse && child->GetInsetRect().Contains(x, y))
            {
                *found = true;
                if (child->IsPointVisible(x - child->mX, y - child->mY))
                {
                    if (widgetX != nullptr)
                        *widgetX = x - child->mX;
                    if (widgetY != nullptr)
                        *widgetY = y - child->mY;
                    return child;
                }
            }
        }
        if (mWidgetManager != nullptr && child == mWidgetManager->mModalWidget)
            belowModal = true;
    }
    *found = false;
    return nullptr;
}
} // namespace Vexa
