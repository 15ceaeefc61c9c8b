// The fishing mini-game: tuning and code words, the fish and their lanes, the hook, catches, the clock,
// winning, losing and replay. Its drawing and bursts are in fishgamedraw.cpp.
#include "minigames/fishgame.h"

#include <cstdio>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "items/AnimBonusItem.h"
#include "items/AnimPlayback.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "resids/Res.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

// The list that LoadFishGlobals fills; each FishGame copies it into mCodeWordList when it is
// built, so its rounds and replays play from that copy.
std::vector<std::string> mCodeWords;
int PerLetterTimeMultiplier = 0;
int BaseTimeValueFish = 30;
int FISHLEVEL = 1;
int VariableFishTimeOnScreen = 200;
int MinFishTimeOnScreen = 300;

namespace MiniGames
{
namespace
{
// Song number handed to the MiniGame frame with the game's kind and level.
constexpr int kFishSong = 7;
constexpr MiniGame::CountdownEnds kCountdown = {300, 400, 500};
constexpr float kParticleRate = 20.0f;
// Each Update advances the hook bubbles and every burst by this much particle time, whatever the
// frame rate.
constexpr float kStep = 0.01f; // seconds of particle time per update
const char* const kTuningFile = "data/GameTuning/fish.xml";
const char* const kHookPath = "images/fishgame/grapple";
const char* const kPlaquePath = "images/fishgame/letter_mount";
const char* const kTankPath = "images/fishgame/TankBG";
const char* const kReelPath = "images/fishgame/reel";
const char* const kFishPath = "images/FishGame/angie";

// Every fish starts from this element; its lane, path and timing are replaced at once.
const char* const kFishItem =
    "<Item item_type=\"anim_bonus_item\" additive=\"false\" decoration=\"true\" name=\"fishyfish\" "
    "path=\"images/FishGame/angie\" rotation=\"0.0\" alpha=\"255\" position=\"334,601\" shade=\"255\" "
    "scale=\"1.000000\" idle_time=\"0\" start_time=\"0\" play_time=\"300\" stop_time=\"100\" "
    "idle_frames=\"0,0\" start_frames=\"0,0\" play_frames=\"0,9\" stop_frames=\"0,0\" frame_delay=\"5\" "
    "cols=\"10\" rows=\"1\" bonus_type=\"0\" start_point=\"800,400\" end_point=\"0,400\"/>";

// Lanes 0 to 3 put a fish at y 260, 348, 436 and 524.
int LaneY(int lane)
{
    return 260 + 88 * lane;
}
} // namespace

FishGame::FishGame(GamePlay::MiniGameListener* model, int level)
    : MiniGame(model, level, MINIGAME_FISH, kFishSong), mHookImage(nullptr), mPlaqueImage(nullptr),
      mTankImage(nullptr), mReelImage(nullptr), mClock(0), mHookState(HOOK_AT_REST), mWordGone(0), mWordX(0),
      mWordY(0), mParticleManager(nullptr), mLetterExplosion(nullptr), mHookBubbles(nullptr),
      mFireworks(nullptr), mCaughtLetter(0), mCaughtFish(-1), mWinWordWidth(0), mAnimCounter(0),
      mClockBlink(0)
{
    // Asks for focus so the game gets the input the frame sends to focused widgets.
    mWantsFocus = true;

    mHookImage = Vexa::gVexaAppBase->GetImage(kHookPath, true);
    if (mHookImage != nullptr)
    {
        // Splits the hook picture into three cels side by side, so GetCelWidth is a third of its
        // width; HookTip, SetHookAtRest and DrawHook all measure by that cel.
        mHookImage->mNumRows = 1;
        mHookImage->mNumCols = 3;
    }
    mReelImage = Vexa::gVexaAppBase->GetImage(kReelPath, true);
    mTankImage = Vexa::gVexaAppBase->GetImage(kTankPath, true);
    mPlaqueImage = Vexa::gVexaAppBase->GetImage(kPlaquePath, true);
    // Only the hook and plaque are noted as required; the tank and reel may be null and Draw works
    // around them.
    mRequired.Note(mHookImage, kHookPath);
    mRequired.Note(mPlaqueImage, kPlaquePath);

    // Runs on every construction, so edits to the tuning file reach the next game without a
    // restart.
    LoadFishGlobals();

    mGameState = COUNTDOWN_START;
    mHookState = HOOK_AT_REST;
    mWordGone = 0;
    mWordX = 0;
    mWordY = 0;
    mAnimCounter = 0;
    mCodeWordList = mCodeWords;
    // Must come before the fish are made: RegenerateFish picks plaque letters from mLettersNeeded,
    // which this fills.
    StartNewRound();
    // Sized before the fish exist because RegenerateFish gives no letter to an index outside
    // mFishLetters; each NewFish passes the index it is about to take, 0 to 4.
    mFishLetters.assign(kFishCount, ' ');

    for (int n = 0; n < kFishCount; n++)
        mFish.push_back(NewFish());
    // All fish come from the same element, so the first one's picture stands for every fish.
    mRequired.Note(mFish[0]->GetImage(), kFishPath);

    mHookBubbles =
        new Kelv::kelvParticleSystem("data/Particles/grapple_bubbles.psi", nullptr, kParticleRate, true);
    mFireworks =
        new Kelv::kelvParticleSystem("data/Particles/firework_bubbles.psi", nullptr, kParticleRate, true);
    mParticleManager = new Kelv::kelvParticleManager(kParticleRate);
    mLetterExplosion = new Kelv::kelvParticleSystem("data\\Particles\\fish_letter_explode.psi", nullptr,
                                                    kParticleRate, true);

    // Starts the hook pointing straight down from the reel, as it is drawn during the countdown.
    SetHookAtRest();
}

FishGame::~FishGame()
{
    // Any of these pictures may be null here; deleting a null pointer does nothing.
    delete mHookImage;
    delete mPlaqueImage;
    delete mTankImage;
    delete mReelImage;
    for (GameItems::Item* fish : mFish)
        delete fish;
    delete mParticleManager;
    delete mLetterExplosion;
    delete mHookBubbles;
    delete mFireworks;
}

// ---- Tuning and code words ----

void FishGame::LoadFishGlobals()
{
    // The first keys fill the word list and the integers; the last argument is the reader used for
    // every integer key.
    ReadTuningFile(kTuningFile,
                   {
                       TuningKey::Words("CodeWord", &mCodeWords),
                       TuningKey::Integer("PerLetterTimeMultiplier", &PerLetterTimeMultiplier),
                       TuningKey::Integer("BaseTimeValue", &BaseTimeValueFish),
                       TuningKey::Integer("Level", &FISHLEVEL),
                       TuningKey::Integer("VariableFishTimeOnScreen", &VariableFishTimeOnScreen),
                       TuningKey::Integer("MinFishTimeOnScreen", &MinFishTimeOnScreen),
                   },
                   ReadFishInt);
}

std::string FishGame::CodeWordFor(const std::vector<std::string>& words, int level)
{
    // The level indexes the list directly: level 0 plays the first word. With three words, level 3
    // (or any negative level) gets the fallback and a stderr message.
    if (level >= 0 && static_cast<size_t>(level) < words.size())
        return words[static_cast<size_t>(level)];
    std::fprintf(stderr, "fishing game: no code word for level %d in %s (%zu words); playing \"%s\"\n", level,
                 kTuningFile, words.size(), kFallbackCodeWord);
    return kFallbackCodeWord;
}

// The word, clock, letters and found flags of a new round at the game's level.
void FishGame::StartNewRound()
{
    mCodeWord = CodeWordFor(mCodeWordList, mLevel);
    // The clock counts updates, 100 to a shown second. Base 30 with multiplier 0 gives 3000 ticks,
    // shown as 00:30; with multiplier 2 and "ELEVATOR" it is 3000 + 8 × 2 × 100 = 4600, shown as
    // 00:46.
    mClock = BaseTimeValueFish * 100 + static_cast<int>(mCodeWord.size()) * PerLetterTimeMultiplier * 100;
    // Keeps repeated letters: a word with two Es needs two E catches.
    mLettersNeeded = mCodeWord;
    mFound.assign(mCodeWord.size(), false);
}

// ---- Fish ----

GameItems::Item* FishGame::NewFish()
{
    GameItems::Item* fish = NewSprite(kFishItem);
    // The index is the slot the caller will append the fish to, so the new fish gets its letter
    // and skips itself in the overlap check.
    RegenerateFish(fish, static_cast<int>(mFish.size()));
    return fish;
}

void FishGame::RegenerateFish(GameItems::Item* item, int index)
{
    // When the item is not in mFish the index stays -1: the fish still gets a new swim, but no
    // letter.
    if (index == -1)
    {
        for (size_t n = 0; n < mFish.size(); n++)
            if (mFish[n] == item)
                index = static_cast<int>(n);
    }
    auto* fish = dynamic_cast<GameItems::AnimBonusItem*>(item);
    if (fish == nullptr)
        return;
    // Restarts the animation so the fish begins again at its idle phase.
    fish->ResetState();

    Vexa::Image* image = fish->GetImage();
    const int cw = image != nullptr ? image->GetCelWidth() : 0;
    const int ch = image != nullptr ? image->GetCelHeight() : 0;
    const int lane = Vexa::Rand() % 4;
    const int y = LaneY(lane);
    // The fish starts two cel widths beyond the right edge, off screen, and ends at minus twice
    // the cel height.
    int startX = static_cast<int>(mWidth + 2.0 * cw);
    const int endX = static_cast<int>(ch * -2.0);
    // Swim ticks grow by a quarter of VariableFishTimeOnScreen per lane. With the defaults, lane 0
    // takes 300 ticks and lane 3 takes 450 over the same distance, so lower lanes swim slower.
    int swimTime = (VariableFishTimeOnScreen / 4) * lane + MinFishTimeOnScreen;
    int distance = startX - endX;

    fish->SetRotationDegrees(0.0f);
    fish->SetStart(Vexa::TPoint<int>(startX, y));
    fish->SetDestination(Vexa::TPoint<int>(endX, y));
    // Waits 0 to 69 ticks before swimming, which spreads out fish that start together.
    fish->SetTimingMapItem(GameItems::ANIM_IDLE, Vexa::Rand() % 70);
    fish->SetTimingMapItem(GameItems::ANIM_PLAY, swimTime);

    // A fish starting on top of one still waiting at the edge queues behind it, at the same speed.
    for (size_t n = 0; n < mFish.size(); n++)
    {
        if (static_cast<int>(n) == index || !mFish[n]->GetRect().Intersects(fish->GetRect()))
            continue;
        // The ticks needed to cover the 2-cel shift at the current speed (distance / swimTime),
        // truncated. With cw 80, distance 1000 and 300 ticks: 160 / 3.33 gives 48 ticks, so the
        // speed is kept.
        const int extra = static_cast<int>((2.0 * cw) / (static_cast<double>(distance) / swimTime));
        swimTime += extra;
        startX += 2 * cw;
        distance += 2 * cw;
        fish->SetStart(Vexa::TPoint<int>(startX, y));
        fish->SetTimingMapItem(GameItems::ANIM_PLAY, swimTime);
    }

    if (index < 0 || static_cast<size_t>(index) >= mFishLetters.size())
        return;
    char letter = ' ';
    // Two times in three (Rand() % 3 != 0) the plaque gets a needed letter, chosen by occurrence,
    // so a letter needed twice is twice as likely. Otherwise, or once nothing is needed, the
    // plaque is blank.
    if (!mLettersNeeded.empty() && Vexa::Rand() % 3 != 0)
        letter = mLettersNeeded[static_cast<size_t>(Vexa::Rand()) % mLettersNeeded.size()];
    mFishLetters[static_cast<size_t>(index)] = letter;
}

// ---- Hook ----

float FishGame::ReelRadius() const
{
    // Half the reel width, with integer division; the hook hangs this far from the reel point
    // along its direction.
    return mReelImage != nullptr ? static_cast<float>(mReelImage->GetWidth() / 2) : 25.0f;
}

void FishGame::SetHookAtRest()
{
    const int gw = mHookImage != nullptr ? mHookImage->GetCelWidth() : 0;
    mHookDirection = Vexa::VexaVector2(0.0f, 1.0f);
    // Centres the hook cel horizontally on the reel point at the top centre, before it is pushed
    // out along the direction.
    mHookPosition = Vexa::VexaVector2(static_cast<float>(mWidth / 2 - gw / 2), 0.0f);
    mHookPosition += mHookDirection * ReelRadius();
}

Vexa::TPoint<int> FishGame::HookTip() const
{
    const int gw = mHookImage != nullptr ? mHookImage->GetCelWidth() : 0;
    const int gh = mHookImage != nullptr ? mHookImage->GetCelHeight() : 0;
    // The tip is 0.75 of the cel height along the direction from the cel's top centre, the same
    // pivot DrawHook rotates about. Pointing straight down with gh 100, the tip is 75 px below
    // mHookPosition.
    return Vexa::TPoint<int>(static_cast<int>(mHookPosition.x + gw / 2 + mHookDirection.x * 0.75 * gh),
                             static_cast<int>(mHookPosition.y + mHookDirection.y * 0.75 * gh));
}

void FishGame::HookStep()
{
    // Reached only after Update's LeaveIfMissing check has passed, and the hook is a required
    // picture, so it is not null here.
    const int gw = mHookImage->GetCelWidth();
    const int gh = mHookImage->GetCelHeight();
    switch (mHookState)
    {
    case HOOK_AT_REST:
    {
        const int mouseX = mWidgetManager != nullptr ? mWidgetManager->mLastMouseX : 0;
        const int mouseY = mWidgetManager != nullptr ? mWidgetManager->mLastMouseY : 0;
        // Points from the reel point (mWidth / 2, 0) toward the last mouse position, so the
        // resting hook follows the mouse.
        mHookDirection =
            Vexa::VexaVector2(static_cast<float>(mouseX - mWidth / 2), static_cast<float>(mouseY))
                .Normalize();
        mHookPosition = Vexa::VexaVector2(static_cast<float>(mWidth / 2 - gw / 2), 0.0f);
        mHookPosition += mHookDirection * ReelRadius();
        break;
    }
    case HOOK_CASTING:
    {
        // Casts at 5 px per update; reeling back runs at 2.5 px, so a round trip spends twice as
        // long coming back.
        mHookPosition += mHookDirection * 5.0f;
        const Vexa::TPoint<int> tip = HookTip();
        bool caught = false;
        // Fish are tested in mFish order; the first one whose area holds the tip is the catch.
        for (size_t n = 0; n < mFish.size() && !caught; n++)
        {
            if (!mFish[n]->ContainsClick(tip.mX, tip.mY))
                continue;
            caught = true;
            Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FISHGAME_CATCH);
            mHookState = HOOK_REELING_CATCH;
            // The letter moves from the plaque to the hook. A blank fish can be caught too; its
            // space then matches no letter of the word in BringLetterIn.
            mCaughtLetter = mFishLetters[n];
            mFishLetters[n] = ' ';
            mCaughtFish = static_cast<int>(n);
            mHookBubbles->Stop(false);
            // The catch froze the fish; it swims on with a blank plaque.
            if (auto* fish = dynamic_cast<GameItems::AnimBonusItem*>(mFish[n]))
                fish->SetState(GameItems::ANIM_PLAY);
        }
        mHookBubbles->MoveTo(mHookPosition.x + gw / 2, mHookPosition.y, false);
        // A hook that caught something is on its way back whatever the edges say.
        if (!caught && (mHookPosition.x < 0.0f || mHookPosition.x > static_cast<float>(mWidth) ||
                        mHookPosition.y > static_cast<float>(mHeight - gh)))
        {
            Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FISHGAME_MISS);
            mHookState = HOOK_REELING_EMPTY;
            mHookBubbles->Stop(false);
        }
        break;
    }
    case HOOK_REELING_EMPTY:
    case HOOK_REELING_CATCH:
        // Reels back along the cast direction. Once above the reel line, the next rest step places
        // the hook again from the mouse.
        mHookPosition -= mHookDirection * 2.5f;
        if (mHookPosition.y < 0.0f)
        {
            if (mHookState == HOOK_REELING_EMPTY)
                mHookState = HOOK_AT_REST;
            else
                BringLetterIn();
        }
        break;
    default:
        break;
    }
}

void FishGame::BringLetterIn()
{
    // Removes one occurrence only. With "ELEVATOR", the first E caught lights index 0 and the
    // second lights index 2, because the loop takes the first E not yet found.
    const size_t needed = mLettersNeeded.find(mCaughtLetter);
    if (needed != std::string::npos)
        mLettersNeeded.erase(needed, 1);
    for (size_t k = 0; k < mCodeWord.size(); k++)
    {
        if (mCodeWord[k] == mCaughtLetter && !mFound[k])
        {
            mFound[k] = true;
            AddCodeWordParticles(static_cast<int>(k));
            break;
        }
    }
    mHookState = HOOK_AT_REST;
    mCaughtLetter = 0;
    mCaughtFish = -1;
    // The last needed letter wins the round at once, during this HookStep, which Update checks
    // before it counts the clock down.
    if (mLettersNeeded.empty())
        Win();
}

// ---- Update ----

void FishGame::AddedToManager(Vexa::WidgetManager* manager)
{
    MiniGame::AddedToManager(manager);
    // Zeroed so the countdown thresholds in kCountdown count from when the game joins the manager.
    mUpdateCount = 0;
}

void FishGame::Update()
{
    // Particles and counters run even while the hint is open, so bursts and bubbles finish behind
    // it.
    mHookBubbles->Update(kStep);
    mParticleManager->Update(kStep);
    Vexa::Widget::Update();
    if (mUpdateCount % 5 == 0)
        mAnimCounter++;
    // Below 2000 ticks (00:19 on the clock) the red flag toggles every 50 updates. The clock is
    // frozen after a win or loss, so the flag keeps toggling.
    if (mUpdateCount % 50 == 0 && mClock < 2000)
        mClockBlink = !mClockBlink;
    if (mHintOpen)
        return;
    // A game missing its hook or plaque leaves here, before any code below reads those pictures.
    if (mRequired.LeaveIfMissing(this))
        return;

    for (size_t n = 0; n < mFish.size(); n++)
    {
        GameItems::Item* fish = mFish[n];
        fish->Update();
        auto* animated = dynamic_cast<GameItems::AnimBonusItem*>(fish);
        // A fish gets a new swim when its animation reaches the stop phase or when it is wholly
        // past the left edge.
        if (animated != nullptr && (animated->GetState() == GameItems::ANIM_STOP ||
                                    fish->GetPosition().mX < -fish->GetRect().mWidth))
            RegenerateFish(fish, static_cast<int>(n));
    }

    if (InCountdown())
    {
        if (CountdownStep(kCountdown))
        {
            Vexa::gVexaAppBase->SetCursor(0);
            mGameState = STATE_PLAYING;
        }
        return;
    }
    switch (mGameState)
    {
    case STATE_PLAYING:
        HookStep();
        // Bringing in the last letter ends play: the clock stops with the win.
        if (mGameState != STATE_PLAYING)
            break;
        // One tick per update; 0 or below loses the round.
        mClock--;
        if (mClock <= 0)
            Lose();
        break;
    case STATE_WON:
        // This adds a second step to the one made above for every fifth update, so the wave runs
        // twice as fast in the end states.
        if (mUpdateCount % 5 == 0)
            mAnimCounter++;
        if (mUpdateCount % 80 == 0 && mCodeWord.empty())
            AddRandomFireWorks();
        // Every 50 updates the last letter bursts and is cut off. "ELEVATOR" takes 8 such steps,
        // after which mWordGone switches Draw to the winning text.
        if (mUpdateCount % 50 == 0 && !mCodeWord.empty())
        {
            AddWinParticles(static_cast<int>(mCodeWord.size()) - 1);
            Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FISHGAME_STAT);
            mCodeWord.pop_back();
            if (mCodeWord.empty())
                mWordGone = 1;
        }
        break;
    case STATE_LOST:
        if (mUpdateCount % 5 == 0)
            mAnimCounter++;
        // A lost word empties twice as fast as a won one, bursting in the small word row.
        if (mUpdateCount % 25 == 0 && !mCodeWord.empty())
        {
            AddCodeWordParticles(static_cast<int>(mCodeWord.size()) - 1);
            Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FISHGAME_STAT);
            mCodeWord.pop_back();
        }
        break;
    default:
        break;
    }
}

void FishGame::Win()
{
    Vexa::gVexaAppBase->SetCursor(0);
    mGameState = STATE_WON;
    mUpdateCount = 0;
    Vexa::Font* font = Vexa::FONT_FISHGAME_OVER;
    const int width = font != nullptr ? font->StringWidth(mCodeWord) : 0;
    const int height = font != nullptr ? font->GetHeight() : 0;
    // Centres the large word, 15 px below the middle, measured while mCodeWord still holds the
    // whole word.
    mWordX = mWidth / 2 - width / 2;
    mWordY = mHeight / 2 - height / 2 + 15;
    mHookBubbles->Stop(false);
    EnterWon();
    // Kept so AddWinParticles lays the shrinking word out with the full word's wave period.
    mWinWordWidth = width;
}

void FishGame::Lose()
{
    Vexa::gVexaAppBase->SetCursor(0);
    mGameState = STATE_LOST;
    // Restarts the update count so the end animations time from the loss.
    mUpdateCount = 0;
    mHookBubbles->Stop(false);
    EnterLost();
}

// ---- Input ----

void FishGame::MouseEnter()
{
    if (mGameState == STATE_PLAYING)
        Vexa::gVexaAppBase->SetCursor(0);
}

void FishGame::MouseUp(int x, int y, int button, int clickCount)
{
    // Only the left button (0) acts. While a required picture is missing, clicks are ignored until
    // Update leaves the game.
    if (button != 0 || mRequired.AnyMissing())
        return;
    if (mGameState == STATE_PLAYING && mHookState == HOOK_AT_REST)
    {
        Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FISHGAME_CAST);
        // With the mouse exactly on the reel point the hook has no direction: it goes straight down.
        if (mHookDirection.x == 0.0f && mHookDirection.y == 0.0f)
            SetHookAtRest();
        mHookState = HOOK_CASTING;
        // The bubbles start at the hook's top centre, the point HookStep moves them to while
        // casting.
        mHookBubbles->FireAt(mHookPosition.x + mHookImage->GetCelWidth() / 2, mHookPosition.y);
    }
    else if (mGameState == STATE_WON && mCodeWord.empty())
        FinishWonGame();
}

void FishGame::OnReplay()
{
    // Also clears the red clock from a round that ran low.
    mClockBlink = 0;
    mGameState = COUNTDOWN_START;
    mHookState = HOOK_AT_REST;
    mCaughtLetter = 0;
    mCaughtFish = -1;
    mWordGone = 0;
    mWordX = 0;
    mWordY = 0;
    mAnimCounter = 0;
    // A fresh word and clock for the level, with the found flags cleared; the fish keep their
    // current swims and letters.
    StartNewRound();
    SetHookAtRest();
    // The exit link is back for the new round, whatever the last round ended with.
    if (mExitLink->mParent == nullptr)
        AddWidget(mExitLink);
}
} // namespace MiniGames
