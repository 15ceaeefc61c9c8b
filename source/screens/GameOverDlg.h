// Dialogs::GameOverDlg: the modal message shown when the level clock runs out; its one button ends the
// game and returns to the main menu.
#pragma once

#include "widgets/Dialog.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace Dialogs
{
// Dialog id 6548, shown by the game model with AddDialog; the button closes it through KillDialog.
class GameOverDlg : public Vexa::Dialog
{
public:
    GamePlay::CurrentGameState* mGameState; // told OnGameOver; not owned; may be null

    explicit GameOverDlg(GamePlay::CurrentGameState* gameState);
    ~GameOverDlg() override;

    void ButtonDepress(int id) override;
};
} // namespace Dialogs
