// The crash report (dormant: its handler is never installed) and the transfer record it would use.
#include "app/SEHCatcher.h"

#include <cstdio>
#include <cstdlib>
#include <sys/utsname.h>

#include "core/Common.h"
#include "app/VexaAppBase.h"

namespace Vexa
{
VexaAppBase* SEHCatcher::mApp = nullptr;
bool SEHCatcher::mShowUI = true;
bool SEHCatcher::mHasDemoFile = false;
std::string SEHCatcher::mUploadFileName;
SEHCatcher::ExceptionHandler SEHCatcher::ExceptionUPP = nullptr;
std::string SEHCatcher::mErrorTitle;
std::string SEHCatcher::mErrorText;
std::string SEHCatcher::mUserText;
std::string SEHCatcher::mCrashMessage;
std::string SEHCatcher::mSubmitHost;
std::string SEHCatcher::mSubmitMessage;
std::string SEHCatcher::mSubmitErrorMessage;
HTTPTransfer SEHCatcher::mSubmitReportTransfer;
// Constructing this global at start-up stores the filter in ExceptionUPP, and its destruction
// clears it again.
SEHCatcher gSEHCatcher;

const ExceptionName gMsgTable[] = {
    {0, "Unknown"},
    {1, "Illegal Instruction"},
    {2, "Trap"},
    {3, "Access"},
    {4, "Unmapped Memory"},
    {5, "Excluded Memory"},
    {6, "Read Only Memory"},
    {7, "Page Fault"},
    {8, "Privilege Violation"},
    {9, "Trace"},
    {10, "Instruction Breakpoint"},
    {11, "Data Breakpoint"},
    {12, "Integer"},
    {13, "Floating Point"},
    {14, "Stack Overflow"},
    {15, "Task Termination"},
    {16, "Task Creation"},
    {17, "Data Alignment"},
    {-1, nullptr},
};

namespace
{
// Each HTTPTransfer takes the next id from here, starting at 1.
int gCurTransferId = 1;
}

// mResult copies mPort, which is declared earlier and so already holds 1.
HTTPTransfer::HTTPTransfer() : mTransferId(gCurTransferId++), mResult(mPort) {}

HTTPTransfer::~HTTPTransfer()
{
    Abort();
    // Polls every 20 ms until mThreadRunning is false. Abort above only sets the two flags.
    while (mThreadRunning)
        Sleep(20);
}

void HTTPTransfer::Abort()
{
    mExiting = true;
    mAborted = true;
}

SEHCatcher::SEHCatcher()
{
    ExceptionUPP = UnhandledExceptionFilter;
}

SEHCatcher::~SEHCatcher()
{
    ExceptionUPP = nullptr;
}

int SEHCatcher::UnhandledExceptionFilter(ExceptionInformation* info)
{
    // Lets the application react before the report is built. With mShowUI set, the handling below
    // ends the program, so 0 is returned only when no dialog is shown.
    if (mApp != nullptr)
        mApp->SEHOccured();
    DoHandleDebugEvent(info);
    return 0;
}

void SEHCatcher::DoHandleDebugEvent(ExceptionInformation* info)
{
    const char* name = nullptr;
    // Scans the table up to the entry with kind -1. An unmatched kind leaves name null and selects
    // the unknown-exception wording.
    for (const ExceptionName* entry = gMsgTable; entry->mKind != -1; entry++)
        if (entry->mKind == info->theKind)
            name = entry->mName;
    const unsigned threadId = GetCurrentThreadId();
    const unsigned address = static_cast<unsigned>(reinterpret_cast<uintptr_t>(info->theMemoryInfo));
    std::string report = name != nullptr
                             ? StrFormat("Exception: %s (code 0x%x) at address %08X in thread %X\r\n", name,
                                         info->theKind, address, threadId)
                             : StrFormat("Unknown exception: (code 0x%x) at address %08X in thread %X\r\n",
                                         info->theKind, address, threadId);
    report += GetSysInfo();

    if (mApp != nullptr)
    {
        const std::string gameInfo = mApp->GetGameSEHInfo();
        if (!gameInfo.empty())
            report += "\r\n" + gameInfo;
    }
    // The report file is written before the demo buffer is flushed and before the dialog ends the
    // program.
    WriteToFile(report);

    if (mApp != nullptr)
    {
        if (mApp->mRecordingDemoBuffer)
        {
            // An active recording is closed with a timing block, a 1-bit 0 and the 5-bit value 31
            // (the code of DEMO_IDLE). It is then written out, and its file name is kept as the
            // upload file.
            mApp->WriteDemoTimingBlock();
            mApp->mDemoBuffer.WriteNumBits(0, 1);
            mApp->mDemoBuffer.WriteNumBits(31, 5);
            mApp->WriteDemoBuffer();
            mUploadFileName = mApp->mDemoFileName;
        }
        mHasDemoFile = mApp->mRecordingDemoBuffer;
        // A non-empty file name from the crash hook replaces the demo file as the upload file and
        // marks a file as present.
        const std::string crashFile = mApp->NotifyCrashHook();
        if (!crashFile.empty())
        {
            mUploadFileName = crashFile;
            mHasDemoFile = true;
        }
        // Both demo flags are cleared once the report and any demo file are taken care of.
        mApp->mRecordingDemoBuffer = false;
        mApp->mPlayingDemoBuffer = false;
    }

    if (mShowUI)
        ShowErrorDialog("", report);
}

std::string SEHCatcher::GetSysInfo()
{
    utsname name{};
    uname(&name);
    return StrFormat("System Version: %s %s", name.sysname, name.release) + "\r\n";
}

void SEHCatcher::WriteToFile(const std::string& text)
{
    FILE* file = std::fopen("crash.txt", "w");
    if (file == nullptr)
        return;
    std::fprintf(file, "%s\n", text.c_str());
    std::fclose(file);
}

void SEHCatcher::ShowErrorDialog(const std::string& title, const std::string& text)
{
    MessageBox(nullptr, text.c_str(), title.c_str(), MB_ICONERROR);
    // std::_Exit ends the process at once, without running destructors or exit handlers.
    std::_Exit(1);
}
} // namespace Vexa
