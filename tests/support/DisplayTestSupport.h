// Helpers of the display tests: a game window made through the window shell, PNG artefacts of frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Win32Compat.h"

namespace gmtest
{
// Makes and shows a window of width x height through the window shell; null when there is no display.
WindowRef MakeGameWindow(int width, int height);
void DestroyGameWindow(WindowRef window);

// Content size of the window as the platform reports it.
void GetWindowSize(WindowRef window, int* width, int* height);

// Writes words 0xAARRGGBB, rows top to bottom, as an opaque RGB PNG file; false on failure.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height);

// The folder for test artefacts under the build folder, made when missing, ending in '/'.
std::string ArtefactFolder();
} // namespace gmtest
