// Dialogs::OptionPane: small modal dialogs that ask the player something in a sentence: a message with
// one button, a yes/no question and a one-line text prompt. Each blocks while the application keeps
// running its loop, until a button closes it.
#pragma once

#include <string>

#include "widgets/Dialog.h"
#include "widgets/EditListener.h"

namespace Vexa
{
class EditWidget;
class Widget;
} // namespace Vexa

namespace Dialogs
{
class OptionPane
{
public:
    // Dialog ids: the message and the question share one, so a new one replaces the one shown.
    enum
    {
        MESSAGE_DIALOG_ID = 237,
        INPUT_DIALOG_ID = 987
    };

    // The prompt with its text field; OK is 1000, CANCEL 1001.
    class InputDialog : public Vexa::Dialog, public Vexa::EditListener
    {
    public:
        Vexa::EditWidget* mEditWidget; // owned; a top-level widget of the manager while shown

        InputDialog(Vexa::Widget* parent, std::string prompt);
        ~InputDialog() override;

        void AddedToManager(Vexa::WidgetManager* manager) override;
        void RemovedFromManager(Vexa::WidgetManager* manager) override;
        using Vexa::Dialog::Resize;
        void Resize(int x, int y, int width, int height) override;
        // The field's text when OK closed the dialog, else "".
        std::string DoModal();
    };

    // Centred in the parent's size (800 x 600 without one). Main thread only.
    static void showMessageDialog(std::string text, Vexa::Widget* parent);
    // True only for YES.
    static bool showConfirmDialog(std::string text, Vexa::Widget* parent);
    // The typed text after OK; "" after CANCEL or when the dialog went away.
    static std::string showInputDialog(std::string prompt, Vexa::Widget* parent);
};
} // namespace Dialogs
