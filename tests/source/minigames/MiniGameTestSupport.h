// Test doubles of the mini-game tests: an application that records played sounds and cursors, a music
// interface that records fades, a game model and a hall listener that record reports, and a font that
// records the texts drawn with it; and the fixture every mini-game's test starts from.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "MiniGameFiles.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "minigames/minigamelistener.h"
#include "minigames/minigameshall.h"
#include "screens/FadeTransition.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

namespace minigametest
{
class GameTestApp : public gmtest::HeadlessApp
{
public:
    // The game's screen size; every text key of the hall and match-3 game reads as its own name.
    GameTestApp()
    {
        mWidth = 800;
        mHeight = 600;
        mMusicInterface = mMusic = new RecordingMusic();
        SetKeyStrings({"IDS_EXIT",
                       "IDS_REPLAY",
                       "IDS_GET_READY",
                       "IDS_MATCH3_DIRECTIONS",
                       "IDS_YOU_WIN",
                       "IDS_CLICK_ANYWHERE",
                       "IDS_SORRY_TRY_AGAIN",
                       "IDS_POPPED",
                       "IDS_COMBO",
                       "IDS_NO_MORE_MOVES",
                       "IDS_COMBO_1",
                       "IDS_COMBO_2",
                       "IDS_COMBO_3",
                       "IDS_COMBO_4",
                       "IDS_COMBO_5",
                       "IDS_MINIGAME_PUZZLE",
                       "IDS_MINIGAME_FISHING",
                       "IDS_MINIGAME_FLYS",
                       "IDS_MINIGAME_ROPES",
                       "IDS_MINIGAME_MATCH3",
                       "IDS_MINIGAMES_SIMON_SAYS"});
    }
    ~GameTestApp() override
    {
        // Whatever a test left on the screen goes away the way the game removes it; a fade left by a
        // winning click would only have deleted itself at its end.
        while (!mWidgetManager->mWidgets.empty())
        {
            Vexa::Widget* widget = mWidgetManager->mWidgets.front();
            mWidgetManager->RemoveWidget(widget);
            if (dynamic_cast<Transitions::FadeTransition*>(widget) != nullptr)
                SafeDeleteWidget(widget);
        }
        ProcessSafeDeleteList();
    }

    // Each of the text keys reads as its own name.
    void SetKeyStrings(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            SetString(key, std::wstring(key, key + std::char_traits<char>::length(key)));
    }

    using Vexa::VexaAppBase::PlaySample;
    void PlaySample(int soundId) override { mPlayed.push_back({mTick, soundId}); }

    class RecordingMusic : public Vexa::MusicInterface
    {
    public:
        bool IsPlaying(int songId) override { return songId == mPlayingSong; }
        void FadeIn(int songId, int offset, double speed, bool noLoop) override
        {
            mCalls.push_back("fade in " + std::to_string(songId) + " " + std::to_string(offset) + " " +
                             std::to_string(speed) + " " + std::to_string(noLoop));
        }
        void FadeOutAll(bool stopSong, double speed) override
        {
            mCalls.push_back("fade out all " + std::to_string(stopSong) + " " + std::to_string(speed));
        }
        int mPlayingSong = -1;
        std::vector<std::string> mCalls;
    };

    struct Played
    {
        int tick; // mTick when the sound was asked for
        int sound;
    };
    int mTick = 0; // advanced by the tests that time sounds
    std::vector<Played> mPlayed;
    RecordingMusic* mMusic; // owned by the application
};

class RecordingModel : public GamePlay::MiniGameListener
{
public:
    void OnEnterMiniGame(int id) override
    {
        mEvents.push_back("enter " + std::to_string(id));
        if (mWhileHintOpen)
            mWhileHintOpen();
    }
    void OnMiniGameFinished(int id, bool won) override
    {
        mEvents.push_back("finished " + std::to_string(id) + (won ? " won" : " left"));
    }
    std::vector<std::string> mEvents;
    std::function<void()> mWhileHintOpen; // runs while the tutorial hint would be open
};

class RecordingHallListener : public GameScreens::MiniGamesHallListener
{
public:
    void OnPlayMiniGame(int game) override { mEvents.push_back("play " + std::to_string(game)); }
    void OnExitMiniGameHall() override { mEvents.push_back("exit"); }
    void OnNextLevel() override { mEvents.push_back("next level"); }
    void OnEnterMiniGamesHall() override { mEvents.push_back("enter"); }
    std::vector<std::string> mEvents;
};

// Characters 10 pixels wide, ascent 12, height 16; every DrawString is logged with its colour.
class RecordingFont : public Vexa::Font
{
public:
    struct Text
    {
        std::string text;
        int x;
        int y;
        Vexa::Color colour;
    };

    explicit RecordingFont(std::shared_ptr<std::vector<Text>> log = std::make_shared<std::vector<Text>>())
        : mLog(std::move(log))
    {
        mAscent = 12;
        mHeight = 16;
    }
    int StringWidth(const std::string& text) override { return 10 * static_cast<int>(text.size()); }
    int CharWidth(char) override { return 10; }
    void DrawString(Vexa::Graphics* g, int x, int y, const std::string& text, const Vexa::Color& colour,
                    const Vexa::TRect<int>&) override
    {
        mLog->push_back({text, static_cast<int>(x + g->mTransX), static_cast<int>(y + g->mTransY), colour});
    }
    Vexa::Font* Duplicate() override { return new RecordingFont(mLog); }

    std::shared_ptr<std::vector<Text>> mLog; // shared with the duplicates
};

// The fixture of a mini-game's test: a data folder of the test's own (the working folder and the data
// folder while the test runs), the application and a recording game model, and the steps that drive a game
// as the game model and the player do.
template <class Game> class MiniGameTest : public ::testing::Test
{
protected:
    explicit MiniGameTest(const std::string& folderName) : folder(folderName) {}

    // The game made with the model and the level and shown, as the game model does.
    Game* Show(int level = 0)
    {
        Game* game = new Game(&model, level);
        app.mWidgetManager->AddWidget(game);
        return game;
    }
    // The game shown while its tutorial hint stays open for the given updates of the application loop.
    Game* ShowBehindHint(int updates, int level = 0)
    {
        model.mWhileHintOpen = [this, updates]() { Tick(updates); };
        Game* game = Show(level);
        model.mWhileHintOpen = nullptr;
        return game;
    }
    // Takes the game off the screen as the game model does; it is deleted after the update.
    void Remove(Game* game)
    {
        app.mWidgetManager->RemoveWidget(game);
        app.ProcessSafeDeleteList();
    }
    // Updates of the whole screen, each followed by the deferred deletions; the application's tick counts
    // them, for the tests that time sounds.
    void Tick(int updates = 1)
    {
        for (int n = 0; n < updates; n++)
        {
            app.mTick++;
            app.mWidgetManager->UpdateFrame();
            app.ProcessSafeDeleteList();
        }
    }
    // The window loses (false) or regains (true) the focus as the platform tells the application: the
    // activation message, queued and then dispatched.
    void WindowFocus(bool focused)
    {
        Vexa::VexaAppBase::WindowProc(nullptr, WM_ACTIVATEAPP, focused ? 1 : 0, 0);
        app.ProcessDeferredMessages(false);
        ASSERT_EQ(app.mHasFocus, focused);
    }
    // A click where the mouse moves to: press and release there (clickCount -1 is the right button).
    void Click(int x, int y, int clickCount = 1)
    {
        app.mWidgetManager->MouseMove(x, y);
        app.mWidgetManager->MouseDown(x, y, clickCount);
        app.mWidgetManager->MouseUp(x, y, clickCount);
    }
    // How often the sound has been played.
    int Played(int sound) const
    {
        return static_cast<int>(std::count_if(app.mPlayed.begin(), app.mPlayed.end(),
                                              [sound](const GameTestApp::Played& p)
                                              { return p.sound == sound; }));
    }
    // The sounds played from the given one on, in order.
    std::vector<int> SoundsSince(size_t first) const
    {
        std::vector<int> sounds;
        for (size_t n = first; n < app.mPlayed.size(); n++)
            sounds.push_back(app.mPlayed[n].sound);
        return sounds;
    }
    // A state the game is expected in once the updates since the steps began reach ticks.
    struct StateStep
    {
        int ticks;
        int state;
    };
    // Ticks to each step in turn and expects the game's state there; then atStep(step) runs, when given.
    void TickThroughStates(Game* game, std::initializer_list<StateStep> steps,
                           const std::function<void(const StateStep&)>& atStep = nullptr)
    {
        int done = 0;
        for (const StateStep& step : steps)
        {
            Tick(step.ticks - done);
            done = step.ticks;
            EXPECT_EQ(game->mGameState, step.state) << step.ticks;
            if (atStep)
                atStep(step);
        }
    }
    // A game missing a picture it needs (path): shown with every message box answered, drawn once into the
    // screen and updated three times, it has warned once with the path and left unwon; a click at (x, y)
    // after that does nothing.
    void ExpectLeavesWithoutPicture(const std::string& path, int gameId, Vexa::Image* screen, int x, int y)
    {
        model.mEvents.clear();
        gmtest::MessageBoxAnswer answer(IDOK);
        Game* game = Show();
        Vexa::Graphics g(screen);
        game->Draw(&g);
        Tick(3);
        EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 1);
        EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText, "Warning: File Not Found: " + path);
        const std::string id = std::to_string(gameId);
        EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter " + id, "finished " + id + " left"}));
        Click(x, y);
        Remove(game);
    }
    static bool HasChild(Game* game, Vexa::Widget* widget)
    {
        return std::find(game->mWidgets.begin(), game->mWidgets.end(), widget) != game->mWidgets.end();
    }

    DataFolder folder;
    GameTestApp app;
    RecordingModel model;
};
} // namespace minigametest
