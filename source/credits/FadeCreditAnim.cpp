// Fading credit entry: steps every 10 ticks.
#include "credits/FadeCreditAnim.h"

#include "app/VexaAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleManager.h"
#include "resids/Res.h"

namespace Credits
{
FadeCreditAnim::FadeCreditAnim(std::string title, std::string name)
    : CreditAnimation(std::move(title), std::move(name))
{
    // Every letter of the name burns with this particle effect; the emitters themselves are built
    // by CreateNameLetters during Init.
    mParticleFile = "data/Particles/burning_letter.psi";
}

FadeCreditAnim::~FadeCreditAnim() = default;

void FadeCreditAnim::Init()
{
    // With no font returned, nothing below runs: the letters are not moved and mTitleRect keeps
    // its default value.
    Vexa::Font* font = CreateNameLetters();
    if (font == nullptr)
        return;
    const int width = Vexa::gVexaAppBase->mWidth;
    const int height = Vexa::gVexaAppBase->mHeight;
    const int fontHeight = font->GetHeight();
    if (mParticles != nullptr)
    {
        const int nameWidth = font->StringWidth(mName);
        const int letters = static_cast<int>(mName.size());
        // Moves the letter emitters sideways so that the name's width plus 10 pixels per letter is
        // centred, and starts them at the current emission (0 on a fresh entry). Example: window
        // 800, name 300 pixels, 5 letters: 400 - 350 / 2 = 225.
        mParticles->Transpose(
            static_cast<float>(width / 2) - static_cast<float>(nameWidth + 10 * letters) / 2.0f, 0.0f);
        mParticles->SetEmissions(mEmission);
    }
    const int titleWidth = font->StringWidth(mTitle);
    // The title sits one font height above the window's vertical centre, centred horizontally at
    // its single-line width.
    mTitleRect =
        Vexa::TRect<int>(width / 2 - titleWidth / 2, height / 2 - fontHeight, titleWidth, fontHeight);
}

void FadeCreditAnim::Update()
{
    CreditAnimation::Update();
    // The animation steps only on ticks that are multiples of 10.
    if (mTicks % 10 != 0)
        return;
    switch (mPhase)
    {
    case 0:
        mTitleAlpha += 20;
        // Burning starts only after the title is opaque. Alpha rises 20 per step and passes 254 on
        // the 13th step (260). Emission then climbs by 1 per step, and after it passes
        // mFullEmission the hold begins with mTicks reset.
        if (mTitleAlpha > 254 && mParticles != nullptr)
        {
            mEmission++;
            if (mEmission > mFullEmission)
            {
                mParticles->SetEmissions(mFullEmission);
                mPhase = 1;
                mTicks = 0;
            }
            else
                mParticles->SetEmissions(mEmission);
        }
        break;
    case 1:
        // Checked only every 10 ticks, so the hold ends at tick 210. Alpha is pulled back from 260
        // to 255 so that the fade starts at full opacity.
        if (mTicks > 200)
        {
            mPhase = 2;
            mTitleAlpha = 255;
        }
        break;
    case 2:
        // With the default full emission of 20, emission drops below 0 after 21 steps and ends the
        // entry. The title is then at alpha 45, not yet fully gone.
        mTitleAlpha -= 10;
        if (mTitleAlpha < 0)
            mTitleAlpha = 0;
        if (mParticles != nullptr)
        {
            mEmission--;
            if (mEmission < 0)
            {
                mParticles->SetEmissions(0);
                mPlaying = 0;
            }
            else
                mParticles->SetEmissions(mEmission);
        }
        break;
    default:
        break;
    }
}

void FadeCreditAnim::Draw(Vexa::Graphics* g)
{
    if (mParticles != nullptr)
        mParticles->Render(g);
    g->SetFont(Vexa::FONT_CLOCK);
    // The letters are drawn first so the title lies over them. Any alpha of 255 or more, such as
    // 260 during fade-in and hold, is drawn as plain white.
    if (mTitleAlpha == 0)
        return;
    g->SetColor(mTitleAlpha < 255 ? Vexa::Color(255, 255, 255, mTitleAlpha) : Vexa::Color::White);
    g->WriteWordWrapped(mTitleRect, mTitle, -1, 0);
}

void FadeCreditAnim::CleanUp() {}
} // namespace Credits
