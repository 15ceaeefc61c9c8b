// Recorded-input demos, the command line, the crash report hooks, screen-saver mode and web addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/Common.h"
#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "app/VexaAllocMap.h"
#include "widgets/WidgetManager.h"
#include "PlatformClipboard.h"

#include <unistd.h>

namespace
{
// Reads the headers of a recorded stream: (delta, short flag, code).
struct Header
{
    // The number of updates since the previous command, in 4 bits.
    int delta;
    // Chooses whether the code that follows takes 1 bit or 5.
    bool isShort;
    int code;
};

// Rewinds to the start and reads count headers back to back, so it only works on streams whose
// commands carry no data between headers.
std::vector<Header> ReadHeaders(const Vexa::Buffer& buffer, int count)
{
    std::vector<Header> headers;
    buffer.SeekFront();
    for (int i = 0; i < count; i++)
    {
        Header h;
        h.delta = buffer.ReadNumBits(4, false);
        h.isShort = buffer.ReadNumBits(1, false) != 0;
        h.code = buffer.ReadNumBits(h.isShort ? 1 : 5, false);
        headers.push_back(h);
    }
    return headers;
}

class DemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Demo files are named relative to the app data folder set here; the version string is
        // what recordings carry and what playback compares against.
        folder = gmtest::MakeTempDir("demos") + "/";
        Vexa::SetAppDataFolder(folder);
        app.mPrimaryThreadId = GetCurrentThreadId();
        app.mProductVersion = "1.1";
    }
    gmtest::HeadlessApp app;
    std::string folder;
};
} // namespace

TEST_F(DemoTest, LongGapIsWrittenAsIdleCommands)
{
    app.mUpdateCount = 40;
    // With the last command at update 0, the gap of 40 is larger than 4 bits can hold, so two idle
    // commands (delta 15, code 31) are written first, then the remaining delta of 10 for the next
    // command: 15 + 15 + 10 = 40. The test supplies that command's short flag and code by hand.
    app.WriteDemoTimingBlock();
    app.mDemoBuffer.WriteNumBits(0, 1);
    app.mDemoBuffer.WriteNumBits(9, 5);
    const auto headers = ReadHeaders(app.mDemoBuffer, 3);
    EXPECT_EQ(headers[0].delta, 15);
    EXPECT_EQ(headers[0].code, 31);
    EXPECT_EQ(headers[1].delta, 15);
    EXPECT_EQ(headers[1].code, 31);
    EXPECT_EQ(headers[2].delta, 10);
    EXPECT_EQ(headers[2].code, 9);
    EXPECT_EQ(app.mLastDemoUpdateCnt, 40);
    EXPECT_EQ(app.mDemoCmdOrder, 2);
}

TEST_F(DemoTest, RecordedFileIsReadBackAndReplayed)
{
    app.mRecordingDemoBuffer = true;
    app.mDemoFileName = folder + "round.dmo";
    app.mRandSeed = 1234;
    app.mDemoMarkerList.push_back({"start", 7});
    // A key-down command for 'Q' is recorded at update 2, and the file is saved at update 5, which
    // becomes the demo length.
    app.mUpdateCount = 2;
    app.WriteDemoTimingBlock();
    app.mDemoBuffer.WriteNumBits(0, 1);
    app.mDemoBuffer.WriteNumBits(3, 5); // key down
    app.mDemoBuffer.WriteNumBits('Q', 8);
    app.mUpdateCount = 5;
    app.WriteDemoBuffer();

    gmtest::HeadlessApp player;
    player.mProductVersion = "1.1";
    player.mDemoFileName = app.mDemoFileName;
    std::string error;
    ASSERT_TRUE(player.ReadDemoBuffer(&error)) << error;
    EXPECT_EQ(player.mRandSeed, 1234u);
    EXPECT_EQ(player.mDemoLength, 5);
    ASSERT_EQ(player.mDemoMarkerList.size(), 1u);
    EXPECT_EQ(player.mDemoMarkerList.front().first, "start");
    EXPECT_EQ(player.mDemoMarkerList.front().second, 7);
    player.mPlayingDemoBuffer = true;
    player.mUpdateCount = 0;
    // At update 0 the command is not yet due, so the key stays up; at update 2 it is replayed.
    player.ProcessDemo();
    EXPECT_FALSE(player.mWidgetManager->mKeyDown[static_cast<int>('Q')]) << "not due yet";
    player.mUpdateCount = 2;
    player.ProcessDemo();
    EXPECT_TRUE(player.mWidgetManager->mKeyDown[static_cast<int>('Q')]);
    // Recording is switched off before the application object is destroyed.
    app.mRecordingDemoBuffer = false;
}

TEST_F(DemoTest, PlaybackGivesTheRecordedFileSettingsAndClipboard)
{
    const std::string dataFile = folder + "level.txt";
    ASSERT_TRUE(gmtest::WriteFile(dataFile, "recorded contents"));
    app.mRegKey = "Quarnel Games\\DemoTest";
    Platform::SetClipboardText("recorded clip");

    app.mRecordingDemoBuffer = true;
    app.mDemoFileName = folder + "values.dmo";
    // While recording, the results of settings reads and writes, file reads and clipboard reads
    // are stored in the stream at the update they happen, so playback can return them whatever the
    // outside state is then.
    app.mUpdateCount = 1;
    EXPECT_TRUE(app.RegistryWriteInteger("Level", 7));
    app.mUpdateCount = 3;
    int32_t level = 0;
    EXPECT_TRUE(app.RegistryReadInteger("Level", &level));
    EXPECT_FALSE(app.RegistryReadInteger("Missing", &level));
    std::string text;
    EXPECT_TRUE(app.RegistryReadString("Level", &text)); // four bytes, read as a text
    app.mUpdateCount = 40;
    Vexa::Buffer contents;
    ASSERT_TRUE(app.ReadBufferFromFile(dataFile, &contents, false));
    EXPECT_FALSE(app.ReadBufferFromFile(folder + "absent.txt", &contents, false));
    const std::string clip = app.GetClipboard();
    app.mUpdateCount = 41;
    app.WriteDemoBuffer();
    app.mRecordingDemoBuffer = false;

    // Everything outside changes before playback: the file, the stored values and the clipboard.
    ASSERT_TRUE(gmtest::WriteFile(dataFile, "changed"));
    ASSERT_TRUE(gmtest::WriteFile(folder + "absent.txt", "now present"));
    EXPECT_TRUE(app.RegistryWriteInteger("Level", 99));
    EXPECT_TRUE(app.RegistryWriteInteger("Missing", 5));
    Platform::SetClipboardText("changed clip");

    gmtest::HeadlessApp player;
    player.mProductVersion = "1.1";
    player.mRegKey = app.mRegKey;
    player.mDemoFileName = app.mDemoFileName;
    std::string error;
    ASSERT_TRUE(player.ReadDemoBuffer(&error)) << error;
    player.mPlayingDemoBuffer = true;
    // The main loop's order: the input due at an update is replayed before it runs; a recorded value that
    // is due stays for the read that asks for it.
    player.mUpdateCount = 0;
    // ProcessDemo runs once for every update below the target and once more at it, so commands due
    // at the target are consumed before the read that follows.
    auto runTo = [&player](int update)
    {
        for (; player.mUpdateCount < update; ++player.mUpdateCount)
            player.ProcessDemo();
        player.ProcessDemo();
    };
    runTo(1);
    // A write during playback reports success; the later check of the store shows it left the
    // value at 99.
    EXPECT_TRUE(player.RegistryWriteInteger("Level", 1));
    runTo(3);
    level = 0;
    EXPECT_TRUE(player.RegistryReadInteger("Level", &level));
    EXPECT_EQ(level, 7);
    // A read that failed when recorded fails again on playback and leaves level at 7, even though
    // Missing now exists.
    EXPECT_FALSE(player.RegistryReadInteger("Missing", &level));
    EXPECT_EQ(level, 7);
    std::string replayedText;
    EXPECT_TRUE(player.RegistryReadString("Level", &replayedText));
    EXPECT_EQ(replayedText, text);
    runTo(40);
    Vexa::Buffer replayed;
    ASSERT_TRUE(player.ReadBufferFromFile(dataFile, &replayed, false));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(replayed.GetDataPtr()), replayed.GetDataLen()),
              "recorded contents");
    // The file that was absent when recorded still reads as absent, although it now exists.
    EXPECT_FALSE(player.ReadBufferFromFile(folder + "absent.txt", &replayed, false));
    EXPECT_EQ(player.GetClipboard(), clip);
    EXPECT_TRUE(player.mPlayingDemoBuffer);
    // Every recorded command has been consumed and playback is still on.
    EXPECT_TRUE(player.mDemoBuffer.AtEnd());

    // Playback wrote nothing into the store.
    int32_t stored = 0;
    EXPECT_TRUE(app.RegistryReadInteger("Level", &stored));
    EXPECT_EQ(stored, 99);

    // Once the user has closed the window, replayed reads fail and writes succeed without the stream.
    player.mManualShutdown = true;
    EXPECT_FALSE(player.RegistryReadInteger("Level", &level));
    EXPECT_TRUE(player.RegistryWriteInteger("Level", 3));
    EXPECT_FALSE(player.ReadBufferFromFile(dataFile, &replayed, false));
}

TEST_F(DemoTest, ReaderRefusesMissingForeignAndDamagedFiles)
{
    std::string error;
    app.mDemoFileName = folder + "none.dmo";
    EXPECT_FALSE(app.ReadDemoBuffer(&error));
    // A missing file is reported with its full path.
    EXPECT_EQ(error, "Demo file not found: " + app.mDemoFileName);

    gmtest::HeadlessApp recorder;
    recorder.mProductVersion = "0.9";
    recorder.mRecordingDemoBuffer = true;
    recorder.mDemoFileName = folder + "old.dmo";
    // Nine zero bits are written so the recording is not empty.
    recorder.mDemoBuffer.WriteNumBits(0, 9);
    recorder.WriteDemoBuffer();
    recorder.mRecordingDemoBuffer = false;
    app.mDemoFileName = recorder.mDemoFileName;
    EXPECT_FALSE(app.ReadDemoBuffer(&error));
    // A file recorded under another version is refused, and the message names that version.
    EXPECT_EQ(error, "This demo file appears to be for '0.9'");

    // Two arbitrary files of four bytes each must both be refused.
    const std::string bad[] = {std::string("\x01\x02\x03\x04", 4), std::string("\x78\xEF\xBE\x42", 4)};
    for (const std::string& bytes : bad)
    {
        ASSERT_TRUE(gmtest::WriteFile(folder + "bad.dmo", bytes));
        app.mDemoFileName = folder + "bad.dmo";
        EXPECT_FALSE(app.ReadDemoBuffer(&error));
    }
}

TEST_F(DemoTest, UnknownCommandEndsPlayback)
{
    app.mPlayingDemoBuffer = true;
    // The hand-built header has delta 0, the long form, code 13 and a 10-bit payload; an
    // unrecognised command stops playback instead of being skipped.
    app.mDemoBuffer.WriteNumBits(0, 4);
    app.mDemoBuffer.WriteNumBits(0, 1);
    app.mDemoBuffer.WriteNumBits(13, 5);
    app.mDemoBuffer.WriteNumBits(0x3FF, 10);
    app.ProcessDemo();
    EXPECT_FALSE(app.mPlayingDemoBuffer);
}

TEST_F(DemoTest, NumberedRecordingsAreCountedWhereTheyAreWritten)
{
    // Four numbered recordings exist; vexaappX.dmo has no number and must be ignored.
    for (int i = 1; i <= 4; i++)
        ASSERT_TRUE(gmtest::WriteFile(folder + "vexaapp" + std::to_string(i) + ".dmo", "x"));
    ASSERT_TRUE(gmtest::WriteFile(folder + "vexaappX.dmo", "x"));
    // The new recording takes the next number, 5; the oldest, vexaapp1, is deleted and vexaapp2 is
    // kept.
    app.HandleCmdLineParam("-recnum", "3");
    EXPECT_EQ(app.mDemoFileName, folder + "vexaapp5.dmo");
    EXPECT_TRUE(app.mRecordingDemoBuffer);
    EXPECT_FALSE(std::filesystem::exists(folder + "vexaapp1.dmo"));
    EXPECT_TRUE(std::filesystem::exists(folder + "vexaapp2.dmo"));

    // Playing back the latest recording picks vexaapp4, because vexaapp5 has not been written yet,
    // and turns recording off.
    app.HandleCmdLineParam("-playnum", "1");
    EXPECT_EQ(app.mDemoFileName, folder + "vexaapp4.dmo");
    EXPECT_TRUE(app.mPlayingDemoBuffer);
    EXPECT_FALSE(app.mRecordingDemoBuffer);
    app.mPlayingDemoBuffer = false;

    // A relative demo name is placed in the app data folder, while an absolute path is kept as
    // given.
    app.HandleCmdLineParam("-demofile", "mine.dmo");
    EXPECT_EQ(app.mDemoFileName, folder + "mine.dmo");
    app.HandleCmdLineParam("-demofile", "/tmp/abs.dmo");
    EXPECT_EQ(app.mDemoFileName, "/tmp/abs.dmo");
}

namespace
{
class ParamRecorder : public gmtest::HeadlessApp
{
public:
    // Each parameter is recorded instead of handled, so the parser's splitting can be checked.
    void HandleCmdLineParam(const std::string& name, const std::string& value) override
    {
        mParams.push_back({name, value});
    }
    std::vector<std::pair<std::string, std::string>> mParams;
};
} // namespace

TEST(CommandLine, IsSplitIntoParametersAndValues)
{
    ParamRecorder app;
    // An equals sign separates name and value, quotes are removed while keeping the space inside
    // them, and a bare word becomes a parameter with an empty value.
    app.ParseCmdLine("-record -demofile=\"my file.dmo\" -changedir=/x y");
    const std::vector<std::pair<std::string, std::string>> expect = {
        {"-record", ""}, {"-demofile", "my file.dmo"}, {"-changedir", "/x"}, {"y", ""}};
    EXPECT_EQ(app.mParams, expect);
    // DoParseCmdLine marks the command line as parsed.
    app.DoParseCmdLine();
    EXPECT_TRUE(app.mCmdLineParsed);
}

TEST(CommandLine, UnknownParameterEndsTheProgram)
{
    // The child re-runs the program, so its exit does not remove this process's temporary home.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process must exit with code 0 after printing the message, which is matched against
    // its stderr.
    EXPECT_EXIT(
        {
            gmtest::HeadlessApp app;
            app.HandleCmdLineParam("-bogus", "");
        },
        ::testing::ExitedWithCode(0), "Invalid command line parameter: -bogus");
}

TEST(CrashReport, GameInformation)
{
    gmtest::HeadlessApp app;
    app.mProdName = "Gravemont";
    app.mProductVersion = "1.1";
    app.mIsWindowed = false;
    app.mPrimaryThreadId = 0x1A2B;
    // Loaded 3725.5 seconds ago: 3725 seconds is 1 h 2 min 5 s, shown as 01:02:05 with the half
    // second dropped. The thread id is printed in upper-case hex without a prefix, a non-windowed
    // app reports Fullscreen: Yes, and every line ends in CRLF.
    app.mTimeLoaded = GetTickCount() - 3725 * 1000 - 500;
    EXPECT_EQ(app.GetGameSEHInfo(),
              "Product: Gravemont\r\nVersion: 1.1\r\nTime Loaded: 01:02:05\r\nFullscreen: "
              "Yes\r\nPrimary ThreadId: 1A2B\r\n");
}

TEST(WebAddresses, OpeningTheSameAddressAgainDoesNotLaunchIt)
{
    gmtest::HeadlessApp app;
    app.mURLOpening = true;
    app.mURLBeingOpened = "http://example.invalid/";
    app.mURLOpenTime = 77;
    // While the same address is already being opened, OpenURL returns true without launching it
    // again, so the open time stays at 77.
    EXPECT_TRUE(app.OpenURL("http://example.invalid/", true));
    EXPECT_EQ(app.mURLOpenTime, 77u);
    app.mShutdownOnURLOpen = true;
    // Success clears the opening state and, since mShutdownOnURLOpen is set, shuts the application
    // down.
    app.URLOpenSucceeded(app.mURLBeingOpened);
    EXPECT_FALSE(app.mURLOpening);
    EXPECT_TRUE(app.mShutdown);
}

TEST(ScreenSaver, FourthDistinctMousePositionCloses)
{
    gmtest::HeadlessApp app;
    long result = -1;
    for (int i = 1; i <= 3; i++)
    {
        // Three distinct mouse positions, with both halves of the parameter set to i, are handled
        // with a result of 0; the fourth distinct position returns false, and any later message
        // also returns false.
        EXPECT_TRUE(Vexa::ScreenSaverWindowProc(nullptr, WM_MOUSEMOVE, 0, (i << 16) | i, result));
        EXPECT_EQ(result, 0);
    }
    EXPECT_FALSE(Vexa::ScreenSaverWindowProc(nullptr, WM_MOUSEMOVE, 0, (9 << 16) | 9, result));
    EXPECT_FALSE(Vexa::ScreenSaverWindowProc(nullptr, WM_KEYDOWN, 0, 0, result)) << "closed once";
}

TEST(LeakReport, SingleByteHasNoPlural)
{
    const std::string folder = gmtest::MakeTempDir("leaks");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // The leak report is written to the working directory, so it is switched to a temporary
    // folder.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    // The addresses serve only as map keys; the map is cleared right after the dump so no other
    // code sees these entries.
    Vexa::gVexaAllocMap[reinterpret_cast<void*>(0x10)] = {1, "a.cpp", 3};
    Vexa::gVexaAllocMap[reinterpret_cast<void*>(0x20)] = {8, "b.cpp", 4};
    Vexa::VexaDumpUnfreed();
    Vexa::gVexaAllocMap.clear();
    const std::string report = gmtest::ReadFile(folder + "/mem_leaks.txt");
    ASSERT_EQ(chdir(previous), 0);
    // One byte is reported without a plural, and the total adds the sizes, 1 + 8 = 9.
    EXPECT_NE(report.find("a.cpp(3) : Leak 1 byte\n"), std::string::npos) << report;
    EXPECT_NE(report.find("b.cpp(4) : Leak 8 bytes\n"), std::string::npos);
    EXPECT_NE(report.find("Total Unfreed: 9 bytes\n\n"), std::string::npos);
}
