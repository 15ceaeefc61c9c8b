/*
 * Brings a test app to the state the game reaches before its main menu: properties, the resource
 * list, five groups by name, then each group's resources bound to ids. Every step uses EXPECT, so
 * a failure is reported and the later steps still run.
 */
#include "DemoGroups.h"

#include <gtest/gtest.h>

#include "app/VexaAppBase.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"

namespace gmtest
{
void LoadDemoGroups(Vexa::VexaAppBase& app)
{
    Vexa::ResourceManager* resources = app.mResourceManager;
    EXPECT_TRUE(app.LoadProperties());
    EXPECT_TRUE(resources->ParseResourcesFile("properties\\resources.xml")) << resources->GetErrorText();
    for (const char* group : {"Init", "Game", "OptionsDlg", "User_TopPlayers", "MainMenu"})
        EXPECT_TRUE(resources->LoadResources(group)) << group << ": " << resources->GetErrorText();
    EXPECT_TRUE(Vexa::ExtractInitResources(resources));
    EXPECT_TRUE(Vexa::ExtractGameResources(resources));
    EXPECT_TRUE(Vexa::ExtractOptionsDlgResources(resources));
    EXPECT_TRUE(Vexa::ExtractUser_TopPlayersResources(resources));
    EXPECT_TRUE(Vexa::ExtractMainMenuResources(resources));
}
} // namespace gmtest
