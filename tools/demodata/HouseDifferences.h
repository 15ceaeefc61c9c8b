// The differences of a difference picture of the demo house: the level's objects of the room's theme
// painted into the room's picture, which the room shows twice, and each of them changed in one copy (its
// colour, a part missing, the whole object gone, moved, turned or mirrored). A change is a picture of its
// own that the room file places over its object in one copy: the object's surroundings as the picture has
// them with the changed object on them, opaque wherever either the object or its change has a pixel and
// transparent elsewhere, so that the copy shows the change seamlessly and a click anywhere on it counts.
#pragma once

#include <deque>

#include "demodata/HouseLayout.h"
#include "demodata/HouseTable.h"
#include "demodata/Pictograms.h"

namespace demodata
{
struct DifferencePicture
{
    PixelPicture mPicture;             // the room's picture with every object of the level painted in
    std::deque<PixelPicture> mChanges; // one per thing, in the order of the room's things
    RoomLayout mLayout; // the things, each its change where it stands (in the left or the right copy)
};

// Paints the objects of the level's room (LevelRoom) at places of its spots into the bare picture and
// makes the change of each, seeded by the level; false, with a message, when the objects find no places
// whose changes stand clear of each other.
bool MakeDifferences(const HouseRoom& room, int level, const PixelPicture& bare, DifferencePicture& out);
} // namespace demodata
