// GameScreens::MapListener: what the hallway reports to the game model and asks of it.
#pragma once

#include <string>

namespace GameScreens
{
// The room names passed here are room file paths, as the doors hold them.
class MapListener
{
public:
    virtual ~MapListener() {}

    // A door or its name plate was chosen.
    virtual void OnSelectRoom(std::string roomPath) = 0;
    // Items still to find in that room, for its name plate.
    virtual int GetNumItemsLeft(std::string roomPath) = 0;
    // The menu button.
    virtual void OnExitMap() = 0;
    // Items still to find in the level.
    virtual int GetItemsLeft() = 0;
    // The way on to the mini-games hall.
    virtual void OnExitMapToMiniGames() = 0;
};
} // namespace GameScreens
