// Transitions::ElevatorListener: told by the elevator transitions when their doors have closed.
#pragma once

namespace Transitions
{
class ElevatorListener
{
public:
    virtual ~ElevatorListener() {}

    // The doors of an ElevatorTransition have closed: the screen behind them may change.
    virtual void OnElevatorDoorsClosed() = 0;
    // The doors of a LevelUpElevator have closed, before they shake and open again: the next level starts.
    virtual void OnElevatorDoorsNextLevel() = 0;
};
} // namespace Transitions
