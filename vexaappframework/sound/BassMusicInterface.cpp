// The music back end: songs by id over the music library, fades per update.
#include "sound/BassMusicInterface.h"

#include "core/Common.h"
#include "sound/BassInstance.h"
#include "MacFile.h"
#include "PakInterface.h"

#include <unistd.h>
#include <vector>

namespace Vexa
{
namespace
{
// The library takes volumes 0..100.
int LibraryVolume(double volume)
{
    return static_cast<int>(volume * 100);
}

// The path a data file's name leads to, found as the file layer finds it: as written (ignoring case),
// else inside the data folder with backslashes as slashes (ignoring case).
std::string ResolveDataPath(const std::string& name)
{
    const std::string asWritten = ResolvePathCase(name);
    if (access(asWritten.c_str(), R_OK) == 0)
        return asWritten;
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    const std::string folder = GetDataFolder();
    if (folder.empty())
        return asWritten;
    return ResolvePathCase(folder + "/" + relative);
}
} // namespace

// The device is opened before BASS_Start; the version-2 library gets BASS_Init2 with device 1 and
// an extra config call, the older one BASS_Init with device -1.
BassMusicInterface::BassMusicInterface(WindowRef window)
{
    LoadBassDLL();
    if (gBass->mVersion2)
    {
        gBass->BASS_Init2(1, 44100, 0, window, nullptr);
        gBass->BASS_SetConfig(0, 2000);
    }
    else
        gBass->BASS_Init(-1, 44100, 0, window);
    gBass->BASS_Start();
    // Only SetVolume on the older library reads this value, as the scale of the global volumes.
    mMaxMusicVolume = 40;
}

BassMusicInterface::~BassMusicInterface()
{
    // Teardown runs in the reverse order of construction: stop output, free the device, then
    // unload the library.
    gBass->BASS_Stop();
    gBass->BASS_Free();
    FreeBassDLL();
}

BassMusicInfo* BassMusicInterface::Find(int songId)
{
    // The returned pointer points into the map and stays valid until that entry is erased; every
    // caller holds mMusicCrit while using it.
    auto found = mMusicMap.find(songId);
    return found != mMusicMap.end() ? &found->second : nullptr;
}

void BassMusicInterface::SendVolume(const BassMusicInfo& info)
{
    // Only the volume argument carries the song's state; it goes to whichever handle GetHandle
    // picks.
    gBass->BASS_ChannelSetAttributes(info.GetHandle(), -1, LibraryVolume(info.mVolume), -101);
}

// ---- Loading ----

bool BassMusicInterface::LoadMusic(int songId, const std::string& fileName)
{
    // A music path of the data files reaches nothing outside the data folder, as no data file does.
    if (!fileName.empty() && fileName[0] != '/' && !IsInsideDataFolder(fileName))
        return false;
    // The extension is taken after the last dot and lowercased, so "Theme.OGG" becomes a stream
    // and a name with no dot becomes a module.
    const size_t dot = fileName.rfind('.');
    const std::string extension = dot != std::string::npos ? StringToLower(fileName.substr(dot + 1)) : "";
    uint32_t music = 0;
    uint32_t stream = 0;
    if (extension == "wav" || extension == "ogg" || extension == "mp3")
    {
        // A stream is first opened from the name as given; only if that fails is the resource
        // folder tried.
        stream = gBass->BASS_StreamCreateFile(0, ResolvePathCase(fileName).c_str(), 0, 0, 0);
        if (stream == 0)
        {
            char folder[512] = {};
            GetResourcePath(nullptr, folder, sizeof(folder));
            // A relative name is joined to the resource folder with a slash, and an absolute one
            // is appended as it is; both "music/a.ogg" and "/music/a.ogg" end up as folder +
            // "/music/a.ogg".
            const std::string path = fileName.empty() || fileName[0] != '/'
                                         ? std::string(folder) + "/" + fileName
                                         : folder + fileName;
            stream = gBass->BASS_StreamCreateFile(0, ResolvePathCase(path).c_str(), 0, 0, 0);
        }
    }
    else
    {
        // A module that the file layer cannot open loads nothing, and the library is never asked.
        PFILE* file = p_fopen(fileName.c_str(), "rb");
        if (file == nullptr)
            return false;
        p_fseek(file, 0, SEEK_END);
        const long size = p_ftell(file);
        p_fseek(file, 0, SEEK_SET);
        // A size of zero or below leaves the block empty, and nothing is read.
        std::vector<char> block(size > 0 ? static_cast<size_t>(size) : 0);
        if (!block.empty())
            p_fread(block.data(), 1, static_cast<int>(block.size()), file);
        p_fclose(file);
        // The library opens the file itself: hand it the path the file layer found.
        const std::string path = ResolveDataPath(fileName);
        if (gBass->mVersion2)
            music = gBass->BASS_MusicLoad2(0, path.c_str(), 0, 0, 0x204, 0);
        else
            music = gBass->BASS_MusicLoad(0, path.c_str(), 0, 0, 4);
    }
    // If neither handle was made, the call returns false and leaves the map as it was.
    if (music == 0 && stream == 0)
        return false;
    // The lock is taken only once the handles exist, so the slow library loading runs without it.
    AutoCrit lock(mMusicCrit);
    if (mMusicMap.count(songId) != 0)
    {
        // The id keeps its first song; the handle just made is not needed.
        if (stream != 0)
            gBass->BASS_StreamFree(stream);
        else
            gBass->BASS_MusicFree(music);
        return true;
    }
    // operator[] creates the entry with volume 0, cap 1 and no fade, so a fresh song is silent
    // until played or faded in.
    BassMusicInfo& info = mMusicMap[songId];
    info.mHMusic = music;
    info.mHStream = stream;
    return true;
}

// ---- Playing ----

void BassMusicInterface::PlayMusic(int songId, int offset, bool noLoop)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    // Play starts at the song's cap and cancels any running fade.
    info->mVolume = info->mVolumeCap;
    info->mVolumeAdd = 0.0;
    info->mStopOnFade = noLoop;
    SendVolume(*info);
    // The channel is stopped before it is repositioned, so playing it again starts from the new
    // position.
    gBass->BASS_ChannelStop(info->GetHandle());
    // The offset is sign-extended, so -1 becomes the all-ones position value.
    const uint64_t position = static_cast<uint64_t>(static_cast<int64_t>(offset));
    if (info->mHMusic != 0)
    {
        // For a module the position and flags are set before play; for a stream play comes first,
        // and the position is set only for a positive offset.
        gBass->BASS_ChannelSetPosition(info->mHMusic, position);
        gBass->BASS_ChannelSetFlags(info->mHMusic, noLoop ? 0x200 : 0x204);
        gBass->BASS_ChannelPlay(info->mHMusic, 0);
    }
    else
    {
        gBass->BASS_ChannelSetFlags(info->mHStream, noLoop ? 0 : 4);
        gBass->BASS_ChannelPlay(info->mHStream, 1);
        if (offset > 0)
            gBass->BASS_ChannelSetPosition(info->mHStream, position);
    }
}

void BassMusicInterface::StopMusic(int songId)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    // Zeroing the volume means a later FadeIn rises from silence; mVolumeAdd is left as it is, so
    // a running fade keeps stepping the stopped channel's volume in Update.
    info->mVolume = 0.0;
    gBass->BASS_ChannelStop(info->GetHandle());
}

void BassMusicInterface::PauseMusic(int songId)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info != nullptr)
        gBass->BASS_ChannelPause(info->GetHandle());
}

void BassMusicInterface::ResumeMusic(int songId)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info != nullptr)
        gBass->BASS_ChannelPlay(info->GetHandle(), 0);
}

void BassMusicInterface::StopAllMusic()
{
    AutoCrit lock(mMusicCrit);
    for (auto& entry : mMusicMap)
    {
        entry.second.mVolume = 0.0;
        gBass->BASS_ChannelStop(entry.second.GetHandle());
    }
}

void BassMusicInterface::UnloadMusic(int songId)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    // The song is stopped before its handle is freed, stream first, then module; info must not be
    // used after the erase.
    StopMusic(songId);
    if (info->mHStream != 0)
        gBass->BASS_StreamFree(info->mHStream);
    else if (info->mHMusic != 0)
        gBass->BASS_MusicFree(info->mHMusic);
    mMusicMap.erase(songId);
}

void BassMusicInterface::UnloadAllMusic()
{
    AutoCrit lock(mMusicCrit);
    // Every song is stopped before any handle is freed.
    StopAllMusic();
    for (auto& entry : mMusicMap)
    {
        if (entry.second.mHStream != 0)
            gBass->BASS_StreamFree(entry.second.mHStream);
        else if (entry.second.mHMusic != 0)
            gBass->BASS_MusicFree(entry.second.mHMusic);
    }
    mMusicMap.clear();
}

void BassMusicInterface::PauseAllMusic()
{
    AutoCrit lock(mMusicCrit);
    // Only channels reporting state 1 are paused, the same state IsPlaying counts as playing;
    // ResumeAllMusic resumes only those reporting 3.
    for (auto& entry : mMusicMap)
        if (gBass->BASS_ChannelIsActive(entry.second.GetHandle()) == 1)
            gBass->BASS_ChannelPause(entry.second.GetHandle());
}

void BassMusicInterface::ResumeAllMusic()
{
    AutoCrit lock(mMusicCrit);
    for (auto& entry : mMusicMap)
        if (gBass->BASS_ChannelIsActive(entry.second.GetHandle()) == 3)
            gBass->BASS_ChannelResume(entry.second.GetHandle());
}

// ---- Fades and volumes ----

void BassMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    // The current volume is not reset, so the fade starts wherever the song is; after a load or
    // StopMusic that is 0, and a step of 0.01 then reaches a cap of 1.0 after about 100 updates.
    info->mVolumeAdd = speed;
    info->mStopOnFade = noLoop;
    gBass->BASS_ChannelStop(info->GetHandle());
    // The volume is sent after the stop and before play, so the channel starts at the fade's
    // starting level.
    SendVolume(*info);
    const uint64_t position = static_cast<uint64_t>(static_cast<int64_t>(offset));
    if (info->mHMusic != 0)
    {
        // An offset of -1 on a module plays it with 1 as the second argument, without moving it or
        // changing its flags; on a stream, -1 just means no repositioning.
        if (offset == -1)
            gBass->BASS_ChannelPlay(info->mHMusic, 1);
        else
        {
            gBass->BASS_ChannelSetPosition(info->mHMusic, position);
            gBass->BASS_ChannelSetFlags(info->mHMusic, noLoop ? 0x200 : 0x204);
            gBass->BASS_ChannelPlay(info->mHMusic, 0);
        }
    }
    else
    {
        gBass->BASS_ChannelSetFlags(info->mHStream, noLoop ? 0 : 4);
        gBass->BASS_ChannelPlay(info->mHStream, 0);
        if (offset > 0)
            gBass->BASS_ChannelSetPosition(info->mHStream, position);
    }
}

void BassMusicInterface::FadeOut(int songId, bool stopSong, double speed)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    // A song that is already silent gets no fade step, but its stop flag is still replaced.
    if (info->mVolume != 0.0)
        info->mVolumeAdd = -speed;
    info->mStopOnFade = stopSong;
}

void BassMusicInterface::FadeOutAll(bool stopSong, double speed)
{
    AutoCrit lock(mMusicCrit);
    for (auto& entry : mMusicMap)
    {
        // Unlike FadeOut, every song gets the step, even a silent one; Update then takes it below
        // 0, clamps it, and stops it if stopSong is set.
        entry.second.mVolumeAdd = -speed;
        entry.second.mStopOnFade = stopSong;
    }
}

void BassMusicInterface::SetSongVolume(int songId, double volume)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    // The volume is not held to the cap here; Update clamps it only when a fade upward runs past
    // the cap.
    info->mVolume = volume;
    SendVolume(*info);
}

void BassMusicInterface::SetSongMaxVolume(int songId, double volume)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info == nullptr)
        return;
    info->mVolumeCap = volume;
    // Lowering the cap pulls the current volume down to it, while raising the cap leaves the
    // volume where it was.
    if (info->mVolume > volume)
        info->mVolume = volume;
    SendVolume(*info);
}

bool BassMusicInterface::IsPlaying(int songId)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    return info != nullptr && gBass->BASS_ChannelIsActive(info->GetHandle()) == 1;
}

void BassMusicInterface::SetVolume(double volume)
{
    AutoCrit lock(mMusicCrit);
    if (gBass->mVersion2)
    {
        // The version-2 library gets volume x 100 in two config entries, for example 0.5 becomes
        // 50.
        const uint32_t value = static_cast<uint32_t>(static_cast<int>(volume * 100));
        gBass->BASS_SetConfig(6, value);
        gBass->BASS_SetConfig(5, value);
        return;
    }
    // For the older library the scale is mMaxMusicVolume, so 0.5 gives 40 x 0.5 = 20.
    const int music = static_cast<int>(mMaxMusicVolume * volume);
    // An older library may offer only the output volume.
    if (gBass->BASS_SetGlobalVolumes != nullptr)
        gBass->BASS_SetGlobalVolumes(music, music, music);
    else
        gBass->BASS_SetVolume(static_cast<uint32_t>(music));
}

void BassMusicInterface::SetMusicAmplify(int songId, double amp)
{
    AutoCrit lock(mMusicCrit);
    BassMusicInfo* info = Find(songId);
    if (info != nullptr)
        gBass->BASS_MusicSetAttribute(info->GetHandle(), 0,
                                      static_cast<uint32_t>(static_cast<int>(amp * 100)));
}

void BassMusicInterface::Update()
{
    AutoCrit lock(mMusicCrit);
    for (auto& entry : mMusicMap)
    {
        BassMusicInfo& info = entry.second;
        // Songs with no fade are skipped, so their volume is not resent every update.
        if (info.mVolumeAdd == 0.0)
            continue;
        info.mVolume += info.mVolumeAdd;
        // A fade ends only when it passes a limit, not when it lands on one: from 0.3 with a step
        // of -0.1 the volume goes 0.2, 0.1, about 0, and on the next step it drops below 0, is
        // clamped to 0 and the fade ends.
        if (info.mVolume > info.mVolumeCap)
        {
            info.mVolume = info.mVolumeCap;
            info.mVolumeAdd = 0.0;
        }
        else if (info.mVolume < 0.0)
        {
            info.mVolume = 0.0;
            info.mVolumeAdd = 0.0;
            // A song is stopped only at the bottom of a fade with its stop flag set; reaching the
            // cap never stops it.
            if (info.mStopOnFade)
                gBass->BASS_ChannelStop(info.GetHandle());
        }
        SendVolume(info);
    }
}
} // namespace Vexa
