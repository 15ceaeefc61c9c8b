// Test doubles of the mini-game tests: an application that records played sounds and cursors, a music
// interface that records fades, a game model and a hall listener that record reports, and a font that
// records the texts drawn with it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessApp.h"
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
        for (const char* key : {"IDS_EXIT",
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
                                "IDS_MINIGAMES_SIMON_SAYS"})
            SetString(key, std::wstring(key, key + std::char_traits<char>::length(key)));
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
} // namespace minigametest
