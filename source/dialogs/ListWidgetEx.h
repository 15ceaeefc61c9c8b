// ListWidgetEx: a text list that marks its selected line with a picture stretched over the line instead of
// a filled bar ("images/User_TopPlayers/selected_user_bg"; without it, an outline in the selection colour).
#pragma once

#include "widgets/ListWidget.h"

namespace Vexa
{
class Image;
}

// Main thread only. The selection picture is the list's own.
class ListWidgetEx : public Vexa::ListWidget
{
public:
    Vexa::Image* mSelectionImage; // owned; may be null

    ListWidgetEx(int id, Vexa::Font* font, Vexa::ListListener* listener);
    ~ListWidgetEx() override;

protected:
    void DrawSelectionMark(Vexa::Graphics* g, int y, int height) override;
};
