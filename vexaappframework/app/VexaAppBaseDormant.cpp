// Services nothing in the running game reaches: recorded-input demos, the command line, the crash
// report hooks, screen-saver mode, opening web addresses, leak tracking and debug output.
#include "app/VexaAppBase.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "CFileFind.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "app/DemoCommands.h"
#include "core/VexaAssert.h"
#include "core/MTRand.h"
#include "MacWindow.h"
#include "app/SEHCatcher.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
bool gScreenSaverActive = false;
// ScreenSaverWindowProc measures from this tick: for 1000 ms after it, mouse moves, activation
// changes and WM_CLOSE do not close the screen saver.
uint32_t gPowerSaveTick = 0;

namespace
{
const uint32_t DEMO_FILE_ID = 0x42BEEF78;
const int DEMO_VERSION = 2;

// Header numbers of the demo file are written in the machine's byte order.
template <typename T> bool ReadRaw(FILE* file, T* value)
{
    // True only when the whole value was read.
    return std::fread(value, sizeof(T), 1, file) == 1;
}

template <typename T> void WriteRaw(FILE* file, T value)
{
    std::fwrite(&value, sizeof(T), 1, file);
}

// The screen-saver window procedure's state.
bool gCreated = false;
// Once set, every later message is left to default handling.
bool gClosed = false;
int gLastMouseX = 0;
int gLastMouseY = 0;
int gMouseMoveCount = 0;
// When set, it can veto closing the screen saver by returning false.
bool (*aPasswordFunc)(WindowRef) = nullptr;
} // namespace

// ---- Recorded-input demos ----

std::string VexaAppBase::GetDemoPathPrefix()
{
    // Demo files are named this prefix, a number and .dmo.
    return GetAppDataFolder() + mDemoPrefix;
}

// Each command begins with the updates since the previous command in 4 bits, so 15 at most, and
// longer gaps are split by idle commands. A gap of 40 writes 15 and an idle, 15 and an idle, then
// 10 before the real command. The assert requires the main thread.
void VexaAppBase::WriteDemoTimingBlock()
{
    VEXA_ASSERT(GetCurrentThreadId() == mPrimaryThreadId);
    while (mUpdateCount - mLastDemoUpdateCnt > 15)
    {
        mDemoBuffer.WriteNumBits(15, 4);
        mLastDemoUpdateCnt += 15;
        mDemoBuffer.WriteNumBits(0, 1);
        mDemoBuffer.WriteNumBits(DEMO_IDLE, 5);
        mDemoCmdOrder++;
    }
    mDemoBuffer.WriteNumBits(mUpdateCount - mLastDemoUpdateCnt, 4);
    mLastDemoUpdateCnt = mUpdateCount;
    mDemoCmdOrder++;
}

void VexaAppBase::WriteDemoCommand(int code)
{
    WriteDemoTimingBlock();
    // Flag 0 marks a long command with a 5-bit code, while short commands (flag 1) have a 1-bit
    // code.
    mDemoBuffer.WriteNumBits(0, 1);
    mDemoBuffer.WriteNumBits(code, 5);
}

bool VexaAppBase::DemoHasBytes(int32_t count) const
{
    // Widened to 64 bits so count * 8 cannot overflow, and negative counts are refused.
    return count >= 0 && static_cast<int64_t>(count) * 8 <=
                             static_cast<int64_t>(mDemoBuffer.mDataBitSize) - mDemoBuffer.mReadBitPos;
}

bool VexaAppBase::PrepareDemoCommand(bool required)
{
    // The header (update gap, short flag, command number) is read once per command and held until
    // a handler sets mDemoNeedsCommand again. Until then, repeated calls only compare update
    // counts. mDemoCmdBitPos keeps where the header began.
    if (mDemoNeedsCommand)
    {
        mDemoCmdBitPos = mDemoBuffer.mReadBitPos;
        mLastDemoUpdateCnt += mDemoBuffer.ReadNumBits(4, false);
        mDemoIsShortCmd = mDemoBuffer.ReadNumBits(1, false) == 1;
        mDemoCmdNum = mDemoBuffer.ReadNumBits(mDemoIsShortCmd ? 1 : 5, false);
        mDemoNeedsCommand = false;
        mDemoCmdOrder++;
    }
    // When required, the prepared command must fall on this very update.
    VEXA_ASSERT((mUpdateCount == mLastDemoUpdateCnt) || (!required));
    return mUpdateCount == mLastDemoUpdateCnt;
}

void VexaAppBase::ProcessDemo()
{
    if (!mPlayingDemoBuffer)
        return;
    VEXA_ASSERT(!mDemoBuffer.AtEnd());
    // Runs every command recorded for the current update, and a command for a later update stays
    // prepared and ends the loop.
    while (!mShutdown && mUpdateCount == mLastDemoUpdateCnt && !mDemoBuffer.AtEnd())
    {
        if (!PrepareDemoCommand(false))
            return;
        // A value command belongs to the read that asks for it (a setting, a file, a synchronised value):
        // it stays prepared for that read.
        if (!mDemoIsShortCmd && (mDemoCmdNum == DEMO_REGISTRY_READ || mDemoCmdNum == DEMO_REGISTRY_WRITE ||
                                 mDemoCmdNum == DEMO_FILE_READ || mDemoCmdNum == DEMO_SYNC))
            return;
        // Set before the payload is read, so the next pass reads a fresh header.
        mDemoNeedsCommand = true;
        if (mDemoIsShortCmd)
        {
            if (mDemoCmdNum == DEMO_SHORT_MOUSE_MOVE)
            {
                // Short moves are signed 6-bit steps from the last demo position.
                mLastDemoMouseX += mDemoBuffer.ReadNumBits(6, true);
                mLastDemoMouseY += mDemoBuffer.ReadNumBits(6, true);
                mWidgetManager->MouseMove(mLastDemoMouseX, mLastDemoMouseY);
            }
            else
            {
                // A short button command is 1 bit for down or up, then the button in 3 signed
                // bits.
                const bool down = mDemoBuffer.ReadNumBits(1, false) != 0;
                const int button = mDemoBuffer.ReadNumBits(3, true);
                if (down)
                    mWidgetManager->MouseDown(mLastDemoMouseX, mLastDemoMouseY, button);
                else
                    mWidgetManager->MouseUp(mLastDemoMouseX, mLastDemoMouseY, button);
            }
            continue;
        }
        switch (mDemoCmdNum)
        {
        case DEMO_MOUSE_POSITION:
            // Absolute position in 12 bits per axis, so 0 to 4095.
            mLastDemoMouseX = mDemoBuffer.ReadNumBits(12, false);
            mLastDemoMouseY = mDemoBuffer.ReadNumBits(12, false);
            mWidgetManager->MouseMove(mLastDemoMouseX, mLastDemoMouseY);
            break;
        case DEMO_ACTIVATE_APP:
            mActive = mDemoBuffer.ReadNumBits(1, false) != 0;
            RehupFocus();
            if (mActive && !mIsWindowed)
                mWidgetManager->MarkAllDirty();
            // Losing activation while a web address is being opened counts as the open succeeding.
            if (!mActive && mURLOpening)
                URLOpenSucceeded(mURLBeingOpened);
            break;
        case DEMO_SIZE:
        {
            // Mutes while minimized and unmutes with a full redraw when restored, and the focus is
            // rechecked either way.
            const bool minimized = mDemoBuffer.ReadBoolean();
            if (!mShutdown && minimized != mMinimized)
            {
                mMinimized = minimized;
                if (minimized)
                    Mute(true);
                else
                {
                    Unmute(true);
                    mWidgetManager->MarkAllDirty();
                }
            }
            RehupFocus();
            break;
        }
        case DEMO_KEY_DOWN:
            mWidgetManager->KeyDown(static_cast<KeyCode>(mDemoBuffer.ReadNumBits(8, false)));
            break;
        case DEMO_KEY_UP:
            mWidgetManager->KeyUp(static_cast<KeyCode>(mDemoBuffer.ReadNumBits(8, false)));
            break;
        case DEMO_KEY_CHAR:
        {
            // A wide character takes 16 bits, but only its low byte reaches the widget manager.
            const bool wide = mDemoBuffer.ReadNumBits(1, false) != 0;
            const int c = mDemoBuffer.ReadNumBits(wide ? 16 : 8, false);
            mWidgetManager->KeyChar(static_cast<char>(c & 0xFF));
            break;
        }
        case DEMO_CLOSE:
            Shutdown();
            break;
        case DEMO_MOUSE_ENTER:
            mMouseIn = true;
            EnforceCursor();
            break;
        case DEMO_MOUSE_EXIT:
            mWidgetManager->MouseExit(mLastDemoMouseX, mLastDemoMouseY);
            mMouseIn = false;
            EnforceCursor();
            break;
        case DEMO_LOADING_COMPLETE:
            mDemoLoadingComplete = true;
            break;
        case DEMO_MOUSE_WHEEL:
            mWidgetManager->MouseWheel(mDemoBuffer.ReadNumBits(8, true));
            break;
        case DEMO_VIDEO_DATA:
            // Replays what DemoSyncRefreshRate recorded.
            mIsWindowed = mDemoBuffer.ReadBoolean();
            mRefreshRate = mDemoBuffer.ReadByte();
            break;
        case DEMO_IDLE:
            break;
        default:
        {
            // An unknown code: the stream is out of step with this run, and since the payload of an unknown
            // code has no known length the rest cannot be read. Playback ends here.
            VEXA_ASSERT("Invalid Demo Command" == 0);
            std::fprintf(stderr, "demo playback stopped: command %d out of place at update %d\n", mDemoCmdNum,
                         mUpdateCount);
            mPlayingDemoBuffer = false;
            return;
        }
        }
    }
}

void VexaAppBase::DemoSyncBuffer(Buffer* buffer)
{
    // Recording writes the buffer's bytes, and playback replaces the buffer's contents with them,
    // so both runs see the same data.
    if (mRecordingDemoBuffer)
    {
        WriteDemoCommand(DEMO_SYNC);
        mDemoBuffer.WriteLong(buffer->GetDataLen());
        mDemoBuffer.WriteBytes(buffer->GetDataPtr(), buffer->GetDataLen());
    }
    else if (mPlayingDemoBuffer)
    {
        if (mManualShutdown)
            return;
        PrepareDemoCommand(true);
        mDemoNeedsCommand = true;
        VEXA_ASSERT(!mDemoIsShortCmd);
        VEXA_ASSERT(mDemoCmdNum == DEMO_SYNC);
        // A length that is negative or beyond the rest of the stream leaves the buffer as it was.
        const int length = mDemoBuffer.ReadLong();
        if (!DemoHasBytes(length))
            return;
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        mDemoBuffer.ReadBytes(bytes.data(), length);
        buffer->Clear();
        buffer->WriteBytes(bytes.data(), length);
    }
}

void VexaAppBase::DemoSyncString(std::string* string)
{
    // The string round-trips through a buffer: it comes back unchanged when recording and as the
    // recorded string when playing.
    Buffer buffer;
    buffer.WriteString(*string);
    DemoSyncBuffer(&buffer);
    buffer.SeekFront();
    *string = buffer.ReadString();
}

void VexaAppBase::DemoSyncRefreshRate()
{
    // Recording stores the windowed flag and the low byte of the rate.
    if (mDDInterface != nullptr)
        mRefreshRate = mDDInterface->mRefreshRate;
    if (mRecordingDemoBuffer)
    {
        WriteDemoCommand(DEMO_VIDEO_DATA);
        mDemoBuffer.WriteBoolean(mIsWindowed);
        mDemoBuffer.WriteByte(static_cast<uint8_t>(mRefreshRate & 0xFF));
    }
}

// Layout: id, version, random seed, a 16-bit product-version length and its text, a marker block
// when the version is above 1, the recorded update count, then the bit stream to the end of the
// file. On any mismatch it returns false with a message in *error.
bool VexaAppBase::ReadDemoBuffer(std::string* error)
{
    FILE* file = std::fopen(mDemoFileName.c_str(), "rb");
    if (file == nullptr)
    {
        *error = "Demo file not found: " + mDemoFileName;
        return false;
    }
    // Closes the file and stores the message, and every failure after opening returns through it.
    auto fail = [&](const std::string& text)
    {
        std::fclose(file);
        *error = text;
        return false;
    };

    uint32_t fileId = 0;
    ReadRaw(file, &fileId);
    VEXA_ASSERT(fileId == DEMO_FILE_ID);
    if (fileId != DEMO_FILE_ID)
        return fail("Invalid demo file.");

    uint32_t version = 0;
    ReadRaw(file, &version);
    ReadRaw(file, &mRandSeed);
    // The recorded seed reseeds the random generator, so playback draws the same numbers.
    SRand(mRandSeed);
    uint16_t versionLength = 0;
    ReadRaw(file, &versionLength);
    char versionText[256] = "";
    // At most 255 bytes are kept so the text ends inside the array, and the rest of a longer text
    // is skipped.
    const size_t toRead = versionLength < 255 ? versionLength : 255;
    const size_t got = std::fread(versionText, 1, toRead, file);
    versionText[got] = '\0';
    if (versionLength > toRead)
        std::fseek(file, static_cast<long>(versionLength - toRead), SEEK_CUR);
    const std::string aStr = versionText;
    VEXA_ASSERT(mProductVersion == aStr);
    // A demo plays only in the product version that recorded it.
    if (mProductVersion != aStr)
        return fail("This demo file appears to be for '" + aStr + "'");

    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);

    if (version > 1)
    {
        uint32_t markerLength = 0;
        ReadRaw(file, &markerLength);
        // The marker block must end before the file does.
        if (markerLength >= static_cast<uint32_t>(end - std::ftell(file)))
            return fail("Invalid demo file.");
        std::vector<uint8_t> bytes(markerLength);
        if (markerLength > 0 && std::fread(bytes.data(), 1, markerLength, file) != markerLength)
            return fail("Invalid demo file.");
        Buffer markers;
        markers.SetData(bytes.data(), static_cast<int>(markerLength));
        const int count = markers.ReadLong();
        for (int i = 0; i < count; i++)
        {
            // A count larger than the block's contents fails here instead of reading past it.
            if (markers.AtEnd())
                return fail("Invalid demo file.");
            const std::string name = markers.ReadString();
            const int value = markers.ReadLong();
            mDemoMarkerList.push_back(std::make_pair(name, value));
        }
    }

    int32_t demoLength = 0;
    ReadRaw(file, &demoLength);
    mDemoLength = demoLength;
    const long streamStart = std::ftell(file);
    if (end - streamStart <= 0)
        return fail("Invalid demo file.");
    // Everything after the update count is the bit stream, and an empty one is refused.
    std::vector<uint8_t> stream(static_cast<size_t>(end - streamStart));
    const size_t streamRead = std::fread(stream.data(), 1, stream.size(), file);
    std::fclose(file);
    mDemoBuffer.Clear();
    mDemoBuffer.SetData(stream.data(), static_cast<int>(streamRead));
    mDemoBuffer.SeekFront();
    return true;
}

// Writes the layout ReadDemoBuffer reads, always as version 2 with a marker block, and the update
// count at save time is stored as the length. Does nothing when not recording or when the file
// cannot be opened.
void VexaAppBase::WriteDemoBuffer()
{
    if (!mRecordingDemoBuffer)
        return;
    FILE* file = std::fopen(mDemoFileName.c_str(), "w+b");
    if (file == nullptr)
        return;
    WriteRaw<uint32_t>(file, DEMO_FILE_ID);
    WriteRaw<uint32_t>(file, DEMO_VERSION);
    WriteRaw<uint32_t>(file, mRandSeed);
    WriteRaw<uint16_t>(file, static_cast<uint16_t>(mProductVersion.size()));
    std::fwrite(mProductVersion.data(), 1, mProductVersion.size(), file);
    Buffer markers;
    markers.WriteLong(static_cast<int32_t>(mDemoMarkerList.size()));
    for (const auto& [name, value] : mDemoMarkerList)
    {
        markers.WriteString(name);
        markers.WriteLong(value);
    }
    WriteRaw<uint32_t>(file, static_cast<uint32_t>(markers.GetDataLen()));
    std::fwrite(markers.GetDataPtr(), 1, static_cast<size_t>(markers.GetDataLen()), file);
    WriteRaw<int32_t>(file, mUpdateCount);
    std::fwrite(mDemoBuffer.GetDataPtr(), 1, static_cast<size_t>(mDemoBuffer.GetDataLen()), file);
    std::fclose(file);
}

// Returns the highest N among files named prefix, N and .dmo, or 0 when there are none. With
// deleteExtra and maxToKeep or more files, only the lowest-numbered file is deleted: files 1 to 5
// with maxToKeep 5 lose file 1, and 5 is returned.
int GetMaxDemoFileNum(const std::string& prefix, int maxToKeep, bool deleteExtra)
{
    const std::string folder = GetFileDir(prefix, true);
    const std::string namePrefix = GetFileName(prefix);
    WIN32_FIND_DATA findData;
    void* search = FindFirstFile((prefix + "*.dmo").c_str(), &findData);
    if (search == nullptr)
        return 0;
    std::set<int> numbers;
    do
    {
        int number = 0;
        // A name whose middle is not a number does not match and is skipped.
        if (std::sscanf(findData.cFileName, (namePrefix + "%d.dmo").c_str(), &number) == 1)
            numbers.insert(number);
    } while (FindNextFile(search, &findData));
    FindClose(search);
    if (numbers.empty())
        return 0;
    if (static_cast<int>(numbers.size()) > maxToKeep - 1 && deleteExtra)
        std::remove((folder + namePrefix + StrFormat("%d.dmo", *numbers.begin())).c_str());
    return *numbers.rbegin();
}

// Keeps a 50 by 14 image, created once, and clears it to opaque black at most once per 1000 /
// mUpdateMultiplier ms, so every 500 ms for a multiplier of 2. The unsigned subtraction keeps the
// interval right across a clock wrap.
void CalculateDemoTimeLeft()
{
    static DDImage* sImage = nullptr;
    static uint32_t sLastTick = 0;
    VexaAppBase* app = gVexaAppBase;
    if (app == nullptr || app->mDDInterface == nullptr)
        return;
    if (sImage == nullptr)
    {
        sImage = new DDImage(app->mDDInterface);
        sImage->Create(50, 14);
        sImage->mPurgeBitsWanted = false;
        sImage->SetVolatile(true);
    }
    const uint32_t now = app->mClock->Now();
    if (now - sLastTick < static_cast<uint32_t>(1000 / app->mUpdateMultiplier))
        return;
    sLastTick = now;
    sImage->FillRect(TRect<int>(0, 0, sImage->mWidth, sImage->mHeight), Color(0, 0, 0, 255), 0);
    sImage->BitsChanged();
}

// Toggles each volume between silence and a remembered level: a nonzero volume is stored and set
// to 0, and a zero one gets the stored level back.
void ToggleDemoSoundVolume()
{
    VexaAppBase* app = gVexaAppBase;
    if (app->GetMusicVolume() == 0.0)
        app->SetMusicVolume(app->mDemoMusicVolume);
    else
    {
        app->mDemoMusicVolume = app->GetMusicVolume();
        app->SetMusicVolume(0.0);
    }
    if (app->GetSfxVolume() == 0.0)
        app->SetSfxVolume(app->mDemoSfxVolume);
    else
    {
        app->mDemoSfxVolume = app->GetSfxVolume();
        app->SetSfxVolume(0.0);
    }
}

// ---- Command line ----

void VexaAppBase::DoParseCmdLine()
{
    mCmdLineParsed = true;
}

// Splits on spaces outside quotes, lets the first = of a token separate name from value, and ends
// a token at a closing quote. -demofile="a b.dmo" -play yields (-demofile, a b.dmo) and then
// (-play, empty). Tokens without a name are dropped.
void VexaAppBase::ParseCmdLine(const std::string& cmdLine)
{
    std::string name;
    std::string value;
    bool afterEquals = false;
    bool inQuote = false;
    for (size_t i = 0; i < cmdLine.size(); i++)
    {
        const char c = cmdLine[i];
        const bool last = i + 1 == cmdLine.size();
        bool ended = false;
        if (c == '"')
        {
            inQuote = !inQuote;
            if (!inQuote)
                ended = true;
        }
        else if (c == ' ' && !inQuote)
            ended = true;
        else if (c == '=' && !afterEquals)
            afterEquals = true;
        else
            (afterEquals ? value : name) += c;
        // The last character is added before this test, so the final token is handled too.
        if (ended || last)
        {
            if (!name.empty())
                HandleCmdLineParam(name, value);
            name.clear();
            value.clear();
            afterEquals = false;
        }
    }
}

// A demo file name taken from the command line: relative names are in the per-user folder.
static std::string DemoFileInUserFolder(const std::string& name)
{
    // A name is absolute when it starts with '/', has ':' second or has '\\' third.
    const bool absolute = (!name.empty() && name[0] == '/') || (name.size() > 1 && name[1] == ':') ||
                          (name.size() > 2 && name[2] == '\\');
    return absolute ? name : GetAppDataFolder() + name;
}

void VexaAppBase::HandleCmdLineParam(const std::string& paramName, const std::string& paramValue)
{
    if (paramName == "-play")
    {
        mPlayingDemoBuffer = true;
        mRecordingDemoBuffer = false;
    }
    else if (paramName == "-record")
    {
        mRecordingDemoBuffer = true;
        mPlayingDemoBuffer = false;
    }
    else if (paramName == "-recnum")
    {
        int keep = 0;
        // Keeps 5 files when the value is missing, not a number or below 1, and the new file takes
        // the next number after the highest.
        if (!StringToInt(paramValue, &keep) || keep < 1)
            keep = 5;
        const int number = GetMaxDemoFileNum(GetDemoPathPrefix(), keep, true) + 1;
        mDemoFileName = GetDemoPathPrefix() + StrFormat("%d.dmo", number);
        mRecordingDemoBuffer = true;
        mPlayingDemoBuffer = false;
    }
    else if (paramName == "-playnum")
    {
        // The value counts back from the newest file: 0 or 1 plays the newest, and 3 plays the
        // number two below it.
        int back = 0;
        if (!StringToInt(paramValue, &back))
            back = 0;
        back = back - 1 < 0 ? 0 : back - 1;
        mDemoFileName = GetDemoPathPrefix() +
                        StrFormat("%d.dmo", GetMaxDemoFileNum(GetDemoPathPrefix(), back, false) - back);
        mPlayingDemoBuffer = true;
        mRecordingDemoBuffer = false;
    }
    else if (paramName == "-demofile")
        mDemoFileName = DemoFileInUserFolder(paramValue);
    else if (paramName == "-screensaver")
        mIsScreenSaver = true;
    else if (paramName == "-changedir")
        mChangeDirTo = paramValue;
    else if (paramName == "-crash")
    {
        // Hands the crash handler a made-up exception record, so its report path runs.
        ExceptionInformation info;
        info.theKind = 3;
        SEHCatcher::UnhandledExceptionFilter(&info);
    }
    else
    {
        // Any other name shows an error and exits.
        Popup(GetString("INVALID_COMMANDLINE_PARAM", "Invalid command line parameter: ") + paramName);
        DoExit(0);
    }
}

bool VexaAppBase::CheckSignature(const Buffer&, const std::string&)
{
    return false;
}

// ---- Crash report hooks ----

void VexaAppBase::SEHOccured()
{
    // After a crash the music is silenced, the window hidden and the cursor updated for
    // mExceptionOccurred.
    SetMusicVolume(0.0);
    if (mWindow != nullptr)
        HideWindow(mWindow);
    mExceptionOccurred = true;
    EnforceCursor();
}

std::string VexaAppBase::GetGameSEHInfo()
{
    // Shows the time since loading as hours, minutes and seconds, so 3725 s prints 01:02:05, and
    // the thread id in hex.
    const int seconds = static_cast<int>((GetTickCount() - mTimeLoaded) / 1000);
    return "Product: " + mProdName + "\r\n" + "Version: " + mProductVersion + "\r\n" +
           "Time Loaded: " + StrFormat("%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60) +
           "\r\nFullscreen: " + (mIsWindowed ? "No" : "Yes") +
           "\r\nPrimary ThreadId: " + StrFormat("%X", mPrimaryThreadId) + "\r\n";
}

void VexaAppBase::GetSEHWebParams(std::map<std::string, std::string>*) {}

std::string VexaAppBase::NotifyCrashHook()
{
    return std::string();
}

// ---- Screen-saver mode ----

bool VexaAppBase::IsScreenSaver()
{
    return mIsScreenSaver;
}

void VexaAppBase::UpdateScreenSaverInfo(uint32_t)
{
    IsScreenSaver();
}

void VexaAppBase::LogScreenSaverError(const std::string& error)
{
    static bool firstTime = true;
    // The first write in a run truncates the log, and later writes append.
    FILE* file = std::fopen("ScrError.txt", firstTime ? "w" : "a+");
    firstTime = false;
    if (file == nullptr)
        return;
    const time_t now = std::time(nullptr);
    std::fprintf(file, "%s %s %u\n", error.c_str(), std::ctime(&now), GetTickCount());
    std::fclose(file);
}

// Returns true when it handled the message and set result, false to leave it to default handling.
// Closing is done only by posting WM_CLOSE.
bool ScreenSaverWindowProc(WindowRef window, uint32_t message, WPARAM wParam, LPARAM lParam, long& result)
{
    if (gClosed)
        return false;
    bool close = false;
    switch (message)
    {
    case WM_CREATE:
        // Records the mouse position once, as the start for counting moves.
        if (!gCreated)
        {
            gCreated = true;
            GetGlobalMouse(&gLastMouseX, &gLastMouseY);
        }
        return false;
    case WM_SYSCOMMAND:
        if (wParam == 61504 || wParam == 61520 || wParam == 61536 || wParam == 61760)
        {
            result = 0;
            return true;
        }
        return false;
    case WM_MOUSEMOVE:
    {
        // Coordinates are the signed low and high 16 bits of lParam.
        const int x = static_cast<int16_t>(lParam & 0xFFFF);
        const int y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        if (x != gLastMouseX || y != gLastMouseY)
        {
            gLastMouseX = x;
            gLastMouseY = y;
            gMouseMoveCount++;
        }
        // Up to three moves to a new position are swallowed, and the fourth closes.
        if (gMouseMoveCount < 4)
        {
            result = 0;
            return true;
        }
        close = true;
        break;
    }
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        // Losing activation (wParam 0) closes.
        close = wParam == 0;
        break;
    case WM_CLOSE:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        close = true;
        break;
    default:
        break;
    }
    if (!close)
        return false;
    // Only the application's own window closes.
    if (gVexaAppBase != nullptr && window != gVexaAppBase->mWindow)
        return false;
    // Within 1000 ms of gPowerSaveTick, moves, activation changes and WM_CLOSE do not close, but
    // keys and buttons still do.
    if (GetTickCount() - gPowerSaveTick < 1000 && (message == WM_CLOSE || message == WM_ACTIVATEAPP ||
                                                   message == WM_MOUSEMOVE || message == WM_ACTIVATE))
        return false;
    if (aPasswordFunc != nullptr && !aPasswordFunc(window))
        return false;
    gClosed = true;
    PostMessage(window, WM_CLOSE, 0, 0);
    return false;
}

// ---- Opening web addresses ----

bool VexaAppBase::OpenURL(const std::string& url, bool shutdownOnOpen)
{
    // Asking again for the address already being opened does nothing.
    if (mURLOpening && mURLBeingOpened == url)
        return true;
    mShutdownOnURLOpen = shutdownOnOpen;
    mURLOpening = true;
    mURLBeingOpened = url;
    // The open stays pending until URLOpenFailed or URLOpenSucceeded is called.
    mURLOpenTime = GetTickCount();
    LaunchURL(url.c_str());
    return true;
}

void VexaAppBase::URLOpenFailed(const std::string&)
{
    mURLOpening = false;
}

void VexaAppBase::URLOpenSucceeded(const std::string&)
{
    mURLOpening = false;
    // Shuts down after a successful open only when that open asked for it.
    if (mShutdownOnURLOpen)
        Shutdown();
}
} // namespace Vexa
