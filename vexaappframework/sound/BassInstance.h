// The music library opened at run time: "libbass.so" beside the running executable, its entry points
// looked up by name into one table, gBass. A library or a required entry point that is missing ends
// the program after an "Error" message box. A library with BASS_SetConfig is a version-2 library,
// whose BASS_Init and BASS_MusicLoad take one more argument. Main thread only.
#pragma once

#include <cstdint>

namespace Vexa
{
typedef int (*BassInitFunc)(int device, uint32_t frequency, uint32_t flags, void* window);
typedef int (*BassInit2Func)(int device, uint32_t frequency, uint32_t flags, void* window, void* reserved);
typedef int (*BassVoidFunc)();
typedef int (*BassSetGlobalVolumesFunc)(int music, int sample, int stream);
typedef int (*BassSetVolumeFunc)(uint32_t volume);
typedef uint32_t (*BassSetConfigFunc)(uint32_t option, uint32_t value);
typedef uint32_t (*BassGetConfigFunc)(uint32_t option);
typedef uint32_t (*BassGetDwordFunc)();
typedef int (*BassGetInfoFunc)(void* info);
typedef int (*BassMusicSetAttributeFunc)(uint32_t handle, uint32_t attribute, uint32_t value);
typedef uint32_t (*BassMusicGetAttributeFunc)(uint32_t handle, uint32_t attribute);
typedef int (*BassHandleFunc)(uint32_t handle);
typedef uint32_t (*BassHandleDwordFunc)(uint32_t handle);
typedef int (*BassChannelPlayFunc)(uint32_t handle, int restart);
typedef int (*BassChannelSetAttributesFunc)(uint32_t handle, int frequency, int volume, int pan);
typedef int (*BassChannelGetAttributesFunc)(uint32_t handle, uint32_t* frequency, uint32_t* volume, int* pan);
typedef int (*BassChannelSetPositionFunc)(uint32_t handle, uint64_t position);
typedef uint64_t (*BassChannelGetPositionFunc)(uint32_t handle);
typedef int (*BassChannelSetFlagsFunc)(uint32_t handle, uint32_t flags);
typedef int (*BassChannelSlideAttributesFunc)(uint32_t handle, int frequency, int volume, int pan,
                                              uint32_t time);
typedef uint32_t (*BassChannelSetSyncFunc)(uint32_t handle, uint32_t type, uint64_t parameter,
                                           void* procedure, void* user);
typedef int (*BassChannelRemoveSyncFunc)(uint32_t handle, uint32_t sync);
typedef uint32_t (*BassChannelGetDataFunc)(uint32_t handle, void* buffer, uint32_t length);
typedef uint32_t (*BassMusicLoadFunc)(int memory, const void* file, uint64_t offset, uint32_t length,
                                      uint32_t flags);
typedef uint32_t (*BassMusicLoad2Func)(int memory, const void* file, uint64_t offset, uint32_t length,
                                       uint32_t flags, uint32_t frequency);
typedef uint32_t (*BassStreamCreateFileFunc)(int memory, const void* file, uint64_t offset, uint64_t length,
                                             uint32_t flags);
typedef uint32_t (*BassSampleLoadFunc)(int memory, const void* file, uint64_t offset, uint32_t length,
                                       uint32_t maximum, uint32_t flags);
typedef int (*BassSampleInfoFunc)(uint32_t handle, void* info);
typedef uint32_t (*BassSampleGetChannelFunc)(uint32_t handle, int onlyNew);
typedef uint32_t (*BassPluginLoadFunc)(const char* file, uint32_t flags);
typedef uint64_t (*BassChannelGetLengthFunc)(uint32_t handle);

class BASS_INSTANCE
{
public:
    // Opens the library of that name in the executable's folder and looks up its entry points.
    explicit BASS_INSTANCE(const char* fileName);
    virtual ~BASS_INSTANCE(); // closes the library

    // Resumes a paused channel: BASS_ChannelPlay(handle, 0).
    int BASS_ChannelResume(uint32_t handle);

    void* mModule = nullptr;
    bool mVersion2 = false;

    BassInitFunc BASS_Init = nullptr;
    BassInit2Func BASS_Init2 = nullptr;
    BassVoidFunc BASS_Free = nullptr;
    BassVoidFunc BASS_Stop = nullptr;
    BassVoidFunc BASS_Start = nullptr;
    BassSetGlobalVolumesFunc BASS_SetGlobalVolumes = nullptr;
    BassSetVolumeFunc BASS_SetVolume = nullptr;
    BassSetConfigFunc BASS_SetConfig = nullptr;
    BassGetConfigFunc BASS_GetConfig = nullptr;
    BassGetDwordFunc BASS_GetVolume = nullptr;
    BassGetInfoFunc BASS_GetInfo = nullptr;
    BassMusicSetAttributeFunc BASS_MusicSetAttribute = nullptr;
    BassGetDwordFunc BASS_GetVersion = nullptr;
    BassHandleFunc BASS_ChannelStop = nullptr;
    BassChannelPlayFunc BASS_ChannelPlay = nullptr;
    BassHandleFunc BASS_ChannelPause = nullptr;
    BassChannelSetAttributesFunc BASS_ChannelSetAttributes = nullptr;
    BassChannelGetAttributesFunc BASS_ChannelGetAttributes = nullptr;
    BassChannelSetPositionFunc BASS_ChannelSetPosition = nullptr;
    BassChannelGetPositionFunc BASS_ChannelGetPosition = nullptr;
    BassHandleDwordFunc BASS_ChannelIsActive = nullptr;
    BassChannelSetFlagsFunc BASS_ChannelSetFlags = nullptr;
    BassChannelSlideAttributesFunc BASS_ChannelSlideAttributes = nullptr;
    BassHandleFunc BASS_ChannelIsSliding = nullptr;
    BassHandleDwordFunc BASS_ChannelGetLevel = nullptr;
    BassChannelSetSyncFunc BASS_ChannelSetSync = nullptr;
    BassChannelRemoveSyncFunc BASS_ChannelRemoveSync = nullptr;
    BassChannelGetDataFunc BASS_ChannelGetData = nullptr;
    BassMusicLoadFunc BASS_MusicLoad = nullptr;
    BassMusicLoad2Func BASS_MusicLoad2 = nullptr;
    BassHandleFunc BASS_MusicFree = nullptr;
    BassMusicGetAttributeFunc BASS_MusicGetAttribute = nullptr;
    BassStreamCreateFileFunc BASS_StreamCreateFile = nullptr;
    BassHandleFunc BASS_StreamFree = nullptr;
    BassHandleDwordFunc BASS_MusicGetOrders = nullptr;
    BassHandleDwordFunc BASS_MusicGetOrderPosition = nullptr;
    BassSampleLoadFunc BASS_SampleLoad = nullptr;
    BassHandleFunc BASS_SampleFree = nullptr;
    BassSampleInfoFunc BASS_SampleSetInfo = nullptr;
    BassSampleInfoFunc BASS_SampleGetInfo = nullptr;
    BassSampleGetChannelFunc BASS_SampleGetChannel = nullptr;
    BassHandleFunc BASS_SampleStop = nullptr;
    BassGetDwordFunc BASS_ErrorGetCode = nullptr;
    BassPluginLoadFunc BASS_PluginLoad = nullptr;
    BassChannelGetLengthFunc BASS_ChannelGetLength = nullptr;
    BassHandleFunc BASS_ChannelPreBuf = nullptr;
};

// The one table; null until LoadBassDLL and after FreeBassDLL.
extern BASS_INSTANCE* gBass;
// The library's file name, looked for in the executable's folder ("libbass.so"). Test seam: set it
// before LoadBassDLL to open another library.
extern const char* gBassFileName;

// Makes gBass once; a missing library ends the program ("Can't find bass.dll.").
void LoadBassDLL();
// Deletes gBass (closing the library) when it is set.
void FreeBassDLL();
// Ends the program after an "Error" message box naming the entry point when function is null.
void CheckBassFunction(void* function, const char* name);
} // namespace Vexa
