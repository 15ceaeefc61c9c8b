// The game model as the scene items and the room scene reach it: the report of a found bonus item and
// the level's count of items left.
#pragma once

#include <string>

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
    // Items still to find in the level.
    virtual int GetItemsLeft() { return 0; }
    // The level clock's text.
    virtual std::string GetFormatedTime() { return std::string(); }
};
} // namespace GamePlay
