// The music interface: songs loaded under ids of the caller's choosing, then played, faded, paused,
// stopped and unloaded by id. This base class is the silent one: LoadMusic and IsPlaying answer false
// and every other operation does nothing. Volumes are linear, 0..1.
#pragma once

#include <string>

namespace Vexa
{
class MusicInterface
{
public:
    MusicInterface() = default;
    virtual ~MusicInterface() = default;

    virtual bool LoadMusic(int songId, const std::string& fileName) { return false; }
    // Plays from the start (a module from order offset, a stream from byte offset), looping unless noLoop.
    virtual void PlayMusic(int songId, int offset, bool noLoop) {}
    virtual void StopMusic(int songId) {}
    virtual void PauseMusic(int songId) {}
    virtual void ResumeMusic(int songId) {}
    virtual void StopAllMusic() {}
    virtual void UnloadMusic(int songId) {}
    virtual void UnloadAllMusic() {}
    virtual void PauseAllMusic() {}
    virtual void ResumeAllMusic() {}
    // Fades are carried out by Update: speed is volume per update.
    virtual void FadeIn(int songId, int offset, double speed, bool noLoop) {}
    virtual void FadeOut(int songId, bool stopSong, double speed) {}
    virtual void FadeOutAll(bool stopSong, double speed) {}
    virtual void SetSongVolume(int songId, double volume) {}
    virtual void SetSongMaxVolume(int songId, double volume) {}
    virtual bool IsPlaying(int songId) { return false; }
    // The volume of all music, 0..1.
    virtual void SetVolume(double volume) {}
    virtual void SetMusicAmplify(int songId, double amp) {}
    // One application update: advances the fades.
    virtual void Update() {}
};
} // namespace Vexa
