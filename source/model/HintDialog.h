// Dialogs::HintDialog: a tutorial hint that points at the part of the screen it explains: a picture with
// a pointer, the hint's text and one OK button.
#pragma once

#include <string>

#include "widgets/Dialog.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace Dialogs
{
// Dialog 9289, modal. The top flag picks the picture with its pointer at the top, the mirrored flag the
// one pointing the other way (and wins); the text keeps 69 pixels clear of the pointer's side. The size is
// always that of the plain picture. Main thread only.
class HintDialog : public Vexa::Dialog
{
public:
    enum
    {
        DIALOG_ID = 9289
    };

    // The model is not kept. Draws as a plain dialog, with nothing in its overlay pass.
    HintDialog(GamePlay::CurrentGameState* gameState, std::string text, int x, int y, bool top,
               bool mirrored);
};
} // namespace Dialogs
