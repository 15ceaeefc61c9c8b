// Dialogs::ChooseRoomDlg: the file picker on the room files of "data/rooms".
#pragma once

#include <string>

#include "editors/ChooseImageDlg.h"

namespace Dialogs
{
class ChooseRoomDlg : public ChooseImageDlg
{
public:
    ChooseRoomDlg() = default;
    ~ChooseRoomDlg() override = default;

    void AddedToManager(Vexa::WidgetManager* manager) override;

    // A room name (the file name without ".xml"), or "".
    static std::string GetRoomName();
};
} // namespace Dialogs
