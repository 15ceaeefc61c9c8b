// Dialogs::SelectUserDlg: the modal dialog in which the player picks, creates or deletes a player profile.
// It lists the profile files of the per-user folder ("users/<name>.xml"), asks for new names, confirms
// deletions and reports every decision to its listener (the game model); of the files it only removes a
// deleted profile's two ("users/<name>.xml" and "users/<name>.sav"). A player whose files could not be
// removed, or whose new profile could not be written, stays as the disk has it, and the player is told.
#pragma once

#include <string>

#include "widgets/CheckboxListener.h"
#include "widgets/Dialog.h"
#include "widgets/ListListener.h"

class ListWidgetEx;

namespace Vexa
{
class ListWidget;
}

namespace Dialogs
{
class SelectUserDlgListener;

// Made for each use and shown with DoModal or DoNewUser; closed by the application after the wait and
// deleted through the deferred deletion. Buttons act on the press. Main thread only.
class SelectUserDlg : public Vexa::Dialog, public Vexa::ListListener, public Vexa::CheckboxListener
{
public:
    enum
    {
        DIALOG_ID = 454,
        BUTTON_NEW = 0,
        BUTTON_DELETE = 1,
        LIST_ID = 0,
        MAX_NAME_CHARS = 12,
    };

    ListWidgetEx* mList;              // a child; owned
    SelectUserDlgListener* mListener; // not owned; may be null
    std::string mSelectedName;        // last selected, created or confirmed; empty at first

    explicit SelectUserDlg(SelectUserDlgListener* listener);
    ~SelectUserDlg() override;

    // Lists the profiles; with none, the name prompt opens at once.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void Draw(Vexa::Graphics* g) override;
    // The dialog cannot be dragged.
    void MouseDrag(int x, int y) override;
    using Vexa::Dialog::ButtonPress;
    void ButtonPress(int id) override;

    void ListClicked(int id, int index, int clickCount) override;
    // Adds, in byte order, the name without its extension of every file "<folder>/*.<extension>" except
    // names beginning with "." or "_" and names ending in "_" before the extension.
    virtual void ListFiles(Vexa::ListWidget* list, std::string folder, std::string extension);
    virtual void RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color color, int justification, Vexa::Color shadowColor,
                                      int shadowOffset);
    // Registers the dialog as dialog 454 and waits: the selected name after OK, else "".
    virtual std::string DoModal();
    // As DoModal, with the name prompt opened at once.
    virtual std::string DoNewUser();

    // The characters a profile name may not hold: everything but the letters A to Z and a to z.
    static std::string RefusedNameChars();
    // The text with the name put in place of its first two "%s"; nothing else of the text is read as a
    // format.
    static std::string FillName(const std::string& text, const std::string& name);

private:
    std::string WaitForName();
    void NewProfile();
    void DeleteProfile();
};
} // namespace Dialogs
