// Credit entry base: letter pictures and their emitters.
#include "credits/CreditAnimation.h"

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "resids/Res.h"

namespace Credits
{
// The entry owns the particle manager from construction; CleanUpLetters deletes it.
CreditAnimation::CreditAnimation(std::string title, std::string name)
    : mParticles(new Kelv::kelvParticleManager(20.0f)), mTitle(std::move(title)), mName(std::move(name))
{
}

CreditAnimation::~CreditAnimation()
{
    CleanUpLetters();
}

void CreditAnimation::Update()
{
    // The tick count drives the subclasses' timing; the particles advance a fixed 0.01 each tick,
    // whatever the frame rate.
    mTicks++;
    if (mParticles != nullptr)
        mParticles->Update(0.01f);
}

// The base makes nothing here; kinds that want letters build them in their own Init.
void CreditAnimation::Init() {}

void CreditAnimation::CleanUp()
{
    CleanUpLetters();
}

void CreditAnimation::CleanUpLetters()
{
    // The emitters draw with the pictures: they go first.
    delete mParticles;
    // Nulling the pointer and clearing the map let the destructor call this again after CleanUp
    // without deleting anything twice.
    mParticles = nullptr;
    for (auto& letter : mLetterImages)
        delete letter.second;
    mLetterImages.clear();
}

int CreditAnimation::isPlaying()
{
    return mPlaying;
}

void CreditAnimation::CreateLetterImages(Vexa::Font* font, std::string text)
{
    if (font == nullptr)
        return;
    for (char c : text)
    {
        // A repeated character reuses its picture. Example: "ANNA" makes two pictures, one for A
        // and one for N.
        if (mLetterImages.count(c) != 0)
            continue;
        const std::string letter = Vexa::StrFormat("%c", c);
        auto* picture = new Vexa::DDImage();
        // Each picture is the character's own width by the font's full height.
        picture->Create(font->StringWidth(letter), font->GetHeight());
        Vexa::Graphics g(picture);
        g.SetFont(font);
        g.SetColor(Vexa::Color::White);
        g.WriteWordWrapped(picture->GetCelRect(0), letter, -1, -1);
        mLetterImages[c] = picture;
    }
}

Vexa::Font* CreditAnimation::CreateNameLetters()
{
    Vexa::Font* font = Vexa::FONT_CLOCK;
    if (font == nullptr)
        return nullptr;
    CreateLetterImages(font, mName);
    CreateLetterParticles(font, mName, 0, Vexa::gVexaAppBase->mHeight / 2 + font->GetHeight(), 10);
    return font;
}

void CreditAnimation::CreateLetterParticles(Vexa::Font* font, std::string text, int x, int y, int spacing)
{
    if (mParticles == nullptr || font == nullptr)
        return;
    // Advance sums the kerned widths plus spacing, so letters are placed as the font would set the
    // string, only spread out.
    int advance = 0;
    char previous = 0;
    for (char c : text)
    {
        const int width = font->CharWidth(c);
        auto letter = mLetterImages.find(c);
        if (letter != mLetterImages.end())
        {
            Kelv::kelvParticleSystem* system =
                mParticles->SpawnPS(mParticleFile.c_str(), letter->second,
                                    static_cast<float>(x + advance + width), static_cast<float>(y));
            if (system != nullptr)
                system->mAdditive = mAdditive;
        }
        // Characters without a picture still move the line on, so the letters after them keep
        // their places.
        advance += font->CharWidthKern(c, previous) + spacing;
        previous = c;
    }
}
} // namespace Credits
