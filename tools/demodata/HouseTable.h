// The demo house: the rooms behind the hallway's doors (their scenery, the places where things lie, the
// clutter heaped there and the things of their theme to find among it) and which of them each of the
// fifteen levels opens, at which difficulty. Every level shows a room afresh: its own choice of the room's
// things, laid out with its own seed. The room writer (HouseRoomWriter.cpp) and the level writer
// (LevelWriter.cpp) both read this table, so that a level's "total_items" is always the number of finds its
// rooms ask for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "demodata/Art.h"
#include "demodata/Pictograms.h"

namespace demodata
{
// A place for an object in a difference picture (in the picture's own pixels, before it is doubled): its
// centre, the longer side of its picture in pixels and its turn in radians.
struct Spot
{
    int mX;
    int mY;
    int mSize;
    float mRotation = 0;
};

// A repeatable stream of random numbers (splitmix64).
class Dice
{
public:
    explicit Dice(uint64_t seed) : mState(seed) {}

    uint64_t Next()
    {
        uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // From lo to hi, both included.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    float Real() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    template <class T> const T& Pick(const std::vector<T>& values) { return values[Next() % values.size()]; }

private:
    uint64_t mState;
};

// The seed of a room's choices at a level: its name, the level and the attempt (when a layout is tried
// again).
uint64_t RoomSeed(const char* name, int level, int attempt);

enum class ThingKind
{
    Find,     // a plain item to find
    Multi,    // an item to find in several parts, each lying somewhere else
    Anim,     // an animated item to find
    Bonus,    // a still bonus item (bonus type as a number), shown as a silhouette in the sidebar
    AnimBonus // an animated bonus item, also to find (bonus type as a name)
};

// Whether things of the kind are pictured by a row of cels.
inline bool Animated(ThingKind kind)
{
    return kind == ThingKind::Anim || kind == ThingKind::AnimBonus;
}

// A place where objects lie: a shelf, a table top, a window sill or a pile on the floor. Objects stand on
// a line between mBack and mFront (one line when they are equal; several rows one before the other
// otherwise, the back ones drawn first), their centres between mLeft and mRight. A pile rises mMound
// pixels higher in its middle than at its ends. Hanging places hold their objects from the line instead.
struct Heap
{
    int mLeft;
    int mRight;
    int mBack;
    int mFront;
    int mLargest;                      // the longest side that fits (the room under the shelf above)
    std::vector<const char*> mClutter; // the pictograms heaped there
    int mMound = 0;
    float mLight = 1.0f; // the light there: 1 full, less in the shade (under a shelf, in a corner)
    bool mHanging = false;
};

struct Thing
{
    ThingKind mKind;
    const char* mPictogram;  // the pictogram's name (Pictograms.cpp)
    const char* mName;       // the name the sidebar lists
    std::vector<int> mHeaps; // the heaps it may lie in (a multi-part item: one part in each, in turn)
    int mParts = 1;          // multi-part items: how many parts
    const char* mBonusType = "";
    Motion mMotion = Motion::Sway; // animated things: how their cels move (they keep their place)
};

// Scenery painted into the background picture.
struct Prop // a pictogram: furniture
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
    Difference  // a 325-pixel picture shown twice side by side; the things are changes in one copy only
};

struct HouseRoom
{
    const char* mName;  // file name part: "data/rooms/house_<name>.xml", "images/house/<name>.png"
    const char* mTitle; // the door's name plate
    RoomMode mMode;
    Scenery mScenery;
    std::vector<Heap> mHeaps; // back to front: the order they are drawn in
    // The things of the room's theme: the multi-part, animated and bonus ones are in every level's room,
    // the plain ones are chosen from (LevelRoom). In a difference room they are the objects that both
    // pictures show, one of them changed in one copy for each.
    std::vector<Thing> mThings;
    int mPlainFinds = 0;        // how many plain things a level's room asks for
    std::vector<Spot> mSpots{}; // difference rooms: the places its objects may stand
};

const std::vector<HouseRoom>& HouseRooms();

// The room as the level shows it: the room with its special things and the level's own choice of its plain
// things, in the table's order.
HouseRoom LevelRoom(size_t room, int level);

// The difficulty a level plays its rooms at: 0 for the first levels, up to kTiers - 1 from level 10 on.
constexpr int kTiers = 4;
int LevelTier(int level);

// The name of the room's files at the level: "<name>" at the first level that opens the room,
// "<name>_<level>" at the others. The room file is "data/rooms/house_<that>.xml" (HouseRoomPath); a
// difference room's picture, which shows the level's objects, is "images/house/<that>.png".
std::string HouseRoomName(size_t room, int level);
std::string HouseRoomPath(size_t room, int level);

// How many finds a level's room asks for: every item to find (a multi-part item once), animated bonus items
// included. The room file's "items_needed" is this number, so that the room's choice keeps every candidate.
int RoomFinds(const HouseRoom& room);

// The door of a level: its number 0 to 5, the index of its room in HouseRooms() (-1 when the level leaves
// the door shut) and the level's file of that room.
struct LevelDoor
{
    int mDoor;
    int mRoom;
    std::string mPath;
};
// Level 1 to 15: all six doors, the first visible ones leading to rooms.
std::vector<LevelDoor> LevelDoors(int level);
// The finds the level asks for in all: the sum over its rooms.
int LevelTotalItems(int level);
} // namespace demodata
