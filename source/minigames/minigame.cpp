// The mini-game frame: links, showing and removal, replay, the winning click, centre texts and plates, the
// countdown, point attributes and the sprites.
#include "minigames/minigame.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "app/VexaAppBase.h"
#include "data/XMLParser.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "items/AnimBonusItem.h"
#include "minigames/minigamelistener.h"
#include "resids/Res.h"
#include "screens/FadeTransition.h"
#include "sound/MusicInterface.h"
#include "widgets/HyperlinkWidget.h"
#include "widgets/WidgetManager.h"

namespace MiniGames
{
namespace
{
// The room a centred text keeps on each side of the screen.
constexpr int kCentredTextMargin = 100;

// A property text with its width and the font's height.
struct KeyText
{
    std::string mText;
    int mWidth;
    int mHeight;
};

KeyText Measure(Vexa::Font* font, const std::string& key)
{
    // The width is measured on the looked-up text, not on the key, and the height is the font's
    // single-line height.
    std::string text = Vexa::gVexaAppBase->GetString(key);
    const int width = font->StringWidth(text);
    return KeyText{std::move(text), width, font->GetHeight()};
}
} // namespace

MiniGame::MiniGame(GamePlay::MiniGameListener* model, int level, int gameId, int song)
    : mModel(model), mLevel(level), mExitLink(nullptr), mReplayLink(nullptr), mGameState(0), mHintOpen(0),
      mGameId(gameId), mSong(song)
{
    // ButtonPress tells links apart by id: 0 is this exit link at a fixed position, and 1 is the
    // replay link made on a loss.
    mExitLink = MakeLink(0, "IDS_EXIT", 652, 565);
    // The game covers the whole application window.
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
}

MiniGame::~MiniGame()
{
    // Children are removed before the links are deleted, because AddedToManager adds the exit link
    // as a child.
    RemoveAllWidgets(false, false);
    delete mExitLink;
    delete mReplayLink;
}

Vexa::HyperlinkWidget* MiniGame::MakeLink(int id, const std::string& labelKey, int x, int y)
{
    Vexa::HyperlinkWidget* link = new Vexa::HyperlinkWidget(id, this);
    if (Vexa::FONT_DEFAULT != nullptr)
        link->SetFont(Vexa::FONT_DEFAULT);
    // Every link is 100 by 25 pixels.
    link->Resize(x, y, 100, 25);
    link->mLabel = Vexa::gVexaAppBase->GetString(labelKey);
    link->mColor = Vexa::Color::White;
    link->mOverColor = Vexa::Color(170, 170, 255);
    link->mUnderlineSize = 0;
    return link;
}

// ---- Showing and removal ----

void MiniGame::AddedToManager(Vexa::WidgetManager* manager)
{
    // The order is: exit link, focus, then OnShown (for match-3, the tuning and board), then
    // music, then the model's entry call.
    Vexa::Widget::AddedToManager(manager);
    AddWidget(mExitLink);
    manager->SetFocus(this);
    OnShown();

    Vexa::MusicInterface* music = Vexa::gVexaAppBase->mMusicInterface;
    // The music changes only when this game's song is not already playing, so a replay or a second
    // showing keeps it going.
    if (music != nullptr && !music->IsPlaying(mSong))
    {
        music->FadeOutAll(true, 0.004);
        music->FadeIn(mSong, -1, 0.002, false);
    }

    // While the model's entry call runs, mHintOpen is 1. A subclass update that tests it, such as
    // Match3Game::Update, does nothing in the meantime.
    mHintOpen = 1;
    if (mModel != nullptr)
        mModel->OnEnterMiniGame(mGameId);
    mHintOpen = 0;
}

void MiniGame::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    // Removal from the manager hands this game to the application's SafeDeleteWidget, and then its
    // children are dropped.
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
    RemoveAllWidgets(false, false);
}

// ---- Focus ----

void MiniGame::UpdateAll(Vexa::ModalFlags* flags)
{
    // A player in another window cannot play: the board covers the game with its pause screen, and the
    // game's updates wait, as the room's level clock does, so that nothing runs out meanwhile. The missed
    // updates are not made up when the focus comes back: play goes on from where it stood.
    if (!Vexa::gVexaAppBase->mHasFocus)
        return;
    Vexa::Widget::UpdateAll(flags);
}

// ---- Links ----

void MiniGame::ButtonPress(int id)
{
    // Exit reports the game as finished and not won; what follows is up to the model.
    if (id == 0)
    {
        if (mModel != nullptr)
            mModel->OnMiniGameFinished(mGameId, false);
    }
    else if (id == 1 && mReplayLink != nullptr)
    {
        // The subclass resets first, then the update count is zeroed so timed waits restart. The
        // pointer is nulled so that a later EnterLost makes a new link.
        OnReplay();
        mUpdateCount = 0;
        RemoveWidget(mReplayLink);
        Vexa::gVexaAppBase->SafeDeleteWidget(mReplayLink);
        mReplayLink = nullptr;
    }
}

void MiniGame::EnterLost()
{
    // This keeps a repeated loss from adding a second replay link.
    if (mReplayLink != nullptr)
        return;
    mReplayLink = MakeLink(1, "IDS_REPLAY", 40, mHeight - 35);
    AddWidget(mReplayLink);
}

void MiniGame::EnterWon()
{
    // Every child, the exit link included, is removed, so the winning click in FinishWonGame is
    // the only way out.
    RemoveAllWidgets(false, false);
}

void MiniGame::FinishWonGame()
{
    // The fade's snapshot still shows the won game; the model changes the screen beneath it.
    Vexa::gVexaAppBase->mWidgetManager->AddWidget(new Transitions::FadeTransition());
    RemoveAllWidgets(false, false);
    if (mModel != nullptr)
        mModel->OnMiniGameFinished(mGameId, true);
}

// ---- Texts and plates ----

void MiniGame::RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                    Vexa::Color colour, int justification, Vexa::Color shadowColour, int)
{
    // Coloured-string handling is off for the shadow pass only, so the shadow is drawn in
    // shadowColour; the caller's setting is back for the main pass.
    bool colouredText = g->mWriteColoredString;
    g->mWriteColoredString = false;
    g->SetColor(shadowColour);
    // The shadow offset is always 2 pixels right and down, and the last parameter is ignored.
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1,
                        justification);
    g->mWriteColoredString = colouredText;
    g->SetColor(colour);
    g->WriteWordWrapped(rect, text, -1, justification);
}

void MiniGame::DrawCentreTitle(Vexa::Graphics* g, const std::string& key, int shadowAlpha)
{
    Vexa::Font* font = Vexa::FONT_CLOCK;
    if (font == nullptr)
        return;
    const KeyText title = Measure(font, key);
    DrawCentredText(g, font, title.mText,
                    Vexa::TRect<int>((mWidth - title.mWidth) / 2, (mHeight - title.mHeight) / 2, title.mWidth,
                                     title.mHeight),
                    -1, shadowAlpha, true);
}

void MiniGame::DrawCentreSubtitle(Vexa::Graphics* g, const std::string& key, int shadowAlpha)
{
    Vexa::Font* font = Vexa::FONT_ITEMCOUNT;
    if (font == nullptr)
        return;
    // The subtitle sits below the middle by half its own height plus half the clock font's height,
    // under a FONT_CLOCK title. For example, with height 600, subtitle 20 and clock 40, y is 330.
    const int clockHeight = Vexa::FONT_CLOCK != nullptr ? Vexa::FONT_CLOCK->GetHeight() : 0;
    const KeyText subtitle = Measure(font, key);
    DrawCentredText(g, font, subtitle.mText,
                    Vexa::TRect<int>((mWidth - subtitle.mWidth) / 2,
                                     mHeight / 2 + subtitle.mHeight / 2 + clockHeight / 2, subtitle.mWidth,
                                     subtitle.mHeight),
                    -1, shadowAlpha, false);
}

void MiniGame::DrawMiddleTitle(Vexa::Graphics* g, const std::string& key, int shadowAlpha)
{
    Vexa::Font* font = Vexa::FONT_CLOCK;
    if (font == nullptr)
        return;
    const KeyText title = Measure(font, key);
    // This uses a fixed centre of (400, 300) rather than the widget's size, with justification 0.
    DrawCentredText(
        g, font, title.mText,
        Vexa::TRect<int>(400 - title.mWidth / 2, 300 - title.mHeight / 2, title.mWidth, title.mHeight), 0,
        shadowAlpha, true);
}

void MiniGame::DrawCentredText(Vexa::Graphics* g, Vexa::Font* font, const std::string& text,
                               Vexa::TRect<int> placed, int justification, int shadowAlpha, bool linesAbove)
{
    if (font == nullptr)
        return;
    g->SetFont(font);
    // For example, a width of 800 leaves 600 pixels.
    const int widest = mWidth - 2 * kCentredTextMargin;
    if (placed.mWidth > widest)
    {
        // The placed rectangle may wrap the text already (a result line as wide as the screen): only the
        // lines the narrowing adds move the text up.
        const int added =
            g->GetWordWrappedHeight(widest, text) - g->GetWordWrappedHeight(placed.mWidth, text);
        // The narrowed rectangle keeps the same centre. For example, x 50 and width 700 become x
        // 100 and width 600.
        placed.mX += placed.mWidth / 2 - widest / 2;
        placed.mWidth = widest;
        placed.mHeight += added;
        // Titles grow upward and keep their bottom edge; subtitles keep their top and grow down.
        if (linesAbove)
            placed.mY -= added;
        justification = 0;
    }
    RenderTextWithShadow(g, placed, text, Vexa::Color::White, justification,
                         Vexa::Color(0, 0, 0, shadowAlpha), 2);
}

void MiniGame::DrawButtonPlate(Vexa::Graphics* g)
{
    Vexa::Image* plate = Vexa::IMAGE_BUTTON_NORMAL;
    if (plate != nullptr)
        g->DrawImage(plate, mWidth - plate->GetWidth(), mHeight - plate->GetHeight());
}

void MiniGame::DrawReplayPlate(Vexa::Graphics* g, int x, int y)
{
    Vexa::Image* plate = Vexa::IMAGE_BUTTON_NORMAL;
    if (plate != nullptr)
        g->DrawImageMirror(plate, x, y, true);
}

// ---- Countdown ----

bool MiniGame::InCountdown() const
{
    // True for every state value from COUNTDOWN_START through COUNTDOWN_GO.
    return mGameState >= COUNTDOWN_START && mGameState <= COUNTDOWN_GO;
}

bool MiniGame::CountdownStep(const CountdownEnds& ends)
{
    // Each call advances at most one state. START moves on at once, the next two wait for the
    // update count to pass their ends, and GO returns true on every call once ends.go is passed.
    switch (mGameState)
    {
    case COUNTDOWN_START:
        mGameState = COUNTDOWN_GET_READY;
        break;
    case COUNTDOWN_GET_READY:
        if (mUpdateCount > ends.getReady)
            mGameState = COUNTDOWN_SET;
        break;
    case COUNTDOWN_SET:
        if (mUpdateCount > ends.set)
            mGameState = COUNTDOWN_GO;
        break;
    case COUNTDOWN_GO:
        return mUpdateCount > ends.go;
    default:
        break;
    }
    return false;
}

const char* MiniGame::CountdownKey() const
{
    static const char* const kKeys[] = {"IDS_GET_READY", "IDS_SET", "IDS_GO"};
    // START and any non-countdown state give null. From COUNTDOWN_GET_READY on, the offset indexes
    // the three keys in order.
    if (mGameState < COUNTDOWN_GET_READY || mGameState > COUNTDOWN_GO)
        return nullptr;
    return kKeys[mGameState - COUNTDOWN_GET_READY];
}

// ---- Files ----

Vexa::TPoint<int> MiniGame::ParsePointText(const std::string& text)
{
    // For example, "12,34,56" reads as (12, 34) and ignores the rest. "12" alone gives y 0, as
    // does any text that does not start with a number.
    const size_t comma = text.find(',');
    const std::string x = text.substr(0, comma);
    std::string y;
    if (comma != std::string::npos)
    {
        const size_t second = text.find(',', comma + 1);
        y = text.substr(comma + 1, second == std::string::npos ? std::string::npos : second - comma - 1);
    }
    auto read = [](const std::string& number)
    {
        constexpr long long kLimit = 1000000;
        // Clamping to ±1,000,000 before the cast keeps out-of-range numbers from overflowing int.
        return static_cast<int>(std::clamp(std::strtoll(number.c_str(), nullptr, 10), -kLimit, kLimit));
    };
    return Vexa::TPoint<int>(read(x), read(y));
}

// ---- Sprites ----

GameItems::AnimBonusItem* MiniGame::NewSprite(const char* itemElement)
{
    // The sprite is made with a null argument and handed to the caller. Only the first element of
    // the text is parsed; with none, the sprite keeps its defaults.
    auto* sprite = new GameItems::AnimBonusItem(nullptr);
    Vexa::XMLParser parser;
    parser.SetStringSource(itemElement);
    Vexa::XMLElement element;
    if (parser.NextElement(&element))
        sprite->ParseXML(&parser, &element);
    return sprite;
}
} // namespace MiniGames
