// Fixtures of the room scene tests: an 800 x 600 headless application that records the sounds and music
// calls it is asked for, the room's resource globals made of small plain pictures and system fonts, a game
// model that records what the room reports, and room files written from item rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "ImageLib.h"
#include "TestEnvironment.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "model/CurrentGameState.h"
#include "model/RoomListener.h"
#include "room/RoomViewer.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

namespace roomtest
{
// ---- Sound and music ----

class RecordingMusic : public Vexa::MusicInterface
{
public:
    void PlayMusic(int songId, int offset, bool noLoop) override
    {
        mCalls.push_back("PlayMusic " + std::to_string(songId) + " " + std::to_string(offset) + " " +
                         std::to_string(noLoop));
    }
    void StopAllMusic() override { mCalls.push_back("StopAllMusic"); }
    void FadeIn(int songId, int offset, double speed, bool noLoop) override
    {
        mCalls.push_back("FadeIn " + std::to_string(songId) + " " + std::to_string(offset) + " " +
                         std::to_string(speed) + " " + std::to_string(noLoop));
    }
    void FadeOutAll(bool stopSong, double speed) override
    {
        mCalls.push_back("FadeOutAll " + std::to_string(stopSong) + " " + std::to_string(speed));
    }

    std::vector<std::string> mCalls;
};

// The game's window size; sounds asked for are recorded instead of played.
class RoomApp : public gmtest::HeadlessApp
{
public:
    RoomApp()
    {
        mWidth = 800;
        mHeight = 600;
        mMusic = new RecordingMusic();
        mMusicInterface = mMusic;
    }

    void PlaySample(int soundId) override { mSounds.push_back(soundId); }
    int Count(int soundId) const;
    // How many times the widget is in the deferred-deletion list.
    long QueuedForDeletion(const Vexa::Widget* widget) const;

    RecordingMusic* mMusic; // owned by the application
    std::vector<int> mSounds;
};

// ---- Resources ----

// Sound ids the room's SOUND_ globals get: distinct, so that the recording tells them apart.
enum Sound
{
    kItemFound = 101,
    kBonusFound,
    kItemMiss,
    kHint,
    kNoMoreHints,
    kRoomComplete,
    kMouseOver,
    kMouseClick
};

// Colours of the plain resource pictures (0xAARRGGBB).
constexpr uint32_t kSidebarColour = 0xFF204060;
constexpr uint32_t kEye1Colour = 0xFFFF0000;
constexpr uint32_t kEye2Colour = 0xFF00FF00;
constexpr uint32_t kEye3Colour = 0xFF0000FF;
constexpr uint32_t kPointerColour = 0xFFFF00FF;

// A display image of width x height whose pixel (x, y) is pixel(x, y).
Vexa::DDImage* MakeImage(int width, int height, const std::function<uint32_t(int, int)>& pixel);

// A display image of width x height in one colour, taken off the display: the headless application has no
// display surfaces, so drawing into it must go to its pixels in memory (text included).
Vexa::DDImage* MakeScreen(int width, int height, uint32_t colour);

// Sets the resource globals the room uses and clears them again on destruction: a 150 x 600 sidebar, eyes
// of 20 x 20, a 200 x 200 flashlight that is clear within 80 pixels of its centre and black beyond, an eye
// animation of two cels lasting 10 updates, a hint marker of 40 x 40, button pictures, and system fonts.
class RoomResources
{
public:
    RoomResources();
    ~RoomResources();
    RoomResources(const RoomResources&) = delete;
    RoomResources& operator=(const RoomResources&) = delete;

private:
    std::vector<Vexa::Image*> mImages;
    std::vector<Vexa::Font*> mFonts;
};

// ---- The game model ----

// The game model without a board, its room reports and rules recorded instead of played.
class RecordingModel : public GamePlay::CurrentGameState
{
public:
    RecordingModel() : GamePlay::CurrentGameState(nullptr, false) {}
    void OnBonusItem(int bonusType) override;
    int GetItemsLeft() override { return mItemsLeft; }

    void OnRoomExitToMap() override { mExitToMap++; }
    void OnRoomToMainMenu() override { mToMainMenu++; }
    void OnHint(GameScreens::RoomViewer*) override { mHintsSpent++; }
    void OnRoomComplete(GameScreens::RoomViewer*) override { mRoomComplete++; }
    int GetNumHints() override { return mHints; }
    std::string GetFormatedTime() override { return "20:00"; }
    bool HasBatteries() override { return mBatteries; }
    int GetTotalItemsLeft() override { return mItemsLeft; }
    void OnItemFound(GameScreens::RoomViewer*) override;
    int GetMusicID(std::string musicPath) override;
    bool IsPaused() override { return mPaused; }
    void OnRandomClick() override { mRandomClicks++; }
    void OnEnterRoom() override { mEnterRoom++; }

    int mHints = 5;
    int mItemsLeft = 99;
    bool mBatteries = true;
    bool mPaused = false;
    int mExitToMap = 0;
    int mToMainMenu = 0;
    int mHintsSpent = 0;
    int mRoomComplete = 0;
    int mItemFound = 0;
    int mRandomClicks = 0;
    int mEnterRoom = 0;
    std::vector<int> mBonuses;
    std::vector<std::string> mMusicPaths;
    // Run inside OnBonusItem, as a modal bonus offer runs the main loop.
    std::function<void()> mDuringBonus;
};

// ---- Room files ----

// Every test runs with the application, the resources, a model and a folder of its own.
class RoomTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A width x height picture file, opaque in the given colour; returns its path.
    std::string Picture(const std::string& name, int width, int height, uint32_t colour);
    // A 40 x 40 picture, opaque in the given colour; returns its path.
    std::string Square(const std::string& name, uint32_t colour);
    // An Item element's attributes for a 40 x 40 square named name centred on (x, y).
    std::string SquareItem(const std::string& name, int x, int y, const std::string& more = "");
    // A particle-system file emitting 50 particles a second for ever, travelling the given path points;
    // returns its path.
    std::string Psi(const std::string& name, const std::vector<std::pair<int32_t, int32_t>>& pathPoints);
    // Writes a room file with the Room attributes and body; returns its path.
    std::string WriteRoom(const std::string& roomAttributes, const std::string& body);
    // Item elements of the rows.
    static std::string Items(const std::vector<std::string>& attributes);

    // A new room listening to mModel, kept until the test ends.
    GameScreens::RoomViewer& NewRoom();
    // A new room loaded from the room file.
    GameScreens::RoomViewer& LoadRoom(const std::string& path);
    // A room file of every item kind (cup, gem a bonus item, cat an animated bonus item, fly an animated
    // item, keys a multi-part item of key1 and key2), a plain (cup) and a bonus-kind (gem) silhouette, an
    // animated particle in layer 1 and a still one in layer 2; returns its path.
    std::string EveryKindRoom();
    // Kind and name of each item, in order.
    static std::vector<std::string> Kinds(const std::vector<GameItems::Item*>& items);
    // Adds the room to the widget manager (showing it).
    void Show(GameScreens::RoomViewer& room);
    // Removes the room from the widget manager.
    void Hide(GameScreens::RoomViewer& room);
    // n ticks of the widget manager.
    void Tick(int n = 1);
    // Ticks until the room's found sequence has ended (at most 2000).
    void Finish(GameScreens::RoomViewer& room);
    // A left click at (x, y) through the widget manager.
    void Click(int x, int y);
    // The index of mItems named name, or -1.
    static int IndexOf(GameScreens::RoomViewer& room, const std::string& name);
    // Deletes the widgets handed to the deferred deletion and every top-level widget left, rooms aside.
    void ClearWidgets();

    RoomApp mApp;
    RoomResources mResources;
    RecordingModel mModel;
    std::string mFolder;
    std::vector<std::unique_ptr<GameScreens::RoomViewer>> mRooms;
};
} // namespace roomtest
