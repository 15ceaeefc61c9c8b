// The demo house: the rooms behind the hallway's doors and which of them each of the fifteen levels
// opens. The room writer (HouseRoomWriter.cpp) and the level writer (LevelWriter.cpp) both read this table,
// so that a level's "total_items" is always the sum of the items its rooms ask for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demodata
{
struct HouseRoom
{
    const char* mName;  // file name part: "data/rooms/house_<name>.xml", "images/house/<name>.png"
    const char* mTitle; // the door's name plate
    int mItemsNeeded;   // items to find: every one of them is reported as found
    uint32_t mWall;
    uint32_t mFloor;
    const char* mBonusType; // bonus_type of the room's one bonus item
};

const std::vector<HouseRoom>& HouseRooms();

// The room file path of a room.
std::string HouseRoomPath(const HouseRoom& room);

// The scene items every room places (picture "images/house/items/<name>.png"), and the bonus item's.
const std::vector<std::string>& HouseItemNames();
constexpr const char* kHouseBonusPicture = "images/house/items/hourglass";

// The door of a level: its number 0 to 5 and the index of its room in HouseRooms(), or -1 when the level
// leaves the door shut.
struct LevelDoor
{
    int mDoor;
    int mRoom;
};
// Level 1 to 15: all six doors, the first visible ones leading to rooms.
std::vector<LevelDoor> LevelDoors(int level);
// The items the level asks for in all: the sum over its rooms.
int LevelTotalItems(int level);
} // namespace demodata
