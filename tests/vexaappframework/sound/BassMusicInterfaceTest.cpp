// Tests of the music back end against stand-in libraries that record every call: construction, loading
// and its dispatch by extension, play, fades, pauses, volumes and unloading.
#include "sound/BassInstance.h"
#include "sound/BassMusicInterface.h"

#include "core/Common.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <sstream>

namespace
{
class BassMusicInterfaceTest : public testing::Test
{
protected:
    // Points GRAVEMONT_DATA at a fresh folder; relative song names are then looked up there, as
    // the relative-name test shows.
    void SetUp() override
    {
        mData = gmtest::MakeTempDir("music");
        setenv("GRAVEMONT_DATA", mData.c_str(), 1);
    }
    void TearDown() override
    {
        // The back end is destroyed before the library name is restored, so it ends the library it
        // started.
        mMusic.reset();
        Vexa::gBassFileName = "libbass.so";
        unsetenv("GRAVEMONT_DATA");
    }

    // Constructing the back end loads whichever library gBassFileName names and starts it, which
    // the calls recorded in the first test show.
    void Open(const char* library = "libbassrecorder.so")
    {
        Vexa::gBassFileName = library;
        mMusic = std::make_unique<Vexa::BassMusicInterface>(nullptr);
    }

    // The calls recorded since the last Clear, one per line.
    std::vector<std::string> Calls()
    {
        auto log = reinterpret_cast<const char* (*)()>(dlsym(Vexa::gBass->mModule, "Recorder_Log"));
        std::vector<std::string> lines;
        std::istringstream text(log());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
    void Clear() { reinterpret_cast<void (*)()>(dlsym(Vexa::gBass->mModule, "Recorder_Clear"))(); }
    void SetActive(uint32_t handle, uint32_t state)
    {
        reinterpret_cast<void (*)(uint32_t, uint32_t)>(dlsym(Vexa::gBass->mModule, "Recorder_SetActive"))(
            handle, state);
    }

    // Writes a data file and loads it as the song.
    uint32_t Load(int songId, const std::string& file)
    {
        // Makes the file's folder first, so names with a subfolder can be written; the file holds
        // only the text "song".
        Vexa::MkDir(Vexa::GetFileDir(mData + "/" + file));
        EXPECT_TRUE(gmtest::WriteFile(mData + "/" + file, "song"));
        EXPECT_TRUE(mMusic->LoadMusic(songId, mData + "/" + file));
        // Returns the handle the back end stored for the id, for use in the expected call texts.
        return mMusic->mMusicMap[songId].GetHandle();
    }

    // Handles are written in decimal in the log, so expected texts are built the same way.
    std::string Handle(uint32_t handle) { return std::to_string(handle); }

    std::string mData;
    std::unique_ptr<Vexa::BassMusicInterface> mMusic;
};

TEST_F(BassMusicInterfaceTest, StartsAndEndsTheLibrary)
{
    Open();
    // A version-2 library is started on device 1 at 44100 Hz, given a config of 2000 for option 0,
    // then started; the maximum music volume is 40.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BASS_Init 1 44100 0 null null", "BASS_SetConfig 0 2000",
                                                 "BASS_Start"}));
    EXPECT_EQ(mMusic->mMaxMusicVolume, 40);
    Clear();
    void* module = Vexa::gBass->mModule;
    auto log = reinterpret_cast<const char* (*)()>(dlsym(module, "Recorder_Log"));
    // Keep the stand-in loaded past the back end's end to read what it was told.
    void* keep = dlopen((std::string(GM_BINARY_DIR) + "/libbassrecorder.so").c_str(), RTLD_LAZY);
    mMusic.reset();
    EXPECT_EQ(Vexa::gBass, nullptr);
    // Destroying the back end stops and frees the library and clears gBass.
    EXPECT_EQ(std::string(log()), "BASS_Stop\nBASS_Free\n");
    dlclose(keep);
}

TEST_F(BassMusicInterfaceTest, OlderLibraryStartsOnTheDefaultDevice)
{
    for (const char* library : {"libbassrecorder_old.so", "libbassrecorder_volumeonly.so"})
    {
        Open(library);
        // Older libraries are started on device -1 with one argument fewer and no SetConfig call.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"BASS_Init -1 44100 0 null", "BASS_Start"})) << library;
        Clear();
        mMusic->SetVolume(0.85);
        // The volume is scaled by the maximum of 40: 0.85 * 40 = 34, sent to all three volumes on
        // the old library or as the single volume otherwise.
        const std::string expected = std::string(library) == "libbassrecorder_old.so"
                                         ? "BASS_SetGlobalVolumes 34 34 34"
                                         : "BASS_SetVolume 34";
        EXPECT_EQ(Calls(), std::vector<std::string>{expected}) << library;
        Clear();
        Load(0, "tune.mod");
        // Older libraries get MusicLoad with flag 0x4 and no trailing argument, unlike the 0x204
        // and trailing 0 of version 2.
        EXPECT_EQ(Calls().front(), "BASS_MusicLoad 0 0 0 0x4");
        // Ends the back end inside the loop, so the next library is opened from nothing.
        mMusic.reset();
    }
}

TEST_F(BassMusicInterfaceTest, ExtensionChoosesStreamOrModule)
{
    Open();
    // The extension is compared without regard to case: ogg, wav and mp3 become streams, while
    // mod, xm and a name with no extension are loaded as modules.
    const std::pair<const char*, const char*> cases[] = {
        {"a.OGG", "BASS_StreamCreateFile 0 0 0 0x0"}, {"b.wav", "BASS_StreamCreateFile 0 0 0 0x0"},
        {"c.Mp3", "BASS_StreamCreateFile 0 0 0 0x0"}, {"d.mod", "BASS_MusicLoad 0 0 0 0x204 0"},
        {"e.xm", "BASS_MusicLoad 0 0 0 0x204 0"},     {"noext", "BASS_MusicLoad 0 0 0 0x204 0"},
    };
    // Each file gets its own id, so no load meets an id already taken.
    int songId = 0;
    for (const auto& [file, call] : cases)
    {
        Clear();
        Load(songId++, file);
        ASSERT_FALSE(Calls().empty());
        EXPECT_EQ(Calls().front(), call) << file;
    }
    Clear();
    // A missing module file records no library call, and a missing stream leaves no entry for the
    // id.
    EXPECT_FALSE(mMusic->LoadMusic(9, mData + "/missing.mod"));
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(mMusic->LoadMusic(9, mData + "/missing.ogg"));
    EXPECT_EQ(mMusic->mMusicMap.count(9), 0u);
}

TEST_F(BassMusicInterfaceTest, RelativeNamesAreFoundInTheDataFolderIgnoringCase)
{
    Open();
    Clear();
    Vexa::MkDir(mData + "/Music");
    ASSERT_TRUE(gmtest::WriteFile(mData + "/Music/Song.ogg", "stream"));
    ASSERT_TRUE(gmtest::WriteFile(mData + "/Music/Theme.MOD", "module"));
    EXPECT_TRUE(mMusic->LoadMusic(0, "music/song.OGG"));
    std::vector<std::string> calls = Calls();
    // Four calls for the stream: the first try with the name as given yields handle 0, and a
    // second try uses the path found in the data folder by matching each part without regard to
    // case.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], "stream music/song.OGG -> 0");
    EXPECT_EQ(calls[3].substr(0, calls[3].find(" -> ")), "stream " + mData + "/Music/Song.ogg");
    Clear();
    // A backslash separates folders just as a slash does; the module load records only two calls,
    // the second naming the found path.
    EXPECT_TRUE(mMusic->LoadMusic(1, "MUSIC\\theme.mod"));
    calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].substr(0, calls[1].find(" -> ")), "module " + mData + "/Music/Theme.MOD");
}

TEST_F(BassMusicInterfaceTest, SecondLoadOfAnIdKeepsTheFirstSongAndFreesTheNewOne)
{
    Open();
    const uint32_t first = Load(3, "one.ogg");
    Clear();
    EXPECT_TRUE(mMusic->LoadMusic(3, mData + "/one.ogg"));
    const std::vector<std::string> calls = Calls();
    // The new handle is the text after " -> " (four characters) in the recorded creation call.
    const std::string made = calls[1].substr(calls[1].find(" -> ") + 4);
    EXPECT_NE(made, Handle(first));
    // The duplicate is freed at once, and the id keeps the handle from the first load.
    EXPECT_EQ(calls.back(), "BASS_StreamFree " + made);
    EXPECT_EQ(mMusic->mMusicMap[3].GetHandle(), first);
}

TEST_F(BassMusicInterfaceTest, PlayMusicStartsAtTheMaximumVolume)
{
    Open();
    const uint32_t module = Load(0, "a.mod");
    const uint32_t stream = Load(1, "b.ogg");
    const std::string m = Handle(module);
    const std::string s = Handle(stream);
    Clear();
    // Each play sets the volume to 100 (the maximum 1.0) and stops the channel first. A module
    // gets its position before its flags and plays with 0. A stream plays with 1 and gets its
    // position afterwards, and an offset of 0 sends no position. The flags carry 0x4 only when the
    // third argument is false: 0x204 against 0x200 for a module, 0x4 against 0x0 for a stream.
    mMusic->PlayMusic(0, 2, false);
    mMusic->PlayMusic(0, 0, true);
    mMusic->PlayMusic(1, 5, true);
    mMusic->PlayMusic(1, 0, false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "BASS_ChannelSetAttributes " + m + " -1 100 -101", "BASS_ChannelStop " + m,
                           "BASS_ChannelSetPosition " + m + " 2", "BASS_ChannelSetFlags " + m + " 0x204",
                           "BASS_ChannelPlay " + m + " 0", "BASS_ChannelSetAttributes " + m + " -1 100 -101",
                           "BASS_ChannelStop " + m, "BASS_ChannelSetPosition " + m + " 0",
                           "BASS_ChannelSetFlags " + m + " 0x200", "BASS_ChannelPlay " + m + " 0",
                           "BASS_ChannelSetAttributes " + s + " -1 100 -101", "BASS_ChannelStop " + s,
                           "BASS_ChannelSetFlags " + s + " 0x0", "BASS_ChannelPlay " + s + " 1",
                           "BASS_ChannelSetPosition " + s + " 5",
                           "BASS_ChannelSetAttributes " + s + " -1 100 -101", "BASS_ChannelStop " + s,
                           "BASS_ChannelSetFlags " + s + " 0x4", "BASS_ChannelPlay " + s + " 1"}));
    EXPECT_EQ(mMusic->mMusicMap[1].mVolume, 1.0);
    EXPECT_TRUE(mMusic->mMusicMap[0].mStopOnFade);
}

TEST_F(BassMusicInterfaceTest, FadeInRisesByItsStepUntilTheMaximum)
{
    Open();
    const std::string m = Handle(Load(0, "a.mod"));
    const std::string s = Handle(Load(1, "b.ogg"));
    mMusic->PlayMusic(0, 0, false);
    mMusic->StopMusic(0);
    Clear();
    // FadeIn starts from volume 0; an offset of -1 sends no position and no flags and plays with
    // 1.
    mMusic->FadeIn(0, -1, 0.01, false);
    mMusic->FadeIn(1, 3, 0.5, true);
    mMusic->FadeIn(0, 4, 0.01, true);
    EXPECT_EQ(
        Calls(),
        (std::vector<std::string>{
            "BASS_ChannelStop " + m, "BASS_ChannelSetAttributes " + m + " -1 0 -101",
            "BASS_ChannelPlay " + m + " 1", "BASS_ChannelStop " + s,
            "BASS_ChannelSetAttributes " + s + " -1 0 -101", "BASS_ChannelSetFlags " + s + " 0x0",
            "BASS_ChannelPlay " + s + " 0", "BASS_ChannelSetPosition " + s + " 3", "BASS_ChannelStop " + m,
            "BASS_ChannelSetAttributes " + m + " -1 0 -101", "BASS_ChannelSetPosition " + m + " 4",
            "BASS_ChannelSetFlags " + m + " 0x200", "BASS_ChannelPlay " + m + " 0"}));
    Vexa::BassMusicInfo& info = mMusic->mMusicMap[0];
    // The stream's step of 0.5 reaches 1.0 within these updates, while the module's step of 0.01
    // does not.
    for (int update = 1; update <= 99; update++)
        mMusic->Update();
    // 99 additions of 0.01 stay below 1.0; the 100th passes it and the fade ends there.
    EXPECT_LT(info.mVolume, 1.0);
    EXPECT_EQ(info.mVolumeAdd, 0.01);
    Clear();
    mMusic->Update();
    EXPECT_EQ(info.mVolume, 1.0);
    EXPECT_EQ(info.mVolumeAdd, 0.0);
    // The volume is capped at 1.0 rather than overshooting, the step is cleared, and the final
    // level of 100 is sent once.
    EXPECT_EQ(Calls(), std::vector<std::string>{"BASS_ChannelSetAttributes " + m + " -1 100 -101"});
    EXPECT_EQ(mMusic->mMusicMap[1].mVolume, 1.0);
}

TEST_F(BassMusicInterfaceTest, FadeOutStopsTheSongWhenItPassesZero)
{
    Open();
    const std::string m = Handle(Load(0, "a.mod"));
    Load(1, "b.mod");
    for (bool stop : {true, false})
    {
        // Each round replays the song from full volume, so the fade starts from 1.0 both times.
        mMusic->PlayMusic(0, 0, false);
        mMusic->FadeOut(0, stop, 0.02);
        // At 0.02 per update, 49 updates leave the volume above 0 and the 50th takes it to 0,
        // where it is held.
        for (int update = 1; update <= 49; update++)
            mMusic->Update();
        EXPECT_GT(mMusic->mMusicMap[0].mVolume, 0.0);
        Clear();
        mMusic->Update();
        EXPECT_EQ(mMusic->mMusicMap[0].mVolume, 0.0);
        EXPECT_EQ(mMusic->mMusicMap[0].mVolumeAdd, 0.0);
        const std::vector<std::string> stopped = {"BASS_ChannelStop " + m,
                                                  "BASS_ChannelSetAttributes " + m + " -1 0 -101"};
        const std::vector<std::string> silent = {"BASS_ChannelSetAttributes " + m + " -1 0 -101"};
        // With the stop flag the channel is stopped before the volume of 0 is sent; without it
        // only the volume is sent.
        EXPECT_EQ(Calls(), stop ? stopped : silent);
    }
    // A song already silent starts no fade, but takes the flag.
    mMusic->FadeOut(1, true, 0.5);
    EXPECT_EQ(mMusic->mMusicMap[1].mVolumeAdd, 0.0);
    EXPECT_TRUE(mMusic->mMusicMap[1].mStopOnFade);
    // Unlike FadeOut, FadeOutAll gives the silent song 1 a step of -0.25, and it also clears the
    // stop flag of song 0.
    mMusic->FadeOutAll(false, 0.25);
    EXPECT_EQ(mMusic->mMusicMap[1].mVolumeAdd, -0.25);
    EXPECT_FALSE(mMusic->mMusicMap[0].mStopOnFade);
}

TEST_F(BassMusicInterfaceTest, MaximumVolumeCapsTheSongAndItsFades)
{
    Open();
    const std::string s = Handle(Load(0, "a.ogg"));
    mMusic->SetSongVolume(0, 0.8);
    Clear();
    // Lowering the maximum below the current 0.8 pulls the volume down to 0.5 and sends 50.
    mMusic->SetSongMaxVolume(0, 0.5);
    EXPECT_EQ(mMusic->mMusicMap[0].mVolume, 0.5);
    EXPECT_EQ(Calls(), std::vector<std::string>{"BASS_ChannelSetAttributes " + s + " -1 50 -101"});
    mMusic->StopMusic(0);
    mMusic->FadeIn(0, 0, 0.2, false);
    // Five steps of 0.2 would reach 1.0, but the fade ends at the song's maximum of 0.5.
    for (int update = 0; update < 5; update++)
        mMusic->Update();
    EXPECT_EQ(mMusic->mMusicMap[0].mVolume, 0.5);
    // Play starts at the song's maximum, here 0.5, rather than at 1.0.
    mMusic->PlayMusic(0, 0, false);
    EXPECT_EQ(mMusic->mMusicMap[0].mVolume, 0.5);
}

TEST_F(BassMusicInterfaceTest, PauseAllAndResumeAllTouchOnlyTheirSongs)
{
    Open();
    const uint32_t playing = Load(0, "a.ogg");
    const uint32_t paused = Load(1, "b.ogg");
    const uint32_t stopped = Load(2, "c.ogg");
    SetActive(playing, 1);
    SetActive(paused, 3);
    SetActive(stopped, 0);
    Clear();
    mMusic->PauseAllMusic();
    mMusic->ResumeAllMusic();
    const std::vector<std::string> calls = Calls();
    std::vector<std::string> actions;
    // The state queries are dropped, leaving only the calls that act on channels.
    for (const std::string& call : calls)
        if (call.find("IsActive") == std::string::npos)
            actions.push_back(call);
    // Only the playing song is paused and only the paused song is resumed; the stopped one gets
    // neither.
    EXPECT_EQ(actions, (std::vector<std::string>{"BASS_ChannelPause " + Handle(playing),
                                                 "BASS_ChannelPlay " + Handle(paused) + " 0"}));
    EXPECT_TRUE(mMusic->IsPlaying(0));
    EXPECT_FALSE(mMusic->IsPlaying(1));
}

TEST_F(BassMusicInterfaceTest, UnknownSongsAreIgnored)
{
    Open();
    Clear();
    EXPECT_FALSE(mMusic->IsPlaying(7));
    mMusic->StopMusic(7);
    mMusic->PlayMusic(7, 0, false);
    mMusic->FadeIn(7, 0, 0.1, false);
    mMusic->UnloadMusic(7);
    mMusic->SetMusicAmplify(7, 0.5);
    // An id never loaded makes none of these calls reach the library.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(BassMusicInterfaceTest, VolumesAmplificationAndUnloading)
{
    Open();
    const std::string m = Handle(Load(0, "a.mod"));
    const std::string s = Handle(Load(1, "b.ogg"));
    Clear();
    mMusic->SetVolume(0.85);
    mMusic->SetMusicAmplify(0, 0.5);
    mMusic->UnloadMusic(1);
    mMusic->UnloadAllMusic();
    // On a version-2 library the volume goes out as percent through two config options. The
    // amplification of 0.5 becomes 50 on the module. Each song is stopped before it is freed, with
    // the free call matching its kind.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BASS_SetConfig 6 85", "BASS_SetConfig 5 85",
                                                 "BASS_MusicSetAttribute " + m + " 0 50",
                                                 "BASS_ChannelStop " + s, "BASS_StreamFree " + s,
                                                 "BASS_ChannelStop " + m, "BASS_MusicFree " + m}));
    EXPECT_TRUE(mMusic->mMusicMap.empty());
}

TEST(MusicInterfaceTest, BaseClassIsSilent)
{
    // The base class loads nothing, and nothing it is asked to play is reported as playing.
    Vexa::MusicInterface music;
    EXPECT_FALSE(music.LoadMusic(0, "anything.ogg"));
    music.PlayMusic(0, 0, false);
    EXPECT_FALSE(music.IsPlaying(0));
}
} // namespace
