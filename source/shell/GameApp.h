// Vexa::GameApp: the game's application object. It fixes the program-wide defaults (names, screen size,
// display flags), loads the start-up resources and shows the title screen, loads the game's resources and
// music list on the loading thread while counting the title screen's bar, plays the two logo screens and
// then shows the board that holds the game model. Every sound effect of the game is played through it.
#pragma once

#include <string>

#include "app/VexaAppBase.h"
#include "screens/DevPubListener.h"

namespace TamrikLib
{
class SoundPlayer;
}

namespace Vexa
{
class Board;
class Dialog;
class Image;
class TitleScreen;

// Logo screens still to finish; starts at 2.
extern int gNumDevCredits;
// The picture of the second logo; owned while that logo plays, null before and after.
extern Image* aPubLogo;

// One per program: made by main, initialised with Init, run with Start, deleted when Start returns.
// Init, the update hooks, the logo sequence, the focus handlers and the destructor run on the main thread;
// LoadingThreadProc and ParseMusicXML on the loading thread, which touches only the loading counters,
// the resources it loads and binds, and the music interface (the title screen notices the counters in
// its own update).
class GameApp : public VexaAppBase, public Transitions::DevPubListener
{
public:
    Board* mBoard = nullptr;             // owned; made when loading is done, shown after the logos
    TitleScreen* mTitleScreen = nullptr; // owned; gone once the second logo starts
    TamrikLib::SoundPlayer* mSoundPlayer; // the game's sound-effect player; owned
    // Status main returns: 0, or 1 once the program ends because its start failed.
    int mExitStatus = 0;

    GameApp();
    ~GameApp() override;

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void UpdateFrames() override;
    void MakeWindow() override;
    void LoadingThreadCompleted() override;
    void LoadingThreadProc() override;
    // The framework's standard dialog, as the base makes it: the options dialog's warnings use it.
    Dialog* NewDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                      const std::string& footer, int buttonMode) override;
    void Init() override;
    using VexaAppBase::PlaySample;
    // Plays the effect through the sound-chain player, not again within one update.
    void PlaySample(int soundId) override;
    void GotFocus() override;
    void LostFocus() override;

    // A logo transition has ended: the second logo follows the first, the board follows the second.
    void OnTransitionChangeScreen() override;
    // Reads the music list "properties/music.xml" into the music interface, one loading step per song.
    virtual void ParseMusicXML();
    // As a failed start: shown, and the program ends with a failure status.
    void ShowDataError(const std::string& error) override;

    // Called by the title screen once loading has completed: makes the board and starts the first logo.
    void TitleScreenIsFinished();

private:
    // Shows the resource manager's error and ends the program with a failure status.
    [[noreturn]] void FailStart();
};
} // namespace Vexa
