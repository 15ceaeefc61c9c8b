// Credits::CreditAnimation: one entry of the credits: a title line drawn as text and a name line
// written in burning letters, each letter a particle emitter drawing copies of the letter's picture.
#pragma once

#include <map>
#include <string>

namespace Kelv
{
class kelvParticleManager;
}

namespace Vexa
{
class DDImage;
class Font;
class Graphics;
} // namespace Vexa

namespace Credits
{
// Init makes the letters' pictures and emitters when the entry becomes the current one; Update runs once
// per update tick, Draw each frame, CleanUp once the entry no longer plays. Main thread only.
class CreditAnimation
{
public:
    Kelv::kelvParticleManager* mParticles;        // owned; null after CleanUp
    std::map<char, Vexa::DDImage*> mLetterImages; // one picture per distinct character; owned
    std::string mParticleFile;                    // emitter file of the letters
    std::string mTitle;
    std::string mName;
    int mTicks = 0;    // Update calls so far
    int mAdditive = 1; // handed to every letter emitter: its particles draw additively
    int mPlaying = 1;  // 1 until the entry has finished

    CreditAnimation(std::string title, std::string name);
    virtual ~CreditAnimation();

    virtual void Update();
    virtual void Draw(Vexa::Graphics* g) = 0;
    virtual void Init();
    // Deletes the emitters, then the letter pictures they draw with.
    virtual void CleanUp();
    virtual int isPlaying();
    // A white picture of each character of the text, in the font, for the characters without one yet.
    virtual void CreateLetterImages(Vexa::Font* font, std::string text);
    // An emitter per character that has a picture, along the text's advance from (x, y) with spacing
    // extra pixels per character.
    virtual void CreateLetterParticles(Vexa::Font* font, std::string text, int x, int y, int spacing);

protected:
    // The name's letters as both kinds set them up when they start: pictures and emitters in FONT_CLOCK,
    // along the line at half the window's height plus the font's height, from x 0 with 10 pixels between
    // letters. Returns the font, or null (nothing made) when there is none.
    Vexa::Font* CreateNameLetters();

private:
    void CleanUpLetters();
};
} // namespace Credits
