// Transitions::LevelUpElevator: the charged elevator's ride to the next level: a pause, the opaque doors
// closing, the listener told, the closed doors shaking while a light runs down the gap and the number
// turns to the next level, a short wait, then the doors opening.
#pragma once

#include "screens/ElevatorTransition.h"

namespace Transitions
{
extern float DOORSPEED; // pixels per tick the doors move
extern int SHAKEMAG;    // peak horizontal shake in pixels
extern int PLAYLENGTH;  // length of the shake in ticks
extern int DOORSHAKES;  // full shake periods during the shake

// States: 5 (51 ticks, nothing drawn) -> 1 (doors close from offset 400) -> 2 (one step) -> 3 (shake)
// -> 4 (wait) -> 0 (doors open and fade) -> removed.
class LevelUpElevator : public ElevatorTransition
{
public:
    float mShakeMagnitude = 0.0f;
    float mShakeLength = 0.0f;
    float mShakeTime = 0.0f;
    float mWait = 50.0f;

    explicit LevelUpElevator(ElevatorListener* listener);
    ~LevelUpElevator() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void UpdateF(float frac) override;
    using ElevatorTransition::DrawOverlay;
    void DrawOverlay(Vexa::Graphics* g) override;

    // Shake amplitude at t (0..1 of the shake): rises from 0 to the magnitude at 0.5 and back to 0.
    float Amplitude(float t);
    // Horizontal displacement of the doors at the current shake time.
    float Displacement();
};
} // namespace Transitions
