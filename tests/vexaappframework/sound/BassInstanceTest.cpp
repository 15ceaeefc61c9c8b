// Tests of opening the music library: the look-ups, the version-2 rule, and the "Error" endings of a
// missing library or entry point (stand-in libraries built by the tests, beside the test program).
#include "sound/BassInstance.h"

#include <gtest/gtest.h>

namespace
{
class BassInstanceTest : public testing::Test
{
protected:
    // Frees the library and restores the default file name, so each test starts with nothing
    // loaded and the next one reads libbass.so.
    void TearDown() override
    {
        Vexa::FreeBassDLL();
        Vexa::gBassFileName = "libbass.so";
    }
};

TEST_F(BassInstanceTest, MissingLibraryOrEntryPointEndsTheProgramWithAnError)
{
    // The threadsafe style runs the death test in a fresh process, so the child loads the named
    // library itself rather than reusing a table from this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* library;
        const char* text;
    };
    // Each text is matched against what the child prints before it exits with EXIT_FAILURE.
    const Case cases[] = {
        {"libnothing-here.so", "Error\nBASS_Init function not found in bass.dll"},
        {"libbassrecorder_nogetdata.so", "Error\nBASS_ChannelGetData function not found in bass.dll"},
        {"libbassrecorder_novolumes.so",
         "Error\nNeither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll"},
    };
    for (const Case& item : cases)
    {
        Vexa::gBassFileName = item.library;
        EXPECT_EXIT(Vexa::LoadBassDLL(), testing::ExitedWithCode(EXIT_FAILURE), item.text) << item.library;
    }
}

TEST_F(BassInstanceTest, SetConfigMarksAVersionTwoLibrary)
{
    struct Case
    {
        const char* library;
        bool version2;
    };
    const Case cases[] = {{"libbassrecorder.so", true},
                          {"libbassrecorder_old.so", false},
                          {"libbassrecorder_volumeonly.so", false},
                          {"libbass.so", true}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.library);
        Vexa::gBassFileName = item.library;
        Vexa::LoadBassDLL();
        Vexa::BASS_INSTANCE* bass = Vexa::gBass;
        ASSERT_NE(bass, nullptr);
        EXPECT_NE(bass->mModule, nullptr);
        EXPECT_EQ(bass->mVersion2, item.version2);
        // A version-2 library fills only the second forms of Init and MusicLoad, an older one only
        // the first forms; the other pointer stays null.
        EXPECT_EQ(bass->BASS_Init != nullptr, !item.version2);
        EXPECT_EQ(bass->BASS_Init2 != nullptr, item.version2);
        EXPECT_EQ(bass->BASS_MusicLoad != nullptr, !item.version2);
        EXPECT_EQ(bass->BASS_MusicLoad2 != nullptr, item.version2);
        EXPECT_NE(bass->BASS_ChannelGetData, nullptr);
        // Loading again keeps the table.
        Vexa::LoadBassDLL();
        EXPECT_EQ(Vexa::gBass, bass);
        Vexa::FreeBassDLL();
        EXPECT_EQ(Vexa::gBass, nullptr);
        // A second free, with gBass already null, must do nothing harmful.
        Vexa::FreeBassDLL();
    }
    // Loads the default library once more to check optional entry points; TearDown frees it.
    Vexa::gBassFileName = "libbass.so";
    Vexa::LoadBassDLL();
    EXPECT_NE(Vexa::gBass->BASS_ChannelGetLength, nullptr);
    EXPECT_NE(Vexa::gBass->BASS_ChannelPreBuf, nullptr);
    EXPECT_NE(Vexa::gBass->BASS_PluginLoad, nullptr);
}
} // namespace
