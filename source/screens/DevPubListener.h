// Transitions::DevPubListener: told by a logo transition when it has played to its end.
#pragma once

namespace Transitions
{
class DevPubListener
{
public:
    DevPubListener() = default;
    virtual ~DevPubListener() = default;

    // Called once the logo transition has removed itself and been handed to the deferred deletion, so
    // the listener may put the next screen or transition up at once. Main thread.
    virtual void OnTransitionChangeScreen() = 0;
};
} // namespace Transitions
