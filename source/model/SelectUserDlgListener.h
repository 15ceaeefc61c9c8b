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
    // A profile deleted: the dialog has removed its files.
    virtual void OnDeleteUser(std::string name) = 0;
    // Whether the player's profile file is there, asked after OnNewUser: the dialog lists a new player only
    // when it was written. A listener that keeps no files answers yes.
    virtual bool HasUserFile(std::string name) { return !name.empty(); }
};
} // namespace Dialogs
