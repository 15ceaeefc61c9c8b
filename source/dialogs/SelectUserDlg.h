// Dialogs::SelectUserDlg: chooses the player: asks for a name, reports a new player to its listener, and
// then reports the choice.
#pragma once

#include <string>

#include "model/SelectUserDlgListener.h"
#include "widgets/Widget.h"

namespace Dialogs
{
// Made for one use; DoModal hands it to the deferred deletion when it is done. Main thread only.
class SelectUserDlg : public Vexa::Widget
{
public:
    SelectUserDlgListener* mListener; // not owned
    std::string mSelectedName;

    explicit SelectUserDlg(SelectUserDlgListener* listener);

    // Asks for the player's name: a name without a profile file is reported as a new player first; the
    // chosen name is then reported and returned ("" when the player gave none).
    std::string DoModal();
};
} // namespace Dialogs
