// The sound manager: construction, the sound table, load order and channels.
#include "sound/DSoundManager.h"

#include "core/Common.h"
#include "sound/DSoundInstance.h"
#include "MacDirectSound.h"
#include "MacFile.h"

#include <cstdio>

namespace Vexa
{
DSoundManager::DSoundManager(WindowRef window, bool tryMp3) : mTryMp3(tryMp3)
{
    // Base volumes start at 1.0 for every id.
    for (double& volume : mBaseVolumes)
        volume = 1.0;
    // Without a window no device is made: Initialized then returns false, and LoadSound returns
    // true without loading anything.
    if (window == nullptr)
        return;
    mDirectSound = new MACDIRECTSOUND();
    if (mDirectSound->SetCooperativeLevel(window, DSSCL_PRIORITY) < 0)
    {
        // If the priority level is refused, the normal level is set and construction ends with a
        // device but no primary buffer.
        mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
        return;
    }
    WAVEFORMATEX format;
    format.wFormatTag = 1;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    // Two channels of 16 bits give a block of 4 bytes, and 44100 x 4 = 176400 bytes per second.
    format.nBlockAlign = format.nChannels * format.wBitsPerSample / 8;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.cbSize = 18;
    _DSBUFFERDESC desc;
    desc.dwSize = 20;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    desc.dwBufferBytes = 0;
    desc.lpwfxFormat = &format;
    if (mDirectSound->CreateSoundBuffer(&desc, &mPrimaryBuffer, nullptr) == DS_OK)
        mPrimaryBuffer->SetFormat(&format);
}

DSoundManager::~DSoundManager()
{
    // Playing instances are deleted before the source buffers they were duplicated from.
    ReleaseChannels();
    ReleaseSounds();
    if (mPrimaryBuffer != nullptr)
    {
        mPrimaryBuffer->Release();
        mPrimaryBuffer = nullptr;
    }
    if (mDirectSound != nullptr)
    {
        mDirectSound->Release();
        delete mDirectSound;
        mDirectSound = nullptr;
    }
}

bool DSoundManager::Initialized()
{
    return mDirectSound != nullptr;
}

int DSoundManager::VolumeToDB(double volume)
{
    // A volume of 1.0 maps to 0, 0.5 to -5000 and 0 to -10000.
    return static_cast<int>(volume * 10000.0 - 10000.0);
}

// ---- Sound table ----

bool DSoundManager::IsFreeId(unsigned int id) const
{
    // An id counts as taken while it is loading, so that two loads by name never pick the same id.
    return mSourceSounds[id] == nullptr && !mLoading[id];
}

void DSoundManager::PublishSource(unsigned int id, macDirectSoundBuffer* buffer, uint32_t bytes)
{
    std::lock_guard<std::recursive_mutex> lock(mTableLock);
    // Ownership of buffer always passes in: it is either stored or released, and an earlier source
    // for the id is released before it is replaced.
    if (id >= kMaxSounds)
    {
        buffer->Release();
        return;
    }
    if (mSourceSounds[id] != nullptr)
        mSourceSounds[id]->Release();
    mSourceSounds[id] = buffer;
    mSourceDataSizes[id] = bytes;
}

macDirectSoundBuffer* DSoundManager::CreateSourceBuffer(const WAVEFORMATEX& format, uint32_t bytes,
                                                        uint8_t** memory)
{
    if (mDirectSound == nullptr)
        return nullptr;
    _DSBUFFERDESC desc;
    desc.dwSize = 20;
    desc.dwFlags = 0xEA;
    desc.dwBufferBytes = bytes;
    WAVEFORMATEX copy = format;
    desc.lpwfxFormat = &copy;
    macDirectSoundBuffer* buffer = nullptr;
    if (mDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK)
    {
        if (buffer != nullptr)
            buffer->Release();
        return nullptr;
    }
    void* part1 = nullptr;
    uint32_t size1 = 0;
    // The buffer is returned still locked, with *memory at its first locked part; on any failure
    // *memory is not touched.
    if (buffer->Lock(0, bytes, &part1, &size1, nullptr, nullptr, 0) != DS_OK)
    {
        buffer->Release();
        return nullptr;
    }
    *memory = static_cast<uint8_t*>(part1);
    return buffer;
}

std::string DSoundManager::GetCachePath(const std::string& name)
{
    // Names of two characters or fewer, absolute names and names with a drive letter have no cache
    // file.
    if (name.size() <= 2 || name[0] == '\\' || name[0] == '/' || name[1] == ':')
        return "";
    // The name's folders, with "." dropped and ".." taken back; a name that climbs out of the cache
    // folder has no cache file.
    std::vector<std::string> parts;
    if (!NormalComponents(name, &parts))
        return "";
    std::string relative;
    for (const std::string& part : parts)
        relative += (relative.empty() ? "" : "/") + part;
    if (relative.empty())
        return "";
    // For example "sounds/./boom" becomes the app data folder + "cached/sounds/boom.wav".
    return GetAppDataFolder() + "cached/" + relative + ".wav";
}

// ---- Loading ----

bool DSoundManager::LoadSound(unsigned int id, const std::string& name)
{
    if (id >= kMaxSounds)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(mTableLock);
        // The id's earlier sound is released and the id is marked as loading under one lock; the
        // file work then runs outside it.
        ReleaseSound(id);
        // Without a device the call succeeds but records no name.
        if (mDirectSound == nullptr)
            return true;
        mSourceFileNames[id] = name;
        mLoading[id] = true;
    }

    // Sound names come from data files: each names files of the data folder (a relative one never one of
    // the working folder) or none.
    const std::string file = DataFilePath(name);
    bool loaded = false;
    // The cache is consulted only when the name leads to a data file.
    const std::string cachePath = !file.empty() ? GetCachePath(name) : std::string();
    if (!cachePath.empty())
    {
        loaded = LoadWAVSound(id, cachePath);
        // When the cached WAV is missing, its folder is created so that WriteWAV can store the
        // decoded sound there.
        if (!loaded)
            MkDir(GetFileDir(cachePath));
    }
    if (!loaded && !file.empty())
    {
        // Formats are tried in the order wav, mp3 (only with mTryMp3), ogg, au; only OGG and AU
        // results are written to the cache.
        loaded = LoadWAVSound(id, file + ".wav");
        if (!loaded && mTryMp3)
            loaded = LoadFModSound(id, file + ".mp3");
        if (!loaded && LoadOGGSound(id, file + ".ogg"))
        {
            WriteWAV(id, cachePath, name + ".ogg");
            loaded = true;
        }
        if (!loaded && LoadAUSound(id, file + ".au"))
        {
            WriteWAV(id, cachePath, name + ".au");
            loaded = true;
        }
    }

    std::lock_guard<std::recursive_mutex> lock(mTableLock);
    mLoading[id] = false;
    // A failed load frees the id, name included, so that asking for the name again tries again.
    if (!loaded)
        mSourceFileNames[id].clear();
    return loaded;
}

int DSoundManager::LoadSound(const std::string& name)
{
    unsigned int freeId = kMaxSounds;
    {
        std::lock_guard<std::recursive_mutex> lock(mTableLock);
        // A name still loading already counts as present, so a second request for it gets the same
        // id.
        for (unsigned int id = 0; id < kMaxSounds; id++)
            if (mSourceFileNames[id] == name)
                return static_cast<int>(id);
        // Free ids are searched from the top down, while GetFreeSoundId searches from the bottom
        // up.
        for (unsigned int id = kMaxSounds; id-- > 0;)
            if (IsFreeId(id))
            {
                freeId = id;
                break;
            }
    }
    if (freeId == kMaxSounds)
        return -1;
    // The lock is dropped between picking the id and loading it; LoadSound(id) takes it again.
    return LoadSound(freeId, name) ? static_cast<int>(freeId) : -1;
}

void DSoundManager::ReleaseSound(unsigned int id)
{
    if (id >= kMaxSounds)
        return;
    std::lock_guard<std::recursive_mutex> lock(mTableLock);
    // An id with no source keeps its name.
    if (mSourceSounds[id] == nullptr)
        return;
    mSourceSounds[id]->Release();
    mSourceSounds[id] = nullptr;
    mSourceFileNames[id].clear();
}

void DSoundManager::ReleaseSounds()
{
    std::lock_guard<std::recursive_mutex> lock(mTableLock);
    // Only the buffers are released; names, base volumes and base pans stay as they are.
    for (macDirectSoundBuffer*& sound : mSourceSounds)
        if (sound != nullptr)
        {
            sound->Release();
            sound = nullptr;
        }
}

int DSoundManager::GetFreeSoundId()
{
    std::lock_guard<std::recursive_mutex> lock(mTableLock);
    for (unsigned int id = 0; id < kMaxSounds; id++)
        if (IsFreeId(id))
            return static_cast<int>(id);
    return -1;
}

int DSoundManager::GetNumSounds()
{
    std::lock_guard<std::recursive_mutex> lock(mTableLock);
    int count = 0;
    for (macDirectSoundBuffer* sound : mSourceSounds)
        if (sound != nullptr)
            count++;
    return count;
}

bool DSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id >= kMaxSounds)
        return false;
    std::lock_guard<std::recursive_mutex> lock(mTableLock);
    // The value applies only to instances made after this; instances already playing keep their
    // base volume.
    mBaseVolumes[id] = volume;
    return true;
}

bool DSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= kMaxSounds)
        return false;
    std::lock_guard<std::recursive_mutex> lock(mTableLock);
    mBasePans[id] = pan;
    return true;
}

// ---- Channels ----

SoundInstance* DSoundManager::GetSoundInstance(unsigned int id)
{
    if (id >= kMaxSounds)
        return nullptr;
    // The channel is found before the table lock is taken; that search may delete released
    // instances.
    const int channel = FindFreeChannel();
    if (channel < 0)
        return nullptr;
    DSoundInstance* instance = nullptr;
    int basePan = 0;
    double baseVolume = 1.0;
    {
        std::lock_guard<std::recursive_mutex> lock(mTableLock);
        // With a device, an id with no source gives nullptr and the channel stays free; without a
        // device, a silent instance with no buffer is still made.
        if (mDirectSound != nullptr && mSourceSounds[id] == nullptr)
            return nullptr;
        // The duplicate is made under the lock, so the source cannot be released meanwhile; from then
        // on the instance shares the sample memory.
        instance = new DSoundInstance(this, mDirectSound != nullptr ? mSourceSounds[id] : nullptr);
        basePan = mBasePans[id];
        baseVolume = mBaseVolumes[id];
    }
    // A failed duplicate is deleted before it is put in a channel, so the channel stays free.
    if (instance->mDuplicateFailed)
    {
        std::fprintf(stderr, "sound: no channel to play sound %u\n", id);
        delete instance;
        return nullptr;
    }
    mPlayingSounds[channel] = instance;
    instance->SetBasePan(basePan);
    instance->SetBaseVolume(baseVolume);
    return instance;
}

int DSoundManager::FindFreeChannel()
{
    const uint32_t now = GetTickCount();
    // Released instances are swept at most once every 1000 ticks; the unsigned subtraction still
    // works when the tick count wraps around.
    if (now - mLastReleaseTick > 1000)
    {
        ReleaseFreeChannels();
        mLastReleaseTick = now;
    }
    for (int channel = 0; channel < kMaxChannels; channel++)
    {
        if (mPlayingSounds[channel] == nullptr)
            return channel;
        // A released instance found during the search is deleted and its channel reused on the
        // spot.
        if (mPlayingSounds[channel]->IsReleased())
        {
            delete mPlayingSounds[channel];
            mPlayingSounds[channel] = nullptr;
            return channel;
        }
    }
    return -1;
}

void DSoundManager::ReleaseFreeChannels()
{
    for (DSoundInstance*& instance : mPlayingSounds)
        if (instance != nullptr && instance->IsReleased())
        {
            delete instance;
            instance = nullptr;
        }
}

void DSoundManager::ReleaseChannels()
{
    for (DSoundInstance*& instance : mPlayingSounds)
    {
        // Every instance is deleted, whether it has been released or not.
        delete instance;
        instance = nullptr;
    }
}

void DSoundManager::SetVolume(double volume)
{
    // The stored volume enters each instance's volume product; every live instance recomputes its
    // volume at once.
    mMasterVolume = volume;
    for (DSoundInstance* instance : mPlayingSounds)
        if (instance != nullptr)
            instance->RehupVolume();
}

double DSoundManager::GetMasterVolume()
{
    Debugger("DSoundManager::GetMasterVolume");
    return 0.0;
}

void DSoundManager::SetMasterVolume(double volume)
{
    Debugger("DSoundManager::SetMasterVolume");
}

void DSoundManager::Flush() {}

void DSoundManager::SetCooperativeWindow(WindowRef window, bool isWindowed)
{
    if (mDirectSound != nullptr)
        mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
}

void DSoundManager::StopAllSounds()
{
    for (DSoundInstance* instance : mPlayingSounds)
        if (instance != nullptr)
        {
            const bool autoRelease = instance->mAutoRelease;
            instance->Stop();
            instance->mAutoRelease = autoRelease;
        }
}
} // namespace Vexa
