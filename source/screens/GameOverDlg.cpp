// Game-over dialog: 300 pixels wide, centred, as high as its message needs.
#include "screens/GameOverDlg.h"

#include "app/VexaAppBase.h"
#include "graphics/Font.h"
#include "model/CurrentGameState.h"
#include "resids/Res.h"

namespace Dialogs
{
namespace
{
const Vexa::Color kCream(246, 220, 171);
} // namespace

GameOverDlg::GameOverDlg(GamePlay::CurrentGameState* gameState)
    : Vexa::Dialog(Vexa::IMAGE_DIALOG_BOX, Vexa::IMAGE_DIALOG_BUTTON, 6548, true,
                   Vexa::gVexaAppBase->GetString("IDS_GAME_OVER"),
                   Vexa::gVexaAppBase->GetString("IDS_TRY_AGAIN"), Vexa::gVexaAppBase->GetString("IDS_OK"),
                   3),
      mGameState(gameState)
{
    mContentInsets = Vexa::Insets(23, 20, 23, 20);
    SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT, kCream);
    SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT_HOVER, Vexa::Color(0, 255, 0));
    SetColor(Vexa::DIALOG_COLOR_HEADER, kCream);
    SetColor(Vexa::DIALOG_COLOR_FOOTER, kCream);
    SetColor(Vexa::DIALOG_COLOR_LINES, kCream);

    int linesHeight = 0;
    Vexa::Font* font = Vexa::FONT_DEFAULT;
    if (font != nullptr)
    {
        SetHeaderFont(font);
        SetButtonFont(font);
        SetLinesFont(font);
        // Whole 254-pixel lines of the message, times the line height.
        linesHeight =
            font->StringWidth(Vexa::gVexaAppBase->GetString("IDS_TRY_AGAIN")) / 254 * font->GetHeight();
    }
    const int width = Vexa::gVexaAppBase->mWidth;
    const int height = Vexa::gVexaAppBase->mHeight;
    // Example: a 600-pixel message in a 20-pixel font gives 600 / 254 = 2 whole lines, so 40
    // pixels. The dialog is then 190 high, with its top at half the window height minus 95,
    // centred both ways.
    Resize(width / 2 - 150, height / 2 - linesHeight / 2 - 75, 300, linesHeight + 150);
}

GameOverDlg::~GameOverDlg() = default;

void GameOverDlg::ButtonDepress(int id)
{
    // Every button does the same: the model is told of the game over before the dialog's own
    // handling and before KillDialog takes the dialog away.
    if (mGameState != nullptr)
        mGameState->OnGameOver();
    Vexa::Dialog::ButtonDepress(id);
    Vexa::gVexaAppBase->KillDialog(this);
}
} // namespace Dialogs
