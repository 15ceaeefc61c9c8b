// Dialogs::HintDialog: picture, insets, colours, fonts and place.
#include "model/HintDialog.h"

#include "app/VexaAppBase.h"
#include "graphics/Image.h"
#include "resids/Res.h"

namespace Dialogs
{
namespace
{
// Picks the background picture. The mirrored flag wins over top: mirrored with top set still gives
// the reversed top picture, and neither flag gives the plain one.
Vexa::Image* Picture(bool top, bool mirrored)
{
    if (mirrored)
        return Vexa::IMAGE_HINT_DLG_TOP_REV;
    return top ? Vexa::IMAGE_HINT_DLG_TOP : Vexa::IMAGE_HINT_DLG;
}
} // namespace

HintDialog::HintDialog(GamePlay::CurrentGameState*, std::string text, int x, int y, bool top, bool mirrored)
    : Vexa::Dialog(Picture(top, mirrored), Vexa::IMAGE_HINT_DLG_BTN, DIALOG_ID, true, "", text,
                   Vexa::gVexaAppBase->GetString("IDS_OK"), Vexa::BUTTONS_FOOTER)
{
    // The 69-pixel inset moves to the other side of the content when the picture is mirrored,
    // keeping the text clear of the pointer.
    mContentInsets = mirrored ? Vexa::Insets(69, 10, 10, 10) : Vexa::Insets(10, 10, 69, 10);
    SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT, Vexa::Color::White);
    SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT_HOVER, Vexa::Color(246, 220, 171));
    const Vexa::Color textColor(251, 226, 209);
    SetColor(Vexa::DIALOG_COLOR_HEADER, textColor);
    SetColor(Vexa::DIALOG_COLOR_FOOTER, textColor);
    SetColor(Vexa::DIALOG_COLOR_LINES, textColor);
    if (Vexa::FONT_DEFAULT != nullptr)
    {
        SetHeaderFont(Vexa::FONT_DEFAULT);
        SetButtonFont(Vexa::FONT_DEFAULT);
        SetLinesFont(Vexa::FONT_DEFAULT);
    }
    // The size always comes from the plain picture, whichever picture was picked. When that
    // picture is absent, the dialog is sized 0 by 0.
    Vexa::Image* plain = Vexa::IMAGE_HINT_DLG;
    Resize(x, y, plain != nullptr ? plain->GetWidth() : 0, plain != nullptr ? plain->GetHeight() : 0);
}
} // namespace Dialogs
