// Interim music back end of the program: records the volume, plays nothing.
#pragma once

#include "sound/MusicInterface.h"
#include "Win32Compat.h"

namespace Vexa
{
class BassMusicInterface : public MusicInterface
{
public:
    explicit BassMusicInterface(WindowRef window) {}

    void SetVolume(double volume) override { mVolume = volume; }

    double mVolume = 1.0;
};
} // namespace Vexa
