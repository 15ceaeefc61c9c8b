// AnimItem: a scene item whose picture is a grid of cels played in four timed phases (idle, start, play,
// stop) that repeat for as long as the room lives, travelling from a start to an end point while it plays.
#pragma once

#include "items/Item.h"

namespace GameItems
{
// Durations are update ticks (100 per second); frames are cel numbers of the picture, counted along its
// rows. mRect is one cel, centred on mPosition. The item keeps animating after it has been found, until the
// room stops drawing it.
class AnimItem : public Item
{
public:
    int mTimingMap[4];                 // ticks of each phase: idle, start, play, stop
    Vexa::TPoint<int> mFrameRanges[4]; // first (mX) and last (mY) cel of each phase
    int mFrameDelay;                   // ticks each cel shows
    int mFrame;                        // cel drawn now
    int mState;                        // current phase 0 to 3
    int mTimer;                        // ticks counted in the current phase
    Vexa::TPoint<int> mStart;          // start point of the travel
    Vexa::TPoint<int> mDestination;    // end point of the travel

    AnimItem();
    ~AnimItem() override;

    // The current cel; no glow picture.
    void Draw(Vexa::Graphics* g, bool found) override;
    void DrawBloom(Vexa::Graphics* g) override;
    void ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element) override;
    void SaveXML(Vexa::XMLWriter* writer) override;
    // One tick of the phase clock, the cel and the travel.
    void Update() override;
    void Save(std::ostream& out) override;
    // The record holds no travel points: the item stays where it was saved (both points at its position),
    // idle from cel 0.
    bool Load(std::istream& in) override;
    // Hover hook of the room's pointer moves; does nothing.
    virtual void MouseOver(bool over);
};
} // namespace GameItems
