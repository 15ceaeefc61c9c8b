// The game's application class: Gravemont's identity, window size and screen mode on top of the
// framework's application object.
#pragma once

#include "app/VexaAppBase.h"

namespace TamrikLib
{
class SoundPlayer;
}

namespace Vexa
{
class GameApp : public VexaAppBase
{
public:
    GameApp();
    ~GameApp() override;

    void Init() override;
    // Plays the effect through the sound-chain player, at most once every two updates.
    void PlaySample(int soundId) override;
    using VexaAppBase::PlaySample;
    // Advances the sound-chain player, then the framework.
    void UpdateFrames() override;

    virtual void OnTransitionChangeScreen();
    virtual void ParseMusicXML();

    TamrikLib::SoundPlayer* mSoundPlayer = nullptr;
};
} // namespace Vexa
