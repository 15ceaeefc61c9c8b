// The application object: one per program, reached through gVexaAppBase. It owns the window, the
// display interface, the widget manager, the resource manager, sound and music, the dialogs, and
// holds program-wide state (settings, property texts, images, frame timing, the loading thread).
//
// Threads: the object is made, driven and destroyed on the main thread. The loading thread reads
// and writes only the atomic loading flags and counters below, reaches images and shared images
// under the display interface's lock, and hands message boxes to the main thread (RunOnMainThread),
// waiting for their answer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppClock.h"
#include "core/Buffer.h"
#include "widgets/ButtonListener.h"
#include "core/Common.h"
#include "widgets/DialogListener.h"
#include "core/Ratio.h"
#include "core/Rect.h"
#include "graphics/SharedImage.h"
#include "graphics/SharedImageRef.h"
#include "Win32Compat.h"

namespace Vexa
{
class DDImage;
class DDInterface;
class Dialog;
class Image;
class MemoryImage;
class MusicInterface;
class ResourceManager;
class SoundManager;
class Widget;
class WidgetManager;

// Entry of the deferred widget deletion: the loop depth at which deletion was asked for, and the
// widget, owned by the list once queued.
struct WidgetSafeDeleteInfo
{
    int mUpdateAppDepth = 0;
    Widget* mWidget = nullptr;
};

// Key of the shared-image map: upper-cased file name, then upper-cased variant.
typedef std::pair<std::string, std::string> SharedImageKey;
typedef std::map<SharedImageKey, SharedImage> SharedImageMap;
typedef std::map<int, Dialog*> DialogMap;
typedef std::list<Dialog*> DialogList;
typedef std::list<WidgetSafeDeleteInfo> WidgetSafeDeleteList;
typedef std::map<std::string, std::wstring> StringWStringMap;
typedef std::list<std::pair<std::string, int>> DemoMarkerList;

class VexaAppBase : public ButtonListener, public DialogListener
{
public:
    // ---- Identity, folders and settings ----
    std::string mCompanyName;
    std::string mFullCompanyName;
    std::string mProdName;
    std::string mProductVersion;
    std::string mTitle;
    std::string mRegKey;
    std::string mChangeDirTo;
    bool mReadFromRegistry = false;
    bool mLastShutdownWasGraceful = true;
    uint32_t mRandSeed = 0;
    uint32_t mTimeLoaded = 0;
    uint32_t mPrimaryThreadId = 0;

    // ---- Window and display ----
    int mWidth = 640;
    int mHeight = 480;
    int mFullScreenBits = 16;
    int mPreferredX = -1;
    int mPreferredY = -1;
    bool mIsWindowed = true;
    bool mDisplayWindowed = true;
    bool mFullScreenWindow = false;
    bool mForceFullscreen = false;
    bool mForceWindowed = false;
    WindowRef mWindow = nullptr;
    WindowRef mInvisWindow = nullptr;
    DDInterface* mDDInterface = nullptr;
    TRect<int> mScreenBounds;
    Ratio mWindowAspect;
    bool mEnableWindowAspect = false;
    bool mWidescreenDrawBuffer = false;
    bool mFullScreenPageFlip = true;
    bool mWaitForVSync = false;
    bool mSoftRefreshWait = true;
    int mRefreshRate = 100;
    bool mRefreshPacedUpdates = false;
    bool mAlphaDisabled = false;
    bool mUserChanged3DSetting = false;
    void* mFullScreenRestoreState = nullptr;
    bool mAllowMonitorPowerSave = true;

    // ---- Sound ----
    SoundManager* mSoundManager = nullptr;
    MusicInterface* mMusicInterface = nullptr;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    int mMuteCount = 0;
    int mAutoMuteCount = 0;
    bool mMuteOnLostFocus = true;
    bool mNoSoundNeeded = false;
    bool mTryMp3Sounds = false;

    // ---- Widgets, dialogs and input ----
    WidgetManager* mWidgetManager = nullptr;
    DialogMap mDialogMap;
    DialogList mDialogList;
    WidgetSafeDeleteList mSafeDeleteList;
    std::list<MSG> mDeferredMessages;
    bool mPopupOpen = false;
    bool mCtrlDown = false;
    bool mAltDown = false;
    bool mDebugKeysEnabled = false;
    bool mAllowExtendedChars = true;
    bool mTrackEditCaret = false;
    bool mActive = true;
    bool mMinimized = false;
    bool mWindowMinimized = false;
    bool mWindowDisabled = false;
    bool mHasFocus = true;
    bool mMouseIn = false;

    // ---- Cursor ----
    static constexpr int NUM_CURSORS = 13;
    int mCursorNum = 0;
    Image* mCursorImages[NUM_CURSORS] = {};
    void* mOverrideCursor = nullptr;
    bool mSysCursor = true;
    bool mCustomCursorsEnabled = false;
    bool mCustomCursorDirty = false;
    bool mCursorThreadRunning = false;

    // ---- Images, resources and properties ----
    ResourceManager* mResourceManager = nullptr;
    std::set<MemoryImage*> mMemoryImageSet;
    SharedImageMap mSharedImageMap;
    std::atomic<bool> mCleanupSharedImages{false};
    // Saturation table of the additive blends: a sum of two channels (0..510) indexes it.
    uint8_t mAddClampTable[512];
    StringWStringMap mStringProperties;
    std::map<std::string, bool> mBoolProperties;
    std::map<std::string, int> mIntProperties;
    std::map<std::string, double> mDoubleProperties;
    std::map<std::string, std::vector<std::string>> mStringVectorProperties;

    // ---- Life cycle and loading ----
    bool mInitialized = false;
    bool mRunning = false;
    std::atomic<bool> mShutdown{false};
    bool mUnwindToMainLoop = false;
    std::atomic<bool> mShutdownRequested{false};
    bool mExceptionOccurred = false;
    bool mCmdLineParsed = false;
    bool mOnlyAllowOneCopyToRun = false;
    bool mIsScreenSaver = false;
    bool mAutoStartLoadingThread = true;
    std::atomic<bool> mLoadingThreadStarted{false};
    std::atomic<bool> mLoadingThreadDone{false};
    bool mLoaded = false;
    bool mThrottleWhileLoading = false;
    std::atomic<int> mNumLoadingThreadTasks{0};
    std::atomic<int> mCompletedLoadingThreadTasks{0};
    std::thread mLoadingThread;

    // ---- Update clock and drawing ----
    // Clock and sleep of the loop, the drawing schedule and the loading wait; not owned. The system
    // clock unless a test hands in another one.
    AppClock* mClock = AppClock::System();
    int mFrameTime = 10;
    double mUpdateMultiplier = 1.0;
    int mUpdateCount = 0;
    int mUpdateAppState = 0;
    int mUpdateAppDepth = 0;
    bool mPaused = false;
    int mStepMode = 0;
    double mUpdateTimeAcc = 0.0;
    double mExtraUpdatesAcc = 0.0;
    uint32_t mLastTimeCheck = 0;
    int mBacklogRelaxMs = 0;
    int mUpdatesSinceDraw = 0;
    bool mDrawPending = true;
    bool mLastDrawEmpty = false;
    bool mDrawing = false;
    int mDrawCount = 0;
    uint32_t mLastDrawTick = 0;
    uint32_t mNextDrawTick = 0;
    uint32_t mDrawTime = 0;
    uint32_t mFPSTime = 0;
    int mFPSFlipCount = 0;
    uint32_t mScreenBltTime = 0;
    bool mShowFPS = false;
    int mShowFPSMode = 0;
    bool mRefreshSyncBroken = false;
    int mRefreshSyncFailures = 0;
    uint32_t mRefreshSyncTestStart = 0;
    int mRefreshSyncTestUpdates = 0;
    uint32_t mLastTimerTime = 0;
    uint32_t mLastTimerGapTime = 0;
    bool mManualShutdown = false;
    uint32_t mNotifyMessage = 0;

    // ---- Dormant facilities: web-address opening and recorded-input demos ----
    bool mURLOpening = false;
    std::string mURLBeingOpened;
    uint32_t mURLOpenTime = 0;
    bool mShutdownOnURLOpen = false;
    bool mRecordingDemoBuffer = false;
    bool mPlayingDemoBuffer = false;
    std::string mDemoPrefix;
    std::string mDemoFileName;
    Buffer mDemoBuffer;
    int mDemoLength = 0;
    int mLastDemoMouseX = 0;
    int mLastDemoMouseY = 0;
    int mLastDemoUpdateCnt = 0;
    bool mDemoNeedsCommand = true;
    bool mDemoIsShortCmd = false;
    int mDemoCmdNum = 0;
    int mDemoCmdOrder = -1;
    int mDemoCmdBitPos = 0;
    bool mDemoLoadingComplete = false;
    DemoMarkerList mDemoMarkerList;
    double mDemoMusicVolume = 0.0;
    double mDemoSfxVolume = 0.0;
    bool mDemoFastForwardMuted = false;
    int mFastForwardToUpdateNum = 0;
    bool mFastForwardToMarker = false;
    bool mFastForwardStep = false;

public:
    VexaAppBase();

    // ---- Virtual operations, in table order after the seven ButtonListener callbacks ----
    virtual bool Process(bool allowSleep = true);
    virtual void UpdateFrames();
    virtual bool DoUpdateFrames();
    virtual void DoUpdateFramesF(float fraction);
    virtual void MakeWindow();
    virtual void EnforceCursor();
    virtual void ReInitImages();
    virtual void DeleteNativeImageData();
    virtual void DeleteExtraImageData();
    virtual void LoadingThreadCompleted();

    virtual ~VexaAppBase();

    virtual MusicInterface* CreateMusicInterface(WindowRef window);
    virtual void InitHook();
    virtual void ShutdownHook();
    virtual void PreTerminate();
    virtual void LoadingThreadProc();
    virtual void WriteToRegistry();
    virtual void ReadFromRegistry();
    virtual Dialog* NewDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode);
    virtual void PreDisplayHook();

    virtual void BeginPopup();
    virtual void EndPopup();
    virtual int MsgBox(const std::string& text, const std::string& title = "Message", int flags = MB_OK);
    virtual int MsgBox(const std::wstring& text, const std::wstring& title = L"Message", int flags = MB_OK);
    virtual void Popup(const std::string& text);
    virtual void Popup(const std::wstring& text);
    virtual void LogScreenSaverError(const std::string& error);
    virtual void SafeDeleteWidget(Widget* widget);

    virtual void URLOpenFailed(const std::string& url);
    virtual void URLOpenSucceeded(const std::string& url);
    virtual bool OpenURL(const std::string& url, bool shutdownOnOpen = false);
    virtual std::string GetProductVersion(const std::string& path);
    virtual void SEHOccured();
    virtual std::string GetGameSEHInfo();
    virtual void GetSEHWebParams(std::map<std::string, std::string>* params);

    virtual void Shutdown();
    virtual void DoParseCmdLine();
    virtual void ParseCmdLine(const std::string& cmdLine);
    virtual void HandleCmdLineParam(const std::string& paramName, const std::string& paramValue);
    virtual void HandleNotifyGameMessage(int type, int param);
    virtual void HandleGameAlreadyRunning();
    virtual void Start();
    virtual void Init();

    virtual void PreDDInterfaceInitHook();
    virtual void PostDDInterfaceInitHook();
    virtual bool ChangeDirHook(const char* path);

    virtual void PlaySample(int soundId);
    virtual void PlaySample(int soundId, int pan);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool autoMute = false);
    virtual void Unmute(bool autoMute = false);
    virtual double GetLoadingThreadProgress();

    virtual DDImage* GetImage(const std::string& fileName, bool commitBits = true);
    virtual SharedImageRef GetSharedImage(const std::string& fileName, const std::string& variant = "",
                                          bool* isNew = nullptr);
    // GetImage of the picture a path read from a data file names (DataFilePath): one of the data folder, or
    // null when the path reaches outside it or nothing loads there.
    DDImage* GetDataImage(const std::string& path, bool commitBits = true);
    virtual void SwitchScreenMode();
    virtual void SwitchScreenMode(bool wantWindowed);
    virtual void SwitchScreenMode(bool wantWindowed, bool is3d, bool force = false);
    virtual void SetAlphaDisabled(bool isDisabled);

    virtual Dialog* DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                             const std::string& footer, int buttonMode);
    virtual Dialog* GetDialog(int dialogId);
    virtual void AddDialog(int dialogId, Dialog* dialog);
    virtual void AddDialog(Dialog* dialog);
    virtual bool KillDialog(int dialogId, bool removeWidget, bool deleteWidget);
    virtual bool KillDialog(int dialogId);
    virtual bool KillDialog(Dialog* dialog);
    virtual int GetDialogCount();
    virtual void ModalOpen();
    virtual void ModalClose();
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    virtual void GotFocus();
    virtual void LostFocus();
    virtual bool IsAltKeyUsed(unsigned long wParam);
    virtual bool DebugKeyDown(int key);
    virtual bool DebugKeyDownAsync(int key, bool ctrlDown, bool altDown);
    virtual void CloseRequestAsync();
    virtual void Done3dTesting();
    virtual std::string NotifyCrashHook();
    virtual bool CheckSignature(const Buffer& buffer, const std::string& fileName);

    virtual bool DrawDirtyStuff();
    virtual void Redraw(TRect<int>* clipRect);
    virtual void InitPropertiesHook();
    virtual void DoMainLoop();
    virtual bool UpdateAppStep(bool* updated);
    virtual bool UpdateApp();
    virtual bool AppCanRestore();

    // ---- Non-virtual services ----
    // Start-up: initialises the display for the current window; the display's result code.
    int InitDDInterface();

    // Screen mode and 3D (display interface's flag and tester).
    void Set3DAcclerated(bool is3D, bool reinit = true);
    bool Is3DAccelerated();
    bool Is3DAccelerationSupported();
    bool Is3DAccelerationRecommended();
    // Reads "properties\resources.xml"; on failure shows the error and ends the program (code 0).
    void LoadResourceManifest();
    // Shows the resource manager's error text; with exit, ends the program (code 0). Any thread.
    void ShowResourceError(bool exit = false);
    // Damaged data found after start-up (a file that does not read whole, a picture that does not load, a
    // value out of range), the error text naming the file: shown as a fatal error, and the program ends
    // in order at the main loop's next turn, as after a failed start. Main thread.
    virtual void ShowDataError(const std::string& error);

    // Loading thread and shutdown.
    void StartLoadingThread();
    static void LoadingThreadProcStub(void* app);
    void WaitForLoadingThread();
    // Restores the screen resolution and ends the process with the code; no destructor runs.
    [[noreturn]] void DoExit(int code);
    void RestoreScreenResolution();

    // Main loop and frame timing.
    void UpdateFTimeAcc();
    void CatchUpUpdates(double updatesPerFrame);
    void ClearUpdateBacklog(bool relaxForASecond = false);

    // Drawing schedule and deferred deletion.
    void ProcessSafeDeleteList();
    void CalculateFPS();
    void FPSDrawCoords(int x, int y);
    // Turns the frame-rate overlay's counting back to a fresh start (first frame shows 0).
    void ResetFPS();

    // Window messages (focus, held keys, the queued messages).
    static LRESULT WindowProc(WindowRef window, uint32_t message, WPARAM wParam, LPARAM lParam);
    bool ProcessDeferredMessages(bool singleMessage);
    void RehupFocus();
    void ClearKeysDown();

    // Cursors and screenshots.
    void SetCursor(int cursorNum);
    void EnableCustomCursors(bool enable);
    void StartCursorThread();
    void TakeScreenshot();
    // The frame last shown, at the game's size, as 0xAARRGGBB words row by row; false when it cannot be
    // read. In 3D it is read back from what is shown (scaled back to the game's size in full screen).
    bool ReadShownScreen(std::vector<uint32_t>* pixels, int* width, int* height);
    void ShowMemoryUsage();
    void DumpProgramInfo();
    // Folder the screenshots go to: the per-user data folder's "_screenshots", with a trailing '/'.
    static std::string GetScreenshotFolder();

    // Images: frees the shared pictures no handle references any more, under the display lock, when a
    // handle has flagged one since the last clean-up. Called at the end of every update.
    void CleanSharedImages();

    // Threads: whether the caller is the main thread (always true before Init records it).
    bool IsMainThread();
    // Runs the call on the main thread and returns its result. On the main thread it runs at once;
    // another thread queues it and waits until the main loop (or the loading wait) has run it.
    int RunOnMainThread(const std::function<int()>& call);
    // Runs the calls other threads have queued; main thread only.
    void ProcessMainThreadCalls();

    // Image registry: the set of live memory images, guarded by the display interface's lock.
    void AddMemoryImage(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);
    void Remove3DData(MemoryImage* image);

    // A new display image holding the rectangle (or the whole) of the image; owned by the caller.
    DDImage* CopyImage(Image* image, const TRect<int>& rect);
    DDImage* CopyImage(Image* image);
    // Hue, saturation and lightness (0 to 255 each) to an opaque 0xFFRRGGBB colour.
    uint32_t HSLToRGB(int hue, int saturation, int lightness);

    // Clipboard (plain text), untouched while a demo plays back. Main thread.
    void CopyToClipboard(const std::string& text);
    std::string GetClipboard();

    // Stored settings: named values under the key "SOFTWARE\" + mRegKey, kept in the settings file of
    // SettingsStore. A value name's last backslash splits off a sub-key ("Test3D\RuntimeError").
    // Integers are their four bytes in machine order, booleans the integers 1 and 0, texts their
    // bytes without a terminator; the type argument is neither stored nor checked. With an empty
    // mRegKey every read and write fails. Writes return false when nothing was stored.
    bool RegistryWrite(const std::string& valueName, uint32_t type, const uint8_t* data, uint32_t length);
    bool RegistryWriteString(const std::string& valueName, const std::string& text);
    bool RegistryWriteInteger(const std::string& valueName, int32_t value);
    bool RegistryWriteBoolean(const std::string& valueName, bool value);
    // On entry *length is the capacity of data; on success it is the number of bytes delivered (a
    // longer value is cut to the capacity). *type is never set. root is ignored.
    bool RegistryReadKey(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length,
                         void* root);
    bool RegistryRead(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length);
    // Integer and boolean reads refuse a stored value whose length is not 4, leaving *value alone.
    bool RegistryReadInteger(const std::string& valueName, int32_t* value);
    bool RegistryReadBoolean(const std::string& valueName, bool* value);
    // At most 1023 bytes; the text ends at its first zero byte.
    bool RegistryReadString(const std::string& valueName, std::string* text);
    bool RegistryEraseValue(const std::string& valueName);
    // Removes the key mRegKey extended by a backslash and keyName (mRegKey itself for an empty
    // keyName) with all its values.
    bool RegistryEraseKey(const std::string& keyName);

    // Property texts and values, filled from the properties file ("properties\default.xml"). Texts carry
    // byte values only: GetString gives each character's low byte.
    bool LoadProperties();
    // False after a pop-up when the file is missing (only when required) or has an error.
    bool LoadProperties(const std::string& fileName, bool required, bool checkSignature);
    bool ReadBufferFromFile(const std::string& fileName, Buffer* buffer, bool dontWriteToDemo);
    void SetString(const std::string& id, const std::wstring& value);
    void SetBoolean(const std::string& id, bool value);
    void SetInteger(const std::string& id, int value);
    void SetDouble(const std::string& id, double value);
    // A missing id reports a failed assertion and gives "".
    std::string GetString(const std::string& id);
    std::string GetString(const std::string& id, const std::string& defaultText);
    bool GetBoolean(const std::string& id, bool defaultValue);
    int GetInteger(const std::string& id, int defaultValue);
    double GetDouble(const std::string& id, double defaultValue);
    // The texts of a StringArray property; empty for a missing id.
    std::vector<std::string> GetStringVector(const std::string& id);

    // Recorded-input demos.
    void WriteDemoTimingBlock();
    // The header of a long command written now (timing block, short flag 0, the 5-bit code); the caller
    // writes the payload.
    void WriteDemoCommand(int code);
    // True when the stream holds at least count more bytes at its read position: a recorded length is
    // checked with it before its bytes are taken.
    bool DemoHasBytes(int32_t count) const;
    bool PrepareDemoCommand(bool required);
    void ProcessDemo();
    void DemoSyncBuffer(Buffer* buffer);
    void DemoSyncString(std::string* string);
    void DemoSyncRefreshRate();
    bool ReadDemoBuffer(std::string* error);
    void WriteDemoBuffer();
    // Where numbered demo files live: the per-user data folder followed by the demo prefix.
    std::string GetDemoPathPrefix();

    // Screen-saver mode.
    bool IsScreenSaver();
    void UpdateScreenSaverInfo(uint32_t tick);

private:
    struct MainThreadCall
    {
        const std::function<int()>* mCall = nullptr;
        int mResult = 0;
        bool mDone = false;
    };
    std::mutex mMainThreadCallsLock;
    std::condition_variable mMainThreadCallsDone;
    std::list<MainThreadCall*> mMainThreadCalls;
};

// The quit handler: calls the application's Shutdown. Always returns 0 (no error).
int16_t HandleQuitApplication(void* appleEvent, void* reply, void* refCon);
// Records (phase 0) or restores (other phases) one window's bounds; always 1.
long ChangeDisplayWindowEnumProc(WindowRef window, long phase);
// The frame timer's callback: sends the timer command to the window.
void MacTimerProc(WindowRef window);

// Recorded-input demos: the highest number n of the files prefix + n + ".dmo"; with more than
// maxToKeep - 1 of them and deleteExtra, the lowest-numbered file is deleted.
int GetMaxDemoFileNum(const std::string& prefix, int maxToKeep, bool deleteExtra);
void CalculateDemoTimeLeft();
void ToggleDemoSoundVolume();

// The screen-saver filter the window procedure runs first in screen-saver mode; true when it handled
// the message, with its result.
bool ScreenSaverWindowProc(WindowRef window, uint32_t message, WPARAM wParam, LPARAM lParam, long& result);

// Screen saver: active flag (never set) and the tick of the last monitor-power request.
extern bool gScreenSaverActive;
extern uint32_t gPowerSaveTick;

extern VexaAppBase* gVexaAppBase;

// Overlay image of the frame rate, made on first use and deleted by the application's destructor.
extern DDImage* gFPSImage;
// Frame-rate overlay state: draw attempts since the last refresh, the rate shown, and the request to
// refresh at the next frame.
extern int gFrameCount;
extern int gFPSDisplay;
extern bool gForceDisplay;
// Set while presenting fails; the drawing schedule then only retries the present.
extern bool gIsFailing;
} // namespace Vexa
