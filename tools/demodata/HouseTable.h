// The demo house: the rooms behind the hallway's doors (their scenery, the things to find and the clutter
// among them) and which of them each of the fifteen levels opens. The room writer (HouseRoomWriter.cpp)
// and the level writer (LevelWriter.cpp) both read this table, so that a level's "total_items" is always
// the number of finds its rooms ask for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Art.h"
#include "Pictograms.h"

namespace demodata
{
// Where a thing stands in the room: its centre, the longer side of its picture in pixels and its turn in
// radians.
struct Spot
{
    int mX;
    int mY;
    int mSize;
    float mRotation;
};

enum class ThingKind
{
    Find,      // a plain item to find
    Multi,     // an item to find in several parts
    Anim,      // an animated item to find
    Bonus,     // a still bonus item (bonus type as a number)
    AnimBonus, // an animated bonus item, also to find (bonus type as a name)
    Clutter    // a decoration, drawn over what comes before it in the table
};

struct Thing
{
    ThingKind mKind;
    const char* mPictogram; // the pictogram's name (Pictograms.cpp)
    const char* mName;      // the name the sidebar lists
    Spot mSpot;
    const char* mBonusType = "";   // bonus kinds only
    bool mSilhouette = false;      // shown as a dark outline in the sidebar until found
    std::vector<Spot> mParts;      // multi-part items: every part's spot
    Motion mMotion = Motion::Sway; // animated things: how their cels move (they keep their place)
};

// Scenery painted into the background picture.
struct Prop // a pictogram: furniture or clutter
{
    const char* mPictogram;
    int mX;
    int mY;
    int mSize;
    float mRotation;
};
struct Plank // a shelf (brackets) or a table (legs) whose top surface is at mY
{
    int mX;
    int mY;
    int mWidth;
    bool mTable;
};
struct Scenery
{
    Texture mWall;
    uint32_t mWallColour;
    Texture mFloor;
    uint32_t mFloorColour;
    int mFloorTop;
    Vexa::TRect<int> mWindow; // empty: none
    uint32_t mSky;            // the window's sky at its top; the bottom is lighter
    std::vector<Plank> mPlanks;
    std::vector<Prop> mProps;
};

enum class RoomMode
{
    Plain,
    Flashlight, // played in the dark with a light around the pointer
    Difference  // a 325-pixel picture shown twice side by side; the things stand in one copy only
};

struct HouseRoom
{
    const char* mName;  // file name part: "data/rooms/house_<name>.xml", "images/house/<name>.png"
    const char* mTitle; // the door's name plate
    RoomMode mMode;
    Scenery mScenery;
    std::vector<Thing> mThings; // in drawing order; silhouette things in the order they are to be found
};

const std::vector<HouseRoom>& HouseRooms();

// The room file path of a room.
std::string HouseRoomPath(const HouseRoom& room);

// How many finds the room asks for: every item to find (a multi-part item once), silhouettes and
// animated bonus items included. The room file's "items_needed" is this number, so that the room's choice
// keeps every candidate.
int RoomFinds(const HouseRoom& room);

// The door of a level: its number 0 to 5 and the index of its room in HouseRooms(), or -1 when the level
// leaves the door shut.
struct LevelDoor
{
    int mDoor;
    int mRoom;
};
// Level 1 to 15: all six doors, the first visible ones leading to rooms.
std::vector<LevelDoor> LevelDoors(int level);
// The finds the level asks for in all: the sum over its rooms.
int LevelTotalItems(int level);
} // namespace demodata
