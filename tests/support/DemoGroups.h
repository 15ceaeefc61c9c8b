// Loading the demo data's groups into a test application the way the game does before its main menu.
#pragma once

namespace Vexa
{
class VexaAppBase;
}

namespace gmtest
{
// Reads the application's properties and the resource file of the data folder (GRAVEMONT_DATA), loads
// the groups Init, Game, OptionsDlg, User_TopPlayers and MainMenu and binds their resources to the
// program's ids; each step that fails is a test failure.
void LoadDemoGroups(Vexa::VexaAppBase& app);
} // namespace gmtest
