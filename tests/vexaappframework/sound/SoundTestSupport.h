// A sound manager on the offline mixer, over a data folder and a per-user folder of the test's own.
#pragma once

#include "audio/AudioMixer.h"
#include "core/Common.h"
#include "sound/DSoundManager.h"
#include "MacDirectSoundBuffer.h"
#include "SomeWindow.h"
#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace gmtest
{
class SoundManagerTestBase : public testing::Test
{
protected:
    void SetUp() override
    {
        Platform::AudioMixer::Get().SetOffline(true);
        mData = MakeTempDir("sounddata");
        mUser = MakeTempDir("sounduser") + "/";
        setenv("GRAVEMONT_DATA", mData.c_str(), 1);
        Vexa::SetAppDataFolder(mUser);
        mManager = std::make_unique<Vexa::DSoundManager>(SomeWindow(), false);
    }

    void TearDown() override
    {
        mManager.reset();
        unsetenv("GRAVEMONT_DATA");
        Vexa::SetAppDataFolder("");
        Platform::AudioMixer::Get().SetOffline(false);
    }

    // Writes a file of the data folder (folders made as needed).
    void Write(const std::string& relative, const std::string& bytes)
    {
        Vexa::MkDir(Vexa::GetFileDir(mData + "/" + relative));
        ASSERT_TRUE(WriteFile(mData + "/" + relative, bytes)) << relative;
    }

    // Sets a data file's modification time, in seconds since 1970.
    void SetTime(const std::string& relative, time_t seconds)
    {
        struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (mData + "/" + relative).c_str(), times, 0), 0);
    }

    // The sample bytes of a loaded id.
    std::string Loaded(unsigned int id)
    {
        macDirectSoundBuffer* buffer = mManager->mSourceSounds[id];
        if (buffer == nullptr)
            return "<none>";
        return std::string(reinterpret_cast<const char*>(buffer->mSampleMemory.get()),
                           mManager->mSourceDataSizes[id]);
    }

    static std::vector<int16_t> Mix(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        Platform::AudioMixer::Get().Mix(out.data(), frames);
        return out;
    }

    std::string mData;
    std::string mUser;
    std::unique_ptr<Vexa::DSoundManager> mManager;
};
} // namespace gmtest
