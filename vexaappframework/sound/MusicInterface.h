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
    // Advances the back end by one logical update (fades).
    virtual void Update() {}
};
} // namespace Vexa
