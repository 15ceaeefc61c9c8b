// The game model the room fuzz targets hand their scenes (fixed answers), and the play they put a scene
// through after reading it.
#pragma once

#include <string>

#include "items/Item.h"
#include "model/CurrentGameState.h"
#include "model/RoomListener.h"
#include "room/RoomViewer.h"
#include "../tools/FixedRoomListener.h"

namespace roomfuzz
{
// Made once per process (the model makes the hallway and the menus).
class Model : public gmtools::FixedGameModel
{
public:
    Model() : FixedGameModel(1, 5, "20:00") {}
};

// Ticks, a click on the first item to find (or the middle of the room), the hint button's choice, and
// enough ticks for a found sequence to move on.
inline void Exercise(GameScreens::RoomViewer& room)
{
    room.Resize(0, 0, 800, 600);
    Vexa::TPoint<int> point(325, 300);
    if (!room.mHiddenItems.empty())
        point = room.mItems[static_cast<size_t>(room.mHiddenItems[0])]->GetPosition();
    room.MouseMove(point.mX, point.mY);
    room.MouseUp(point.mX, point.mY, 0, 1);
    for (int i = 0; i < 60; ++i)
        room.Update();
    room.MouseUp(10, 10, 0, 1);
}
} // namespace roomfuzz
