// Win32-style clock, sleep, thread id, messages, message box and address opening over POSIX and the
// platform layer.
#include "Win32Compat.h"

#include "PlatformClock.h"
#include "PlatformEventPump.h"
#include "PlatformMessageBox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawnp so that xdg-open starts with this program's environment.
extern char** environ;

namespace
{
// Null means MessageBox shows a real box; SetMessageBoxHook writes it without any locking.
MessageBoxHook gMessageBoxHook = nullptr;

// The path as a file:// address: made absolute, every byte outside the unreserved set percent-encoded.
std::string FileUrlFromPath(const std::string& path)
{
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/')
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof(cwd)) != nullptr)
            absolute = std::string(cwd) + "/" + path;
    }
    static const char* const kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : absolute)
    {
        const unsigned char b = static_cast<unsigned char>(c);
        // Every byte of a multi-byte UTF-8 character is at or above 0x80, so each one is encoded
        // on its own.
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
            b == '.' || b == '_' || b == '~' || b == '/')
            url += c;
        else
        {
            url += '%';
            // The high nibble comes first, then the low one: a space (0x20) becomes "%20".
            url += kHex[b >> 4];
            url += kHex[b & 15];
        }
    }
    return url;
}
} // namespace

// ---- Clock and threads ----

uint32_t GetTickCount()
{
    // The clock's milliseconds are truncated to 32 bits and wrap after about 49.7 days, so callers
    // compare ticks by unsigned subtraction.
    return Platform::Clock::NowMs();
}

uint32_t timeGetTime()
{
    return GetTickCount();
}

void Sleep(unsigned long milliseconds)
{
    // On a platform with a 64-bit long, values above 4294967295 are cut to their low 32 bits.
    Platform::Clock::SleepMs(static_cast<uint32_t>(milliseconds));
}

uint32_t GetCurrentThreadId()
{
    // The Linux-only gettid syscall is used, so the id matches what the kernel and tools such as
    // top show.
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

// ---- Messages ----

OSStatus SendMessage(WindowRef window, int message, int wParam, int lParam)
{
    Platform::Event event;
    event.window = window;
    // Only WM_COMMAND becomes a command event: the id comes from wParam and the attributes word
    // from lParam.
    if (static_cast<uint32_t>(message) == WM_COMMAND)
    {
        event.kind = Platform::EventKind::ProcessCommand;
        event.commandAttributes = static_cast<uint32_t>(lParam);
        event.commandId = static_cast<uint32_t>(wParam);
    }
    else
    {
        event.kind = Platform::EventKind::WindowMessage;
        event.message = static_cast<uint32_t>(message);
        event.wParam = static_cast<uint32_t>(wParam);
        // lParam keeps its sign, while wParam is reinterpreted as unsigned.
        event.lParam = lParam;
    }
    return Platform::EventPump::SendEvent(event);
}

OSStatus PostMessage(WindowRef window, int message, int wParam, int lParam)
{
    Platform::Event event;
    event.window = window;
    event.kind = Platform::EventKind::WindowMessage;
    event.message = static_cast<uint32_t>(message);
    // WM_KEYDOWN, WM_KEYUP and WM_CHAR (0x100 to 0x102) carry only the low byte of wParam as
    // charCode and drop lParam; wParam 0x141 becomes 0x41. The WM_SYS key messages lie outside
    // this range and keep wParam and lParam.
    if (event.message >= WM_KEYDOWN && event.message <= WM_CHAR)
        event.charCode = static_cast<uint8_t>(wParam & 0xFF);
    else
    {
        event.wParam = static_cast<uint32_t>(wParam);
        event.lParam = lParam;
    }
    Platform::EventPump::PostEvent(event);
    // Returns noErr whatever the queue did with the event.
    return noErr;
}

// ---- Message box ----

void SetMessageBoxHook(MessageBoxHook hook)
{
    gMessageBoxHook = hook;
}

int MessageBox(WindowRef, const char* text, const char* caption, int flags)
{
    // The hook's answer is returned as is, with no mapping of kind or buttons.
    if (gMessageBoxHook != nullptr)
        return gMessageBoxHook(text, caption, flags);

    Platform::MessageBoxRequest request;
    request.title = caption != nullptr ? caption : "";
    request.text = text != nullptr ? text : "";
    // MB_ICONWARNING (0x30) falls to the default case and shows as a note, the same as no icon
    // flag.
    switch (flags & 0xF0)
    {
    case 0x40:
        request.kind = Platform::AlertKind::Plain;
        break;
    case 0x20:
        request.kind = Platform::AlertKind::Caution;
        break;
    case 0x10:
        request.kind = Platform::AlertKind::Stop;
        break;
    default:
        request.kind = Platform::AlertKind::Note;
        break;
    }
    // MB_ABORTRETRYIGNORE, MB_YESNOCANCEL and MB_RETRYCANCEL all get OK and Cancel labels; MB_OK
    // leaves the request's own labels.
    const int buttons = flags & 0x07;
    if (buttons == MB_YESNO)
    {
        request.defaultLabel = "Yes";
        request.cancelLabel = "No";
    }
    else if (buttons != MB_OK)
    {
        request.defaultLabel = "OK";
        request.cancelLabel = "Cancel";
    }
    const int pressed = Platform::ShowMessageBox(request);
    // Example: MB_YESNO with the first button pressed gives 1 + 5 = 6 (IDYES), and the second
    // gives 7 (IDNO); MB_OKCANCEL returns 1 or 2 as pressed.
    return buttons == MB_OK || buttons == MB_OKCANCEL ? pressed : pressed + 5;
}

// ---- Opening addresses ----

void LaunchURL(const char* address)
{
    if (address == nullptr)
        return;
    std::string target = address;
    // "http" anywhere in the text counts as an address, so "/tmp/http.log" is passed to xdg-open
    // unchanged.
    if (target.find("http") == std::string::npos)
        target = FileUrlFromPath(target);
    // The program name is a writable array because argv takes non-const char pointers.
    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
    {
        std::fprintf(stderr, "LaunchURL: cannot start xdg-open\n");
        return;
    }
    // Collect the child's exit so that it does not linger as a zombie.
    std::thread(
        [pid]()
        {
            int status = 0;
            // waitpid is retried only when a signal interrupts it; any other error ends the
            // thread.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
}

// ---- Debugger break ----

void Debugger(const char* where)
{
    // With a null where, only "Debugger break ignored" is printed.
    std::fprintf(stderr, "Debugger break ignored%s%s\n", where != nullptr ? ": " : "",
                 where != nullptr ? where : "");
}
