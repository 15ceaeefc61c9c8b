// Win32-style platform calls: the message box's buttons, kinds, results and headless answer, opening an
// address without a shell, the clock, sleeping and thread ids.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "PlatformMessageBox.h"
#include "TestEnvironment.h"
#include "Win32Compat.h"

namespace
{
// Answers message boxes with a fixed button while in scope and keeps the last request.
class ScriptedAnswer
{
public:
    // The hook captures this, so the object must outlive every message box shown while it is in
    // scope.
    explicit ScriptedAnswer(int button)
    {
        Platform::SetMessageBoxAnswerHook(
            [this, button](const Platform::MessageBoxRequest& request)
            {
                mLast = request;
                ++mCount;
                return button;
            });
    }
    // Clearing the hook lets later message boxes take the default path again.
    ~ScriptedAnswer() { Platform::SetMessageBoxAnswerHook(nullptr); }

    Platform::MessageBoxRequest mLast;
    int mCount = 0;
};
} // namespace

// A single-button set answers IDOK whichever button is pressed. Flags 0x02 and 0x03 are shown with
// OK and Cancel labels but return 6 and 7, as the table gives them.
TEST(MessageBox, ButtonSetsKindsAndResults)
{
    using Platform::AlertKind;
    struct Case
    {
        int flags;
        int button; // 1 default, 2 cancel
        AlertKind kind;
        const char* defaultLabel;
        const char* cancelLabel;
        int result;
    };
    const std::vector<Case> cases = {
        {0x10, 1, AlertKind::Stop, "OK", "", IDOK},
        {0x10, 2, AlertKind::Stop, "OK", "", IDOK}, // no cancel button to press
        {0x00, 1, AlertKind::Note, "OK", "", IDOK},
        {0x40, 1, AlertKind::Plain, "OK", "", IDOK},
        {0x30, 1, AlertKind::Note, "OK", "", IDOK},
        {0x50, 1, AlertKind::Note, "OK", "", IDOK},
        {0x01, 1, AlertKind::Note, "OK", "Cancel", IDOK},
        {0x01, 2, AlertKind::Note, "OK", "Cancel", IDCANCEL},
        {0x24, 1, AlertKind::Caution, "Yes", "No", IDYES},
        {0x24, 2, AlertKind::Caution, "Yes", "No", IDNO},
        {0x02, 1, AlertKind::Note, "OK", "Cancel", 6},
        {0x03, 2, AlertKind::Note, "OK", "Cancel", 7},
        {0x15, 2, AlertKind::Stop, "OK", "Cancel", 7},
    };
    for (const Case& c : cases)
    {
        ScriptedAnswer answer(c.button);
        EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.flags), c.result) << std::hex << c.flags;
        EXPECT_EQ(answer.mCount, 1);
        EXPECT_EQ(answer.mLast.kind, c.kind) << std::hex << c.flags;
        EXPECT_EQ(answer.mLast.defaultLabel, c.defaultLabel) << std::hex << c.flags;
        EXPECT_EQ(answer.mLast.cancelLabel, c.cancelLabel) << std::hex << c.flags;
        EXPECT_EQ(answer.mLast.title, "caption");
        EXPECT_EQ(answer.mLast.text, "text");
    }
}

TEST(MessageBox, LongTextIsShownWhole)
{
    const std::string text = std::string(300, 'x') + "END";
    ScriptedAnswer answer(1);
    EXPECT_EQ(MessageBox(nullptr, text.c_str(), "Long", MB_OK), IDOK);
    EXPECT_EQ(answer.mLast.text, text);
}

TEST(MessageBox, HeadlessPrintsTitleAndWholeTextAndAnswersTheDefault)
{
    // Headless mode prints the title and text on separate lines to standard error and answers with
    // the default button, and null text or caption still yields IDOK.
    setenv("GRAVEMONT_HEADLESS", "1", 1);
    const std::string text = std::string(400, 'y') + "TAIL";
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, text.c_str(), "Fatal", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBox(nullptr, "Sure?", "Question", MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBox(nullptr, nullptr, nullptr, MB_OK), IDOK);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Fatal\n" + text + "\n"), std::string::npos);
    EXPECT_NE(printed.find("Question\nSure?\n"), std::string::npos);
}

TEST(MessageBox, ApplicationHookAnswersBeforeAnything)
{
    // An application hook set here is answered before the scripted hook and the headless path, and
    // it is cleared so later tests are unaffected.
    SetMessageBoxHook([](const char*, const char*, int flags) -> int
                      { return flags == MB_YESNO ? IDNO : IDCANCEL; });
    EXPECT_EQ(MessageBox(nullptr, "t", "c", MB_YESNO), IDNO);
    SetMessageBoxHook(nullptr);
}

TEST(LaunchURL, StartsXdgOpenWithTheAddressAsOneArgumentAndNoShell)
{
    const std::string dir = gmtest::MakeTempDir("launch");
    ASSERT_FALSE(dir.empty());
    const std::string fake = dir + "/xdg-open";
    ASSERT_TRUE(gmtest::WriteFile(fake,
                                  "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/args.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n"));
    chmod(fake.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);

    const auto launched = [&](const std::string& address)
    {
        unlink((dir + "/args").c_str());
        LaunchURL(address.c_str());
        // Launching does not wait for the program, so the result is polled for up to 500 times 10
        // ms.
        for (int i = 0; i < 500 && access((dir + "/args").c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return gmtest::ReadFile(dir + "/args");
    };

    // Shell syntax in the address must arrive as one argument, and the files its commands would
    // create must not appear.
    const std::string hostile =
        "http://example.invalid/a b;touch " + dir + "/pwned $(touch " + dir + "/pwned2)";
    EXPECT_EQ(launched(hostile), "1|" + hostile);
    EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
    EXPECT_NE(access((dir + "/pwned2").c_str(), F_OK), 0);

    // A file path becomes a file URL with spaces and ampersands percent-encoded. A relative path
    // is made absolute against the working folder, so a leading dash never reaches xdg-open as an
    // option.
    EXPECT_EQ(launched("/tmp/read me&.txt"), "1|file:///tmp/read%20me%26.txt");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    EXPECT_EQ(launched("-notes.txt"), std::string("1|file://") + cwd + "/-notes.txt");

    setenv("PATH", oldPath.c_str(), 1);
}

TEST(Clock, TicksMatchAndSleepBlocksAtLeastTheTime)
{
    // One clock: read between two readings of the other, it lies between them however long the thread
    // waits between the calls on a busy machine.
    const uint32_t a = GetTickCount();
    const uint32_t b = timeGetTime();
    const uint32_t c = GetTickCount();
    // Unsigned differences: were b read earlier than a, b - a would wrap to a huge value and fail.
    EXPECT_LE(b - a, c - a);
    Sleep(0);
    const auto start = std::chrono::steady_clock::now();
    Sleep(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    EXPECT_GE(GetTickCount() - a, 20u);
}

TEST(Threads, EachThreadHasItsOwnId)
{
    // A thread's id is stable across calls and differs from that of another thread.
    const uint32_t mine = GetCurrentThreadId();
    EXPECT_EQ(GetCurrentThreadId(), mine);
    uint32_t other = mine;
    std::thread([&other]() { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, mine);
}

TEST(Debugger, WritesALogLineAndGoesOn)
{
    testing::internal::CaptureStderr();
    // Debugger logs its message to standard error and returns rather than stopping.
    Debugger("ShowMemoryUsage");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ShowMemoryUsage"), std::string::npos);
}
