// Dialogs::OptionPane: the small blocking dialogs the game asks the player with: a message with one button,
// a yes/no question and a one-line text prompt (with or without a character limit and refused characters).
// Each is an ordinary framework dialog registered with the application by id; the call runs the
// application's loop until a button closes it.
#pragma once

#include <string>

#include "widgets/Dialog.h"
#include "widgets/EditListener.h"

namespace Vexa
{
class EditWidget;
class VexaAppBase;
class Widget;
} // namespace Vexa

namespace Dialogs
{
// Main thread only. While a call waits, every other widget keeps updating and drawing (only their input is
// held back by the modal dialog), so the game may move on before the call returns.
class OptionPane
{
public:
    enum
    {
        MESSAGE_DIALOG_ID = 237, // the message and the question share it: a new one closes the old one
        INPUT_DIALOG_ID = 987,
        EDIT_FIELD_ID = 988,
    };

    // The text prompt: the prompt as header, a text field above OK (1000) and CANCEL (1001).
    class InputDialog : public Vexa::Dialog, public Vexa::EditListener
    {
    public:
        Vexa::EditWidget* mEditWidget; // owned; a top-level widget of the manager while shown
        std::string mRefusedChars;     // characters never let into the field while mRefuseCheck is on
        bool mRefuseCheck = false;

        // Centred in the parent's size (800 x 600 without a parent); the parent's position is not used.
        InputDialog(Vexa::Widget* parent, std::string prompt);
        ~InputDialog() override;

        // The field joins the manager with the dialog and takes the keyboard focus.
        void AddedToManager(Vexa::WidgetManager* manager) override;
        void RemovedFromManager(Vexa::WidgetManager* manager) override;
        using Vexa::Dialog::Resize;
        // Lays out the buttons, then the field: as wide as the dialog less 46, 25 high, on the OK
        // button's left edge with its bottom 18 pixels above the button.
        void Resize(int x, int y, int width, int height) override;
        bool AllowChar(int id, char c) override;

        // Character limit of the field; -1 means none.
        void SetEditMaxChars(int maxChars);
        // Registers the dialog as dialog 987 and waits; the field's text after OK, else "".
        std::string DoModal(Vexa::VexaAppBase* app);
    };

    // Returns once the button is released or the dialog has gone.
    static void showMessageDialog(std::string text, Vexa::Widget* parent);
    // True only for YES.
    static bool showConfirmDialog(std::string text, Vexa::Widget* parent);
    // The field's text after OK; "" after CANCEL or when the dialog went without a button.
    static std::string showInputDialog(std::string prompt, Vexa::Widget* parent);
    // As showInputDialog, the field keeping at most maxChars characters and refusing every character of
    // refusedChars, typed or pasted.
    static std::string showInputDialogMCF(std::string prompt, int maxChars, std::string refusedChars,
                                          Vexa::Widget* parent);
};
} // namespace Dialogs
