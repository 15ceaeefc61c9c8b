// Credits::CrossCreditAnim: a credit entry whose title slides in from the left while the name's burning
// letters slide in from the right; both slow down while they pass each other near the middle of the
// window, then speed up again and leave it.
#pragma once

#include "core/Rect.h"
#include "credits/CreditAnimation.h"

namespace Credits
{
// Steps every 5 update ticks. Main thread only.
class CrossCreditAnim : public CreditAnimation
{
public:
    int mPhase = 0;               // 0 approach, 1 crossing, 2 leaving
    float mApproachSpeed = 20.0f; // pixels per step
    float mCrossingSpeed = 4.0f;  // pixels per step
    float mLeavingSpeed = 20.0f;  // pixels per step
    Vexa::TRect<int> mTitleRect;
    int mCrossingBand = 200; // pixels around the meeting point crossed at the slow speed

    CrossCreditAnim(std::string title, std::string name);
    ~CrossCreditAnim() override;

    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    // The letters start 100 pixels beyond the right edge, the title 100 pixels beyond the left one.
    void Init() override;
    // Keeps the emitters and pictures until the entry is deleted.
    void CleanUp() override;
};
} // namespace Credits
