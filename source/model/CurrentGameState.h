// The game model as the scene items reach it: the report of a found bonus item.
#pragma once

namespace GamePlay
{
// The model of a running game. The bonus items hold a pointer to it (never owned) and tell it the bonus
// type of each one found.
class CurrentGameState
{
public:
    virtual ~CurrentGameState() = default;

    // A bonus item of that type (0 to 8) has been found and taken off the scene.
    virtual void OnBonusItem(int bonusType) {}
};
} // namespace GamePlay
