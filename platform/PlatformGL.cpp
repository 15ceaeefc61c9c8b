// OpenGL contexts over SDL.
#include "PlatformGL.h"

#include "PlatformClock.h"
#include "PlatformWindow.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <cstdio>
#include <thread>
#include <vector>

namespace Platform
{
struct GLContextRecord
{
    Window* mWindow;
    SDL_GLContext mContext;
    uint64_t mShareGroup; // contexts with the same number share texture names
};

namespace
{
// The game may dispose of a window before the contexts made on it are destroyed.
bool IsLive(const Window* window)
{
    const auto& all = Window::All();
    return std::find(all.begin(), all.end(), window) != all.end();
}

// The OpenGL driver (and the compiler library of the software renderer) keep records for the life of the
// process. They would be unloaded when the display connection closes at exit, after which a leak report
// cannot name them for its suppressions; they stay loaded instead.
int KeepDriverLoaded(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name != nullptr &&
        (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libLLVM") != nullptr))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

thread_local GLContext gCurrent = nullptr;

// The pace of the swaps: when the last one returned, and how long swaps take (a running mean, in seconds).
std::chrono::steady_clock::time_point gLastSwapEnd;
double gMeanSwapSeconds = 0;
std::thread::id gGLThread;
bool gHaveGLThread = false;
std::atomic<int> gLiveContexts{0};
uint64_t gNextShareGroup = 1;
} // namespace

GLContext CreateGLContext(Window* window, GLContext share)
{
    if (window == nullptr || window->GetSDLWindow() == nullptr)
        return nullptr;
    SDL_Window* sdlWindow = window->GetSDLWindow();
    if ((SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL) == 0)
    {
        std::fprintf(stderr, "platform: the window was not made for OpenGL\n");
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, share != nullptr ? 1 : 0);
    if (share != nullptr)
        SDL_GL_MakeCurrent(share->mWindow->GetSDLWindow(), share->mContext);
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (context == nullptr)
    {
        std::fprintf(stderr, "platform: cannot make an OpenGL context: %s\n", SDL_GetError());
        if (gCurrent != nullptr)
            SDL_GL_MakeCurrent(gCurrent->mWindow->GetSDLWindow(), gCurrent->mContext);
        return nullptr;
    }
    if (!gHaveGLThread)
    {
        gGLThread = std::this_thread::get_id();
        gHaveGLThread = true;
        dl_iterate_phdr(KeepDriverLoaded, nullptr);
    }
    GLContext record =
        new GLContextRecord{window, context, share != nullptr ? share->mShareGroup : gNextShareGroup++};
    ++gLiveContexts;
    gCurrent = record;
    return record;
}

void DestroyGLContext(GLContext context)
{
    if (context == nullptr)
        return;
    if (gCurrent == context)
    {
        if (IsLive(context->mWindow))
            glFinish();
        SDL_GL_MakeCurrent(nullptr, nullptr);
        gCurrent = nullptr;
    }
    SDL_GL_DeleteContext(context->mContext);
    delete context;
    --gLiveContexts;
}

bool SetCurrentGLContext(GLContext context)
{
    if (context == gCurrent)
        return true;
    if (context == nullptr)
    {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        gCurrent = nullptr;
        return true;
    }
    if (!IsLive(context->mWindow))
        return false;
    if (SDL_GL_MakeCurrent(context->mWindow->GetSDLWindow(), context->mContext) != 0)
        return false;
    gCurrent = context;
    return true;
}

bool SharesTextures(GLContext first, GLContext second)
{
    return first != nullptr && second != nullptr && first->mShareGroup == second->mShareGroup;
}

int GetLiveGLContextCount()
{
    return gLiveContexts;
}

GLContext GetCurrentGLContext()
{
    return gCurrent;
}

Window* GetGLContextWindow(GLContext context)
{
    return context != nullptr ? context->mWindow : nullptr;
}

void SwapGLBuffers(GLContext context)
{
    if (context == nullptr || !SetCurrentGLContext(context))
        return;
    const auto start = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(context->mWindow->GetSDLWindow());
    gLastSwapEnd = std::chrono::steady_clock::now();
    gMeanSwapSeconds += (std::chrono::duration<double>(gLastSwapEnd - start).count() - gMeanSwapSeconds) / 8;
    context->mWindow->NoteShownChanged();
}

void KeepShownFrame(GLContext context)
{
    if (context == nullptr || !IsLive(context->mWindow) || SDL_GL_GetSwapInterval() == 0)
        return;
    SDL_DisplayMode mode;
    const int hertz =
        SDL_GetWindowDisplayMode(context->mWindow->GetSDLWindow(), &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;
    // A refresh period of the program's time (Platform::Clock), which a scripted run may make pass faster.
    const std::chrono::duration<double> period(1.0 / hertz / Clock::Factor());
    // Swaps that return at once (a display without a refresh to wait for) are not waited for either.
    if (gMeanSwapSeconds < period.count() / 4)
        return;
    const auto now = std::chrono::steady_clock::now();
    const double periods = std::chrono::duration<double>(now - gLastSwapEnd) / period;
    const auto next = gLastSwapEnd + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         period * (static_cast<long long>(periods) + 1));
    std::this_thread::sleep_until(next);
}

bool SetGLSwapInterval(int interval)
{
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void GetGLDrawableSize(GLContext context, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (context != nullptr && IsLive(context->mWindow))
        SDL_GL_GetDrawableSize(context->mWindow->GetSDLWindow(), width, height);
}

bool IsGLThread()
{
    return gHaveGLThread && std::this_thread::get_id() == gGLThread;
}

namespace
{
// What an X11 window shows, read from the server: the buffer a swap presented, as the screen has it.
bool ReadX11Window(SDL_Window* window, int x, int y, int width, int height, uint32_t* pixels)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // The server refuses (and Xlib's default handler ends the program) to read a window that is not
    // shown, such as one hidden by the shutdown, or a rectangle outside it.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0 ||
        attributes.map_state != IsViewable || x < 0 || y < 0 || x + width > attributes.width ||
        y + height > attributes.height)
        return false;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const bool trueColour = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                            image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    if (trueColour)
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                pixels[static_cast<size_t>(row) * width + col] =
                    static_cast<uint32_t>(XGetPixel(image, col, row)) | 0xFF000000u;
    XDestroyImage(image);
    return trueColour;
}
} // namespace

bool ReadShownPixels(GLContext context, int x, int y, int width, int height, uint32_t* pixels)
{
    if (context == nullptr || width <= 0 || height <= 0 || !SetCurrentGLContext(context))
        return false;
    glFinish();
    if (ReadX11Window(context->mWindow->GetSDLWindow(), x, y, width, height, pixels))
        return true;
    GLContext previous = gCurrent;
    SetCurrentGLContext(context);
    int drawableWidth = 0;
    int drawableHeight = 0;
    GetGLDrawableSize(context, &drawableWidth, &drawableHeight);
    GLint readBuffer = 0;
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
    // OpenGL counts rows from the bottom of the drawable.
    glReadPixels(x, drawableHeight - y - height, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 rows.data());
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            pixels[static_cast<size_t>(row) * width + col] =
                rows[static_cast<size_t>(height - 1 - row) * width + col] | 0xFF000000u;
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    if (previous != nullptr)
        SetCurrentGLContext(previous);
    return true;
}
} // namespace Platform
