// The match-3 mini-game.
#include "minigames/match3game.h"

#include <algorithm>

#include "CFileFind.h"
#include "PakInterface.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "match3/gametile.h"
#include "match3/rectgameboard.h"
#include "match3/tileanim.h"
#include "resids/Res.h"
#include "room/BonusText.h"
#include "widgets/WidgetManager.h"

int COLUMNS = 4;
int ROWS = 4;
int MAXPIECES = 4;
int BOARDX = 0;
int BOARDY = 0;
int COMBO3SCORE = 100;
int COMBO4SCORE = 150;
int COMBO5SCORE = 200;
int COMBO6SCORE = 250;
int ULTIMATECOMBOSCORE = 300;
int PerPopMultiplier = 5;
int ProgressDecayMultiplier = 100;
int ProgressDecayIntercept = 0;
int LEVEL = 1;
Vexa::Image* bgImageMatch3 = nullptr;

namespace MiniGames
{
namespace
{
constexpr int kMatch3Song = 4;
constexpr int kShadowAlpha = 128;
constexpr int kGetReadyTicks = 300;
constexpr int kMaxBoardSize = 20; // columns or rows
constexpr int kMaxPieceKinds = 64;
constexpr int kNoticeTicks = 500;
const char* const kTuningFile = "data/GameTuning/Match3.xml";
// The order matches PieceImage: index 0 fills gTileImage1, and so on.
const char* const kPieceNames[4] = {"bandito", "king", "queen", "jack"};

// Returns the address of a program-wide picture slot, so the caller can both release and replace
// the picture; kind must be 0 to 3.
Vexa::Image** PieceImage(int kind)
{
    Vexa::Image** globals[4] = {&TileImages::gTileImage1, &TileImages::gTileImage2, &TileImages::gTileImage3,
                                &TileImages::gTileImage4};
    return globals[kind];
}
} // namespace

Match3Game::Match3Game(GamePlay::MiniGameListener* model, int level)
    : MiniGame(model, level, MINIGAME_MATCH3, kMatch3Song), mNotWon(1), mBoard(nullptr), mMeterImage(nullptr),
      mMeter(50), mLastPopCount(0), mPopDisplayTicks(0), mLastCombo(0), mComboDisplayTicks(0), mNoMoves(0)
{
    // Runs before OnShown makes the board.
    SwitchTileImages(level);
    mMeterImage = Vexa::gVexaAppBase->GetImage("images/match3/progress_bar", true);
    mGameState = STATE_GET_READY;
    mUpdateCount = 0;
    // These are shared globals, made only while null. The destructor deletes them and nulls them
    // again, so the next game object makes fresh ones.
    if (gParticleManager == nullptr)
        gParticleManager = new Kelv::kelvParticleManager(20.0f);
    if (gMatch3Explode == nullptr)
        gMatch3Explode =
            new Kelv::kelvParticleSystem("data\\Particles\\match3_explode.psi", nullptr, 20.0f, true);
}

Match3Game::~Match3Game()
{
    delete mBoard;
    delete mMeterImage;
    delete gParticleManager;
    gParticleManager = nullptr;
    delete gMatch3Explode;
    gMatch3Explode = nullptr;
    // Nulled so that the next showing's LoadGlobals stores a new picture rather than a deleted
    // one.
    delete bgImageMatch3;
    bgImageMatch3 = nullptr;
}

// ---- Pieces and tuning ----

void Match3Game::SwitchTileImages(int level)
{
    // For example, level 2 gives "images/match3/level2".
    std::string folder = Vexa::StrFormat("images/match3/level%i", level);
    _WIN32_FIND_DATA found;
    // The search only tests whether the folder yields an entry: the handle is closed at once, and
    // afterwards only whether it was non-null matters.
    void* search = p_FindFirstFile(Vexa::StrFormat("%s/*.*", folder.c_str()).c_str(), &found);
    p_FindClose(search);
    for (int kind = 0; kind < 4; kind++)
    {
        std::string fallback = Vexa::StrFormat("images/match3/%s", kPieceNames[kind]);
        Vexa::Image* image = nullptr;
        if (search != nullptr)
            image = Vexa::gVexaAppBase->GetImage(Vexa::StrFormat("%s/%s", folder.c_str(), kPieceNames[kind]),
                                                 true);
        if (image == nullptr)
            image = Vexa::gVexaAppBase->GetImage(fallback, true);
        // With no level folder the default pictures are used without a warning.
        if (image == nullptr && search != nullptr)
            Vexa::gVexaAppBase->Popup("Warning: File Not Found: " + fallback);
        // The old picture is released before the slot is overwritten; if both lookups failed, the
        // slot becomes null.
        delete *PieceImage(kind);
        *PieceImage(kind) = image;
    }
}

// Static because it touches only the globals. OnShown calls it before MakeBoard, so a changed size
// or piece count applies to the new board.
void Match3Game::LoadGlobals()
{
    // The board's size and piece kinds are counts: values below 1 are ignored, larger ones held at the cap.
    ReadTuningFile(kTuningFile,
                   {
                       TuningKey::Count("Columns", &COLUMNS, kMaxBoardSize),
                       TuningKey::Count("Rows", &ROWS, kMaxBoardSize),
                       TuningKey::Count("MaxPieces", &MAXPIECES, kMaxPieceKinds),
                       TuningKey::Picture("Background", &bgImageMatch3),
                       TuningKey::Integer("BoardX", &BOARDX),
                       TuningKey::Integer("BoardY", &BOARDY),
                       TuningKey::Integer("Combo3Score", &COMBO3SCORE),
                       TuningKey::Integer("Combo4Score", &COMBO4SCORE),
                       TuningKey::Integer("Combo5Score", &COMBO5SCORE),
                       TuningKey::Integer("Combo6Score", &COMBO6SCORE),
                       TuningKey::Integer("UltimateComboScore", &ULTIMATECOMBOSCORE),
                       TuningKey::Integer("PerPopMultiplier", &PerPopMultiplier),
                       TuningKey::Integer("ProgressDecayMultiplier", &ProgressDecayMultiplier),
                       TuningKey::Integer("ProgressDecayIntercept", &ProgressDecayIntercept),
                       TuningKey::Integer("Level", &LEVEL),
                   },
                   ReadInt);
}

// ---- Board ----

Vexa::TRect<int> Match3Game::GetBoardRect()
{
    float x = static_cast<float>(mX);
    float y = static_cast<float>(mY);
    float w = static_cast<float>(mWidth);
    float h = static_cast<float>(mHeight);
    // Example: an 800 by 600 widget at (0,0) with BOARDX and BOARDY 0 gives (16, 12, 584, 528).
    return Vexa::TRect<int>(static_cast<int>(x + w * 0.02f + static_cast<float>(BOARDX)),
                            static_cast<int>(y + h * 0.02f + static_cast<float>(BOARDY)),
                            static_cast<int>(w * 0.73f), static_cast<int>(h * 0.88f));
}

void Match3Game::MakeBoard()
{
    // Any earlier board is replaced, and the size and piece kinds are read from the globals at
    // this moment.
    delete mBoard;
    Vexa::TRect<int> rect = GetBoardRect();
    // The game passes itself, as it implements the board listener callbacks OnScore, OnComboEvent
    // and OnNoMoreMatches.
    mBoard = new GameMechanics::CRectGameBoard(this, rect.mX, rect.mY, rect.mWidth, rect.mHeight);
    mBoard->CreateBoard(COLUMNS, ROWS, MAXPIECES);
}

void Match3Game::OnShown()
{
    LoadGlobals();
    MakeBoard();
}

void Match3Game::OnReplay()
{
    // These are the same values the constructor sets. The tuning is not reread, and ButtonPress
    // clears the update count after this returns, restarting the get-ready wait.
    mLastPopCount = 0;
    mPopDisplayTicks = 0;
    mLastCombo = 0;
    mComboDisplayTicks = 0;
    mNoMoves = 0;
    mNotWon = 1;
    mMeter = 50;
    mGameState = STATE_GET_READY;
    MakeBoard();
}

// ---- Play ----

void Match3Game::Lose()
{
    // This makes losing happen once. A second call, such as OnNoMoreMatches after the meter has
    // run out, does nothing, and a won game cannot turn lost.
    if (mGameState != STATE_PLAYING)
        return;
    mGameState = STATE_OVER;
    mNotWon = 1;
    EnterLost();
}

void Match3Game::Update()
{
    // While mHintOpen is set by the frame around the model's entry call, nothing here advances,
    // not even the widget update.
    if (mHintOpen)
        return;
    Vexa::Widget::Update();
    // The game is marked for redraw only on every fifth update.
    if (mUpdateCount % 5 == 0)
        MarkDirty();
    if (gParticleManager != nullptr)
        gParticleManager->Update(0.01f);
    if (mBoard != nullptr)
        mBoard->RedrawAll();
    // Each notice stays for 500 updates after it is set.
    if (mComboDisplayTicks > 0)
        mComboDisplayTicks--;
    if (mPopDisplayTicks > 0)
        mPopDisplayTicks--;

    if (mGameState == STATE_GET_READY)
    {
        if (mUpdateCount > kGetReadyTicks)
            mGameState = STATE_PLAYING;
    }
    else if (mGameState == STATE_PLAYING)
    {
        if (mBoard != nullptr)
            mBoard->Update();
        // This is tested before the decay, so a meter pushed below 1 by a decay is caught on the
        // following update.
        if (mMeter < 1)
        {
            Lose();
        }
        else if (mUpdateCount % 100 == 0 && (mBoard == nullptr || !mBoard->isBusy()))
        {
            // Example with multiplier 100 and intercept 0: level 0 loses 1 point and level 2 loses
            // 3. The cast truncates, so 50 minus 1.5 leaves 48.
            float decay =
                static_cast<float>(ProgressDecayMultiplier) / 100.0f * static_cast<float>(mLevel + 1) +
                static_cast<float>(ProgressDecayIntercept) / 100.0f;
            mMeter = static_cast<int>(static_cast<float>(mMeter) - decay);
        }
    }
}

void Match3Game::OnScore(int count)
{
    mLastPopCount = count;
    mPopDisplayTicks = kNoticeTicks;
    // For example, 3 pieces at multiplier 5 add 15.
    mMeter += PerPopMultiplier * count;
}

void Match3Game::OnComboEvent(int rounds)
{
    // The combo notice shows for any move of two or more rounds, but the sound, text and bonus
    // come only from three rounds on.
    if (rounds > 1)
    {
        mLastCombo = rounds;
        mComboDisplayTicks = kNoticeTicks;
    }
    int sound = 0;
    int bonus = 0;
    const char* text = nullptr;
    if (rounds >= 3)
    {
        switch (rounds)
        {
        case 3:
            sound = Vexa::SOUND_MATCH3_COMBO_NICE;
            text = "IDS_COMBO_1";
            bonus = COMBO3SCORE;
            break;
        case 4:
            sound = Vexa::SOUND_MATCH3_COMBO_SUPER;
            text = "IDS_COMBO_2";
            bonus = COMBO4SCORE;
            break;
        case 5:
            sound = Vexa::SOUND_MATCH3_COMBO_MEGA;
            text = "IDS_COMBO_3";
            bonus = COMBO5SCORE;
            break;
        case 6:
            sound = Vexa::SOUND_MATCH3_COMBO_ULTRA;
            text = "IDS_COMBO_4";
            bonus = COMBO6SCORE;
            break;
        default:
            // Seven rounds or more all land here.
            sound = Vexa::SOUND_MATCH3_COMBO_ULTIMATE;
            text = "IDS_COMBO_5";
            bonus = ULTIMATECOMBOSCORE;
            break;
        }
        Vexa::gVexaAppBase->PlaySample(sound);
        ShowComboText(text);
        mMeter += bonus;
    }
    // The win is tested only in this callback. A meter raised past 999 by OnScore alone waits for
    // the next combo event. For example, at 950 a three-round move adds 100 to reach 1050, and the
    // game is won.
    if (mMeter > 999 && mGameState == STATE_PLAYING)
    {
        mGameState = STATE_OVER;
        mNotWon = 0;
        EnterWon();
    }
}

void Match3Game::ShowComboText(const char* key)
{
    // Every combo text is placed as the first one would be; it floats on the widget manager, so it
    // outlives the game.
    Vexa::Font* font = Vexa::FONT_CLOCK;
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    if (font == nullptr || mWidgetManager == nullptr)
        return;
    int x = (mWidth - font->StringWidth(app->GetString("IDS_COMBO_1"))) / 2;
    int y = (mHeight - font->GetHeight()) / 2;
    mWidgetManager->AddWidget(new BonusText(app->GetString(key), x, y, Vexa::Color::White, font));
}

void Match3Game::OnNoMoreMatches()
{
    // Set even when Lose returns early, so the no-moves notice can also appear over a finished
    // game.
    mNoMoves = 1;
    Lose();
}

// ---- Mouse ----

void Match3Game::MouseEnter()
{
    Vexa::gVexaAppBase->SetCursor(1);
}

void Match3Game::MouseMove(int x, int y)
{
    if (mGameState != STATE_PLAYING || mBoard == nullptr)
        return;
    Vexa::TPoint<int> point(x, y);
    mBoard->MouseEvent(3, point);
}

void Match3Game::MouseDown(int x, int y, int button, int)
{
    // Set for any button in any state; MouseDrag forwards only while it is set, so a drag needs a
    // press on this widget first.
    mIsDown = true;
    if (mGameState != STATE_PLAYING || mBoard == nullptr || button != 0)
        return;
    Vexa::TPoint<int> point(x, y);
    mBoard->MouseEvent(5, point);
}

void Match3Game::MouseDrag(int x, int y)
{
    if (mGameState != STATE_PLAYING || mBoard == nullptr || !mIsDown)
        return;
    Vexa::TPoint<int> point(x, y);
    mBoard->MouseEvent(4, point);
}

void Match3Game::MouseUp(int, int, int button, int)
{
    mIsDown = false;
    // Only a left-button release after a win ends the game. A lost game waits for the replay link
    // instead.
    if (button == 0 && mGameState == STATE_OVER && !mNotWon)
        FinishWonGame();
}

// ---- Drawing ----

void Match3Game::DrawNotices(Vexa::Graphics* g)
{
    Vexa::Font* font = Vexa::FONT_DEFAULT;
    if (font == nullptr)
        return;
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    int h = font->GetHeight();
    // The width comes from a fixed sample text, so a notice box keeps one width whatever the
    // count, and it sits flush with the screen's right edge.
    int w = font->StringWidth(app->GetString("IDS_POPPED") + ": 25            ");
    g->SetFont(font);
    auto notice = [&](const std::string& text, int k)
    {
        // k counts font heights, so rows 0, 2 and 4 keep the two-line-tall boxes from overlapping.
        RenderTextWithShadow(g, Vexa::TRect<int>(app->mWidth - w, k * h, w, 2 * h), text, Vexa::Color::White,
                             -1, Vexa::Color(0, 0, 0, kShadowAlpha), 2);
    };
    if (mPopDisplayTicks > 0)
        notice(Vexa::StrFormat("%s: %i", app->GetString("IDS_POPPED").c_str(), mLastPopCount), 0);
    if (mComboDisplayTicks > 0)
        notice(Vexa::StrFormat("%s: %i", app->GetString("IDS_COMBO").c_str(), mLastCombo), 2);
    if (mNoMoves)
        notice(app->GetString("IDS_NO_MORE_MOVES"), 4);
}

void Match3Game::DrawMeter(Vexa::Graphics* g)
{
    if (mMeterImage == nullptr)
        return;
    float cw = static_cast<float>(mMeterImage->GetCelWidth());
    float ch = static_cast<float>(mMeterImage->GetCelHeight());
    // A meter of 1000 fills the whole cel and higher values are held there. For example, a
    // 200-pixel cel with meter 250 fills 50 pixels.
    float fill = std::min(ch * static_cast<float>(mMeter) / 1000.0f, ch);
    if (fill <= 0.0f)
        return;
    float h = static_cast<float>(mHeight);
    // This centres the cel in the board rectangle's height. With height 600 and cel 200: 12 + (528
    // − 200) / 2 + 200 = 376.
    float bottom = h * 0.02f + (h * 0.88f - ch) / 2.0f + ch;
    // The source takes the bottom rows of the cel, so the bar grows upward from a fixed bottom
    // edge.
    Vexa::TRect<int> source(0, static_cast<int>(ch - fill), static_cast<int>(cw), static_cast<int>(fill));
    Vexa::TRect<int> dest(static_cast<int>(static_cast<float>(mWidth) * 0.8f),
                          static_cast<int>(bottom - fill), static_cast<int>(cw), static_cast<int>(fill));
    g->DrawImage(mMeterImage, dest, source);
}

void Match3Game::Draw(Vexa::Graphics* g)
{
    if (bgImageMatch3 != nullptr)
    {
        // The background is drawn unscaled at the widget's corner.
        g->DrawImage(bgImageMatch3, 0, 0);
    }
    else
    {
        g->SetColor(Vexa::Color::White);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    if (mBoard != nullptr)
        mBoard->Draw(g);
    DrawNotices(g);

    if (mGameState == STATE_GET_READY)
    {
        DrawCentreTitle(g, "IDS_GET_READY", kShadowAlpha);
        DrawCentreSubtitle(g, "IDS_MATCH3_DIRECTIONS", kShadowAlpha);
    }
    else if (mGameState == STATE_PLAYING)
    {
        DrawMeter(g);
    }
    else if (!mNotWon)
    {
        DrawCentreTitle(g, "IDS_YOU_WIN", kShadowAlpha);
        DrawCentreSubtitle(g, "IDS_CLICK_ANYWHERE", kShadowAlpha);
    }
    else
    {
        // The mirrored plate sits at the bottom left, under the replay link that EnterLost places
        // 35 pixels above the bottom.
        if (Vexa::IMAGE_BUTTON_NORMAL != nullptr)
            DrawReplayPlate(g, 0, mHeight - Vexa::IMAGE_BUTTON_NORMAL->GetHeight());
        DrawCentreTitle(g, "IDS_SORRY_TRY_AGAIN", kShadowAlpha);
    }

    // Particles are drawn over everything except the button plate that follows.
    if (gParticleManager != nullptr)
        gParticleManager->Render(g);
    DrawButtonPlate(g);
}
} // namespace MiniGames
