// The profile list: lines drawn over the selection picture.
#include "dialogs/ListWidgetEx.h"

#include <algorithm>

#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

ListWidgetEx::ListWidgetEx(int id, Vexa::Font* font, Vexa::ListListener* listener)
    : Vexa::ListWidget(id, font, listener),
      mSelectionImage(Vexa::gVexaAppBase->GetImage("images/User_TopPlayers/selected_user_bg", true))
{
}

ListWidgetEx::~ListWidgetEx()
{
    delete mSelectionImage;
}

void ListWidgetEx::Draw(Vexa::Graphics* g)
{
    g->SetColor(GetColor(Vexa::LIST_COLOR_BKG));
    g->FillRect(0, 0, mWidth, mHeight);
    Vexa::Graphics text(*g);
    text.ClipRect(4, 4, mWidth - 8, mHeight - 8);
    text.SetFont(mFont);
    Vexa::Graphics selection(*g);
    selection.ClipRect(0, 4, mWidth, mHeight - 8);

    const int fontHeight = mFont != nullptr ? mFont->GetHeight() : 0;
    const int first = static_cast<int>(mPosition);
    const int last = std::min(GetLineCount() - 1, first + static_cast<int>(mPageSize) + 1);
    int lineHeight = mItemHeight;
    int textOffset = (mItemHeight - fontHeight) / 2;
    if (mItemHeight == -1)
    {
        lineHeight = fontHeight;
        textOffset = 0;
    }
    for (int i = std::max(first, 0); i <= last; i++)
    {
        const int y = static_cast<int>((i - mPosition) * lineHeight) + 4;
        if (i == mSelectIdx || (i == mHiliteIdx && mFillHilite))
        {
            if (mSelectionImage != nullptr)
                selection.DrawImage(mSelectionImage, 0, y, mWidth, lineHeight);
            else
            {
                selection.SetColor(GetColor(Vexa::LIST_COLOR_SELECT));
                selection.DrawRect(0, y, mWidth, lineHeight);
            }
        }
        if (i == mHiliteIdx)
            text.SetColor(GetColor(Vexa::LIST_COLOR_HILITE));
        else if (i == mSelectIdx && mColors.size() > 5)
            text.SetColor(GetColor(Vexa::LIST_COLOR_SELECT_TEXT));
        else
            text.SetColor(mLineColors[static_cast<size_t>(i)]);
        if (mFont == nullptr)
            continue;
        const std::string& line = mLines[static_cast<size_t>(i)];
        const int width = mFont->StringWidth(line);
        int x = 4;
        if (mJustify == 1)
            x = (mWidth - width) / 2;
        else if (mJustify != 0)
            x = mWidth - width - 4;
        text.DrawString(line, x, mFont->GetAscent() + y + textOffset);
    }
    if (mDrawOutline)
    {
        g->SetColor(GetColor(Vexa::LIST_COLOR_OUTLINE));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}
