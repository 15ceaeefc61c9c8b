// Lays out a room of the demo house at a difficulty: clutter heaped on its shelves, tables, sills and floor,
// and the things to find among it, some behind one object and in front of another. The layout is measured
// as the game draws it (in drawing order, each picture centred on its position, a pixel counting where its
// alpha is above 31, as the game's hit test has it) and has to reach the figures of a room worth searching.
#pragma once

#include <string>
#include <vector>

#include "demodata/HouseTable.h"
#include "demodata/Pictograms.h"
#include "core/Rect.h"

namespace demodata
{
// One picture of the layout.
struct Placed
{
    int mThing = -1; // index in the room's things; -1 for clutter (a decoration)
    const char* mPictogram = "";
    int mSize = 0;    // the longer side of the pictogram before it is turned
    int mDegrees = 0; // its turn, clockwise (still pictures only: animated ones stand upright)
    int mX = 0;       // the centre
    int mY = 0;
    int mShade = 255; // the grey the game multiplies into its colours: the light where it lies
    int mHeap = 0;
    int mBottom = 0;                        // where it rests: the drawing order within a heap
    const PixelPicture* mPicture = nullptr; // the still picture, or the row of cels of an animated thing
    Vexa::TRect<int> mRect;                 // where the game draws it (one cel of an animated thing)
    std::string mFile; // a picture made for this room alone (a change in a difference picture): its path
};

struct RoomLayout
{
    std::vector<Placed> mItems; // drawing order; the parts of a multi-part item stand next to each other
};

// What a player's search in the room depends on, measured over its things to find (each part of a
// multi-part item, bonus items included).
struct SearchFigures
{
    int mDecorations = 0;   // clutter whose centre lies in the play area
    double mNeighbours = 0; // the median count of other pictures within 40 pixels of a thing to find
    int mThings = 0;
    int mPartlyCovered = 0;  // things 10 to 50 % of whose pixels later pictures cover
    double mMostCovered = 0; // the largest share covered
    double mMeanCovered = 0;
    double mMeanSize = 0;      // the things' mean longer side
    bool mAllClickable = true; // every thing shows a clickable 6 x 6 square that nothing covers
    double mLeastBody = 1;     // the smallest share of a thing's picture that is body (BodyShare)
};
SearchFigures Measure(const RoomLayout& layout);

// The share of a picture's clickable pixels that lie in a 6 x 6 square of clickable pixels: a thing made
// mostly of bands, wires or frames too thin to click has little of it. A thing to find has at least half.
double BodyShare(const PixelPicture& picture, int celWidth);
constexpr double kLeastBody = 0.5;

// Whether every thing to find can be clicked: it shows a clickable 6 x 6 square that nothing covers, and
// has a body.
bool Clickable(const SearchFigures& figures);

// Whether the figures make a room worth searching: every thing clickable, at least 40 decorations, a median
// of at least 5 neighbours, at least half the things 10 to 50 % covered, none more than 60 %.
bool WorthSearching(const SearchFigures& figures);

// Lays out the level's room (LevelRoom, not a difference room) at the level's difficulty (LevelTier) with
// the level's own seed, the same every time; false, with a message, when no layout reaches the figures.
bool LayOut(const HouseRoom& room, int level, RoomLayout& layout);
} // namespace demodata
