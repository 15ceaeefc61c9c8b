// GamePlay::MiniGameListener: what a mini-game reports to the game model. The game model implements it;
// a mini-game is made with the model (or null, and then reports nothing).
#pragma once

namespace GamePlay
{
class MiniGameListener
{
public:
    virtual ~MiniGameListener() = default;
    // The game with that id has been shown. Shows the game's tutorial hint the first time, as modal
    // dialogs whose wait runs the application loop; returns when the hint is closed.
    virtual void OnEnterMiniGame(int id) = 0;
    // The game has ended: won by its winning click, or left by its exit link (won false). The model then
    // takes the game off the board, which hands it to the deferred deletion.
    virtual void OnMiniGameFinished(int id, bool won) = 0;
};
} // namespace GamePlay
