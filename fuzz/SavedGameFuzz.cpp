// Fuzz target of the saved game, entered where the game enters it: the game model restores the input as
// the player's "users/Fuzz.sav" (unscrambling it, reading the level, the hallway, the hall and the rooms),
// then saves the game again. The data folder holds one level, "Level1", so that a file naming it is read
// on past its level name. A file read damaged is kept aside (by the restore when its level does not load,
// else by that save) and the player told in a message box, which the target answers with OK; the copies
// kept aside are removed after each input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "MeasureFont.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "hallway/Map.h"
#include "model/CurrentGameState.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "widgets/Dialog.h"

namespace
{
// Answers every message box with its OK button, as the player would.
class AnsweringApp : public gmtest::HeadlessApp
{
public:
    bool UpdateAppStep(bool* updated) override
    {
        Vexa::Dialog* dialog = mDialogList.empty() ? nullptr : mDialogList.back();
        if (dialog != nullptr && dialog->IsModal() && dialog->mResult == Vexa::Dialog::NO_RESULT)
        {
            dialog->ButtonPress(Vexa::Dialog::ID_OK);
            dialog->ButtonDepress(Vexa::Dialog::ID_OK);
        }
        return gmtest::HeadlessApp::UpdateAppStep(updated);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = []
    {
        const std::string made = std::string(fuzzfile::MakeFolder("savedgame")) + "/";
        setenv("GRAVEMONT_DATA", made.c_str(), 1);
        Vexa::SetAppDataFolder(made);
        Vexa::MkDir(made + "users");
        Vexa::MkDir(made + "data/levels");
        if (!gmtest::WriteFile(made + "data/levels/Level1.xml", "<Level total_items=\"5\"/>\n"))
            std::abort();
        return made;
    }();
    static AnsweringApp* sApp = []
    {
        auto* app = new AnsweringApp();
        Vexa::FONT_DEFAULT = new fuzzfont::MeasureFont();
        for (const char* id :
             {"IDS_MESSAGE_BOX_HEADER", "IDS_OK", "IDS_SAVE_FAILED", "IDS_SAVED_GAME_DAMAGED"})
            app->SetString(id, L"text");
        return app;
    }();
    static GamePlay::CurrentGameState* sModel = []
    {
        auto* model = new GamePlay::CurrentGameState(nullptr, false);
        model->GetProfile()->SetUserName("Fuzz");
        return model;
    }();
    (void)sApp;
    if (!gmtest::WriteFile(folder + "users/Fuzz.sav", std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
    sModel->mMap->ResetMap();
    sModel->ClearRooms();
    sModel->RestoreGame();
    sModel->SaveUser();
    for (const std::string& kept : {"", ".1"})
        std::remove((folder + "users/Fuzz.sav.damaged" + kept).c_str());
    return 0;
}
