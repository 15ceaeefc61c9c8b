// Dialogs::ChooseImageDlg: the editors' modal file picker: a scrolling list of the file names of one folder,
// without their extensions, with OK and CANCEL. The level and room pickers are the same dialog on their own
// folders.
#pragma once

#include <string>

#include "widgets/Dialog.h"
#include "widgets/ListListener.h"

namespace Vexa
{
class ListWidget;
class ScrollbarWidget;
} // namespace Vexa

namespace Dialogs
{
// Made by the static functions for one choice and handed to the deferred deletion when it closes. The list
// (a child of the dialog) and its scrollbar (a child of the list) belong to the dialog. Main thread only.
class ChooseImageDlg : public Vexa::Dialog, public Vexa::ListListener
{
public:
    enum
    {
        DIALOG_ID = 252
    };

    Vexa::ListWidget* mList;
    std::string mChosenName; // the text of the last clicked line
    std::string mFolder;     // the folder the image picker lists

    ChooseImageDlg();
    ~ChooseImageDlg() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;

    void ListClicked(int id, int index, int clickCount) override;
    // Adds, sorted by bytes, the names of the folder's files matching "*." + extension, each without its
    // last four characters. Skipped: names beginning with "." or "_", and names longer than four characters
    // whose fifth character from the end is "_" (the separate alpha pictures).
    virtual void ListFiles(Vexa::ListWidget* list, std::string folder, std::string extension);
    // Shows the dialog and waits for it; the chosen name after OK, else "".
    virtual std::string DoModal();

    // A picture name of the folder ("images/rooms" when folder is empty), or "".
    static std::string GetImageName(std::string folder);

protected:
    // Fills the list from folder and sets the scrollbar's range.
    void FillList(const std::string& folder, const std::string& extension);
    Vexa::ScrollbarWidget* mScrollbar;
};
} // namespace Dialogs
