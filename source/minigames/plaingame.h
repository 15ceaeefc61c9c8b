// MiniGames::PlainGame: a mini-game reduced to the shared frame: its title in the middle of the screen; a
// left click wins it, the next click ends it, and the exit link leaves it.
#pragma once

#include <string>

#include "minigames/minigame.h"

namespace MiniGames
{
class PlainGame : public MiniGame
{
public:
    // titleKey: the property text shown as the game's title.
    PlainGame(GamePlay::MiniGameListener* model, int level, int gameId, int song, std::string titleKey);

    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::MouseDown;
    void MouseDown(int x, int y, int button, int clickCount) override;

private:
    std::string mTitleKey;
};
} // namespace MiniGames
