// The Simon says mini-game: the button file, the sequence and its timing, the show, the player's input with
// three tries, the win celebration and the drawing.
#include "minigames/simonsays.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "data/XMLParser.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "resids/Res.h"

// Deleted and set to null by the destructor. Draw puts it at (0, 0), or fills the widget black
// when it is null.
Vexa::Image* bgImageSimon = nullptr;
// Read from the tuning file. The game's own level comes from the constructor's argument, kept in
// mSimonLevel.
int SIMONLEVEL = 1;
// Show length before level reductions, in updates. ShowDuration subtracts
// PlayDurationReductionAmount once for every PlayDurationReductionMod levels.
int PlayDurationBase = 500;
int PlayDurationReductionAmount = 30;
int PlayDurationReductionMod = 2;
// SequenceLength adds one step to SequenceBase for every SequenceMod levels.
int SequenceBase = 5;
int SequenceMod = 3;

namespace MiniGames
{
namespace
{
constexpr int kSimonSong = 8;
// Handed to CountdownStep on every countdown update; StartShow runs once it reports the end.
constexpr MiniGame::CountdownEnds kCountdown = {200, 300, 400};
constexpr int kShadowAlpha = 164;
// Upper bound of SequenceLength; the lower bound is 1.
constexpr int kMaxSequence = 100;
// Updates that a correctly clicked button stays lit before input resumes.
constexpr int kFlashTicks = 30;
// Updates the try-again title stays up after a miss; the miss resets mUpdateCount to 0.
constexpr int kWrongClickTicks = 200;
const char* const kTuningFile = "data/GameTuning/simon.xml";
const char* const kButtonFile = "data/SimonSays/SimonSays.xml";

int ClampToInt(int64_t value)
{
    // Saturates instead of wrapping, so extreme tuning values still give an int.
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}
} // namespace

// ---- Timing ----

int SimonSays::SequenceLength(int level)
{
    // Done in 64 bits so a huge SequenceBase cannot overflow, and max(1, …) keeps a zero or
    // negative SequenceMod from dividing by zero. Level 4 with the defaults gives 4 / 3 + 5 = 6.
    const int64_t length = level / std::max(1, SequenceMod) + static_cast<int64_t>(SequenceBase);
    return static_cast<int>(std::clamp<int64_t>(length, 1, kMaxSequence));
}

int SimonSays::ShowDuration(int level)
{
    // Level 4 with the defaults gives 500 - (4 / 2) * 30 = 440. High levels can go negative, for
    // example level 34 gives 500 - 17 * 30 = -10.
    const int64_t steps = level / std::max(1, PlayDurationReductionMod);
    return ClampToInt(static_cast<int64_t>(PlayDurationBase) - steps * PlayDurationReductionAmount);
}

int SimonSays::ShowUnit(int duration, int length)
{
    // length is at least 1, so the divisor is at least 2. For 440 and 6 the unit is 440 / 22 = 20.
    // A zero or negative duration gives the floor of 1.
    return std::max(1, duration / (4 * length - 2));
}

// ---- Construction ----

SimonSays::SimonSays(GamePlay::MiniGameListener* model, int level)
    : MiniGame(model, level, MINIGAME_SIMON, kSimonSong), mParticles(nullptr), mShowTemplate(nullptr),
      mDuration(0), mLitTime(0), mDarkTime(0), mPhaseTick(0), mSimonLevel(level), mShowIndex(0), mAlpha(255),
      mMarkedButton(0), mPhase(PHASE_SHOW), mTries(3), mGlowIndex(-1), mBrokenReported(false)
{
    // Must come before ParseSettings, GenerateSequence and the timing below, because
    // SequenceLength and ShowDuration read these globals.
    LoadSimonGlobals();
    ParseSettings();
    GenerateSequence();
    // One glow value per button. mMarkedButton equal to the button count means no button is
    // marked; every reset below uses that same value.
    mGlow.assign(mButtonImages.size(), 0);
    mMarkedButton = static_cast<int>(mButtonImages.size());

    mDuration = ShowDuration(mSimonLevel);
    // With unit 20, each step is lit for 60 updates and dark for 20, so a six-step level shows for
    // about 480 updates.
    const int unit = ShowUnit(mDuration, SequenceLength(mSimonLevel));
    mLitTime = 3 * unit;
    mDarkTime = unit;

    mGameState = COUNTDOWN_START;
    mPhase = PHASE_SHOW;
    mAlpha = 255;
    mTries = 3;
    mParticles = new Kelv::kelvParticleManager(20.0f);
    mShowTemplate = new Kelv::kelvParticleSystem("data/particles/simon.psi", nullptr, 20.0f, true);

    // With no buttons the game cannot be played: Update and MouseUp then leave through
    // LeaveBroken.
    if (mButtonImages.empty())
    {
        mBrokenPath = kButtonFile;
        Vexa::gVexaAppBase->Popup(Vexa::StrFormat("ERROR: Problem Loading %s", kButtonFile));
    }
}

SimonSays::~SimonSays()
{
    // Widgets go first, then the background global is freed and nulled so no stale pointer stays
    // behind. Particles and button pictures are owned here.
    RemoveAllWidgets(false, false);
    delete bgImageSimon;
    bgImageSimon = nullptr;
    delete mParticles;
    delete mShowTemplate;
    for (Vexa::Image* image : mButtonImages)
        delete image;
}

void SimonSays::LeaveBroken()
{
    // Update and MouseUp both call this, so the flag makes ButtonPress(0) happen only once.
    if (mBrokenReported)
        return;
    mBrokenReported = true;
    ButtonPress(0);
}

// ---- Files ----

Vexa::TPoint<int> SimonSays::ParsePointAttribute(const std::string& text)
{
    return ParsePointText(text);
}

// Each "Button" start tag whose "image" attribute names a loadable picture becomes a button. Its
// index is the value used in mSequence. Its rectangle is its position plus the picture's cel size;
// tags without a usable image are skipped.
void SimonSays::ParseSettings()
{
    Vexa::XMLParser parser;
    // An unreadable file leaves mButtonImages empty, which the constructor treats as broken.
    if (!parser.OpenFile(kButtonFile) || parser.HasFailed())
        return;
    Vexa::XMLElement element;
    while (parser.NextElement(&element))
    {
        if (element.mType != Vexa::XMLElement::TYPE_START || element.mValue != "Button")
            continue;
        auto image = element.mAttributes.find("image");
        if (image == element.mAttributes.end())
            continue;
        Vexa::Image* picture = Vexa::gVexaAppBase->GetDataImage(image->second);
        if (picture == nullptr)
            continue;
        Vexa::TPoint<int> position;
        auto found = element.mAttributes.find("position");
        if (found != element.mAttributes.end())
            position = ParsePointAttribute(found->second);
        mButtonImages.push_back(picture);
        mButtonRects.push_back(
            Vexa::TRect<int>(position.mX, position.mY, picture->GetCelWidth(), picture->GetCelHeight()));
    }
}

void SimonSays::GenerateSequence()
{
    mSequence.clear();
    // With no buttons, % count below would divide by zero.
    if (mButtonImages.empty())
        return;
    const int count = static_cast<int>(mButtonImages.size());
    const int length = SequenceLength(mSimonLevel);
    for (int n = 0; n < length; n++)
        mSequence.push_back(Vexa::Rand() % count);
}

// Runs before any timing is computed; ReadSimonInt is the integer reader handed to the frame's
// tuning reader.
void SimonSays::LoadSimonGlobals()
{
    // The divisors keep their value when the file gives one below 1.
    ReadTuningFile(kTuningFile,
                   {
                       TuningKey::Picture("Background", &bgImageSimon),
                       TuningKey::Integer("Level", &SIMONLEVEL),
                       TuningKey::Integer("PlayDurationBase", &PlayDurationBase),
                       TuningKey::Integer("PlayDurationReductionAmount", &PlayDurationReductionAmount),
                       TuningKey::Count("PlayDurationReductionMod", &PlayDurationReductionMod),
                       TuningKey::Integer("SequenceBase", &SequenceBase),
                       TuningKey::Count("SequenceMod", &SequenceMod),
                   },
                   ReadSimonInt);
}

// ---- Play ----

void SimonSays::ShowStep(int index)
{
    // The sound plays even when the step does not name a valid button.
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_SIMONSAYS_SHOW);
    const int button = mSequence[index];
    if (!IsButton(button))
        return;
    const Vexa::TRect<int>& rect = mButtonRects[button];
    // The burst starts at the button's centre and is built from the template system's info.
    Kelv::kelvParticleSystem* burst =
        mParticles->SpawnPS(&mShowTemplate->mInfo, static_cast<float>(rect.mX + rect.mWidth / 2),
                            static_cast<float>(rect.mY + rect.mHeight / 2));
    if (burst != nullptr)
        burst->mAdditive = 1;
}

// Runs after the countdown and again after each wrong-click pause. Resetting mPhaseTick and
// showing step 0 at once starts its lit time on this update.
void SimonSays::StartShow()
{
    Vexa::gVexaAppBase->SetCursor(1);
    mGameState = STATE_PLAYING;
    mShowIndex = 0;
    mPhase = PHASE_SHOW;
    mUpdateCount = 0;
    mPhaseTick = 0;
    if (!mSequence.empty())
        ShowStep(0);
}

void SimonSays::Update()
{
    // An open hint freezes everything, particles included.
    if (mHintOpen)
        return;
    Vexa::Widget::Update();
    mParticles->Update(0.01f);
    // The broken check comes after the widget update so the base still ticks once before leaving.
    if (!mBrokenPath.empty())
    {
        LeaveBroken();
        return;
    }
    if (InCountdown())
    {
        if (CountdownStep(kCountdown))
            StartShow();
        return;
    }
    const int count = mUpdateCount;
    switch (mGameState)
    {
    case STATE_PLAYING:
        if (mPhase == PHASE_SHOW)
        {
            // mPhaseTick counts from 1. With lit 60 and dark 20, ticks 1–59 draw the step opaque,
            // ticks 60–79 hide it, and tick 80 moves to the next step. After the last step, input
            // begins.
            mPhaseTick++;
            if (mPhaseTick < mLitTime)
                mAlpha = 255;
            else if (mPhaseTick < mLitTime + mDarkTime)
                mAlpha = 0;
            else
            {
                mPhaseTick = 0;
                mShowIndex++;
                if (mShowIndex < static_cast<int>(mSequence.size()))
                    ShowStep(mShowIndex);
                else
                    mPhase = PHASE_INPUT;
            }
            if (count % 5 == 0)
                MarkDirty();
        }
        else if (mPhase == PHASE_FEEDBACK)
        {
            // Counts down from kFlashTicks. A match popped the front of mSequence, so an empty
            // sequence here means every step was matched and the game is won.
            mPhaseTick--;
            mAlpha = 255;
            if (mPhaseTick < 1)
            {
                mMarkedButton = static_cast<int>(mButtonImages.size());
                mAlpha = 255;
                if (!mSequence.empty())
                    mPhase = PHASE_INPUT;
                else
                {
                    EnterWon();
                    mGameState = STATE_WON;
                    // Glows start at 0 so the win cycle lights buttons one at a time.
                    std::fill(mGlow.begin(), mGlow.end(), 0);
                }
            }
            if (count % 5 == 0)
                MarkDirty();
        }
        break;
    case STATE_WRONG_CLICK:
        // mSequence was already regenerated by the miss, so the new sequence is shown from the
        // start.
        if (count > kWrongClickTicks)
            StartShow();
        break;
    case STATE_WON:
        if (count % 5 == 0)
        {
            for (int& glow : mGlow)
                glow = std::max(0, glow - 10);
        }
        if (count % 30 == 0 && !mGlow.empty())
        {
            // mGlowIndex starts at -1, so button 0 lights first; the lit button then advances
            // round-robin every 30 updates.
            mGlowIndex = (mGlowIndex + 1) % static_cast<int>(mGlow.size());
            mGlow[mGlowIndex] = 255;
            Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_SIMONSAYS_HIT);
        }
        break;
    default:
        break;
    }
}

void SimonSays::MouseEnter() {}

void SimonSays::MouseMove(int x, int y)
{
    // Hover marking happens only while input is expected.
    if (mGameState != STATE_PLAYING || mPhase != PHASE_INPUT)
        return;
    for (size_t i = 0; i < mButtonRects.size(); i++)
    {
        if (mButtonRects[i].Contains(x, y))
        {
            mMarkedButton = static_cast<int>(i);
            Vexa::gVexaAppBase->SetCursor(1);
            return;
        }
    }
    mMarkedButton = static_cast<int>(mButtonImages.size());
    Vexa::gVexaAppBase->SetCursor(0);
}

void SimonSays::MouseUp(int x, int y, int button, int clickCount)
{
    if (!mBrokenPath.empty())
    {
        LeaveBroken();
        return;
    }
    // Only button 0 is handled; a lost game ignores clicks here.
    if (button != 0 || mGameState == STATE_LOST)
        return;
    if (mGameState == STATE_WON)
    {
        FinishWonGame();
        mGameState = STATE_FINISHED;
        return;
    }
    if (mGameState != STATE_PLAYING || mPhase != PHASE_INPUT || mSequence.empty())
        return;

    // The player must click the front of the remaining sequence, which shrinks by one on each hit.
    const int expected = mSequence.front();
    if (IsButton(expected) && mButtonRects[expected].Contains(x, y))
    {
        mMarkedButton = expected;
        mSequence.pop_front();
        Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_SIMONSAYS_HIT);
        mPhase = PHASE_FEEDBACK;
        mPhaseTick = kFlashTicks;
        return;
    }

    // A miss costs a try; at zero the game is lost. Otherwise a fresh random sequence of the same
    // length replaces the old one, shown after the pause.
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_SIMONSAYS_MISS);
    mTries--;
    if (mTries <= 0)
    {
        mGameState = STATE_LOST;
        EnterLost();
        return;
    }
    mGameState = STATE_WRONG_CLICK;
    GenerateSequence();
    mMarkedButton = static_cast<int>(mButtonImages.size());
    mPhase = PHASE_SHOW;
    mAlpha = 255;
    mUpdateCount = 0;
}

// Replay restores three tries, draws a new sequence and goes back to the countdown.
void SimonSays::OnReplay()
{
    GenerateSequence();
    mGameState = COUNTDOWN_START;
    mPhase = PHASE_SHOW;
    mAlpha = 255;
    mTries = 3;
}

// ---- Drawing ----

void SimonSays::DrawText(Vexa::Graphics* g, Vexa::Font* font, const std::string& text, Vexa::TRect<int> rect)
{
    g->SetFont(font);
    RenderTextWithShadow(g, rect, text, Vexa::Color::White, 0, Vexa::Color(0, 0, 0, kShadowAlpha), 2);
}

// In the item-count font, below the middle title.
void SimonSays::DrawMiddleSubtitle(Vexa::Graphics* g, const std::string& key)
{
    Vexa::Font* font = Vexa::FONT_ITEMCOUNT;
    // Both fonts are needed because the subtitle sits one clock-font height below the centre line
    // at y 300.
    if (font == nullptr || Vexa::FONT_CLOCK == nullptr)
        return;
    const std::string text = Vexa::gVexaAppBase->GetString(key);
    const int width = font->StringWidth(text);
    const int height = font->GetHeight();
    DrawCentredText(
        g, font, text,
        Vexa::TRect<int>(400 - width / 2, 300 + Vexa::FONT_CLOCK->GetHeight() - height / 2, width, height), 0,
        kShadowAlpha, false);
}

void SimonSays::DrawButtonOverlay(Vexa::Graphics* g, int button, int alpha, int drawMode)
{
    // Also rejects the no-button value held in mMarkedButton.
    if (!IsButton(button))
        return;
    Vexa::Image* image = mButtonImages[button];
    g->PushState();
    g->SetDrawMode(drawMode);
    g->SetColorizeImages(true);
    g->SetColor(Vexa::Color(255, 255, 255, alpha));
    g->DrawImage(image, mButtonRects[button], image->GetCelRect(0));
    g->PopState();
}

// Draw order: background, tries text, buttons, the overlay for the current state, the button
// plate, then particles in draw mode 1.
void SimonSays::Draw(Vexa::Graphics* g)
{
    if (bgImageSimon != nullptr)
        g->DrawImage(bgImageSimon, 0, 0);
    else
    {
        g->SetColor(Vexa::Color(0, 0, 0));
        g->FillRect(0, 0, mWidth, mHeight);
    }

    Vexa::Font* items = Vexa::FONT_ITEMCOUNT;
    if (mGameState != STATE_LOST && mGameState != STATE_WON)
    {
        DrawReplayPlate(g, 0, 440);
        if (items != nullptr)
        {
            const int height = items->GetHeight();
            const std::string triesLeft = Vexa::gVexaAppBase->GetString("IDS_TRIES_LEFT");
            // The box width is measured with ": 3", so it stays the same as the tries count falls.
            if (mTries >= 2)
                DrawText(g, items, Vexa::StrFormat("%s: %i", triesLeft.c_str(), mTries),
                         Vexa::TRect<int>(0, mHeight - height - 10,
                                          items->StringWidth(triesLeft + ": 3") + 50, height));
            else if (mTries == 1)
            {
                const std::string lastTry = Vexa::gVexaAppBase->GetString("IDS_LAST_TRY");
                DrawText(
                    g, items, lastTry,
                    Vexa::TRect<int>(0, mHeight - height - 10, items->StringWidth(lastTry) + 50, height));
            }
        }
    }

    for (size_t i = 0; i < mButtonImages.size(); i++)
        g->DrawImage(mButtonImages[i], mButtonRects[i].mX, mButtonRects[i].mY);

    if (mGameState == STATE_LOST)
    {
        DrawReplayPlate(g, 0, 440);
        DrawMiddleTitle(g, "IDS_SORRY", kShadowAlpha);
        DrawMiddleSubtitle(g, "IDS_SORRY_TRY_AGAIN");
    }
    else if (mGameState == STATE_WON)
    {
        for (size_t i = 0; i < mButtonImages.size(); i++)
        {
            Vexa::Image* image = mButtonImages[i];
            const Vexa::TRect<int>& rect = mButtonRects[i];
            const int glow = mGlow[i];
            // Fading buttons swell: glow 255 adds nothing, glow 155 adds 10 pixels on each side,
            // glow 0 adds 25.
            const int grow = (255 - glow) / 10;
            g->PushState();
            g->SetDrawMode(1);
            g->SetColorizeImages(true);
            g->SetColor(Vexa::Color(255, 255, 255, glow));
            g->DrawImage(image,
                         Vexa::TRect<int>(rect.mX - grow, rect.mY - grow, rect.mWidth + 2 * grow,
                                          rect.mHeight + 2 * grow),
                         image->GetCelRect(0));
            g->PopState();
        }
        DrawMiddleTitle(g, "IDS_YOU_WIN", kShadowAlpha);
        DrawMiddleSubtitle(g, "IDS_CLICK_ANYWHERE");
    }
    else
    {
        if (mGameState == STATE_WRONG_CLICK)
            DrawMiddleTitle(g, mTries >= 2 ? "IDS_TRY_AGAIN" : "IDS_LAST_TRY", kShadowAlpha);
        else if (CountdownKey() != nullptr)
            DrawMiddleTitle(g, CountdownKey(), kShadowAlpha);
        else if (mGameState == STATE_PLAYING && mPhase == PHASE_SHOW)
        {
            // mShowIndex equals the sequence size during the update that switches to input, so it
            // is bounded here.
            if (mShowIndex < static_cast<int>(mSequence.size()))
                DrawButtonOverlay(g, mSequence[mShowIndex], mAlpha, 1);
        }
        else if (mGameState == STATE_PLAYING && mPhase == PHASE_INPUT)
            DrawButtonOverlay(g, mMarkedButton, 164, 0);
        else if (mGameState == STATE_PLAYING && mPhase == PHASE_FEEDBACK)
            DrawButtonOverlay(g, mMarkedButton, mAlpha, 1);
    }

    DrawButtonPlate(g);
    // Particles are drawn in mode 1, and mode 0 is restored afterwards.
    g->SetDrawMode(1);
    mParticles->Render(g);
    g->SetDrawMode(0);
}
} // namespace MiniGames
