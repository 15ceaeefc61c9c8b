// The OpenGL set-up kit over the platform's contexts.
#include "SetupGL.h"

#include "PlatformVideo.h"

// The full-screen flag does not change the answer: it is true exactly when the platform's video
// layer starts.
bool PreflightGL(bool fullScreen)
{
    return Platform::InitVideo();
}

OSStatus BuildGLFromWindow(WindowRef window, AGLContext* context, structGLWindowInfo* info, AGLContext share)
{
    *context = nullptr;
    if (window == nullptr)
        return -50;
    *context = Platform::CreateGLContext(window, share);
    // A context refused with sharing is tried once more without it; with a null share the first
    // failure stands.
    if (*context == nullptr && share != nullptr)
        *context = Platform::CreateGLContext(window, nullptr);
    return *context != nullptr ? 0 : -1;
}

OSStatus DestroyGLFromWindow(AGLContext* context, structGLWindowInfo* info)
{
    if (context == nullptr || *context == nullptr)
        return 0;
    Platform::DestroyGLContext(*context);
    *context = nullptr;
    return 0;
}
