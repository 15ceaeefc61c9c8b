// ListWidget: lines, chains, hilite, sorting, scrolling and drawing.
#include "widgets/ListWidget.h"

#include <algorithm>

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "widgets/ListListener.h"
#include "widgets/ScrollbarWidget.h"
#include "app/VexaAppBase.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
// One RGB triple per list colour slot, six in all, handed to SetColors by the constructor.
int gInitialListWidgetColors[][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                     {0, 192, 0},     {0, 0, 128},     {255, 255, 255}};

// The row height comes from the font, or is -1 without one; Draw then uses the font height for
// rows.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mListListener(listener), mItemHeight(font != nullptr ? font->GetHeight() : -1)
{
    SetColors(gInitialListWidgetColors, NUM_LIST_COLORS);
}

ListWidget::~ListWidget()
{
    mLines.clear();
    mLineColors.clear();
}

// Lists linked by mParentList and mChildList form a chain of side-by-side columns that share line
// indices. The line operations below start at this root and walk mChildList, so every column stays
// row-aligned.
ListWidget* ListWidget::FirstInChain()
{
    ListWidget* list = this;
    while (list->mParentList != nullptr)
        list = list->mParentList;
    return list;
}

void ListWidget::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mListListener != nullptr)
        mListListener->ListClosed(mId);
}

// Keeps the child column and the scrollbar in front of this list after it is reordered. Without a
// global app or widget manager, nothing is moved.
void ListWidget::OrderInManagerChanged()
{
    Widget::OrderInManagerChanged();
    if (gVexaAppBase == nullptr || gVexaAppBase->mWidgetManager == nullptr)
        return;
    if (mChildList != nullptr)
        gVexaAppBase->mWidgetManager->PutInfront(mChildList, this);
    if (mScrollbar != nullptr)
        gVexaAppBase->mWidgetManager->PutInfront(mScrollbar, this);
}

// The page size is the number of rows that fit inside the 4-pixel top and bottom margins. A height
// of 108 with rows of 20 gives (108 - 8) / 20 = 5.0. It is 1.0 when the height cannot hold more
// than one row plus margins.
void ListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    double pageSize = 1.0;
    if (mHeight > mItemHeight + 8)
        pageSize = (mHeight - 8.0) / mItemHeight;
    mPageSize = pageSize;
    if (mScrollbar != nullptr)
        mScrollbar->SetPageSize(pageSize);
}

// ---- Lines ----
int ListWidget::AddLine(const std::string& line, bool sorted)
{
    // Sorted insertion goes before the first line that compares greater by std::string order, so
    // equal lines go after existing ones. Adding "b" to {"a", "c"} gives index 1. If no greater
    // line is found, or when unsorted, the line is appended.
    int index = -1;
    if (sorted)
    {
        for (size_t i = 0; i < mLines.size(); i++)
        {
            if (line < mLines[i])
            {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    if (index == -1)
        index = static_cast<int>(mLines.size());
    const Color color = GetColor(LIST_COLOR_TEXT);
    // Every list in the chain gets an entry at the same index. This list gets the text and the
    // others get "-". The index is clamped to each list's own size, so a shorter column appends
    // instead.
    for (ListWidget* list = FirstInChain(); list != nullptr; list = list->mChildList)
    {
        const auto at = static_cast<size_t>(index);
        list->mLines.insert(list->mLines.begin() + static_cast<long>(std::min(at, list->mLines.size())),
                            list == this ? line : std::string("-"));
        list->mLineColors.insert(
            list->mLineColors.begin() + static_cast<long>(std::min(at, list->mLineColors.size())), color);
        list->MarkDirty();
    }
    // The scrollbar range tracks this list's line count.
    if (mScrollbar != nullptr)
        mScrollbar->SetMaxValue(static_cast<double>(mLines.size()));
    return index;
}

void ListWidget::SetLine(int index, const std::string& line)
{
    // The index must be in range. Only this list changes, not the rest of the chain.
    mLines[static_cast<size_t>(index)] = line;
    MarkDirty();
}

std::string ListWidget::GetStringAt(int index)
{
    return mLines[static_cast<size_t>(index)];
}

int ListWidget::GetLineCount()
{
    return static_cast<int>(mLines.size());
}

// A linear search that returns the first exact match, or -1.
int ListWidget::GetLineIdx(const std::string& line)
{
    for (size_t i = 0; i < mLines.size(); i++)
        if (mLines[i] == line)
            return static_cast<int>(i);
    return -1;
}

// The range is checked against this list. The colour is then set in each chain list that has that
// row.
void ListWidget::SetLineColor(int index, const Color& color)
{
    if (index < 0 || index >= static_cast<int>(mLines.size()))
        return;
    for (ListWidget* list = FirstInChain(); list != nullptr; list = list->mChildList)
    {
        if (static_cast<size_t>(index) < list->mLineColors.size())
            list->mLineColors[static_cast<size_t>(index)] = color;
        list->MarkDirty();
    }
}

void ListWidget::SetColor(const std::string& line, const Color& color)
{
    // If no line matches, GetLineIdx gives -1, which SetLineColor ignores.
    SetLineColor(GetLineIdx(line), color);
}

void ListWidget::RemoveLine(int index)
{
    if (index == -1)
        return;
    // Each chain list that has the row loses both its text and its colour, which keeps the two
    // vectors the same length.
    for (ListWidget* list = FirstInChain(); list != nullptr; list = list->mChildList)
    {
        if (static_cast<size_t>(index) < list->mLines.size())
        {
            list->mLines.erase(list->mLines.begin() + index);
            list->mLineColors.erase(list->mLineColors.begin() + index);
        }
        list->MarkDirty();
    }
    if (mScrollbar != nullptr)
        mScrollbar->SetMaxValue(static_cast<double>(mLines.size()));
}

void ListWidget::RemoveAll()
{
    // Clearing also resets hilite and selection in every column, so no stale index points past the
    // empty lines.
    for (ListWidget* list = FirstInChain(); list != nullptr; list = list->mChildList)
    {
        list->mLines.clear();
        list->mLineColors.clear();
        list->mHiliteIdx = -1;
        list->mSelectIdx = -1;
        list->MarkDirty();
    }
    if (mScrollbar != nullptr)
        mScrollbar->SetMaxValue(static_cast<double>(mLines.size()));
}

void ListWidget::SetSelect(int index)
{
    // Selection is shared across the chain and is not range-checked; Draw only marks rows that
    // exist.
    for (ListWidget* list = FirstInChain(); list != nullptr; list = list->mChildList)
    {
        list->mSelectIdx = index;
        list->MarkDirty();
    }
}

void ListWidget::SetHilite(int index, bool notifyListener)
{
    const int old = mHiliteIdx;
    mHiliteIdx = index;
    // The listener hears only real changes, and only when asked to.
    if (old != index && notifyListener && mListListener != nullptr)
        mListListener->ListHiliteChanged(mId, old, index);
}

int ListWidget::GetOptimalWidth()
{
    int widest = 0;
    if (mFont != nullptr)
        for (const std::string& line : mLines)
            widest = std::max(widest, mFont->StringWidth(line));
    // 16 pixels are added for margins, so an empty list or one without a font still reports 16.
    return widest + 16;
}

int ListWidget::GetOptimalHeight()
{
    // The 8 covers the 4-pixel margins above and below the rows.
    return static_cast<int>(mLines.size()) * mItemHeight + 8;
}

// ---- Sorting ----
std::string ListWidget::GetSortKey(int index)
{
    std::string key = mLines[static_cast<size_t>(index)];
    // Left-padding with '0' to mSortKeyWidth makes numeric text compare by value. With width 3,
    // "7" becomes "007" and sorts before "012".
    if (static_cast<int>(key.size()) < mSortKeyWidth)
        key.insert(0, static_cast<size_t>(mSortKeyWidth) - key.size(), '0');
    if (mChildList == nullptr)
        return key;
    // The key recurses down the child columns. mSortFromChild makes the child's key the primary
    // part; otherwise this column's key leads. Each child must have a line at the index.
    if (mSortFromChild)
        return mChildList->GetSortKey(index) + key;
    return key + mChildList->GetSortKey(index);
}

void ListWidget::Sort(bool ascending)
{
    const int count = static_cast<int>(mLines.size());
    std::vector<std::string> keys(static_cast<size_t>(count));
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
    {
        keys[static_cast<size_t>(i)] = GetSortKey(i);
        order[static_cast<size_t>(i)] = i;
    }
    // A bubble sort that swaps only on a strict difference, so lines with equal keys keep their
    // relative order. order records which original row ends up at each position.
    for (int pass = 1; pass < count; pass++)
    {
        for (int j = 0; j < count - pass; j++)
        {
            const int c = keys[static_cast<size_t>(j)].compare(keys[static_cast<size_t>(j) + 1]);
            if ((ascending && c > 0) || (!ascending && c < 0))
            {
                std::swap(keys[static_cast<size_t>(j)], keys[static_cast<size_t>(j) + 1]);
                std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(j) + 1]);
            }
        }
    }
    // Each chain list is rebuilt in the same row order. Rows a shorter column lacks are simply
    // skipped for it.
    for (ListWidget* list = FirstInChain(); list != nullptr; list = list->mChildList)
    {
        std::vector<std::string> lines;
        std::vector<Color> colors;
        for (int index : order)
        {
            if (static_cast<size_t>(index) < list->mLines.size())
            {
                lines.push_back(list->mLines[static_cast<size_t>(index)]);
                colors.push_back(list->mLineColors[static_cast<size_t>(index)]);
            }
        }
        list->mLines = lines;
        list->mLineColors = colors;
        list->MarkDirty();
    }
}

// ---- Scrolling and mouse ----
void ListWidget::ScrollPosition(int id, double position)
{
    // Scrolling passes down the chain so all columns show the same rows. position counts lines and
    // may be fractional.
    if (mChildList != nullptr)
        mChildList->ScrollPosition(id, position);
    mPosition = position;
    MarkDirty();
}

void ListWidget::MouseMove(int, int y)
{
    // Maps y to a row. With y = 50, rows of 20 and position 2.5, (46 / 20) + 2.5 = 4.8 truncates
    // to row 4. Rows outside the lines give -1.
    int index = static_cast<int>((y - 4) / static_cast<double>(mItemHeight) + mPosition);
    if (index < 0 || index >= static_cast<int>(mLines.size()))
        index = -1;
    // An unchanged row returns early, which avoids listener calls and redraws on every move.
    if (index == mHiliteIdx)
        return;
    for (ListWidget* list = FirstInChain(); list != nullptr; list = list->mChildList)
    {
        list->SetHilite(index, true);
        list->MarkDirty();
    }
    // The hand cursor is shown only over a row, and only when mFingerOnHilite is set.
    SetAppCursor(index != -1 && mFingerOnHilite ? CURSOR_HAND : CURSOR_POINTER);
}

void ListWidget::MouseLeave()
{
    for (ListWidget* list = FirstInChain(); list != nullptr; list = list->mChildList)
    {
        list->SetHilite(-1, true);
        list->MarkDirty();
    }
    SetAppCursor(CURSOR_POINTER);
}

void ListWidget::MouseDown(int, int, int, int clickCount)
{
    // The click is reported for the row hilited by the last MouseMove; the click position itself
    // is ignored.
    if (mHiliteIdx != -1 && mListListener != nullptr)
        mListListener->ListClicked(mId, mHiliteIdx, clickCount);
}

void ListWidget::MouseWheel(int delta)
{
    if (mScrollbar == nullptr || delta == 0)
        return;
    // Any positive delta scrolls up five lines, and any negative delta scrolls down five, whatever
    // its size.
    if (delta >= 1)
        mScrollbar->SetValue(mScrollbar->mValue - 5);
    else
        mScrollbar->SetValue(mScrollbar->mValue + 5);
}

// ---- Drawing ----
void ListWidget::Draw(Graphics* g)
{
    g->SetColor(GetColor(LIST_COLOR_BKG));
    g->FillRect(0, 0, mWidth, mHeight);
    // Two clipped copies are used. Text is kept inside the 4-pixel margin on all sides, while
    // selection bars are clipped only top and bottom so they span the full width.
    Graphics text(*g);
    text.ClipRect(4, 4, mWidth - 8, mHeight - 8);
    text.SetFont(mFont);
    Graphics rows(*g);
    rows.ClipRect(0, 4, mWidth, mHeight - 8);
    const int fontHeight = mFont != nullptr ? mFont->GetHeight() : 0;
    const int first = static_cast<int>(mPosition);
    // One row past the page is drawn to cover a partly visible bottom row. Position 2.5, page 5.0
    // and 10 lines draw rows 2 to 8.
    const int last = std::min(static_cast<int>(mLines.size()) - 1,
                              static_cast<int>(mPosition) + static_cast<int>(mPageSize) + 1);
    int rowHeight = mItemHeight;
    int textOffset = (mItemHeight - fontHeight) / 2;
    if (mItemHeight == -1)
    {
        rowHeight = fontHeight;
        textOffset = 0;
    }
    for (int i = std::max(first, 0); i <= last; i++)
    {
        // A fractional scroll shifts rows up. Row 2 at position 2.5 with rows of 20 gets y = -10 +
        // 4 = -6 and is partly clipped.
        const int rowY = static_cast<int>((i - mPosition) * rowHeight) + 4;
        if (i == mSelectIdx || (i == mHiliteIdx && mFillHilite))
            DrawSelectionMark(&rows, rowY, rowHeight);
        // Colour priority is hilite first, then the select-text colour (only when a sixth colour
        // slot exists), then the line's own colour.
        if (i == mHiliteIdx)
            text.SetColor(GetColor(LIST_COLOR_HILITE));
        else if (i == mSelectIdx && mColors.size() > 5)
            text.SetColor(GetColor(LIST_COLOR_SELECT_TEXT));
        else
            text.SetColor(mLineColors[static_cast<size_t>(i)]);
        // Without a font, selection bars are still drawn but no text is.
        if (mFont == nullptr)
            continue;
        const std::string& line = mLines[static_cast<size_t>(i)];
        const int width = mFont->StringWidth(line);
        int x = 4;
        // mJustify 0 aligns left at 4 and 1 centres the line; any other value aligns right with a
        // 4-pixel margin.
        if (mJustify == 1)
            x = (mWidth - width) / 2;
        else if (mJustify != 0)
            x = mWidth - width - 4;
        // textOffset centres the font within a row taller than the font.
        text.DrawString(line, x, mFont->GetAscent() + rowY + textOffset);
    }
    if (mDrawOutline)
    {
        g->SetColor(GetColor(LIST_COLOR_OUTLINE));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

// Fills the whole row width in the select colour; the caller's clip keeps it inside the vertical
// margins.
void ListWidget::DrawSelectionMark(Graphics* g, int y, int height)
{
    g->SetColor(GetColor(LIST_COLOR_SELECT));
    g->FillRect(0, y, mWidth, height);
}
} // namespace Vexa
