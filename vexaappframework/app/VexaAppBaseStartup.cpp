// Start-up, the loading thread, shutdown and the screen mode of the application object.
#include "app/VexaAppBase.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "sound/BassMusicInterface.h"
#include "display/D3DTester.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "sound/DSoundManager.h"
#include "ImageLib.h"
#include "core/MTRand.h"
#include "MacEventHandling.h"
#include "MacWindow.h"
#include "sound/MusicInterface.h"
#include "PakInterface.h"
#include "resources/ResourceManager.h"
#include "data/SettingsStore.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
namespace
{
// This tag pair holds a pointer to the application on its window; MakeWindow zeroes it before
// disposing of the window.
const uint32_t kWindowPropertyCreator = FourCharCode("HPSF");
const uint32_t kWindowPropertyTag = FourCharCode("USRD");

// Adapts the single-argument quit callback to HandleQuitApplication, passing the application
// pointer as refCon.
void QuitHandlerAdapter(void* app)
{
    HandleQuitApplication(nullptr, nullptr, app);
}

// The per-user data folder's parent, standing where the Application Support folder stood:
// $XDG_DATA_HOME, or ~/.local/share.
std::string GetUserDataHome()
{
    // An empty XDG_DATA_HOME counts as unset; with no HOME either, the result is "/.local/share".
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] != '\0')
        return dataHome;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

// Window rectangles recorded while the screen resolution is changed back; kept until exit.
std::map<WindowRef, TRect<int>>& RestoreRects()
{
    // A function-local static, created on first use and never cleared.
    static std::map<WindowRef, TRect<int>> sRects;
    return sRects;
}
} // namespace

// ---- Start-up ----

int16_t HandleQuitApplication(void*, void*, void* refCon)
{
    // refCon is the application pointer that Init gave when installing the handler.
    static_cast<VexaAppBase*>(refCon)->Shutdown();
    return 0;
}

void VexaAppBase::Init()
{
    // Recorded first, so Shutdown can tell calls made from other threads.
    mPrimaryThreadId = GetCurrentThreadId();
    MacInstallQuitHandler(QuitHandlerAdapter, this);
    // If a shutdown has already happened, nothing more is set up.
    if (mShutdown)
        return;
    // Without a display the program would run unseen until it is killed; the shell has said why.
    if (!OpenDesktopDisplay())
        DoExit(1);

    // InitPropertiesHook runs before ReadFromRegistry, so a RegistryKey property set in the hook
    // chooses the settings key.
    InitPropertiesHook();
    ReadFromRegistry();

    const std::string supportFolder = GetUserDataHome();
    MkDir(supportFolder);
    // Only the parent folder is created here; the data folder is set to parent/company/product/.
    SetAppDataFolder(supportFolder + "/" + mFullCompanyName + "/" + mProdName + "/");

    if (!mCmdLineParsed)
        DoParseCmdLine();
    if (IsScreenSaver())
        mOnlyAllowOneCopyToRun = false;

    // A working folder that cannot be entered is ignored: data files are found through the data folder.
    if (!ChangeDirHook(mChangeDirTo.c_str()) && !mChangeDirTo.empty())
    {
        // The return value is ignored, in line with the comment above.
        [[maybe_unused]] const int changed = chdir(mChangeDirTo.c_str());
    }

    if (gPakInterface != nullptr)
        gPakInterface->AddPakFile("main.pak");

    // Seeds the framework's generator from the tick count and keeps the seed in mRandSeed.
    mRandSeed = GetTickCount();
    SRand(mRandSeed);

    if (mPlayingDemoBuffer)
    {
        std::string error;
        // A demo that cannot be read is dropped; the error is shown and the program exits with 0.
        if (!ReadDemoBuffer(&error))
        {
            mPlayingDemoBuffer = false;
            Popup(error);
            DoExit(0);
        }
    }

    // The C library generator is seeded separately.
    srand(GetTickCount());
    PreDisplayHook();

    mWidgetManager->Resize(TRect<int>(0, 0, mWidth, mHeight), TRect<int>(0, 0, mWidth, mHeight));

    if (mIsWindowed && !mFullScreenWindow)
    {
        int displayWidth = 0;
        int displayHeight = 0;
        GetMainDisplaySize(&displayWidth, &displayHeight);
        // A window that would be at least as wide or as tall as the main display starts full
        // screen instead.
        if (static_cast<unsigned>(mWidth) >= static_cast<unsigned>(displayWidth) ||
            static_cast<unsigned>(mHeight) >= static_cast<unsigned>(displayHeight))
            mIsWindowed = false;
    }

    MakeWindow();

    // During playback, the recorded windowed flag and refresh rate replace the current ones.
    if (mPlayingDemoBuffer && PrepareDemoCommand(true))
    {
        mDemoNeedsCommand = true;
        mIsWindowed = mDemoBuffer.ReadBoolean();
        mRefreshRate = mDemoBuffer.ReadByte();
    }

    // A sound manager is made only if none was supplied; with mNoSoundNeeded it gets no window.
    if (mSoundManager == nullptr)
        mSoundManager = new DSoundManager(mNoSoundNeeded ? nullptr : mWindow, mTryMp3Sounds);
    // Applying the volumes here also applies a mute count loaded from the settings.
    SetSfxVolume(mSfxVolume);
    mMusicInterface = CreateMusicInterface(mInvisWindow);
    SetMusicVolume(mMusicVolume);

    if (IsScreenSaver())
        SetCursor(11);
    InitHook();
    // mInitialized is set only after InitHook has returned.
    mInitialized = true;
}

// Where the window goes when it is framed: centred, or the stored position kept 4 pixels inside
// the display.
static void PlaceFramedWindow(int preferredX, int preferredY, int width, int height, int displayWidth,
                              int displayHeight, int* x, int* y)
{
    *x = 64;
    *y = 64;
    // -1 means no stored position. The window is then centred horizontally and placed at 0.382 of
    // the free height. For example, 800x600 on 1920x1080 gives 560 and 183. A stored position is
    // kept at least 4 pixels from each edge; for example, x 1500 with width 800 on 1920 becomes
    // 1116.
    if (preferredX == -1)
    {
        *x = (displayWidth - width) / 2;
        *y = static_cast<int>((displayHeight - height) * 0.382);
        return;
    }
    *x = std::max(preferredX, 4);
    *y = std::max(preferredY, 4);
    if (*x + width >= displayWidth - 4)
        *x = displayWidth - width - 4;
    if (*y + height >= displayHeight - 4)
        *y = displayHeight - height - 4;
}

void VexaAppBase::MakeWindow()
{
    if (mWindow != nullptr)
    {
        // The display's surfaces and every image's display data live in the window's drawing context:
        // they go before the window does, and the display is set up again for the new window below.
        mWidgetManager->mImage = nullptr;
        if (mDDInterface != nullptr)
        {
            DeleteNativeImageData();
            mDDInterface->Cleanup();
        }
        const uint32_t zero = 0;
        // Zeroing the pointer property means callbacks for the old window find no application.
        SetWindowProperty(mWindow, kWindowPropertyCreator, kWindowPropertyTag, sizeof(zero), &zero);
        WindowRef window = mWindow;
        mWindow = nullptr;
        // A switch made while the queue is dispatched (a dialog's button) leaves messages of the old
        // window behind: they would be dispatched against the disposed window.
        mDeferredMessages.remove_if([window](const MSG& msg) { return msg.hwnd == window; });
        DisposeWindow(window);
        mWidgetManager->mImage = nullptr;
    }

    const std::string title = VexaStringToString(mTitle);
    // Demo playback always uses a framed window.
    if (mPlayingDemoBuffer || (mIsWindowed && !mFullScreenWindow))
    {
        int displayWidth = 0;
        int displayHeight = 0;
        GetMainDisplaySize(&displayWidth, &displayHeight);
        int x = 0;
        int y = 0;
        PlaceFramedWindow(mPreferredX, mPreferredY, mWidth, mHeight, displayWidth, displayHeight, &x, &y);
        // With no stored position, the window is created at 64,64 and then moved to the centred
        // spot; otherwise it is created at the clamped spot.
        MacCreateWindow(mPreferredX == -1 ? 64 : x, mPreferredX == -1 ? 64 : y, mWidth, mHeight,
                        title.c_str(), WindowProc, nullptr, &mWindow);
        if (mPreferredX == -1)
            MoveWindow(mWindow, static_cast<int16_t>(x), static_cast<int16_t>(y), false);
        mDisplayWindowed = true;
    }
    else
    {
        MacCreateWindow(0, 0, mWidth, mHeight, title.c_str(), WindowProc, nullptr, &mWindow);
        mDisplayWindowed = false;
    }

    VexaAppBase* self = this;
    // Stores this object's address on the window under the tag pair.
    SetWindowProperty(mWindow, kWindowPropertyCreator, kWindowPropertyTag, sizeof(self), &self);

    if (mDDInterface == nullptr)
    {
        mDDInterface = new DDInterface(this);
        // A new display interface starts with 3D on.
        mDDInterface->mIs3D = true;
    }

    const int result = InitDDInterface();

    // When the tester's results change, the stored Is3D value is erased.
    if (mDDInterface->mD3DTester != nullptr && mDDInterface->mD3DTester->ResultsChanged())
        RegistryEraseValue("Is3D");

    // A bad colour depth in windowed mode is fatal only if windowed mode is forced. Otherwise the
    // program switches to full screen, which rebuilds the window, so the rest here is skipped.
    if (mIsWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH)
    {
        if (mForceWindowed)
        {
            Popup(GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
            DoExit(1);
        }
        mForceFullscreen = true;
        SwitchScreenMode(false);
        return;
    }
    if (!mIsWindowed &&
        (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL))
    {
        mForceWindowed = true;
        SwitchScreenMode(true);
    }
    else if (result == DDInterface::RESULT_3D_FAIL)
    {
        Set3DAcclerated(false, true);
        return;
    }
    else if (result != DDInterface::RESULT_OK)
    {
        // Other failures are first retried without 3D; only a failure without 3D shows the popup
        // and exits.
        if (Is3DAccelerated())
        {
            Set3DAcclerated(false, true);
            return;
        }
        Popup(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
              DDInterface::ResultToString(result) + " " + mDDInterface->mErrorString);
        DoExit(1);
    }

    mWindowMinimized = false;
    // Leaving the minimized state releases the auto-mute taken for lost focus when
    // mMuteOnLostFocus is set.
    if (mMinimized)
    {
        if (mMuteOnLostFocus)
            Unmute(true);
        mMinimized = false;
        RehupFocus();
    }

    ReInitImages();
    mWidgetManager->mImage = mDDInterface->GetScreenImage();
    mWidgetManager->MarkAllDirty();

    // Installs the frame timer at mFrameTime milliseconds.
    MacInstallFrameTimer(mWindow, static_cast<uint32_t>(mFrameTime), MacTimerProc);
}

int VexaAppBase::InitDDInterface()
{
    PreDDInterfaceInitHook();
    DeleteNativeImageData();
    // Native image data is deleted before initialising, because it belongs to the previous display
    // set-up.
    const int result = mDDInterface->Init(mWindow, mDisplayWindowed);
    DemoSyncRefreshRate();
    if (result == DDInterface::RESULT_OK)
    {
        const int displayWidth = mDDInterface->mWidth;
        const int displayHeight = mDDInterface->mHeight;
        // Centres the display's area in the game area. For example, width 800 on a 1024-wide
        // display gives an x of -112.
        mScreenBounds = TRect<int>((mWidth - displayWidth) / 2, (mHeight - displayHeight) / 2, displayWidth,
                                   displayHeight);
        mWidgetManager->Resize(mScreenBounds, mDDInterface->mPresentationRect);
        PostDDInterfaceInitHook();
    }
    return result;
}

// The window argument is ignored, and the invisible window is used. With mNoSoundNeeded, a plain
// MusicInterface is returned.
MusicInterface* VexaAppBase::CreateMusicInterface(WindowRef)
{
    if (mNoSoundNeeded)
        return new MusicInterface();
    return new BassMusicInterface(mInvisWindow);
}

void VexaAppBase::InitHook() {}
void VexaAppBase::PreDisplayHook() {}
void VexaAppBase::PreDDInterfaceInitHook() {}
void VexaAppBase::PostDDInterfaceInitHook() {}
// Returning false leaves the working-folder change to Init.
bool VexaAppBase::ChangeDirHook(const char*)
{
    return false;
}
void VexaAppBase::InitPropertiesHook() {}

// ---- Loading thread and shutdown ----

void VexaAppBase::Start()
{
    // After the main loop ends, safe deletes are processed, the loading thread is awaited,
    // PreTerminate runs and settings are written.
    if (mShutdown)
        return;
    StartCursorThread();
    if (mAutoStartLoadingThread)
        StartLoadingThread();
    ShowWindow(mWindow);
    SelectWindow(mWindow);
    mRunning = true;
    mLastTimerTime = timeGetTime();
    DoMainLoop();
    ProcessSafeDeleteList();
    mRunning = false;
    WaitForLoadingThread();
    PreTerminate();
    // Runs even without a settings key; RegistryWrite then refuses every value.
    WriteToRegistry();
}

void VexaAppBase::StartLoadingThread()
{
    // Only the first call starts a thread. The flag is set before the attempt, so a failed start
    // is not retried.
    if (mLoadingThreadStarted)
        return;
    mThrottleWhileLoading = true;
    mLoadingThreadStarted = true;
    try
    {
        mLoadingThread = std::thread(LoadingThreadProcStub, this);
    }
    catch (const std::system_error& error)
    {
        // No thread will ever set the done flag: end loading here, report the failure as a resource
        // error and let the main loop shut down in order.
        mResourceManager->Fail(std::string("Failed to start the loading thread: ") + error.what());
        mLoadingThreadDone = true;
        ShowResourceError(false);
        mShutdownRequested = true;
    }
}

void VexaAppBase::LoadingThreadProcStub(void* app)
{
    auto* self = static_cast<VexaAppBase*>(app);
    self->LoadingThreadProc();
    // The done flag is set only after LoadingThreadProc returns; WaitForLoadingThread polls it.
    self->mLoadingThreadDone = true;
}

void VexaAppBase::LoadingThreadProc() {}
void VexaAppBase::LoadingThreadCompleted() {}

void VexaAppBase::WaitForLoadingThread()
{
    while (mLoadingThreadStarted && !mLoadingThreadDone)
    {
        // The loading thread may be waiting for a message box that only this thread can show.
        ProcessMainThreadCalls();
        // Polls every 20 ms until the loader finishes, then joins it.
        mClock->Sleep(20);
    }
    if (mLoadingThread.joinable())
        mLoadingThread.join();
}

double VexaAppBase::GetLoadingThreadProgress()
{
    if (mLoaded)
        return 1.0;
    if (mLoadingThreadStarted && mNumLoadingThreadTasks != 0)
    {
        // For example, 3 of 12 tasks gives 0.25. The value is capped at 1, and it is 0 before a
        // task count exists.
        const double done =
            static_cast<double>(mCompletedLoadingThreadTasks) / static_cast<double>(mNumLoadingThreadTasks);
        return done < 1.0 ? done : 1.0;
    }
    return 0.0;
}

void VexaAppBase::Shutdown()
{
    // From another thread, a shutdown is only requested. Before Init, mPrimaryThreadId is 0 and
    // any thread goes ahead.
    if (mPrimaryThreadId != 0 && GetCurrentThreadId() != mPrimaryThreadId)
    {
        mShutdownRequested = true;
        return;
    }
    // Runs once only; later calls return here.
    if (mShutdown)
        return;
    mUnwindToMainLoop = true;
    mShutdown = true;
    ShutdownHook();
    if (mPlayingDemoBuffer)
    {
        // Playback restores the volumes kept in mDemoMusicVolume and mDemoSfxVolume.
        SetMusicVolume(mDemoMusicVolume);
        SetSfxVolume(mDemoSfxVolume);
    }
    if (mMusicInterface != nullptr)
        mMusicInterface->StopAllMusic();
    if (!mDisplayWindowed && mDDInterface != nullptr && mDDInterface->mDD != nullptr)
        mDDInterface->mDD->RestoreDisplayMode();
    if (mWindow != nullptr)
        HideWindow(mWindow);
    RestoreScreenResolution();
    // Settings are written only if they were read.
    if (mReadFromRegistry)
        WriteToRegistry();
    ImageLib::CloseJPEG2000();
}

void VexaAppBase::ShutdownHook() {}
void VexaAppBase::PreTerminate() {}
void VexaAppBase::CloseRequestAsync() {}

void VexaAppBase::DoExit(int code)
{
    // The resolution is restored before std::exit, which does not unwind the stack.
    RestoreScreenResolution();
    std::exit(code);
}

void VexaAppBase::RestoreScreenResolution()
{
    // Acts only on a full-screen window, then clears the flag.
    if (!mFullScreenWindow)
        return;
    // Phase 0 records the window's rectangle and phase 1 moves the window back to it.
    ChangeDisplayWindowEnumProc(mWindow, 0);
    ChangeDisplayWindowEnumProc(mWindow, 1);
    mFullScreenWindow = false;
}

long ChangeDisplayWindowEnumProc(WindowRef window, long phase)
{
    auto& rects = RestoreRects();
    if (phase == 0)
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        // Only the first rectangle recorded per window is kept; collapsed or hidden windows are
        // skipped.
        if (rects.count(window) == 0 && !IsWindowCollapsed(window) && IsWindowVisible(window) &&
            GetWindowContentBounds(window, &left, &top, &right, &bottom))
            rects[window] = TRect<int>(left, top, right - left, bottom - top);
    }
    else
    {
        auto it = rects.find(window);
        if (it != rects.end())
            MoveWindow(window, static_cast<int16_t>(it->second.mX), static_cast<int16_t>(it->second.mY),
                       false);
    }
    // Always returns 1.
    return 1;
}

// ---- Screen mode and 3D ----

void VexaAppBase::SwitchScreenMode()
{
    // Rebuilds the current mode, forced even though it is unchanged.
    SwitchScreenMode(mIsWindowed, Is3DAccelerated(), true);
}

void VexaAppBase::SwitchScreenMode(bool wantWindowed)
{
    SwitchScreenMode(wantWindowed, Is3DAccelerated(), false);
}

// The second argument is not used. mForceFullscreen overrides the request. The same mode without
// force only turns 3D on and reinitialises.
void VexaAppBase::SwitchScreenMode(bool wantWindowed, bool, bool force)
{
    if (mForceFullscreen)
        wantWindowed = false;
    if (wantWindowed == mIsWindowed && !force)
    {
        Set3DAcclerated(true, true);
        return;
    }
    // 3D is turned on without reinitialising, because MakeWindow initialises the display again.
    Set3DAcclerated(true, false);
    mIsWindowed = wantWindowed;
    MakeWindow();
    ShowWindow(mWindow);
    SelectWindow(mWindow);
    if (mSoundManager != nullptr)
        mSoundManager->SetCooperativeWindow(mWindow, mIsWindowed);
}

void VexaAppBase::Set3DAcclerated(bool is3D, bool reinit)
{
    // Does nothing if the setting is unchanged; any change sets mUserChanged3DSetting.
    if (mDDInterface->mIs3D == is3D)
        return;
    mUserChanged3DSetting = true;
    mDDInterface->mIs3D = is3D;
    if (!reinit)
        return;
    const int result = InitDDInterface();
    // A failed 3D start retries recursively without 3D; a failure without 3D is fatal.
    if (is3D && result != DDInterface::RESULT_OK)
    {
        Set3DAcclerated(false, reinit);
        return;
    }
    if (result != DDInterface::RESULT_OK)
    {
        Popup(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
              DDInterface::ResultToString(result) + " " + mDDInterface->mErrorString);
        DoExit(1);
    }
    ReInitImages();
    mWidgetManager->mImage = mDDInterface->GetScreenImage();
    mWidgetManager->MarkAllDirty();
}

bool VexaAppBase::Is3DAccelerated()
{
    return mDDInterface != nullptr && mDDInterface->mIs3D;
}

bool VexaAppBase::Is3DAccelerationSupported()
{
    // With no display interface or no tester, 3D counts as unsupported, and likewise as not
    // recommended below.
    return mDDInterface != nullptr && mDDInterface->mD3DTester != nullptr &&
           mDDInterface->mD3DTester->Is3DSupported();
}

bool VexaAppBase::Is3DAccelerationRecommended()
{
    return mDDInterface != nullptr && mDDInterface->mD3DTester != nullptr &&
           mDDInterface->mD3DTester->Is3DRecommended();
}

void VexaAppBase::Done3dTesting() {}

std::string VexaAppBase::GetProductVersion(const std::string&)
{
    // The data folder carries no version record, so there is no version to report; the game puts
    // its own version in place.
    return std::string();
}

void VexaAppBase::LoadResourceManifest()
{
    // A manifest that fails to parse shows its error and exits.
    if (!mResourceManager->ParseResourcesFile("properties\\resources.xml"))
        ShowResourceError(true);
}

void VexaAppBase::ShowResourceError(bool exit)
{
    Popup(mResourceManager->GetErrorText());
    if (exit)
        RunOnMainThread([this]() -> int { DoExit(0); });
}

void VexaAppBase::ShowDataError(const std::string& error)
{
    Popup(error);
    // Requests a shutdown instead of exiting at once.
    mShutdownRequested = true;
}

void VexaAppBase::HandleGameAlreadyRunning()
{
    // Exits with 0 only when a single copy is allowed; otherwise the new copy carries on.
    if (mOnlyAllowOneCopyToRun)
        DoExit(0);
}
} // namespace Vexa
