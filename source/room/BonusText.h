// BonusText: a short coloured text (a time bonus, an extra hint, a penalty) that rises one pixel and fades
// one step per update from the point where it was made, then removes and deletes itself.
#pragma once

#include <string>

#include "core/Color.h"
#include "widgets/Widget.h"

namespace Vexa
{
class Font;
}

// The creator builds it and adds it to a container; the widget then lives on its own: removed from the
// tree (by itself after 255 updates, or with its container's children) it goes to the application's
// deferred deletion, so the creator must not keep a pointer to it. Clicks pass through it. Main thread only.
class BonusText : public Vexa::Widget
{
public:
    Vexa::Color mColor; // red, green and blue tint the text; the alpha is not used
    Vexa::Font* mFont;  // not owned; must outlive the widget
    std::string mText;
    int mAlpha; // 255 at the start, one less per update

    // Centred horizontally on x, its top at y, kept left of the room sidebar and inside the window's left
    // edge. The text's baseline runs along the widget's top edge.
    BonusText(std::string text, int x, int y, Vexa::Color color, Vexa::Font* font);
    ~BonusText() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
};
