// Interim dialog: a widget with an id, a result (0x7FFFFFFF while unanswered), two buttons (1000 and
// 1001) reported to its listener, and the modal wait that nests the application's main loop.
#pragma once

#include <string>

#include "Widget.h"

namespace Vexa
{
class DialogListener;
class Image;

class Dialog : public Widget
{
public:
    enum
    {
        ID_YES = 1000,
        ID_NO = 1001,
        ID_OK = 1000,
        ID_CANCEL = 1001,
        NO_RESULT = 0x7FFFFFFF,
    };

    Dialog() = default;
    Dialog(Image* componentImage, Image* buttonImage, int id, bool isModal, const std::string& header,
           const std::string& lines, const std::string& footer, int buttonMode);

    int mId = 0;
    int mResult = NO_RESULT;
    bool mIsModal = false;
    int mButtonMode = 0;
    std::string mHeader;
    std::string mLines;
    std::string mFooter;
    DialogListener* mDialogListener = nullptr;

    virtual bool IsModal() { return mIsModal; }
    // Height that fits the texts and the buttons at that width: a fixed 20 pixels per part.
    virtual int GetPreferredHeight(int width);
    // Runs the application's loop step while it succeeds, the dialog is in a widget manager and no
    // answer came; with autoKill then kills the dialog through the application. Returns the result.
    virtual int WaitForResult(bool autoKill = true);
    // Buttons 1000 and 1001 only: stores the id as the result and tells the listener.
    virtual void ButtonDepress(int id);
};
} // namespace Vexa
