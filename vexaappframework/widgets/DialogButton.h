// DialogButton: the push button a dialog makes for itself, drawn from one component image as a
// stretchable image box with its label centred on it.
#pragma once

#include "widgets/ButtonWidget.h"

namespace Vexa
{
extern int gDialogButtonColors[][3];

class DialogButton : public ButtonWidget
{
public:
    Image* mBoxImage; // not owned; null draws the plain button
    int mDownOffsetX = 1;
    int mDownOffsetY = 1;
    int mLabelOffsetX = 0;
    int mLabelOffsetY = 0;

    DialogButton(Image* boxImage, int id, ButtonListener* listener);
    ~DialogButton() override;

    void Draw(Graphics* g) override;
};
} // namespace Vexa
