// Dialogs::OptionsDialog: the game's pause dialog: back to the main menu, or back to the game.
#pragma once

#include "widgets/Dialog.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace Dialogs
{
// Dialog 12, modal; the model adds it with the application's AddDialog. Its buttons close it and tell the
// model: 1000 back to the menu (OptionsDialogDone(0)), 1001 resume (OptionsDialogDone(-1)).
class OptionsDialog : public Vexa::Dialog
{
public:
    enum
    {
        DIALOG_ID = 12
    };

    GamePlay::CurrentGameState* mGameState; // not owned

    explicit OptionsDialog(GamePlay::CurrentGameState* gameState);

    void ButtonDepress(int id) override;
};
} // namespace Dialogs
