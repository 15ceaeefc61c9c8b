// Music back end interface. The base class is the silent one: every operation does nothing.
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
    virtual void SetVolume(double volume) {}
    virtual void StopAllMusic() {}
    virtual bool IsPlaying(int songId) { return false; }
    virtual void FadeIn(int songId, int offset, double speed, bool noLoop) {}
    virtual void FadeOutAll(bool stopSong, double speed) {}
    // Advances the back end by one logical update (fades).
    virtual void Update() {}
};
} // namespace Vexa
