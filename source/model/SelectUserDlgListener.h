// Dialogs::SelectUserDlgListener: what the profile dialog reports to the game model.
#pragma once

#include <string>

namespace Dialogs
{
class SelectUserDlgListener
{
public:
    virtual ~SelectUserDlgListener() {}

    // OK on a chosen profile name.
    virtual void OnSelectUser(std::string name) = 0;
    // A new profile of that name.
    virtual void OnNewUser(std::string name) = 0;
    // A profile confirmed for deletion; the dialog then removes its files.
    virtual void OnDeleteUser(std::string name) = 0;
};
} // namespace Dialogs
