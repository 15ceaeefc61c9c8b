// The fly swatting mini-game: flights, the swat, the clock, the end sequence and the drawing.
#include "minigames/flygame.h"

#include <algorithm>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "core/PerfTimer.h"
#include "display/DDImage.h"
#include "graphics/AnimInfo.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"
#include "items/AnimBonusItem.h"
#include "items/AnimPlayback.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "rasterizer/SWTri.h"
#include "resids/Res.h"
#include "room/BonusText.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

// Level-scaled tuning, shared by every FlyGame: each construction rereads the tuning file into
// these, and only the keys the file holds replace the values already here.
int PerLevelTimeMultiplier = 1;
int BaseTimeValue = 30;
int PerLevelNeededMultiplier = 1;
int BaseNeededValue = 40;
int FLYLEVEL = 1;
// Program-wide background picture. The destructor frees it and sets it back to null, so a game
// with no "Background" key draws plain white.
Vexa::Image* bgImage = nullptr;

namespace MiniGames
{
namespace
{
constexpr int kFlySong = 6;
// The three countdown thresholds handed to CountdownStep on every update while the countdown runs.
constexpr MiniGame::CountdownEnds kCountdown = {300, 400, 500};
constexpr int kFlyCount = 10;
constexpr float kParticleRate = 20.0f;
constexpr float kStep = 0.01f; // seconds of particle time per update
// Number of updates after a click during which the active swatter is drawn instead of the resting
// one.
constexpr int kActiveSwatterTicks = 35;
const char* const kTuningFile = "data/GameTuning/fly.xml";
const char* const kSwatterPath = "images/FlyGame/swatter";
const char* const kSwatterActivePath = "images/FlyGame/swatter_active";
const char* const kSplatPath = "images/FlyGame/splat";
const char* const kBorderPath = "images/FlyGame/Border_flys";
const char* const kPaperPath = "images/aged_paper_mixed";
const char* const kFlyPath = "images/fly";

// Every fly starts from this element; its flight is replaced at once.
const char* const kFlyItem =
    "<Item item_type=\"anim_bonus_item\" additive=\"false\" decoration=\"true\" name=\"bonus_fly\" "
    "path=\"images/fly\" rotation=\"-2.356196\" alpha=\"255\" position=\"334,601\" shade=\"255\" "
    "scale=\"1.000000\" idle_time=\"200\" start_time=\"0\" play_time=\"300\" stop_time=\"6000\" "
    "idle_frames=\"0,0\" start_frames=\"0,0\" play_frames=\"0,1\" stop_frames=\"0,0\" frame_delay=\"12\" "
    "cols=\"2\" rows=\"1\" bonus_type=\"0\" start_point=\"307,637\" end_point=\"850,-98\"/>";

// This alpha is shared by the text shadow and the countdown and result titles.
constexpr int kShadowAlpha = 164;
const Vexa::Color kShadow(0, 0, 0, kShadowAlpha);

// The picture as a strip of three cels playing forward and back, one cel every frameDelay ticks.
Vexa::Image* LoadSwatter(const char* path, int frameDelay)
{
    // The picture is reshaped in place into three columns and one row, and then given a new
    // animation description.
    Vexa::Image* image = Vexa::gVexaAppBase->GetImage(path, true);
    if (image == nullptr)
        return nullptr;
    image->mNumCols = 3;
    image->mNumRows = 1;
    // Deleting the old animation description first keeps it from leaking when the new one replaces
    // it.
    delete image->mAnimInfo;
    image->mAnimInfo = new Vexa::AnimInfo();
    image->mAnimInfo->mAnimType = Vexa::AnimType_PingPong;
    image->mAnimInfo->mFrameDelay = frameDelay;
    // Builds the ping-pong cel timing over the three cels just set up.
    image->mAnimInfo->Compute(3, 0, 0);
    return image;
}

Kelv::kelvParticleSystem* LoadSystem(const char* path)
{
    // Every particle system here runs at kParticleRate. The caller owns the returned system.
    return new Kelv::kelvParticleSystem(path, nullptr, kParticleRate, true);
}
} // namespace

FlyGame::FlyGame(GamePlay::MiniGameListener* model, int level)
    : MiniGame(model, level, MINIGAME_FLY, kFlySong), mSwatter(nullptr), mSwatterActive(nullptr),
      mSplatImage(nullptr), mBorder(nullptr), mPaper(nullptr), mTimeLeft(0), mEndPhase(END_PAPER_SLIDING),
      mPaperRect(0, 0, 0, 0), mSplatTemplate(nullptr), mClouds(nullptr), mBlink(0), mSwatCounter(0)
{
    // The flipped plate behind the clock is drawn through a matrix, in software too.
    Vexa::SWTri_AddAllDrawTriFuncs();
    // Lets the game take input focus.
    mWantsFocus = true;

    mSwatter = LoadSwatter(kSwatterPath, 15);
    mSwatterActive = LoadSwatter(kSwatterActivePath, 7);
    mPaper = Vexa::gVexaAppBase->GetImage(kPaperPath, true);
    mBorder = Vexa::gVexaAppBase->GetImage(kBorderPath, true);
    mSplatImage = Vexa::gVexaAppBase->GetImage(kSplatPath, true);
    // Each picture is registered with mRequired. If any is null, Update leaves the game, and both
    // Draw and MouseUp skip all play.
    mRequired.Note(mSwatter, kSwatterPath);
    mRequired.Note(mSwatterActive, kSwatterActivePath);
    mRequired.Note(mPaper, kPaperPath);
    mRequired.Note(mBorder, kBorderPath);
    mRequired.Note(mSplatImage, kSplatPath);

    if (mPaper != nullptr)
    {
        const int celWidth = mPaper->GetCelWidth();
        const int celHeight = mPaper->GetCelHeight();
        // The paper is centred across the width, and its y of minus its own height places it just
        // above the top edge. EndStep later slides it down.
        mPaperRect = Vexa::TRect<int>((mWidth - celWidth) / 2, -celHeight, celWidth, celHeight);
    }

    LoadFlyGlobals();
    // These are the same starting values that OnReplay restores.
    mGameState = COUNTDOWN_START;
    mEndPhase = END_PAPER_SLIDING;
    // Example: at level 2, GetPlayTime gives (2·1+30)·100 = 3200 ticks, which the clock shows as
    // 00:32.
    mTimeLeft = GetPlayTime();

    for (int n = 0; n < kFlyCount; n++)
        mFlies.push_back(NewFly());
    // Only the first fly's picture is checked, so this needs kFlyCount to be at least 1.
    mRequired.Note(mFlies[0]->GetImage(), kFlyPath);

    // Trails are created in step with the flies, and the index pairs them: trail n follows fly n.
    for (int n = 0; n < kFlyCount; n++)
        mTrails.push_back(LoadSystem("data/Particles/fly_beams.psi"));
    // The splat system is never drawn itself. Swat copies its description into a fresh system for
    // each hit.
    mSplatTemplate = LoadSystem("data/Particles/fly_die.psi");
    // Trails and clouds start already running, so the screen is not empty when play begins.
    for (Kelv::kelvParticleSystem* trail : mTrails)
        for (int n = 0; n < 1000; n++)
            trail->Update(kStep);
    // The clouds get the same warm-up: 1000 steps of 0.01 give 10 seconds of particle time before
    // the first frame.
    mClouds = LoadSystem("data/Particles/Clouds.psi");
    for (int n = 0; n < 1000; n++)
        mClouds->Update(kStep);
    mClouds->Fire();
    mSwatCounter = 0;
}

// Frees everything the constructor, LoadFlyGlobals and Swat created, including any splats still
// running.
FlyGame::~FlyGame()
{
    delete mSwatter;
    delete mSwatterActive;
    delete mSplatImage;
    delete mBorder;
    delete mPaper;
    delete bgImage;
    bgImage = nullptr;
    for (GameItems::Item* fly : mFlies)
        delete fly;
    for (Kelv::kelvParticleSystem* trail : mTrails)
        delete trail;
    for (Splat& splat : mSplats)
        delete splat.mSystem;
    delete mClouds;
    delete mSplatTemplate;
}

// ---- Tuning ----

void FlyGame::LoadFlyGlobals()
{
    // The background is loaded even from an empty text.
    ReadTuningFile(kTuningFile,
                   {
                       TuningKey::Integer("PerLevelTimeMultiplier", &PerLevelTimeMultiplier),
                       TuningKey::Picture("Background", &bgImage, true),
                       TuningKey::Integer("PerLevelNeededMultiplier", &PerLevelNeededMultiplier),
                       TuningKey::Integer("BaseNeededValue", &BaseNeededValue),
                       TuningKey::Integer("BaseTimeValue", &BaseTimeValue),
                       TuningKey::Integer("Level", &FLYLEVEL),
                   },
                   ReadFlyInt);
}

int FlyGame::GetNeeded() const
{
    // Example: at level 2 with the defaults this gives 2·1+40 = 42, and isWinner then needs 43
    // caught.
    return mLevel * PerLevelNeededMultiplier + BaseNeededValue;
}

int FlyGame::GetPlayTime() const
{
    // The result is in ticks of PlayStep. Each displayed clock second is 100 ticks.
    return (mLevel * PerLevelTimeMultiplier + BaseTimeValue) * 100;
}

bool FlyGame::isWinner()
{
    // A strict comparison: catching exactly the needed number is not yet a win.
    return mStats.mEnergyCaught > GetNeeded();
}

// ---- Flies ----

GameItems::Item* FlyGame::NewFly()
{
    // NewSprite builds the fly from the fixed kFlyItem element. RegenerateFly then replaces that
    // element's path and timings before the fly is ever updated.
    GameItems::Item* fly = NewSprite(kFlyItem);
    RegenerateFly(fly);
    return fly;
}

void FlyGame::RegenerateFly(GameItems::Item* item)
{
    // NewSprite and mFlies deal in the base Item type, so the cast is needed to reach the
    // animation setters.
    auto* fly = dynamic_cast<GameItems::AnimBonusItem*>(item);
    if (fly == nullptr)
        return;
    // Each new flight, whether from the start, a finished flight or a swat, adds one to the total
    // energy shown in the statistics.
    mStats.mTotalEnergy++;
    fly->ResetState();

    const int W = mWidth;
    const int H = mHeight;
    Vexa::Image* image = fly->GetImage();
    // Without a picture the margins become 0, and flights then start and end exactly on the screen
    // edge.
    const int w = image != nullptr ? image->GetCelWidth() : 0;
    const int h = image != nullptr ? image->GetCelHeight() : 0;
    Vexa::TPoint<int> start(0, 0);
    Vexa::TPoint<int> destination(0, 0);
    // Each edge is picked with one chance in four. Flights begin and end about two cel sizes
    // beyond the screen, so a fly enters and leaves unseen.
    switch (Vexa::Rand() % 4)
    {
    case 0: // top to bottom
        // Start x lies in [-25, W+24], and destination x lies in [25, W-1].
        start.mX = Vexa::Rand() % (W + 50) - 25;
        destination.mX = Vexa::Rand() % (W - 25) + 25;
        start.mY = -2 * h;
        destination.mY = H + 2 * h;
        break;
    case 1: // bottom to top
    {
        // Example: with W = 800 and a = 100, the fly goes from (100, H+2h) up to (750, -2h). The
        // range of a, [25, W-26], keeps both ends near the screen.
        const int a = Vexa::Rand() % (W - 50) + 25;
        start = Vexa::TPoint<int>(a, H + 2 * h);
        destination = Vexa::TPoint<int>(W - a + 50, -2 * h);
        break;
    }
    case 2: // left to right; the left margin counts cel heights
        start.mY = Vexa::Rand() % (H + 50) - 25;
        destination.mY = Vexa::Rand() % (H - 50) + 25;
        start.mX = -2 * h;
        destination.mX = W + 2 * w;
        break;
    default: // right to left
        start.mY = Vexa::Rand() % (H + 50) - 25;
        destination.mY = Vexa::Rand() % (H - 50) + 25;
        start.mX = W + 2 * w;
        destination.mX = -2 * h;
        break;
    }
    fly->SetStart(start);
    fly->SetDestination(destination);
    // The fly waits 0 to 199 ticks idle before it moves. Its crossing then takes 100 to 299 ticks.
    const int idle = Vexa::Rand() % 200;
    fly->SetTimingMapItem(GameItems::ANIM_IDLE, idle);
    const int play = Vexa::Rand() % 200 + 100;
    fly->SetTimingMapItem(GameItems::ANIM_PLAY, play);
}

void FlyGame::TrailPoint(GameItems::Item* fly, float* x, float* y)
{
    // The trail point is the centre of the fly's rectangle, measured from its position.
    const Vexa::TPoint<int> position = fly->GetPosition();
    const Vexa::TRect<int> rect = fly->GetRect();
    *x = static_cast<float>(position.mX + rect.mWidth / 2);
    *y = static_cast<float>(position.mY + rect.mHeight / 2);
}

// ---- Update ----

void FlyGame::Update()
{
    // While the hint is open, nothing advances: no clouds, no clock and no countdown.
    if (mHintOpen)
        return;
    // A missing required picture makes the game leave at once, before any state is touched.
    if (mRequired.LeaveIfMissing(this))
        return;
    Vexa::VexaPerf::StartTiming("FLY_UPDATE");
    mClouds->Update(kStep);
    // This counter also serves as the swatter's animation tick and as the time since the last
    // click, so it runs in every state.
    mSwatCounter++;
    // Below 2000 ticks (20 clock seconds), the clock colour flips every 50 updates. Only OnReplay
    // resets mBlink.
    if (mUpdateCount % 50 == 0 && mTimeLeft < 2000)
        mBlink = !mBlink;
    Vexa::Widget::Update();

    if (InCountdown())
    {
        // The flies, trails and clock already run while "go" is shown.
        const bool go = mGameState == COUNTDOWN_GO;
        if (CountdownStep(kCountdown))
            StartPlay();
        if (go)
            PlayStep();
    }
    else if (mGameState == STATE_PLAYING)
        PlayStep();
    else if (mGameState == STATE_FINISHED)
        EndStep();
    Vexa::VexaPerf::StopTiming("FLY_UPDATE");
}

void FlyGame::StartPlay()
{
    // The play cursor is set here and again on MouseEnter during play. Cursor 0 is restored when
    // play ends.
    Vexa::gVexaAppBase->SetCursor(11);
    mGameState = STATE_PLAYING;
    for (size_t n = 0; n < mFlies.size(); n++)
    {
        float x = 0.0f;
        float y = 0.0f;
        TrailPoint(mFlies[n], &x, &y);
        // Each trail starts at its own fly's centre. Fly n and trail n must stay paired by index.
        mTrails[n]->FireAt(x, y);
    }
}

void FlyGame::PlayStep()
{
    // n only advances when nothing is erased, because an erase shifts the next splat into slot n.
    for (size_t n = 0; n < mSplats.size();)
    {
        mSplats[n].mSystem->Update(kStep);
        // A splat's system is freed and dropped once its age reads -2.0.
        if (mSplats[n].mSystem->GetAge() == -2.0f)
        {
            delete mSplats[n].mSystem;
            mSplats.erase(mSplats.begin() + static_cast<std::ptrdiff_t>(n));
        }
        else
            n++;
    }
    for (GameItems::Item* fly : mFlies)
    {
        fly->Update();
        auto* animated = dynamic_cast<GameItems::AnimBonusItem*>(fly);
        // A fly that finished its flight without being swatted gets a new flight right away, so
        // ten are always in the air.
        if (animated != nullptr && animated->GetState() == GameItems::ANIM_STOP)
            RegenerateFly(fly);
    }
    for (size_t n = 0; n < mTrails.size(); n++)
    {
        mTrails[n]->Update(kStep);
        float x = 0.0f;
        float y = 0.0f;
        TrailPoint(mFlies[n], &x, &y);
        // The trail's emitter is moved to follow its fly after the trail's own update.
        mTrails[n]->MoveTo(x, y, false);
    }
    // One tick is used per PlayStep. The game ends on the step that brings mTimeLeft to zero or
    // below.
    mTimeLeft--;
    if (mTimeLeft > 0)
        return;
    Vexa::gVexaAppBase->SetCursor(0);
    mGameState = STATE_FINISHED;
    // The update count is reset on entering the finished state, the same way Swat does it.
    mUpdateCount = 0;
    if (!isWinner())
        EnterLost();
    else
        EnterWon();
}

void FlyGame::EndStep()
{
    if (mEndPhase == END_PAPER_SLIDING)
    {
        // Example: with H = 600 and a 400-pixel paper, the rest point is y = 100. Starting from
        // -400 at 5 pixels per update, the paper arrives after 100 updates.
        const int restY = (mHeight - mPaperRect.mHeight) / 2;
        if (mPaperRect.mY < restY)
        {
            // std::min clamps the last step, so the paper lands exactly on restY and the equality
            // test below can fire.
            mPaperRect.mY = std::min(mPaperRect.mY + 5, restY);
            if (mPaperRect.mY == restY)
                mEndPhase = END_REVEALING;
        }
        else
            mEndPhase = END_REVEALING;
    }
    else if (mEndPhase == END_REVEALING)
    {
        // The statistics advance one reveal step per update. The phase becomes complete when
        // mStats.Update reports it is done.
        if (mStats.Update())
            mEndPhase = END_COMPLETE;
    }
}

// ---- Input ----

void FlyGame::MouseEnter()
{
    if (mGameState == STATE_PLAYING)
        Vexa::gVexaAppBase->SetCursor(11);
}

void FlyGame::MouseUp(int x, int y, int button, int clickCount)
{
    // Only the left button counts, and no input is taken while a required picture is missing.
    if (button != 0 || mRequired.AnyMissing())
        return;
    if (mGameState == STATE_PLAYING)
        Swat(x, y);
    else if (mGameState == STATE_FINISHED)
    {
        // In the revealing phase, a click calls mStats.Finish. In the complete phase, only a
        // winner's click leaves from here.
        if (mEndPhase == END_REVEALING)
            mStats.Finish();
        else if (mEndPhase == END_COMPLETE && isWinner())
            FinishWonGame();
    }
}

void FlyGame::Swat(int x, int y)
{
    // Restarting the counter shows the active swatter for the next kActiveSwatterTicks updates.
    mSwatCounter = 0;
    const int celWidth = mSwatter->GetCelWidth();
    const int celHeight = mSwatter->GetCelHeight();
    // The hit area is one swatter cel centred on the click point. Any fly rectangle that overlaps
    // it counts.
    const Vexa::TRect<int> swatter(x - celWidth / 2, y - celHeight / 2, celWidth, celHeight);
    int count = 0;
    for (GameItems::Item* fly : mFlies)
    {
        const Vexa::TRect<int> rect = fly->GetRect();
        if (!rect.Intersects(swatter))
            continue;
        Splat splat(rect);
        // Each hit gets its own system built from the template's description. The system is freed
        // by PlayStep when it ends, or by the destructor.
        splat.mSystem = new Kelv::kelvParticleSystem(&mSplatTemplate->mInfo, kParticleRate);
        splat.mSystem->mAdditive = 1;
        const Vexa::TPoint<int> position = fly->GetPosition();
        // The burst is fired at the fly's position, whereas trails use the rectangle's centre.
        splat.mSystem->FireAt(static_cast<float>(position.mX), static_cast<float>(position.mY));
        mSplats.push_back(splat);
        // The swatted fly starts a fresh flight at once, which also adds one more to the total
        // energy.
        RegenerateFly(fly);
        count++;
    }

    if (count == 0)
    {
        Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FLY_MISS);
        mStats.mTotalMisses++;
    }
    else
    {
        Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FLY_SWAT);
        const char* key = nullptr;
        // Example: three flies under one swat count as a triple swat, show the triple text and add
        // 3 to mEnergyCaught. A single hit shows no text, and five or more count as a super swat.
        switch (count)
        {
        case 1:
            break;
        case 2:
            key = "IDS_DOUBLE_SWAT";
            mStats.mDoubleSwats++;
            break;
        case 3:
            key = "IDS_TRIPLE_SWAT";
            mStats.mTripleSwats++;
            break;
        case 4:
            key = "IDS_QUAD_SWAT";
            mStats.mQuadSwats++;
            break;
        default:
            key = "IDS_SUPER_SWAT";
            mStats.mSuperSwats++;
            break;
        }
        if (key != nullptr)
            AddWidget(new BonusText(Vexa::gVexaAppBase->GetString(key), x, y, Vexa::Color::Black,
                                    Vexa::FONT_ITEMCOUNT));
        mStats.mTotalHits++;
        // Energy grows by the number of flies hit, while hits grow by one per successful click.
        mStats.mEnergyCaught += count;
    }

    // The win is checked after every click, so reaching the goal ends play before the clock runs
    // out.
    if (isWinner())
    {
        Vexa::gVexaAppBase->SetCursor(0);
        mGameState = STATE_FINISHED;
        mUpdateCount = 0;
        EnterWon();
    }
}

void FlyGame::ButtonPress(int id)
{
    // Button 0 is the exit link. It stops taking the mouse before the frame handles the press.
    if (id == 0)
        mExitLink->mAcceptsMouse = false;
    MiniGame::ButtonPress(id);
}

void FlyGame::OnReplay()
{
    // Flies, trails and splats keep their current state, and only the counters, phases and clock
    // are reset.
    mGameState = COUNTDOWN_START;
    mEndPhase = END_PAPER_SLIDING;
    mBlink = 0;
    mTimeLeft = GetPlayTime();
    mStats = FlyStats();
}

// ---- Drawing ----

void FlyGame::WriteShadowed(Vexa::Graphics* g, const Vexa::TRect<int>& rect, const std::string& text,
                            const Vexa::Color& colour, int justification)
{
    // Draws the text with the shared dark shadow, offset by 2.
    RenderTextWithShadow(g, rect, text, colour, justification, kShadow, 2);
}

void FlyGame::Draw(Vexa::Graphics* g)
{
    Vexa::VexaPerf::StartTiming("FLY_DRAW");
    const int W = mWidth;
    const int H = mHeight;
    // The drawing order sets the layering: background or white, border, flipped plate, clouds,
    // then the state's own layer, with the button plate on top.
    if (bgImage != nullptr)
        g->DrawImage(bgImage, 0, 0);
    else
    {
        g->SetColor(Vexa::Color::White);
        g->FillRect(0, 0, W, H);
    }
    if (mBorder != nullptr)
        g->DrawImage(mBorder, 0, 0);

    Vexa::Image* plate = Vexa::IMAGE_BUTTON_NORMAL;
    if (plate != nullptr)
    {
        Vexa::Transform flip;
        // Scaling y by -1 mirrors the plate vertically, centred near the top-right corner.
        flip.Scale(1.0f, -1.0f);
        g->DrawImageTransform(plate, flip, static_cast<float>(W - plate->GetWidth() / 2),
                              static_cast<float>(plate->GetHeight() / 2));
    }
    // The clouds are updated in every mode, but drawn only with a 3D renderer.
    if (g->Is3D())
        mClouds->Render(g);

    if (mRequired.AnyMissing())
    {
        // Nothing to play with: the game leaves at its first update.
    }
    else if (mGameState == STATE_FINISHED)
        DrawEnd(g);
    else if (mGameState == STATE_PLAYING)
        DrawPlay(g);
    else
    {
        if (mHintOpen)
        {
            // This early return skips the button plate. The timer is stopped first, so every
            // StartTiming keeps its matching StopTiming.
            Vexa::VexaPerf::StopTiming("FLY_DRAW");
            return;
        }
        if (CountdownKey() != nullptr)
            DrawMiddleTitle(g, CountdownKey(), kShadowAlpha);
    }
    DrawButtonPlate(g);
    Vexa::VexaPerf::StopTiming("FLY_DRAW");
}

void FlyGame::DrawPlay(Vexa::Graphics* g)
{
    const int W = mWidth;
    for (Splat& splat : mSplats)
        splat.mSystem->Render(g);
    for (Kelv::kelvParticleSystem* trail : mTrails)
        trail->Render(g);

    Vexa::Font* font = Vexa::FONT_DOOR;
    if (font != nullptr)
    {
        g->SetFont(font);
        // Example: 3250 ticks are 32 seconds, which shows as "00:32".
        const int seconds = mTimeLeft / 100;
        const std::string clock = Vexa::StrFormat("%02i:%02i", seconds / 60, seconds % 60);
        WriteShadowed(g, Vexa::TRect<int>(W - 120, 8, font->StringWidth(clock), font->GetHeight()), clock,
                      mBlink ? Vexa::Color(255, 0, 0) : Vexa::Color(246, 220, 171), 0);
        // The count of flies needed is clamped so it never shows a negative number.
        const int left = std::max(GetNeeded() - mStats.mEnergyCaught, 0);
        const std::string needed =
            Vexa::StrFormat("%s: %i", Vexa::gVexaAppBase->GetString("IDS_FLIES_NEEDED").c_str(), left);
        // The needed count is drawn green once the player is winning, and red until then.
        WriteShadowed(g, Vexa::TRect<int>(0, 8, W - 415, font->GetHeight()), needed,
                      isWinner() ? Vexa::Color(0, 255, 0) : Vexa::Color(255, 0, 0), 0);
    }

    // mSwatCounter also selects the cel within the chosen strip.
    Vexa::Image* swatter = mSwatCounter < kActiveSwatterTicks ? mSwatterActive : mSwatter;
    int mouseX = 0;
    int mouseY = 0;
    // Without a widget manager the swatter is drawn centred on (0, 0).
    if (mWidgetManager != nullptr)
    {
        mouseX = mWidgetManager->mLastMouseX;
        mouseY = mWidgetManager->mLastMouseY;
    }
    g->DrawImageAnim(swatter, mouseX - swatter->GetCelWidth() / 2, mouseY - swatter->GetCelHeight() / 2,
                     mSwatCounter);
}

void FlyGame::DrawEnd(Vexa::Graphics* g)
{
    const int W = mWidth;
    const int H = mHeight;
    Vexa::Image* plate = Vexa::IMAGE_BUTTON_NORMAL;
    // Only a losing player gets the replay plate, in the bottom-left corner.
    if (!isWinner() && plate != nullptr)
        DrawReplayPlate(g, 0, H - plate->GetHeight());
    g->SetFont(Vexa::FONT_ITEMCOUNT);
    // Only the paper's first cel is drawn, at its current sliding position.
    g->DrawImage(mPaper, mPaperRect.mX, mPaperRect.mY, mPaper->GetCelRect(0));
    if (mEndPhase >= END_REVEALING && Vexa::FONT_ITEMCOUNT != nullptr)
    {
        // The labels and the values share one column inset 50 pixels on each side. Labels are
        // left-justified (-1) and values right-justified (1), so they line up in two columns.
        const Vexa::TRect<int> column(mPaperRect.mX + 50, mPaperRect.mY + 50, mPaperRect.mWidth - 100,
                                      mPaperRect.mHeight - 100);
        const Vexa::Color yellow(255, 255, 0);
        WriteShadowed(g, column, FlyStats::kLabels, yellow, -1);
        WriteShadowed(g, column, mStats.GetStatsString(), yellow, 1);
    }
    if (mEndPhase == END_COMPLETE && Vexa::FONT_CLOCK != nullptr)
    {
        const std::string result =
            Vexa::gVexaAppBase->GetString(isWinner() ? "IDS_YOU_WIN" : "IDS_TRY_AGAIN");
        // The result line sits just below the paper, centred across the full width.
        DrawCentredText(
            g, Vexa::FONT_CLOCK, result,
            Vexa::TRect<int>(0, mPaperRect.mY + mPaperRect.mHeight, W, Vexa::FONT_CLOCK->GetHeight()), 0,
            kShadowAlpha, false);
        // The item-count font is restored after the result title is drawn.
        g->SetFont(Vexa::FONT_ITEMCOUNT);
    }
}
} // namespace MiniGames
