// Widget: state changes, colour table, input hook defaults, layout and text helpers.
#include "widgets/Widget.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "app/VexaAppBase.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
// Gives every widget its base behaviour: empty drawing and input hooks for subclasses, state
// changes that mark it dirty and make the manager recheck the mouse, a colour table that grows on
// demand, placement relative to another widget, and helpers for text and digit images. Signed
// click counts are split into a button number and a positive count before reaching the
// four-argument mouse hooks. The app comes from the widget manager when attached, otherwise from
// the global one. The static coloured-string flag is shared by every widget's text helpers and
// swapped into the graphics only around each call.
bool Widget::mWriteColoredString = true;

namespace
{
const Color& DefaultWidgetColor()
{
    // A function-local static, so the reference that GetColor returns for an out-of-range index
    // stays valid.
    static const Color sColor(0, 0, 0, 255);
    return sColor;
}
} // namespace

Widget::Widget() = default;

Widget::~Widget()
{
    mColors.clear();
}

VexaAppBase* Widget::GetApp()
{
    // The global fallback may also be null, which is why SetAppCursor checks the result.
    if (mWidgetManager != nullptr && mWidgetManager->mApp != nullptr)
        return mWidgetManager->mApp;
    return gVexaAppBase;
}

void Widget::SetAppCursor(int cursorNum)
{
    VexaAppBase* app = GetApp();
    if (app == nullptr)
        return;
    app->SetCursor(cursorNum);
}

// ---- Hook defaults ----
void Widget::Update()
{
    // Forwarding to WidgetContainer keeps its update running for widgets that do not override
    // this.
    WidgetContainer::Update();
}
void Widget::UpdateF(float) {}
void Widget::Draw(Graphics*) {}
void Widget::OrderInManagerChanged() {}
void Widget::DrawOverlay(Graphics*) {}
void Widget::DrawOverlay(Graphics* g, int)
{
    // The priority is ignored and the one-argument overload draws.
    DrawOverlay(g);
}
bool Widget::WantsFocus()
{
    return mWantsFocus;
}
void Widget::GotFocus()
{
    mHasFocus = true;
}
void Widget::LostFocus()
{
    mHasFocus = false;
}
void Widget::KeyChar(char) {}
void Widget::KeyUp(KeyCode) {}
void Widget::MouseEnter() {}
void Widget::MouseLeave() {}
void Widget::MouseMove(int, int) {}
void Widget::MouseDrag(int, int) {}
void Widget::MouseWheel(int) {}
bool Widget::IsPointVisible(int, int)
{
    return true;
}

void Widget::KeyDown(KeyCode key)
{
    // Only Tab is handled: Shift-Tab moves focus to mTabPrev, plain Tab to mTabNext, and a missing
    // link leaves focus where it is.
    if (key != KEYCODE_TAB || mWidgetManager == nullptr)
        return;
    if (mWidgetManager->mKeyDown[KEYCODE_SHIFT])
    {
        if (mTabPrev != nullptr)
            mWidgetManager->SetFocus(mTabPrev);
    }
    else if (mTabNext != nullptr)
        mWidgetManager->SetFocus(mTabNext);
}

// Signed click counts (1, 2 left, -1, -2 right, 3 middle) become a button number and a positive count.
static void SplitClickCount(int clickCount, int* btnNum, int* count)
{
    // For example, -2 gives button 1 with count 2, 3 gives button 2 with count 1, and 0 gives
    // button 0 with count 0.
    if (clickCount == 3)
    {
        *btnNum = 2;
        *count = 1;
    }
    else if (clickCount < 0)
    {
        *btnNum = 1;
        *count = -clickCount;
    }
    else
    {
        *btnNum = 0;
        *count = clickCount;
    }
}

void Widget::MouseDown(int x, int y, int clickCount)
{
    int btnNum, count;
    SplitClickCount(clickCount, &btnNum, &count);
    MouseDown(x, y, btnNum, count);
}
void Widget::MouseDown(int, int, int, int) {}
void Widget::MouseUp(int, int) {}
void Widget::MouseUp(int x, int y, int clickCount)
{
    int btnNum, count;
    SplitClickCount(clickCount, &btnNum, &count);
    // Both hooks are called, so a subclass overriding either the two-argument or the four-argument
    // form gets the release.
    MouseUp(x, y);
    MouseUp(x, y, btnNum, count);
}
void Widget::MouseUp(int, int, int, int) {}

// ---- State changes ----
void Widget::SetVisible(bool visible)
{
    // Setting the same state again returns early, with no redraw and no mouse recheck.
    if (mVisible == visible)
        return;
    mVisible = visible;
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    if (mWidgetManager != nullptr)
        mWidgetManager->RehupMouse();
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
        return;
    mDisabled = disabled;
    // Disabling tells the manager; re-enabling under the last known mouse position replays that
    // position, so the widget can react to the pointer already over it.
    if (disabled && mWidgetManager != nullptr)
        mWidgetManager->DisableWidget(this);
    MarkDirty();
    if (!disabled && mWidgetManager != nullptr &&
        Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
        mWidgetManager->MousePosition(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::ShowFinger(bool on)
{
    if (mWidgetManager != nullptr)
        SetAppCursor(on ? CURSOR_HAND : CURSOR_POINTER);
}

void Widget::Resize(int x, int y, int width, int height)
{
    // Unchanged geometry returns early. Otherwise the old area is marked before the move and the
    // new one after it.
    if (mX == x && mY == y && mWidth == width && mHeight == height)
        return;
    MarkDirtyFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
    if (mWidgetManager != nullptr)
        mWidgetManager->RehupMouse();
}

void Widget::Resize(const TRect<int>& rect)
{
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Move(int x, int y)
{
    Resize(x, y, mWidth, mHeight);
}

bool Widget::Contains(int x, int y)
{
    // The right and bottom edges are excluded: x 10 with width 5 covers 10 to 14.
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

TRect<int> Widget::GetInsetRect()
{
    // The hit rectangle is the bounds shrunk by each inset.
    return TRect<int>(mX + mHitInsets.mLeft, mY + mHitInsets.mTop,
                      mWidth - mHitInsets.mLeft - mHitInsets.mRight,
                      mHeight - mHitInsets.mTop - mHitInsets.mBottom);
}

void Widget::DeferOverlay(int priority)
{
    if (mWidgetManager != nullptr)
        mWidgetManager->DeferOverlay(this, priority);
}

// ---- Colour table ----
void Widget::SetColor(int index, const Color& color)
{
    // Negative indices are ignored. Setting index 5 in a two-entry table grows it to six, and
    // entries 2 to 4 become opaque black.
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= mColors.size())
        mColors.resize(static_cast<size_t>(index) + 1, Color(0, 0, 0, 255));
    mColors[static_cast<size_t>(index)] = color;
    MarkDirty();
}

void Widget::SetColors(int (*colors)[3], int numColors)
{
    // Clearing first drops entries beyond numColors; three-component colours are opaque.
    mColors.clear();
    for (int i = 0; i < numColors; i++)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], 255));
    MarkDirty();
}

void Widget::SetColors(int (*colors)[4], int numColors)
{
    mColors.clear();
    for (int i = 0; i < numColors; i++)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

const Color& Widget::GetColor(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < mColors.size())
        return mColors[static_cast<size_t>(index)];
    return DefaultWidgetColor();
}

Color Widget::GetColor(int index, const Color& defaultColor)
{
    if (index >= 0 && static_cast<size_t>(index) < mColors.size())
        return mColors[static_cast<size_t>(index)];
    return defaultColor;
}

// ---- Layout ----
void Widget::Layout(int layoutFlags, Widget* relativeWidget, int leftPad, int topPad, int widthPad,
                    int heightPad)
{
    int relLeft = relativeWidget->mX;
    int relTop = relativeWidget->mY;
    // When the relative widget is the parent, its position is taken as 0,0, since this widget is
    // placed inside it.
    if (relativeWidget == mParent)
    {
        relLeft = 0;
        relTop = 0;
    }
    const int relWidth = relativeWidget->mWidth;
    const int relHeight = relativeWidget->mHeight;
    const int relRight = relLeft + relWidth;
    const int relBottom = relTop + relHeight;
    int left = mX, top = mY, width = mWidth, height = mHeight;
    // Flags are handled from the lowest bit upward and one Resize is done at the end, so each flag
    // sees left, top, width and height as any lower-bit flag already set them.
    for (int bit = 1; bit < 4194304; bit <<= 1)
    {
        if ((layoutFlags & bit) == 0)
            continue;
        switch (bit)
        {
        case LAYOUT_SAME_WIDTH:
            width = relWidth + widthPad;
            break;
        case LAYOUT_SAME_HEIGHT:
            height = relHeight + heightPad;
            break;
        case LAYOUT_SET_LEFT:
            left = leftPad;
            break;
        case LAYOUT_SET_TOP:
            top = topPad;
            break;
        case LAYOUT_SET_WIDTH:
            width = widthPad;
            break;
        case LAYOUT_SET_HEIGHT:
            height = heightPad;
            break;
        case LAYOUT_ABOVE:
            top = relTop - height + topPad;
            break;
        case LAYOUT_BELOW:
            top = relBottom + topPad;
            break;
        case LAYOUT_RIGHT_OF:
            left = relRight + leftPad;
            break;
        case LAYOUT_LEFT_OF:
            left = relLeft - width + leftPad;
            break;
        case LAYOUT_SAME_LEFT:
            left = relLeft + leftPad;
            break;
        case LAYOUT_SAME_RIGHT:
            left = relRight - width + leftPad;
            break;
        case LAYOUT_SAME_TOP:
            top = relTop + topPad;
            break;
        case LAYOUT_SAME_BOTTOM:
            top = relBottom - height + topPad;
            break;
        case LAYOUT_GROW_TO_RIGHT:
            // Growth is measured from left as already placed: a relative right of 300 and a left
            // of 100 give a width of 200 plus the pad.
            width = relRight - left + widthPad;
            break;
        case LAYOUT_GROW_TO_LEFT:
            width = relLeft - left + widthPad;
            break;
        case LAYOUT_GROW_TO_TOP:
            height = relTop - top + heightPad;
            break;
        case LAYOUT_GROW_TO_BOTTOM:
            height = relBottom - top + heightPad;
            break;
        case LAYOUT_CENTER_H:
            // A relative width of 200, a width of 50 and no offsets give a left of 75.
            left = (relWidth - width) / 2 + relLeft + leftPad;
            break;
        case LAYOUT_CENTER_V:
            top = (relHeight - height) / 2 + relTop + topPad;
            break;
        default:
            break;
        }
    }
    Resize(left, top, width, height);
}

// ---- Text and numbers ----
TRect<int> Widget::WriteCenteredLine(Graphics* g, int y, const std::string& line)
{
    Font* font = g->GetFont();
    if (font == nullptr)
        return TRect<int>();
    int width = font->StringWidth(line);
    // The line is centred across this widget; y is the baseline, so the returned box starts one
    // ascent above it.
    int x = (mWidth - width) / 2;
    g->DrawString(line, x, y);
    return TRect<int>(x, y - font->GetAscent(), width, font->GetHeight());
}

TRect<int> Widget::WriteCenteredLine(Graphics* g, int y, const std::string& line, Color color,
                                     Color shadowColor, const TPoint<int>& shadowOffset)
{
    Font* font = g->GetFont();
    if (font == nullptr)
        return TRect<int>();
    int width = font->StringWidth(line);
    int x = (mWidth - width) / 2;
    g->SetColor(shadowColor);
    g->DrawString(line, x + shadowOffset.mX, y + shadowOffset.mY);
    g->SetColor(color);
    g->DrawString(line, x, y);
    // The box grows to take in the shadow: an offset of (2, -1) keeps x, lifts the top by one and
    // adds 2 to the width and 1 to the height.
    return TRect<int>(x + std::min(0, shadowOffset.mX), y - font->GetAscent() + std::min(0, shadowOffset.mY),
                      width + std::abs(shadowOffset.mX), font->GetHeight() + std::abs(shadowOffset.mY));
}

int Widget::WriteString(Graphics* g, const std::string& text, int x, int y, int width, int justification,
                        bool drawString, int offset, int length)
{
    // The widget-wide flag is put into the graphics only for this call, and the caller's setting
    // is restored afterwards.
    bool old = g->mWriteColoredString;
    g->mWriteColoredString = mWriteColoredString;
    int result = g->WriteString(text, x, y, width, justification, drawString, offset, length, -1);
    g->mWriteColoredString = old;
    return result;
}

int Widget::WriteWordWrapped(Graphics* g, const TRect<int>& rect, const std::string& line, int lineSpacing,
                             int justification)
{
    bool old = g->mWriteColoredString;
    g->mWriteColoredString = mWriteColoredString;
    int result = g->WriteWordWrapped(rect, line, lineSpacing, justification, nullptr, -1, nullptr);
    g->mWriteColoredString = old;
    return result;
}

int Widget::GetWordWrappedHeight(Graphics* g, int width, const std::string& text, int lineSpacing)
{
    return g->GetWordWrappedHeight(width, text, lineSpacing, nullptr);
}

int Widget::GetNumDigits(int number)
{
    int digits = 1;
    // Zero and negative numbers give 1.
    while (number >= 10)
    {
        number /= 10;
        digits++;
    }
    return digits;
}

void Widget::WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* numberStrip, int spacing)
{
    // The strip holds ten equal cells for the digits 0 to 9, left to right.
    const int digitWidth = numberStrip->GetWidth() / 10;
    const int digits = GetNumDigits(number);
    std::string text = std::to_string(number);
    for (int i = 0; i < digits && i < static_cast<int>(text.size()); i++)
    {
        // Characters other than digits are skipped but still take their cell's place.
        const int digit = text[static_cast<size_t>(i)] - '0';
        if (digit < 0 || digit > 9)
            continue;
        const int cellX = x + i * (digitWidth + spacing);
        Graphics* cell = g->Create();
        cell->ClipRect(cellX, y, digitWidth, numberStrip->GetHeight());
        // Each digit gets its own clipped Graphics, and the strip is shifted left so the wanted
        // cell lands on cellX: with cells 12 wide, digit 7 draws the strip at cellX - 84.
        cell->DrawImage(numberStrip, cellX - digit * digitWidth, y);
        // The Graphics from Create is deleted here after each digit.
        delete cell;
    }
}
} // namespace Vexa
