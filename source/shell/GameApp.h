// The game's application class: Gravemont's identity, window size and screen mode on top of the
// framework's application object.
#pragma once

#include "app/VexaAppBase.h"

namespace Vexa
{
class GameApp : public VexaAppBase
{
public:
    GameApp();
    ~GameApp() override;

    void Init() override;

    virtual void OnTransitionChangeScreen();
    virtual void ParseMusicXML();
};
} // namespace Vexa
