// The profile list: lines drawn over the selection picture.
#include "dialogs/ListWidgetEx.h"

#include "app/VexaAppBase.h"
#include "display/DDImage.h"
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

void ListWidgetEx::DrawSelectionMark(Vexa::Graphics* g, int y, int height)
{
    // The picture is stretched from x 0 over the list's full width and the line's height. The
    // fallback draws only a rectangle outline, not a filled bar.
    if (mSelectionImage != nullptr)
        g->DrawImage(mSelectionImage, 0, y, mWidth, height);
    else
    {
        g->SetColor(GetColor(Vexa::LIST_COLOR_SELECT));
        g->DrawRect(0, y, mWidth, height);
    }
}
