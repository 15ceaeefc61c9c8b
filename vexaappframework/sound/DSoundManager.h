// Interim sound-effect manager of the program: silent; keeps the window it was given.
#pragma once

#include "sound/SoundManager.h"

namespace Vexa
{
class DSoundManager : public SoundManager
{
public:
    DSoundManager(WindowRef window, bool tryMp3) : mWindow(window) {}

    WindowRef mWindow;
};
} // namespace Vexa
