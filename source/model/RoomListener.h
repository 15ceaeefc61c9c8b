// GameScreens::RoomListener: what a room scene reports to the game model and asks of it.
#pragma once

#include <string>

namespace GameScreens
{
class RoomViewer;

class RoomListener
{
public:
    virtual ~RoomListener() {}

    // The map button, or a click on a complete room (or in the dark without batteries).
    virtual void OnRoomExitToMap() = 0;
    // The menu button.
    virtual void OnRoomToMainMenu() = 0;
    // A hint is about to be shown: spend one.
    virtual void OnHint(RoomViewer* room) = 0;
    // The room's list of items to find has emptied.
    virtual void OnRoomComplete(RoomViewer* room) = 0;
    virtual int GetNumHints() = 0;
    // The clock text of the sidebar.
    virtual std::string GetFormatedTime() = 0;
    virtual bool HasBatteries() = 0;
    // Items still to find in the level, for the sidebar count.
    virtual int GetTotalItemsLeft() = 0;
    // A found item (any kind but a plain bonus item) has finished its fade and left the room's list.
    virtual void OnItemFound(RoomViewer* room) = 0;
    // The song id of a room's music file, loaded under a new id the first time.
    virtual int GetMusicID(std::string musicPath) = 0;
    virtual bool IsPaused() = 0;
    // Three misses close together.
    virtual void OnRandomClick() = 0;
    // The room has been shown (at the end of every showing).
    virtual void OnEnterRoom() = 0;
};
} // namespace GameScreens
