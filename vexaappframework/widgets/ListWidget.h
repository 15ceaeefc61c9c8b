// ListWidget: lines of text with a colour each, a hilited line under the mouse, a selected line, sorting
// by key and scrolling through an attached scroll bar. Lists can be chained side by side as the columns
// of one table; chained lists share hilite, selection, line insertion and removal, sorting and scrolling.
#pragma once

#include <string>
#include <vector>

#include "widgets/ScrollListener.h"
#include "widgets/Widget.h"

namespace Vexa
{
class Font;
class ListListener;
class ScrollbarWidget;

extern int gInitialListWidgetColors[][3];

enum
{
    LIST_COLOR_BKG,
    LIST_COLOR_OUTLINE,
    LIST_COLOR_TEXT,
    LIST_COLOR_HILITE,
    LIST_COLOR_SELECT,
    LIST_COLOR_SELECT_TEXT,
    NUM_LIST_COLORS
};

// The font, the scroll bar and the listener are not owned. Indices handed in must be valid.
class ListWidget : public Widget, public ScrollListener
{
public:
    int mId;
    Font* mFont;
    ScrollbarWidget* mScrollbar = nullptr;
    int mJustify = 0; // 0 left, 1 centred, other values right
    std::vector<std::string> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0.0;
    double mPageSize = 0.0;
    int mHiliteIdx = -1;
    int mSelectIdx = -1;
    ListListener* mListListener;
    ListWidget* mParentList = nullptr;
    ListWidget* mChildList = nullptr;
    bool mSortFromChild = false;
    bool mDrawOutline = true;
    int mSortKeyWidth = 0;
    int mItemHeight;
    bool mFillHilite = false;
    bool mFingerOnHilite = true;

    ListWidget(int id, Font* font, ListListener* listener);
    ~ListWidget() override;

    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    using Widget::Resize;
    using Widget::SetColor;
    void Resize(int x, int y, int width, int height) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int btnNum, int clickCount) override;
    void MouseWheel(int delta) override;

    virtual std::string GetSortKey(int index);
    virtual void Sort(bool ascending);
    virtual std::string GetStringAt(int index);
    virtual int AddLine(const std::string& line, bool sorted);
    virtual void SetLine(int index, const std::string& line);
    virtual int GetLineCount();
    virtual int GetLineIdx(const std::string& line);
    virtual void SetColor(const std::string& line, const Color& color);
    virtual void SetLineColor(int index, const Color& color);
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    void ScrollPosition(int id, double position) override;
    virtual void SetSelect(int index);

    void SetHilite(int index, bool notifyListener = false);

protected:
    // The mark under the selected (or filled highlighted) line, drawn in the list's frame clipped to the
    // lines' area: a bar filled in the selection colour.
    virtual void DrawSelectionMark(Graphics* g, int y, int height);

private:
    ListWidget* FirstInChain();
};
} // namespace Vexa
