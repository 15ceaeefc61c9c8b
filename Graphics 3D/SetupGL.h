// The OpenGL set-up kit of the port layer: asks whether OpenGL can be used, builds a context on a game window
// and takes it down again. The DirectDraw emulation makes its main context through it. Main thread only.
#pragma once

#include <cstdint>

#include "PlatformGL.h"
#include "Win32Compat.h"

typedef Platform::GLContext AGLContext;

// Pixel-format attribute values of the kit's attribute lists.
enum : int32_t
{
    AGL_NONE = 0,
    AGL_ALL_RENDERERS = 1,
    AGL_RGBA = 4,
    AGL_DOUBLEBUFFER = 5,
    AGL_NO_RECOVERY = 72,
    AGL_ACCELERATED = 73,
};

// What the caller asks of the context. The attribute list ends with AGL_NONE; the platform always gives a
// double-buffered RGBA context, so the list, the memory minimums and the draggable flag are kept as asked.
struct structGLWindowInfo
{
    bool fAcceleratedMust = false;
    int32_t aglAttributes[16] = {};
    uint32_t VRAM = 0;
    uint32_t textureRAM = 0;
    bool fDraggable = false;
};

// True when OpenGL can be used: a display is there to make windows and contexts on.
bool PreflightGL(bool fullScreen);

// Makes a context on the window that shares textures with `share` (retrying without sharing when that is
// refused), and leaves it current. 0 on success; -50 for a null window; -1 when no context can be made
// (*context stays null).
OSStatus BuildGLFromWindow(WindowRef window, AGLContext* context, structGLWindowInfo* info, AGLContext share);

// Finishes drawing, destroys the context and nulls the handle. Null handles are ignored.
OSStatus DestroyGLFromWindow(AGLContext* context, structGLWindowInfo* info);
