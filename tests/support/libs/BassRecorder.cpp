// A stand-in music library for tests of the music back end: every call is written to a log and
// answered simply. Built several times with compile definitions that leave entry points out:
//   GM_RECORDER_OLD          the older library: no BASS_SetConfig or BASS_GetConfig, four-argument
//                            BASS_Init, five-argument BASS_MusicLoad
//   GM_RECORDER_NO_GETDATA   without BASS_ChannelGetData
//   GM_RECORDER_NO_VOLUMES   without BASS_SetGlobalVolumes and BASS_SetVolume
//   GM_RECORDER_NO_GLOBAL    without BASS_SetGlobalVolumes
// Streams and modules are made for files that exist; handles count up from 100. The test reads and
// steers it through Recorder_Log, Recorder_Clear and Recorder_SetActive.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace
{
// Each logged call is appended as one line ending in '\n'; Recorder_Log hands out a pointer into
// this text.
std::string gLog;
// Handle-to-state answers for BASS_ChannelIsActive, set only by the test; Recorder_Clear does not
// reset them.
std::map<uint32_t, uint32_t> gActive;
// Grows only when Open succeeds, so the readable files get 100, 101, 102 in order of opening,
// while every failed open gets 0.
uint32_t gNextHandle = 100;

// The format attribute lets the compiler check each Log call's arguments against its format
// string.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    // A line longer than 1023 characters is cut short, still ending in a terminator.
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    gLog += line;
    gLog += '\n';
}

// The file argument is read as a path whatever the memory flag says; e.g. a readable path as the
// first open logs "stream <path> -> 100" and returns 100, while a null or unreadable one logs "->
// 0".
uint32_t Open(const char* what, const void* file)
{
    const char* path = static_cast<const char*>(file);
    const uint32_t handle = path != nullptr && access(path, R_OK) == 0 ? gNextHandle++ : 0;
    Log("%s %s -> %u", what, path != nullptr ? path : "(null)", handle);
    return handle;
}
} // namespace

extern "C"
{
    // C linkage and default visibility keep these names unmangled and exported, so the test can
    // look them up by name.
    __attribute__((visibility("default"))) const char* Recorder_Log()
    {
        return gLog.c_str();
    }

    __attribute__((visibility("default"))) void Recorder_Clear()
    {
        gLog.clear();
    }

    __attribute__((visibility("default"))) void Recorder_SetActive(uint32_t handle, uint32_t state)
    {
        // Overwrites any earlier state for the handle.
        gActive[handle] = state;
    }

#ifdef GM_RECORDER_OLD
    int BASS_Init(int device, uint32_t frequency, uint32_t flags, void* window)
    {
        // Pointers are logged as "window" or "null" rather than by value, so the log reads the
        // same on every run.
        Log("BASS_Init %d %u %u %s", device, frequency, flags, window != nullptr ? "window" : "null");
        return 1;
    }
    uint32_t BASS_MusicLoad(int memory, const void* file, uint64_t offset, uint32_t length, uint32_t flags)
    {
        // Each load writes two lines: this one with the arguments, then Open's line with the path
        // and handle.
        Log("BASS_MusicLoad %d %llu %u 0x%x", memory, static_cast<unsigned long long>(offset), length, flags);
        return Open("module", file);
    }
#else
    int BASS_Init(int device, uint32_t frequency, uint32_t flags, void* window, void* reserved)
    {
        Log("BASS_Init %d %u %u %s %s", device, frequency, flags, window != nullptr ? "window" : "null",
            reserved != nullptr ? "reserved" : "null");
        return 1;
    }
    uint32_t BASS_MusicLoad(int memory, const void* file, uint64_t offset, uint32_t length, uint32_t flags,
                            uint32_t frequency)
    {
        Log("BASS_MusicLoad %d %llu %u 0x%x %u", memory, static_cast<unsigned long long>(offset), length,
            flags, frequency);
        return Open("module", file);
    }
    uint32_t BASS_SetConfig(uint32_t option, uint32_t value)
    {
        Log("BASS_SetConfig %u %u", option, value);
        // Echoes the value back as if the option took it.
        return value;
    }
    uint32_t BASS_GetConfig(uint32_t option)
    {
        Log("BASS_GetConfig %u", option);
        // Always 0, whatever the option.
        return 0;
    }
#endif

#if !defined(GM_RECORDER_NO_VOLUMES) && !defined(GM_RECORDER_NO_GLOBAL)
    // Left out both under GM_RECORDER_NO_GLOBAL and under GM_RECORDER_NO_VOLUMES, which removes
    // BASS_SetVolume too.
    int BASS_SetGlobalVolumes(int music, int sample, int stream)
    {
        Log("BASS_SetGlobalVolumes %d %d %d", music, sample, stream);
        return 1;
    }
#endif
#ifndef GM_RECORDER_NO_VOLUMES
    int BASS_SetVolume(uint32_t volume)
    {
        Log("BASS_SetVolume %u", volume);
        return 1;
    }
#endif
#ifndef GM_RECORDER_NO_GETDATA
    uint32_t BASS_ChannelGetData(uint32_t handle, void* buffer, uint32_t length)
    {
        Log("BASS_ChannelGetData %u", handle);
        // Only the handle is logged; the buffer is never written and every call answers
        // 0xFFFFFFFF.
        return 0xFFFFFFFF;
    }
#endif

    int BASS_Free()
    {
        Log("BASS_Free");
        return 1;
    }
    int BASS_Stop()
    {
        Log("BASS_Stop");
        return 1;
    }
    int BASS_Start()
    {
        Log("BASS_Start");
        return 1;
    }
    // Calls that are not logged, such as this one, leave no trace, so a test cannot tell from the
    // log whether they were made.
    uint32_t BASS_GetVolume()
    {
        return 100;
    }
    int BASS_GetInfo(void* info)
    {
        return 0;
    }
    int BASS_MusicSetAttribute(uint32_t handle, uint32_t attribute, uint32_t value)
    {
        Log("BASS_MusicSetAttribute %u %u %u", handle, attribute, value);
        return 1;
    }
    uint32_t BASS_GetVersion()
    {
        return 0x02000000;
    }
    int BASS_ChannelStop(uint32_t handle)
    {
        Log("BASS_ChannelStop %u", handle);
        return 1;
    }
    int BASS_ChannelPlay(uint32_t handle, int restart)
    {
        Log("BASS_ChannelPlay %u %d", handle, restart);
        return 1;
    }
    int BASS_ChannelPause(uint32_t handle)
    {
        Log("BASS_ChannelPause %u", handle);
        return 1;
    }
    int BASS_ChannelSetAttributes(uint32_t handle, int frequency, int volume, int pan)
    {
        Log("BASS_ChannelSetAttributes %u %d %d %d", handle, frequency, volume, pan);
        return 1;
    }
    int BASS_ChannelGetAttributes(uint32_t handle, uint32_t* frequency, uint32_t* volume, int* pan)
    {
        return 0;
    }
    int BASS_ChannelSetPosition(uint32_t handle, uint64_t position)
    {
        // The position is logged as a signed number through the long long cast.
        Log("BASS_ChannelSetPosition %u %lld", handle, static_cast<long long>(position));
        return 1;
    }
    uint64_t BASS_ChannelGetPosition(uint32_t handle)
    {
        return 0;
    }
    uint32_t BASS_ChannelIsActive(uint32_t handle)
    {
        Log("BASS_ChannelIsActive %u", handle);
        // Checking count first keeps an unknown handle from being added to gActive by operator[];
        // handles never set by Recorder_SetActive answer 0.
        return gActive.count(handle) != 0 ? gActive[handle] : 0;
    }
    int BASS_ChannelSetFlags(uint32_t handle, uint32_t flags)
    {
        Log("BASS_ChannelSetFlags %u 0x%x", handle, flags);
        return 1;
    }
    int BASS_ChannelSlideAttributes(uint32_t handle, int frequency, int volume, int pan, uint32_t time)
    {
        // Sliding and the sync, sample and attribute-reading calls below answer 0 or 0xFFFFFFFF
        // and log nothing.
        return 0;
    }
    int BASS_ChannelIsSliding(uint32_t handle)
    {
        return 0;
    }
    uint32_t BASS_ChannelGetLevel(uint32_t handle)
    {
        return 0xFFFFFFFF;
    }
    uint32_t BASS_ChannelSetSync(uint32_t handle, uint32_t type, uint64_t parameter, void* procedure,
                                 void* user)
    {
        return 0;
    }
    int BASS_ChannelRemoveSync(uint32_t handle, uint32_t sync)
    {
        return 0;
    }
    int BASS_MusicFree(uint32_t handle)
    {
        Log("BASS_MusicFree %u", handle);
        return 1;
    }
    uint32_t BASS_MusicGetAttribute(uint32_t handle, uint32_t attribute)
    {
        return 0xFFFFFFFF;
    }
    uint32_t BASS_StreamCreateFile(int memory, const void* file, uint64_t offset, uint64_t length,
                                   uint32_t flags)
    {
        Log("BASS_StreamCreateFile %d %llu %llu 0x%x", memory, static_cast<unsigned long long>(offset),
            static_cast<unsigned long long>(length), flags);
        // Like BASS_MusicLoad, one line of arguments and then Open's line, handles drawn from the
        // same counter.
        return Open("stream", file);
    }
    int BASS_StreamFree(uint32_t handle)
    {
        Log("BASS_StreamFree %u", handle);
        return 1;
    }
    uint32_t BASS_MusicGetOrders(uint32_t handle)
    {
        return 0xFFFFFFFF;
    }
    uint32_t BASS_MusicGetOrderPosition(uint32_t handle)
    {
        return 0xFFFFFFFF;
    }
    uint32_t BASS_SampleLoad(int memory, const void* file, uint64_t offset, uint32_t length, uint32_t maximum,
                             uint32_t flags)
    {
        return 0;
    }
    int BASS_SampleFree(uint32_t handle)
    {
        return 0;
    }
    int BASS_SampleSetInfo(uint32_t handle, void* info)
    {
        return 0;
    }
    int BASS_SampleGetInfo(uint32_t handle, void* info)
    {
        return 0;
    }
    uint32_t BASS_SampleGetChannel(uint32_t handle, int onlyNew)
    {
        return 0;
    }
    int BASS_SampleStop(uint32_t handle)
    {
        return 0;
    }
    uint32_t BASS_ErrorGetCode()
    {
        // Always 0, whatever the earlier calls returned.
        return 0;
    }
}
