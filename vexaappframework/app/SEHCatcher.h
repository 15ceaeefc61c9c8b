// The crash report: a process-wide exception handler that would write a report ("crash.txt"), put it on
// the clipboard and stop the program. Its handler is made but never installed, so no fault reaches it.
#pragma once

#include <string>

namespace Vexa
{
class VexaAppBase;

// What the platform's exception manager hands the handler: the kind of exception (see gMsgTable) and
// the address of the exception's memory information (null when it has none).
struct ExceptionInformation
{
    int theKind = 0;
    void* theMemoryInfo = nullptr;
};

// A transfer record with an id and abort flags; no transfer operations exist.
class HTTPTransfer
{
public:
    HTTPTransfer();
    virtual ~HTTPTransfer();
    // Sets both abort flags.
    void Abort();

    int mTransferId;
    std::string mSpecifiedBaseURL;
    std::string mSpecifiedRelURL;
    std::string mURL;
    std::string mHost;
    std::string mPath;
    std::string mSendStr;
    std::string mContent;
    std::string mTransferPending;
    int mPort = 1;
    int mResult;
    int mSocket = 0;
    bool mThreadRunning = false;
    bool mExiting = false;
    bool mAborted = false;
};

class SEHCatcher
{
public:
    typedef int (*ExceptionHandler)(ExceptionInformation* info);

    SEHCatcher();
    ~SEHCatcher();

    static int UnhandledExceptionFilter(ExceptionInformation* info);
    static void DoHandleDebugEvent(ExceptionInformation* info);
    static std::string GetSysInfo();
    // Writes the text and a line end to "crash.txt" in the working folder, replacing an older file.
    static void WriteToFile(const std::string& text);
    // Shows the report in a stop box, then ends the program at once.
    static void ShowErrorDialog(const std::string& title, const std::string& text);
    static bool LoadImageHelp() { return true; }
    static void UnloadImageHelp() {}

    static VexaAppBase* mApp;
    static bool mShowUI;
    static bool mHasDemoFile;
    static std::string mUploadFileName;
    static ExceptionHandler ExceptionUPP;
    static std::string mErrorTitle;
    static std::string mErrorText;
    static std::string mUserText;
    static std::string mCrashMessage;
    static std::string mSubmitHost;
    static std::string mSubmitMessage;
    static std::string mSubmitErrorMessage;
    static HTTPTransfer mSubmitReportTransfer;
};

extern SEHCatcher gSEHCatcher;

// Exception kinds and their names, ended by kind -1.
struct ExceptionName
{
    int mKind;
    const char* mName;
};
extern const ExceptionName gMsgTable[];
} // namespace Vexa
