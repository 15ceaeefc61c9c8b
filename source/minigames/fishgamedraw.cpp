// The fishing game's drawing: tank, fish with their plaques, hook and line, clock, countdown, the word
// row and end texts on their sine waves, reel and link plates; and where its bursts appear.
#include <algorithm>
#include <cmath>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "minigames/fishgame.h"
#include "resids/Res.h"

namespace MiniGames
{
namespace
{
// Used by the sine phase of the wave text.
constexpr double kPi = 3.14159265358979323846;
constexpr int kShadowAlpha = 164;
const Vexa::Color kShadow(0, 0, 0, kShadowAlpha);
const Vexa::Color kClockYellow(255, 255, 0);
const Vexa::Color kClockRed(255, 0, 0);
// Translucent light grey, the outline of a letter of the word not yet brought in.
const Vexa::Color kMissingOutline(196, 196, 196, 196);

// The fade-in of an end text: grows by 1 per drawing (not on updates that are multiples of 5) up to 255.
int FadeIn(int* alpha, int updateCount)
{
    // The count only changes between updates, so alpha grows once per drawing within an update
    // whose count is not a multiple of 5. From 0 it takes 255 such drawings to be fully opaque;
    // the static counters in the callers keep the value between games.
    if (*alpha < 255 && updateCount % 5 != 0)
        (*alpha)++;
    return *alpha;
}

int HeightOf(Vexa::Font* font)
{
    return font != nullptr ? font->GetHeight() : 0;
}
} // namespace

// ---- Wave text ----

template <class Visit>
void FishGame::LayOutWave(const std::string& text, Vexa::Font* font, int x, int y0, double amplitude,
                          double frequency, int period, Visit visit)
{
    if (font == nullptr)
        return;
    const int fh = font->GetHeight();
    int offset = 0;
    char previous = 0;
    for (size_t n = 0; n < text.size(); n++)
    {
        const char c = text[n];
        const int cw = font->CharWidth(c);
        const int letterX = x + offset;
        // A text of no width has no wave.
        const double wave =
            period != 0 ? amplitude * std::sin(frequency * kPi * (mAnimCounter + letterX) / period) : 0.0;
        const int letterY = static_cast<int>(y0 + wave);
        visit(n, Vexa::TRect<int>(letterX, letterY, cw, fh));
        // Each step is the kerned width plus 5 px of extra spacing, truncated to whole pixels.
        offset = static_cast<int>(offset + font->CharWidthKern(c, previous) + 5.0);
        previous = c;
    }
}

// Each letter left-justified in its rectangle: first in the under font in the outline colour, then in the
// top font. With foundOutlines the outline is black for a letter brought in and light grey otherwise, and
// the top is white; otherwise outline black and top white, both at the alpha.
void FishGame::DrawWaveText(Vexa::Graphics* g, const std::string& text, Vexa::Font* top, Vexa::Font* under,
                            int x, int y0, double amplitude, double frequency, bool foundOutlines, int alpha)
{
    if (top == nullptr)
        return;
    // The wave period is the text's unkerned width in the top font, so the same text always gets
    // the same wave shape.
    const int period = top->StringWidth(text);
    LayOutWave(text, top, x, y0, amplitude, frequency, period,
               [&](size_t index, const Vexa::TRect<int>& rect)
               {
                   const std::string letter = Vexa::StrFormat("%c", text[index]);
                   Vexa::Color outline(0, 0, 0, alpha);
                   Vexa::Color face(255, 255, 255, alpha);
                   if (foundOutlines)
                   {
                       // Indexed by position in the current text, which the end animations shorten
                       // from the end, so the remaining letters keep their own flags.
                       const bool found = index < mFound.size() && mFound[index];
                       outline = found ? Vexa::Color::Black : kMissingOutline;
                       face = Vexa::Color::White;
                   }
                   if (under != nullptr)
                   {
                       g->SetFont(under);
                       g->SetColor(outline);
                       // The under font goes first so the top font's face lands on it and the
                       // under font shows as an outline.
                       g->WriteWordWrapped(rect, letter, -1, -1);
                   }
                   g->SetFont(top);
                   g->SetColor(face);
                   g->WriteWordWrapped(rect, letter, -1, -1);
               });
}

void FishGame::DrawCodeWord(Vexa::Graphics* g)
{
    const int fh = HeightOf(Vexa::FONT_FISHGAME);
    // While playing, mWordX and mWordY are 0, so the row sits at x 15 with its letters about fh /
    // 2 + 5 from the top, moving 5 px either way.
    DrawWaveText(g, mCodeWord, Vexa::FONT_FISHGAME, Vexa::FONT_FISHGAME_UNDER, mWordX + 15,
                 fh + 5 + mWordY - fh / 2, 5.0, 2.0, true, 255);
}

void FishGame::DrawCodeWordGameOverWin(Vexa::Graphics* g)
{
    const int fh = HeightOf(Vexa::FONT_FISHGAME_OVER);
    // The large winning word, placed around the centre that Win chose.
    DrawWaveText(g, mCodeWord, Vexa::FONT_FISHGAME_OVER, Vexa::FONT_FISHGAME_OVER_UNDER, mWordX,
                 mWordY - fh / 2, 15.0, 4.5, true, 255);
}

void FishGame::DrawGameOver(Vexa::Graphics* g)
{
    static int anAlpha = 0;
    const int alpha = FadeIn(&anAlpha, mUpdateCount);
    Vexa::Font* font = Vexa::FONT_FISHGAME_OVER;
    if (font == nullptr)
        return;
    const std::string text = Vexa::gVexaAppBase->GetString("IDS_GAME_OVER");
    const int fh = font->GetHeight();
    DrawWaveText(g, text, font, Vexa::FONT_FISHGAME_OVER_UNDER, mWidth / 2 - font->StringWidth(text) / 2,
                 mHeight / 2 - fh / 2 + 15 + mWordY - fh / 2, 15.0, 4.5, false, alpha);
}

void FishGame::DrawYouWin(Vexa::Graphics* g)
{
    static int anAlpha = 0;
    const int alpha = FadeIn(&anAlpha, mUpdateCount);
    Vexa::Font* font = Vexa::FONT_FISHGAME_OVER;
    if (font == nullptr)
        return;
    const std::string text = Vexa::gVexaAppBase->GetString("IDS_YOU_WIN");
    const int fh = font->GetHeight();
    DrawWaveText(g, text, font, Vexa::FONT_FISHGAME_OVER_UNDER, mWidth / 2 - font->StringWidth(text) / 2,
                 mHeight / 2 - fh / 2 + 15 - fh / 2, 15.0, 2.5, false, alpha);
}

// ---- Bursts ----

void FishGame::AddCodeWordParticles(int index)
{
    // Letters already cut from the word have no rectangle, so a stale index makes no burst.
    if (index < 0 || static_cast<size_t>(index) >= mCodeWord.size())
        return;
    Vexa::Font* font = Vexa::FONT_FISHGAME;
    const int fh = HeightOf(font);
    Vexa::TRect<int> letter(0, 0, 0, 0);
    // Laid out as the word row stands while playing: origin (0, 0).
    LayOutWave(mCodeWord, font, 15, fh + 5 - fh / 2, 5.0, 2.0,
               font != nullptr ? font->StringWidth(mCodeWord) : 0,
               [&](size_t n, const Vexa::TRect<int>& rect)
               {
                   if (n == static_cast<size_t>(index))
                       letter = rect;
               });
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FISHGAME_LETTER_POP);
    if (mParticleManager != nullptr && mLetterExplosion != nullptr)
        mParticleManager->SpawnPS(&mLetterExplosion->mInfo, static_cast<float>(letter.mX + letter.mWidth / 2),
                                  static_cast<float>(letter.mY + fh / 2));
}

void FishGame::AddWinParticles(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mCodeWord.size())
        return;
    Vexa::Font* font = Vexa::FONT_FISHGAME_OVER;
    const int fh = HeightOf(font);
    Vexa::TRect<int> letter(0, 0, 0, 0);
    LayOutWave(mCodeWord, font, mWordX, mWordY - fh / 2, 15.0, 4.0, mWinWordWidth,
               [&](size_t n, const Vexa::TRect<int>& rect)
               {
                   if (n == static_cast<size_t>(index))
                       letter = rect;
               });
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FISHGAME_LETTER_POP);
    if (mParticleManager == nullptr || mLetterExplosion == nullptr)
        return;
    const float x = static_cast<float>(letter.mX + letter.mWidth / 2);
    const float y = static_cast<float>(letter.mY + fh / 2);
    mParticleManager->SpawnPS(&mLetterExplosion->mInfo, x, y);
    if (mFireworks == nullptr)
        return;
    // Besides the letter burst, each letter of a winning word gets a firework, drawn additively.
    if (Kelv::kelvParticleSystem* firework = mParticleManager->SpawnPS(&mFireworks->mInfo, x, y))
        firework->mAdditive = 1;
}

void FishGame::AddRandomFireWorks()
{
    if (mParticleManager == nullptr || mFireworks == nullptr)
        return;
    // The middle 80% of the game. For 800 × 600 that is x 80 to 719 and y 60 to 539.
    const Vexa::TRect<int> area(static_cast<int>(mWidth * 0.1), static_cast<int>(mHeight * 0.1),
                                static_cast<int>(mWidth * 0.8), static_cast<int>(mHeight * 0.8));
    if (area.mWidth <= 0 || area.mHeight <= 0)
        return;
    const int x = Vexa::Rand() % area.mWidth + area.mX;
    const int y = Vexa::Rand() % area.mHeight + area.mY;
    if (Kelv::kelvParticleSystem* firework =
            mParticleManager->SpawnPS(&mFireworks->mInfo, static_cast<float>(x), static_cast<float>(y)))
        firework->mAdditive = 1;
}

// ---- Frame ----

void FishGame::WriteShadowed(Vexa::Graphics* g, const Vexa::TRect<int>& rect, const std::string& text,
                             const Vexa::Color& colour)
{
    // All centre texts and the clock share the same translucent black shadow.
    RenderTextWithShadow(g, rect, text, colour, 0, kShadow, 2);
}

void FishGame::Draw(Vexa::Graphics* g)
{
    const int W = mWidth;
    const int H = mHeight;
    // Without a tank picture the background is plain white.
    if (mTankImage != nullptr)
        g->DrawImage(mTankImage, 0, 0);
    else
    {
        g->SetColor(Vexa::Color::White);
        g->FillRect(0, 0, W, H);
    }

    // The particles lie behind everything but the tank.
    g->SetDrawMode(1);
    mHookBubbles->Render(g);
    mParticleManager->Render(g);
    g->SetDrawMode(0);

    if (mRequired.AnyMissing())
    {
        // Nothing to play with: the game leaves at its first update.
    }
    else if (mGameState == STATE_WON)
    {
        // The popping large word shows first; once it is gone, the winning text and the click
        // prompt show.
        if (mWordGone == 0)
            DrawCodeWordGameOverWin(g);
        else if (mCodeWord.empty())
        {
            DrawYouWin(g);
            if (Vexa::FONT_ITEMCOUNT != nullptr)
            {
                g->SetFont(Vexa::FONT_ITEMCOUNT);
                WriteShadowed(g,
                              Vexa::TRect<int>(0, H / 2 + HeightOf(Vexa::FONT_FISHGAME_OVER) / 2 + 15, W,
                                               Vexa::FONT_ITEMCOUNT->GetHeight()),
                              Vexa::gVexaAppBase->GetString("IDS_CLICK_ANYWHERE"), Vexa::Color::White);
            }
        }
    }
    else if (mGameState == STATE_LOST)
    {
        DrawGameOver(g);
        // The retry text waits until the lost word has burst completely; the replay plate sits at
        // the bottom left.
        if (mCodeWord.empty() && Vexa::FONT_ITEMCOUNT != nullptr)
        {
            g->SetFont(Vexa::FONT_ITEMCOUNT);
            WriteShadowed(g,
                          Vexa::TRect<int>(0, H / 2 + HeightOf(Vexa::FONT_FISHGAME_OVER) / 2 + 15, W,
                                           Vexa::FONT_ITEMCOUNT->GetHeight()),
                          Vexa::gVexaAppBase->GetString("IDS_SORRY_TRY_AGAIN"), Vexa::Color::White);
        }
        if (Vexa::IMAGE_BUTTON_NORMAL != nullptr)
            DrawReplayPlate(g, 0, H - Vexa::IMAGE_BUTTON_NORMAL->GetHeight());
    }
    else if (mGameState == STATE_PLAYING)
    {
        DrawFish(g, true);
        DrawHook(g, true);
        DrawClock(g, true);
    }
    else if (CountdownKey() != nullptr && !mHintOpen)
    {
        DrawFish(g, false);
        DrawMiddleTitle(g, CountdownKey(), kShadowAlpha);
    }
    else
    {
        // Behind the tutorial hint: the clock and the resting hook.
        DrawClock(g, false);
        DrawHook(g, false);
    }

    // Drawn after the hook so the reel covers where the line starts.
    if (mReelImage != nullptr)
        g->DrawImage(mReelImage, (W - mReelImage->GetWidth()) / 2, 0);
    // Hidden after a win, when the large word takes over.
    if (mGameState != STATE_WON)
        DrawCodeWord(g);
    DrawButtonPlate(g);
}

// ---- Fish, hook and clock ----

void FishGame::DrawLetter(Vexa::Graphics* g, const Vexa::TRect<int>& rect, char letter)
{
    const std::string text = Vexa::StrFormat("%c", letter);
    // Moves the letter 30 px down through the translation, and undoes it afterwards so later
    // drawing is not shifted.
    g->mTransY += 30.0f;
    if (Vexa::FONT_FISHGAME_UNDER != nullptr)
    {
        g->SetFont(Vexa::FONT_FISHGAME_UNDER);
        g->SetColor(Vexa::Color::Black);
        g->WriteWordWrapped(rect, text, -1, 0);
    }
    if (Vexa::FONT_FISHGAME != nullptr)
    {
        g->SetFont(Vexa::FONT_FISHGAME);
        g->SetColor(Vexa::Color::White);
        g->WriteWordWrapped(rect, text, -1, 0);
    }
    g->mTransY -= 30.0f;
}

void FishGame::DrawFish(Vexa::Graphics* g, bool withLetters)
{
    // The plaque is a required picture, and Draw only calls here once the required pictures are
    // present.
    const int plaqueWidth = mPlaqueImage->GetWidth();
    const int plaqueHeight = mPlaqueImage->GetHeight();
    for (size_t n = 0; n < mFish.size(); n++)
    {
        GameItems::Item* fish = mFish[n];
        fish->Draw(g, false);
        const Vexa::TRect<int> rect = fish->GetRect();
        // The caught fish's plaque is drawn on the hook instead; in the countdown every fish shows
        // a plaque.
        if (!withLetters || static_cast<int>(n) != mCaughtFish)
        {
            const int centreX = rect.mX + rect.mWidth / 2;
            const int centreY = rect.mY + rect.mHeight / 2;
            g->DrawImage(mPlaqueImage, centreX - plaqueWidth / 2, centreY - plaqueHeight / 2 + 10);
        }
        if (withLetters)
            DrawLetter(g, rect, mFishLetters[n]);
    }
}

void FishGame::DrawHook(Vexa::Graphics* g, bool withLine)
{
    const int gw = mHookImage->GetCelWidth();
    // atan2(x, y) measures from straight down, so direction (0, 1) gives 0. The rotation pivots
    // about the cel's top centre, matching HookTip.
    const double angle = std::atan2(mHookDirection.x, mHookDirection.y);
    const int x = static_cast<int>(mHookPosition.x);
    const int y = static_cast<int>(mHookPosition.y);
    if (withLine)
    {
        g->SetColor(Vexa::Color::White);
        // The line runs from the reel point to the hook's top centre.
        g->DrawLineAA(mWidth / 2, 0, static_cast<int>(mHookPosition.x + gw / 2), y);
    }
    const bool reeling = withLine && (mHookState == HOOK_REELING_EMPTY || mHookState == HOOK_REELING_CATCH);
    // Cel 1 while reeling in, cel 0 at rest and while casting.
    const Vexa::TRect<int> cel = mHookImage->GetCelRect(reeling ? 1 : 0);
    g->DrawImageRotated(mHookImage, x, y, angle, gw / 2, 0, &cel);
    if (!withLine || mHookState != HOOK_REELING_CATCH)
        return;

    const Vexa::TPoint<int> tip = HookTip();
    g->DrawImage(mPlaqueImage, tip.mX - mPlaqueImage->GetWidth() / 2,
                 tip.mY - mPlaqueImage->GetHeight() / 2 + 10);
    // Every fish uses the same picture, so the first fish's size serves for the letter on the
    // hook.
    const Vexa::TRect<int> fishRect = mFish[0]->GetRect();
    DrawLetter(g,
               Vexa::TRect<int>(tip.mX - fishRect.mWidth / 2, tip.mY - fishRect.mHeight / 2, fishRect.mWidth,
                                fishRect.mHeight),
               mCaughtLetter);
    // Cel 2 is drawn over the plaque so the hook appears to grip it.
    const Vexa::TRect<int> over = mHookImage->GetCelRect(2);
    g->DrawImageRotated(mHookImage, x, y, angle, gw / 2, 0, &over);
}

void FishGame::DrawClock(Vexa::Graphics* g, bool canBlink)
{
    Vexa::Font* font = Vexa::FONT_CLOCK;
    if (font == nullptr)
        return;
    // Ticks to whole seconds, then mm:ss: 4600 gives 46, shown as "00:46"; 6100 gives "01:01".
    const int seconds = mClock / 100;
    const std::string text = Vexa::StrFormat("%02i:%02i", seconds / 60, seconds % 60);
    const int width = font->StringWidth(text);
    g->SetFont(font);
    // Right-aligned at the top edge; blinking red is used only during play.
    WriteShadowed(g, Vexa::TRect<int>(mWidth - width, 0, width, font->GetHeight()), text,
                  canBlink && mClockBlink ? kClockRed : kClockYellow);
}
} // namespace MiniGames
