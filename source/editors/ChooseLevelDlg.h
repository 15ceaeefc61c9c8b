// Dialogs::ChooseLevelDlg: the file picker on the level files of "data/levels".
#pragma once

#include <string>

#include "editors/ChooseImageDlg.h"

namespace Dialogs
{
class ChooseLevelDlg : public ChooseImageDlg
{
public:
    ChooseLevelDlg() = default;
    ~ChooseLevelDlg() override = default;

    void AddedToManager(Vexa::WidgetManager* manager) override;

    // A level name (the file name without ".xml"), or "".
    static std::string GetLevelName();
};
} // namespace Dialogs
