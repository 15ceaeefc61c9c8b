// AnimatedButton: a push button whose pictures play their animation (each state's picture drawn at the
// cel for the button's own update count), tinted by a colour of its own. Without an over picture the
// hover look is the normal picture drawn a second time additively; the label shows only while the mouse is
// over the button, with a drop shadow. Input, images, label, font and colours are the button widget's.
#pragma once

#include "core/Color.h"
#include "widgets/ButtonWidget.h"

// The mini-games hall's game buttons and elevator lamp. Main thread only.
class AnimatedButton : public Vexa::ButtonWidget
{
public:
    Vexa::Color mTint; // every picture is colourised with it; white leaves them unchanged

    AnimatedButton(int id, Vexa::ButtonListener* listener);
    ~AnimatedButton() override;

    // A label without a font gets the 10-point "SansSerif" system font on the first draw, kept.
    void Draw(Vexa::Graphics* g) override;

private:
    void DrawPlain(Vexa::Graphics* g, bool down, int labelX, int labelY);
    void DrawLabel(Vexa::Graphics* g, int x, int y, const Vexa::Color& colour);
};
