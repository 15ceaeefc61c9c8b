// Debug keys, cursors and screenshots of the application object.
#include "app/VexaAppBase.h"

#include <cstdio>
#include <cstdlib>

#include "CFileFind.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "ImageLib.h"
#include "MacEventHandling.h"
#include "MacWindow.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
namespace
{
// Key of the frame-rate overlay switch: code 0, which every key without a translation reports.
const int kFPSOverlayKey = 0;
const int kKeyShift = 0x10;
const int kKeyF8 = 0x77;
const int kKeyF11 = 0x7A;
} // namespace

// ---- Debug keys ----

bool VexaAppBase::DebugKeyDown(int key)
{
    // Shift is read from the widget manager's held-key table, so a widget manager must exist
    // before any debug key is handled.
    const bool shiftDown = mWidgetManager->mKeyDown[kKeyShift];
    if (key == kFPSOverlayKey)
    {
        if (shiftDown)
        {
            mShowFPS = true;
            // Shift with the overlay key forces the overlay on and steps the mode between 0 and 1:
            // mode 1 becomes (1 + 1) % 2 = 0.
            mShowFPSMode = (mShowFPSMode + 1) % 2;
        }
        else
            mShowFPS = !mShowFPS;
        // Every widget is marked dirty so the overlay appears or disappears on the next draw;
        // turning it on restarts the count. Unlike F8 and F11, this key returns false.
        mWidgetManager->MarkAllDirty();
        if (mShowFPS)
            ResetFPS();
        return false;
    }
    if (key == kKeyF8)
    {
        if (shiftDown)
        {
            // The reinitialising switch runs first, and the message reads the flag back, so it
            // reports the mode actually reached.
            Set3DAcclerated(!Is3DAccelerated(), true);
            MsgBox(StrFormat("3D-Mode: %s", Is3DAccelerated() ? "ON" : "OFF"), "Mode Switch", 0);
        }
        else
            ShowMemoryUsage();
        return true;
    }
    if (key == kKeyF11)
    {
        if (shiftDown)
            DumpProgramInfo();
        else
            TakeScreenshot();
        return true;
    }
    return false;
}

void VexaAppBase::ShowMemoryUsage()
{
    Debugger("ShowMemoryUsage");
}

void VexaAppBase::DumpProgramInfo()
{
    Debugger("DumpProgramInfo");
}

// ---- Cursors ----

void VexaAppBase::SetCursor(int cursorNum)
{
    mCursorNum = cursorNum;
    EnforceCursor();
}

void VexaAppBase::EnforceCursor()
{
    if (mDDInterface == nullptr)
        return;
    bool wantSysCursor = true;
    const bool hasCustomImage =
        mCursorNum >= 0 && mCursorNum < NUM_CURSORS && mCursorImages[mCursorNum] != nullptr;
    // With the mouse outside the window, or after an exception, the plain arrow is shown. When
    // SetCursorImage reports true, the custom cursor is marked dirty for redrawing.
    if (mExceptionOccurred || !mMouseIn)
    {
        ShowCursor(true);
        SetThemeCursor(kThemeArrowCursor);
        if (mDDInterface->SetCursorImage(nullptr))
            mCustomCursorDirty = true;
    }
    else if (!hasCustomImage || !(mPlayingDemoBuffer || mCustomCursorsEnabled || mCursorNum == 12))
    {
        // This branch uses a system cursor. It runs when the number has no custom image, or when
        // custom cursors are off, no demo plays and the number is not 12. Cursor 11 hides the
        // pointer, so it is never shown first.
        if (mCursorNum != 11)
            ShowCursor(true);
        // Numbers 1 to 4 pick theme cursors; every other number, 0 and out-of-range ones included,
        // falls back to the arrow.
        switch (mCursorNum)
        {
        case 1:
            SetThemeCursor(kThemePointingHandCursor);
            break;
        case 2:
            SetThemeCursor(kThemeClosedHandCursor);
            break;
        case 3:
            SetThemeCursor(kThemeIBeamCursor);
            break;
        case 4:
            SetThemeCursor(kThemeNotAllowedCursor);
            break;
        case 11:
            ShowCursor(false);
            break;
        default:
            SetThemeCursor(kThemeArrowCursor);
            break;
        }
        if (mDDInterface->SetCursorImage(nullptr))
            mCustomCursorDirty = true;
    }
    else
    {
        // A custom image is drawn by the display. During demo playback the system pointer is kept
        // with a theme cursor set.
        ShowCursor(true);
        if (mPlayingDemoBuffer)
            SetThemeCursor(mMouseIn ? kThemeNotAllowedCursor : kThemeArrowCursor);
        wantSysCursor = false;
    }
    // A missing display interface returns early and leaves this flag as it was.
    mSysCursor = wantSysCursor;
}

void VexaAppBase::EnableCustomCursors(bool)
{
    // The argument is ignored: custom cursors are switched off on every call.
    mCustomCursorsEnabled = false;
    EnforceCursor();
}

void VexaAppBase::StartCursorThread()
{
    if (!mCursorThreadRunning)
        mCursorThreadRunning = true;
}

// ---- Screenshots ----

std::string VexaAppBase::GetScreenshotFolder()
{
    // XDG_DATA_HOME is used when set and non-empty, otherwise HOME + "/.local/share". With
    // neither, "/" is returned and no folder is made.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (dataHome != nullptr && dataHome[0] != '\0')
        folder = dataHome;
    else
    {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0')
            return "/";
        folder = std::string(home) + "/.local/share";
    }
    // The parent is created before "_screenshots" under it.
    MkDir(folder);
    folder += "/_screenshots";
    MkDir(folder);
    return folder + "/";
}

void VexaAppBase::TakeScreenshot()
{
    if (mDDInterface == nullptr || mDDInterface->mDrawSurface == nullptr)
        return;

    const std::string folder = GetScreenshotFolder();
    // Only names matching imageN.png count. With image3.png and image7.png present, the new file
    // is image8.png; with none, image1.png.
    int largest = 0;
    WIN32_FIND_DATA findData;
    void* search = FindFirstFile((folder + "*.png").c_str(), &findData);
    if (search != nullptr)
    {
        do
        {
            int number = 0;
            if (std::sscanf(findData.cFileName, "image%d.png", &number) == 1 && number > largest)
                largest = number;
        } while (FindNextFile(search, &findData));
        FindClose(search);
    }
    const std::string fileName = folder + "image" + StrFormat("%d.png", largest + 1);

    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    if (ReadShownScreen(&pixels, &width, &height))
    {
        ImageLib::Image picture;
        picture.mWidth = width;
        picture.mHeight = height;
        picture.mBits = new uint32_t[pixels.size()];
        std::copy(pixels.begin(), pixels.end(), picture.mBits);
        ImageLib::WritePNGImage(fileName, &picture);
        // The update backlog is cleared only after a screenshot was read and written.
        ClearUpdateBacklog(false);
    }
}

bool VexaAppBase::ReadShownScreen(std::vector<uint32_t>* pixels, int* width, int* height)
{
    if (mDDInterface == nullptr || mDDInterface->mDrawSurface == nullptr)
        return false;
    // The drawing surface is wrapped for the moment of the copy and detached meanwhile, so the wrapper reads
    // its pixels. In 3D the frame never passes through that surface: the copy is taken from what is shown,
    // the game's area sampled back to the game's size (in full screen it is scaled up and letterboxed).
    DIRECTDRAWSURFACE3* surface = mDDInterface->mDrawSurface;
    // The inner block ends the wrapper's life before the surface is reattached, so the wrapper is
    // destroyed while the interface holds no surface.
    mDDInterface->mDrawSurface = nullptr;
    bool read = false;
    {
        DDImage wrapper(mDDInterface);
        wrapper.SetSurface(surface);
        if (Is3DAccelerated())
        {
            *width = mDDInterface->mWidth;
            *height = mDDInterface->mHeight;
            // The buffer is zero-filled at the display's size. A zero width or height leaves it
            // empty, and the read fails without calling DDReadShownFrame.
            pixels->assign(static_cast<size_t>(*width) * static_cast<size_t>(*height), 0);
            read = !pixels->empty() && DDReadShownFrame(*width, *height, pixels->data());
        }
        else if (const uint32_t* bits = wrapper.GetBits())
        {
            *width = wrapper.mWidth;
            *height = wrapper.mHeight;
            // Exactly width × height words are taken from the bits, row after row, with no gaps
            // between rows.
            pixels->assign(bits, bits + static_cast<size_t>(*width) * static_cast<size_t>(*height));
            read = true;
        }
    }
    mDDInterface->mDrawSurface = surface;
    return read;
}
} // namespace Vexa
