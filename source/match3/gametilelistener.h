// CGameTileListener: how a tile talks to the slot that holds it.
#pragma once

namespace GameMechanics
{
class Action;

class CGameTileListener
{
public:
    virtual ~CGameTileListener() = default;
    // Hands an action to the board's undo store.
    virtual void OnRelayTileEvent(Action* action) = 0;
    // The tile has finished popping: the slot is now empty.
    virtual void OnPopped() = 0;
    virtual void OnDropped() = 0;
    virtual void OnSwapped() = 0;
    virtual void OnTraded() = 0;
};
} // namespace GameMechanics
