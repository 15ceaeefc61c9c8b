// Fixtures of the hallway tests: an 800 x 600 headless application that records sounds and music calls,
// the hallway's resource globals made of small plain pictures and system fonts, a listener that records
// what the map reports, and level-file snippets read through the map.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "display/DDImage.h"
#include "hallway/Map.h"
#include "model/MapListener.h"
#include "sound/MusicInterface.h"

namespace Vexa
{
class Font;
}

namespace hallwaytest
{
class RecordingMusic : public Vexa::MusicInterface
{
public:
    void FadeIn(int songId, int offset, double speed, bool noLoop) override
    {
        mCalls.push_back("FadeIn " + std::to_string(songId));
    }
    void FadeOutAll(bool stopSong, double speed) override { mCalls.push_back("FadeOutAll"); }
    bool IsPlaying(int songId) override { return songId == mPlaying; }

    int mPlaying = -1;
    std::vector<std::string> mCalls;
};

class HallwayApp : public gmtest::HeadlessApp
{
public:
    HallwayApp();
    void PlaySample(int soundId) override { mSounds.push_back(soundId); }

    RecordingMusic* mMusic; // owned by the application
    std::vector<int> mSounds;
};

// Sound ids the SOUND_ globals get.
enum Sound
{
    kMouseOver = 201,
    kMouseClick
};

// Door pictures are plain colours: door n is kDoorColour + n, its grey overlay half-transparent black.
constexpr uint32_t kDoorColour = 0xFF402010;
constexpr uint32_t kOverlayColour = 0x80000000;

Vexa::DDImage* MakeImage(int width, int height, uint32_t colour);

// The hallway's pictures (doors 40 x 200 and 30 x 150 in two cels across for door 1, a nameplate texture
// of 100 x 40 in two cels across so that its cel width is 50), fonts and sounds; cleared on destruction.
class HallwayResources
{
public:
    HallwayResources();
    ~HallwayResources();
    HallwayResources(const HallwayResources&) = delete;
    HallwayResources& operator=(const HallwayResources&) = delete;

private:
    std::vector<Vexa::Image*> mImages;
    std::vector<Vexa::Font*> mFonts;
};

class RecordingListener : public GameScreens::MapListener
{
public:
    void OnSelectRoom(std::string roomPath) override { mCalls.push_back("OnSelectRoom " + roomPath); }
    int GetNumItemsLeft(std::string roomPath) override
    {
        mCountsAsked.push_back(roomPath);
        return mCounts[roomPath];
    }
    void OnExitMap() override { mCalls.push_back("OnExitMap"); }
    int GetItemsLeft() override { return 17; }
    void OnExitMapToMiniGames() override { mCalls.push_back("OnExitMapToMiniGames"); }

    std::vector<std::string> mCalls;
    std::vector<std::string> mCountsAsked;
    std::map<std::string, int> mCounts;
};

class HallwayTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the Map element's body through the map, as the level file hands it over.
    void ReadMap(const std::string& body);
    // A particle file emitting from (x, y), with a travel path when travel is set; returns its path.
    std::string Psi(const std::string& name, float x, float y, bool travel);
    void Click(int x, int y);
    void Move(int x, int y);

    HallwayApp mApp;
    HallwayResources mResources;
    RecordingListener mListener;
    std::unique_ptr<GameScreens::Map> mMap;
    std::string mFolder;
};
} // namespace hallwaytest
