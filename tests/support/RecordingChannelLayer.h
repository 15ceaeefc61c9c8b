// A channel layer that records every command instead of playing it, and answers status questions with
// a busy flag the test sets. Installed for its lifetime.
#pragma once

#include "audio/SoundChannel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace gmtest
{
class RecordingChannelLayer : public Platform::SoundChannelLayer
{
public:
    // One recorded command: queued is true for DoCommand and false for DoImmediate, and the
    // command is copied so the caller's struct may change afterwards.
    struct Entry
    {
        Platform::SndChannel* channel;
        bool queued;
        Platform::SndCommand command;
    };

    // Installing in the constructor and clearing in the destructor ties the layer to the object's
    // scope.
    RecordingChannelLayer() { Platform::SetSoundChannelLayer(this); }
    ~RecordingChannelLayer() override { Platform::SetSoundChannelLayer(nullptr); }

    Platform::OSErr NewChannel(Platform::SndChannel** channel, int16_t synth, int32_t init,
                               Platform::SndCallBackUPP routine) override
    {
        // With mRefuseChannels set, the caller gets a null channel and the hardware error, and
        // nothing is recorded.
        if (mRefuseChannels)
        {
            *channel = nullptr;
            return Platform::kSoundNotEnoughHardwareErr;
        }
        // Channels are owned here and freed only with the layer, so pointers handed out stay valid
        // even after DisposeChannel; synth and init go into parallel lists in creation order.
        mChannels.push_back(std::make_unique<Platform::SndChannel>());
        mChannels.back()->callBack = routine;
        mSynths.push_back(synth);
        mInits.push_back(init);
        *channel = mChannels.back().get();
        return Platform::kSoundNoErr;
    }

    Platform::OSErr DisposeChannel(Platform::SndChannel* channel, bool quietNow) override
    {
        // Disposal is only recorded; the channel stays owned by mChannels.
        mDisposed.push_back(channel);
        return Platform::kSoundNoErr;
    }

    Platform::OSErr DoCommand(Platform::SndChannel* channel, const Platform::SndCommand* command,
                              bool noWait) override
    {
        mEntries.push_back({channel, true, *command});
        return Platform::kSoundNoErr;
    }

    Platform::OSErr DoImmediate(Platform::SndChannel* channel, const Platform::SndCommand* command) override
    {
        mEntries.push_back({channel, false, *command});
        return Platform::kSoundNoErr;
    }

    Platform::OSErr ChannelStatus(Platform::SndChannel* channel, int16_t length,
                                  Platform::SCStatus* status) override
    {
        *status = Platform::SCStatus();
        // The status is reset first so only scChannelBusy carries information, taken from mBusy.
        status->scChannelBusy = mBusy ? 1 : 0;
        return Platform::kSoundNoErr;
    }

    // The commands sent to a channel, in order, as "i<number>" (immediate) or "q<number>" (queued).
    std::vector<std::string> Sequence(Platform::SndChannel* channel) const
    {
        std::vector<std::string> out;
        for (const Entry& entry : mEntries)
            if (entry.channel == channel)
                out.push_back((entry.queued ? "q" : "i") + std::to_string(entry.command.cmd));
        return out;
    }

    // The last command of that number sent to the channel (command 0 when none was).
    Platform::SndCommand Last(Platform::SndChannel* channel, uint16_t number) const
    {
        // Searches from the newest entry so the latest matching command wins; with no match a
        // value-initialised command, whose cmd is 0, is returned.
        for (auto entry = mEntries.rbegin(); entry != mEntries.rend(); ++entry)
            if (entry->channel == channel && entry->command.cmd == number)
                return entry->command;
        return Platform::SndCommand();
    }

    bool WasDisposed(Platform::SndChannel* channel) const
    {
        // True once DisposeChannel got this pointer, however many times.
        return std::find(mDisposed.begin(), mDisposed.end(), channel) != mDisposed.end();
    }

    std::vector<Entry> mEntries;
    std::vector<std::unique_ptr<Platform::SndChannel>> mChannels;
    std::vector<int16_t> mSynths;
    std::vector<int32_t> mInits;
    std::vector<Platform::SndChannel*> mDisposed;
    bool mBusy = false;
    bool mRefuseChannels = false;
};
} // namespace gmtest
