// Crossing credit entry: the name moves left through the emitters' shared offset, the title right.
#include "credits/CrossCreditAnim.h"

#include <cstdint>

#include "app/VexaAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleManager.h"
#include "resids/Res.h"

namespace Credits
{
CrossCreditAnim::CrossCreditAnim(std::string title, std::string name)
    : CreditAnimation(std::move(title), std::move(name))
{
    mParticleFile = "data/Particles/burning_letter.psi";
}

CrossCreditAnim::~CrossCreditAnim() = default;

void CrossCreditAnim::Init()
{
    Vexa::Font* font = CreateNameLetters();
    if (font == nullptr)
        return;
    const int height = Vexa::gVexaAppBase->mHeight;
    const int fontHeight = font->GetHeight();
    if (mParticles != nullptr)
        mParticles->Transpose(static_cast<float>(Vexa::gVexaAppBase->mWidth + 100), 0.0f);
    const int titleWidth = font->StringWidth(mTitle);
    mTitleRect = Vexa::TRect<int>(-100 - titleWidth, height / 2 - fontHeight, titleWidth, fontHeight);
}

// The meeting point m is (W/2 - name width + 10 x letters) / 2 taken as an unsigned 32-bit number, and so
// are the two phase thresholds m + band/2 and m - band/2: a name wider than the sum allows makes them
// huge, which ends the approach (and, below 100, the crossing) at its first step.
void CrossCreditAnim::Update()
{
    CreditAnimation::Update();
    if (mTicks % 5 != 0 || mParticles == nullptr)
        return;
    Vexa::Font* font = Vexa::FONT_CLOCK;
    const int nameWidth = font != nullptr ? font->StringWidth(mName) : 0;
    const int letters = static_cast<int>(mName.size());
    const int width = Vexa::gVexaAppBase->mWidth;
    const uint32_t meeting = static_cast<uint32_t>(width / 2 - nameWidth + 10 * letters) / 2u;
    float x = 0.0f;
    float y = 0.0f;
    mParticles->GetTransposition(&x, &y);
    switch (mPhase)
    {
    case 0:
    {
        const float next = x - mApproachSpeed;
        if (next <= static_cast<float>(meeting + static_cast<uint32_t>(mCrossingBand / 2)))
            mPhase = 1;
        else
        {
            mParticles->Transpose(next, 0.0f);
            mTitleRect.mX = static_cast<int>(static_cast<float>(mTitleRect.mX) + mApproachSpeed);
        }
        break;
    }
    case 1:
    {
        const float next = x - mCrossingSpeed;
        if (next <= static_cast<float>(meeting - static_cast<uint32_t>(mCrossingBand / 2)))
            mPhase = 2;
        else
        {
            mParticles->Transpose(next, 0.0f);
            mTitleRect.mX = static_cast<int>(static_cast<float>(mTitleRect.mX) + mCrossingSpeed);
        }
        break;
    }
    case 2:
        if (x > static_cast<float>(-2 * nameWidth))
        {
            mParticles->Transpose(x - mLeavingSpeed, 0.0f);
            mTitleRect.mX = static_cast<int>(static_cast<float>(mTitleRect.mX) + mLeavingSpeed);
        }
        else
            mPlaying = 0;
        break;
    default:
        break;
    }
}

void CrossCreditAnim::Draw(Vexa::Graphics* g)
{
    if (mParticles != nullptr)
        mParticles->Render(g);
    if (Vexa::FONT_CLOCK == nullptr)
        return;
    g->SetFont(Vexa::FONT_CLOCK);
    g->SetColor(Vexa::Color::White);
    g->WriteWordWrapped(mTitleRect, mTitle, -1, 0);
}

void CrossCreditAnim::CleanUp() {}
} // namespace Credits
