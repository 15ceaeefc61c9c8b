// Credits::FadeCreditAnim: a credit entry whose title fades in above the window's centre while the
// name's letters, centred below it, burn harder and harder; after a hold the title fades and the
// burning dies down. An entry lasts 760 update ticks.
#pragma once

#include "core/Rect.h"
#include "credits/CreditAnimation.h"

namespace Credits
{
class FadeCreditAnim : public CreditAnimation
{
public:
    int mPhase = 0; // 0 fade in, 1 hold, 2 fade out
    Vexa::TRect<int> mTitleRect;
    int mFullEmission = 20; // particles per second of each letter emitter when burning fully
    int mEmission = 0;
    int mTitleAlpha = 0;

    FadeCreditAnim(std::string title, std::string name);
    ~FadeCreditAnim() override;

    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    void Init() override;
    // Keeps the emitters and pictures until the entry is deleted.
    void CleanUp() override;
};
} // namespace Credits
