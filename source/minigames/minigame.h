// MiniGames::MiniGame: the frame every mini-game follows. A mini-game is a full-screen widget made by the
// game model with itself and the 0-based level; when shown it takes the focus, starts its song (unless it
// is playing already) and lets the model show its tutorial hint; it counts its countdown on its own update
// count; the exit link (id 0, bottom right) reports it left; a lost game shows a replay link (id 1, bottom
// left) that restarts it in place; a won game detaches its links and ends on a left click behind a fade;
// taken off the board it hands itself to the deferred deletion.
//
// What a game adds: its state numbers (an enum of its own, compared with mGameState), countdown, play,
// drawing and tuning file. Its Update returns at once while mHintOpen is set (the tutorial hint is open), so
// the countdown starts after the hint. While the window has no focus the frame keeps every update from the
// game, so that its clocks, meters, countdown and moving opponents stand still under the board's pause
// screen, as the room's level clock does. The shared pieces below:
//   - OnShown: the game's own preparation when shown, after the focus and before the music;
//   - EnterLost / OnReplay: making the replay link, and the game's reset when it is pressed;
//   - EnterWon / FinishWonGame: detaching the links, and the winning click's fade and report;
//   - DrawCentreTitle / DrawCentreSubtitle / DrawMiddleTitle / DrawButtonPlate / DrawReplayPlate: the common
//     texts and plates; DrawCentredText: the layout every centred text follows, wrapped clear of the edges;
//   - InCountdown / CountdownStep / CountdownKey: the get ready, set, go countdown of the games that have
//     all three steps, in the state numbers those games share for it (COUNTDOWN_START to COUNTDOWN_GO);
//   - ParsePointText: the "x,y" points of the ropes and Simon says files;
//   - NewSprite: the fly and fishing games' moving sprites from their Item elements;
//   - ReadTuningFile (tuningfile.h): the tuning file, read by a table of the game's keys.
// Ids: 0 jigsaw puzzle, 1 fly swatting, 2 Simon says, 3 ropes, 4 match-3, 5 fishing. Main thread only.
#pragma once

#include <string>

#include "core/Color.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "minigames/tuningfile.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Vexa
{
class Font;
class HyperlinkWidget;
} // namespace Vexa

namespace GamePlay
{
class MiniGameListener;
}

namespace GameItems
{
class AnimBonusItem;
}

namespace MiniGames
{
enum
{
    MINIGAME_PUZZLE = 0,
    MINIGAME_FLY = 1,
    MINIGAME_SIMON = 2,
    MINIGAME_ROPES = 3,
    MINIGAME_MATCH3 = 4,
    MINIGAME_FISH = 5,
};

class MiniGame : public Vexa::Widget, public Vexa::ButtonListener
{
public:
    // The states of the three-step countdown, numbered alike by fly swatting, Simon says and fishing; each
    // game numbers its other states after them.
    enum
    {
        COUNTDOWN_START = 0, // left at the first update
        COUNTDOWN_GET_READY = 1,
        COUNTDOWN_SET = 2,
        COUNTDOWN_GO = 3,
    };
    // The update counts that get ready, set and go last until: each ends once the count exceeds its value.
    struct CountdownEnds
    {
        int getReady;
        int set;
        int go;
    };

    GamePlay::MiniGameListener* mModel; // not owned; may be null
    int mLevel;                         // 0 to 14
    Vexa::HyperlinkWidget* mExitLink;   // owned for the game's whole life
    Vexa::HyperlinkWidget* mReplayLink; // owned; only from a loss until the replay
    int mGameState;                     // in the numbers of the game's own state enum
    int mHintOpen;                      // 1 only while the model shows the tutorial hint

    // Stores the model and level, makes the exit link (not yet added) and sizes the game to the
    // application's width and height.
    MiniGame(GamePlay::MiniGameListener* model, int level, int gameId, int song);
    // Detaches the links and deletes them.
    ~MiniGame() override;

    // The container step, the exit link, the focus, OnShown, the music, then the model's tutorial hint.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    // The container step, then the game hands itself to the deferred deletion and detaches its links.
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    // The game and its links are updated only while the window has the focus.
    void UpdateAll(Vexa::ModalFlags* flags) override;
    // 0, the exit link: reports the game left. 1, the replay link: restarts the game in place.
    using Vexa::ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    // The text word-wrapped in the rectangle in the graphics' font: first in the shadow colour 2 pixels
    // right and down with the caret colour codes off, then in the colour. offset is not used.
    virtual void RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color colour, int justification, Vexa::Color shadowColour,
                                      int offset);

    int GetGameId() const { return mGameId; }
    int GetSong() const { return mSong; }

protected:
    virtual void OnShown() {}
    // Resets the game's play state to its start values for a replay.
    virtual void OnReplay() {}

    // The lost state's replay link, made and added (40, height - 35, 100, 25).
    void EnterLost();
    // Detaches the links for the won state.
    void EnterWon();
    // The winning click: a fade over the screen change, the links detached, the win reported.
    void FinishWonGame();
    // The state texts in the middle of the screen, white over a black shadow of the given alpha, laid out
    // by DrawCentredText: the title in the clock font, the subtitle in the item-count font below it. The
    // keys are property texts.
    void DrawCentreTitle(Vexa::Graphics* g, const std::string& key, int shadowAlpha);
    void DrawCentreSubtitle(Vexa::Graphics* g, const std::string& key, int shadowAlpha);
    // A title in the clock font centred on the screen's middle (400, 300) instead, centre-justified.
    void DrawMiddleTitle(Vexa::Graphics* g, const std::string& key, int shadowAlpha);
    // The one layout of every text a game centres on the screen (its titles, subtitles and result lines),
    // white over a black shadow of the alpha, in the font. placed is the rectangle the game's placement
    // gives the text's line. While placed is no wider than the game less a margin of 100 pixels on each
    // side, the text is written in it as it stands; a wider one is narrowed to that width about the same
    // middle, and the text wraps in it into centred lines. So no text, whatever its length, runs to the
    // screen's edge or over the frames the games draw round their play (the fly game's window, Simon's
    // ring). The lines the wrapping adds go above the placed line when linesAbove is set (a title, so that
    // it keeps clear of its subtitle), below it otherwise. Nothing without the font.
    void DrawCentredText(Vexa::Graphics* g, Vexa::Font* font, const std::string& text,
                         Vexa::TRect<int> placed, int justification, int shadowAlpha, bool linesAbove);
    // The plate behind the exit link, with its bottom-right corner on the game's.
    void DrawButtonPlate(Vexa::Graphics* g);
    // The same plate mirrored behind the replay link, top-left at the point.
    void DrawReplayPlate(Vexa::Graphics* g, int x, int y);

    // True while the state is one of the countdown's.
    bool InCountdown() const;
    // One update of the countdown: start moves to get ready at once; get ready, set and go each move on once
    // the update count exceeds their end. True on the update on which go ends, the state still go: the game
    // then enters play.
    bool CountdownStep(const CountdownEnds& ends);
    // The text of the countdown step shown, "IDS_GET_READY", "IDS_SET" or "IDS_GO"; null in other states.
    const char* CountdownKey() const;

    // A point attribute of a level or button file, "x,y": atoi's reading of the text before the first comma
    // and of the text between the first and the second (the rest is ignored), each held within +-1000000 so
    // that every later sum stays in range.
    static Vexa::TPoint<int> ParsePointText(const std::string& text);

    // A moving sprite (a fly, a fish): an animated bonus item without a game model, read from the game's
    // compiled-in Item element. The caller owns it.
    static GameItems::AnimBonusItem* NewSprite(const char* itemElement);

private:
    Vexa::HyperlinkWidget* MakeLink(int id, const std::string& labelKey, int x, int y);

    int mGameId;
    int mSong;
};
} // namespace MiniGames
