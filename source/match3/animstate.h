// AnimStateListener and CAnimState: the animation a tile runs in one of its states, and the interface
// through which the animation tells its tile that it is over. The concrete states are in tileanim.h.
#pragma once

namespace Vexa
{
class Graphics;
}

namespace GameAnimations
{
// Told when an animation is over. A tile is the listener of its own animation states.
class AnimStateListener
{
public:
    virtual ~AnimStateListener() = default;
    virtual void AnimationFinished() = 0;
};

// One animation state. Its tick counter counts the updates it received; it advances only while the state
// is its tile's current one.
class CAnimState
{
public:
    int mTick = 0;
    AnimStateListener* mListener; // not owned

    explicit CAnimState(AnimStateListener* listener = nullptr) : mListener(listener) {}
    virtual ~CAnimState() = default;
    CAnimState(const CAnimState&) = delete;
    CAnimState& operator=(const CAnimState&) = delete;

    virtual void Draw(Vexa::Graphics* g) = 0;
    virtual void Update() { mTick++; }
    virtual void RestartAnim(AnimStateListener* listener) {}
};
} // namespace GameAnimations
