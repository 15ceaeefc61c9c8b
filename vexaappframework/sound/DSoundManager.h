// The sound-effect manager over the DirectSound emulation: 256 sound ids, each a source buffer loaded
// from a WAV, OGG Vorbis or AU file, and 32 channels of playing instances. Decoded OGG and AU sounds
// are kept in a per-user cache of WAV files ("cached/" in the per-user folder) so that later runs read
// them without decoding.
//
// Cache file (a RIFF/WAVE file, numbers in host byte order; N = length of the source path, D = bytes
// of sample data):
//   0 "RIFF", 4 D + 36, 8 "WAVE",
//   12 "fmt ", 16 16, 20 format tag 1, 22 channels, 24 samples per second, 28 average bytes per second,
//      32 block alignment, 34 bits per sample,
//   36 "dep ", 40 N + 10, 44 N (16 bits), 46 the source path (N bytes), 46+N the source's modification
//      time (UTCDateTime, 8 bytes),
//   54+N "xor ", 58+N 1, 62+N the key byte,
//   63+N "data", 67+N D, 71+N the sample data, every byte XORed with the key.
// A cache file is used only while its source file's modification time (in seconds) is unchanged and
// readable.
//
// Threads: sounds may be loaded on the loading thread while the main thread takes and plays
// instances; the sound table is handed over under a lock, and a loaded sound enters it only once its
// data is complete. Channels and instances belong to the main thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "sound/SoundManager.h"
#include "sound/UTCDateTime.h"
#include "Win32Compat.h"

class MACDIRECTSOUND;
class macDirectSoundBuffer;
struct WAVEFORMATEX;

namespace Vexa
{
class DSoundInstance;

constexpr unsigned int kMaxSounds = 256;
constexpr int kMaxChannels = 32;
// The constant with which cache files scramble their sample data.
constexpr uint8_t kSoundCacheKey = 0xA7;

class DSoundManager : public SoundManager
{
public:
    // Without a window the manager is silent: it loads nothing and its instances play nothing. tryMp3
    // adds a (always failing) ".mp3" attempt to each load.
    DSoundManager(WindowRef window, bool tryMp3);
    ~DSoundManager() override;

    bool Initialized() override;
    bool LoadSound(unsigned int id, const std::string& name) override;
    int LoadSound(const std::string& name) override;
    void ReleaseSound(unsigned int id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    // Report to the debug log and do nothing: the effects volume is SetVolume.
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void Flush() override;
    void SetCooperativeWindow(WindowRef window, bool isWindowed) override;
    // Stops every playing instance; stopped auto-release instances still free their channels.
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;

    // Hundredths of a decibel for a linear volume: (int)(volume * 10000 - 10000), not clamped.
    int VolumeToDB(double volume);
    // A free channel (finished auto-release instances are deleted on the way), or -1.
    int FindFreeChannel();
    void ReleaseFreeChannels();

    // ---- Sound file readers (each makes the id's source buffer; false on any fault) ----
    // RIFF/WAVE, either byte order, and the cache files with their "dep " and "xor " chunks.
    bool LoadWAVSound(unsigned int id, const std::string& fileName);
    // OGG Vorbis, decoded whole into signed 16-bit host-order samples.
    bool LoadOGGSound(unsigned int id, const std::string& fileName);
    // Sun/NeXT audio: 8-bit mu-law (decoded to 16 bits) or 8-bit linear (kept, signed).
    bool LoadAUSound(unsigned int id, const std::string& fileName);
    // MP3 is not decoded: always false.
    bool LoadFModSound(unsigned int id, const std::string& fileName);

    // ---- Decoded-sound cache ----
    // Writes the cache file of a loaded id (through a temporary file, renamed into place); false for
    // an empty cache path, an id without sound or a file that cannot be written.
    bool WriteWAV(unsigned int id, const std::string& cachePath, const std::string& sourcePath);
    // The modification time of the file that opening path for reading reaches (the same search the
    // readers use); false and a zero time when it cannot be opened.
    bool GetTheFileTime(const std::string& path, UTCDateTime* time);
    // The cache file of a sound name: "" for a name that is not relative (two characters or fewer,
    // beginning with a separator, or with ':' second) or that leads out of the cache folder.
    std::string GetCachePath(const std::string& name);

    macDirectSoundBuffer* mSourceSounds[kMaxSounds] = {};
    std::string mSourceFileNames[kMaxSounds];
    macDirectSoundBuffer* mPrimaryBuffer = nullptr;
    uint32_t mSourceDataSizes[kMaxSounds] = {};
    double mBaseVolumes[kMaxSounds];
    int mBasePans[kMaxSounds] = {};
    DSoundInstance* mPlayingSounds[kMaxChannels] = {};
    double mMasterVolume = 1.0;
    uint32_t mLastReleaseTick = 0;
    MACDIRECTSOUND* mDirectSound = nullptr;
    bool mTryMp3 = false;

private:
    // Makes an unpublished source buffer of the format and byte count and hands out its memory.
    macDirectSoundBuffer* CreateSourceBuffer(const WAVEFORMATEX& format, uint32_t bytes, uint8_t** memory);
    // Puts a filled buffer into the id (releasing what was there); releases it instead when the id
    // is out of range.
    void PublishSource(unsigned int id, macDirectSoundBuffer* buffer, uint32_t bytes);
    bool IsFreeId(unsigned int id) const;

    // Guards the sound table (buffers, names, sizes, base volumes and pans, load marks).
    std::recursive_mutex mTableLock;
    bool mLoading[kMaxSounds] = {};
};
} // namespace Vexa
