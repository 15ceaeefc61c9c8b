// Interim Direct3D 8 device: only the presentation call the display makes. No device is ever made.
#pragma once

#include <cstdint>

#include "DDrawGLMachSurfaceTex.h"

class IDirect3DDevice8
{
public:
    // Shows the rendered frame; the interim device has none and fails.
    int32_t Present(const RECT* srcRect, const RECT* destRect, WindowRef window, const void* dirtyRegion);
};
