// Transitions::ElevatorListener: told by the elevator transitions when their doors have closed.
#pragma once

namespace Transitions
{
class ElevatorListener
{
public:
    ElevatorListener() = default;
    virtual ~ElevatorListener() = default;

    // The doors of an ElevatorTransition have closed: the screen behind them may change.
    virtual void OnElevatorDoorsClosed() = 0;
    // The doors of a LevelUpElevator have closed: the next level's screen goes behind them.
    virtual void OnElevatorDoorsNextLevel() = 0;
};
} // namespace Transitions
