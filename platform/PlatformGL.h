// Platform OpenGL contexts over SDL: compatibility-profile, double-buffered RGBA contexts on game windows
// that can share textures with one another, made current on request, swapped in step with the display
// where the driver allows it, and a read-back of what a window shows. Main thread only.
#pragma once

#include <cstdint>

namespace Platform
{
class Window;
struct GLContextRecord;
typedef GLContextRecord* GLContext;

// Makes a context on the window (which must have been made for OpenGL) that shares textures with `share`
// when given, and leaves it current on this thread. Null when the driver refuses; the reason is printed.
GLContext CreateGLContext(Window* window, GLContext share);

// Destroys the context; if it was current, no context is current afterwards. Null is ignored.
void DestroyGLContext(GLContext context);

// Makes the context current on this thread, drawing into its window; null leaves none current.
bool SetCurrentGLContext(GLContext context);
GLContext GetCurrentGLContext();

// True when both contexts are live records of one group that shares texture names (a context made with a
// share and the contexts it shares with); false when either is null.
bool SharesTextures(GLContext first, GLContext second);

// Contexts made and not yet destroyed, for checks that re-initialisation leaks none.
int GetLiveGLContextCount();

// The window a context draws into.
Window* GetGLContextWindow(GLContext context);

// Shows the back buffer of the context's window.
void SwapGLBuffers(GLContext context);

// Stands for a swap that would show the frame the window already shows: nothing is drawn or swapped, the
// window keeps its frame. When the swaps of the context have been waiting for the display's refresh, this
// waits as long as such a swap would (to the next refresh after the last one), so that a loop presenting
// unchanged frames keeps the pace of one presenting new ones.
void KeepShownFrame(GLContext context);

// Asks that every swap of the current context wait for the display's refresh (interval 1) or not (0).
// False when the driver cannot do it (a virtual display has no refresh to wait for); callers go on.
bool SetGLSwapInterval(int interval);

// Size of the context's drawable in pixels.
void GetGLDrawableSize(GLContext context, int* width, int* height);

// True on the thread that made the first context: the only thread that may make OpenGL calls.
bool IsGLThread();

// Copies what the window of the context shows (from the window system, else its front buffer) into `pixels`:
// width x height words 0xFFRRGGBB, rows top to bottom; (x, y) is the top-left corner in drawable pixels, y
// measured downwards. False when the context is null.
bool ReadShownPixels(GLContext context, int x, int y, int width, int height, uint32_t* pixels);
} // namespace Platform
