// Opening the music library and looking up its entry points.
#include "sound/BassInstance.h"

#include "core/Common.h"
#include "Win32Compat.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace Vexa
{
// The entry points are called through this table. It stays null until LoadBassDLL has run.
BASS_INSTANCE* gBass = nullptr;
// This is a bare name. The constructor puts the executable's folder in front of it.
const char* gBassFileName = "libbass.so";

namespace
{
// The folder of the running executable, with a trailing '/'; "" when it cannot be read.
std::string ExecutableFolder()
{
    char path[PATH_MAX];
    // readlink writes no terminating zero, so one byte is kept free for it. A failure returns -1,
    // which is caught together with an empty result.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return "";
    path[length] = '\0';
    return GetFileDir(path, true);
}

// A failed load ends the program; the status says it failed.
[[noreturn]] void FailLoad(const char* text)
{
    // The program stops right after the box is closed. Callers therefore never see a partly filled
    // table.
    MessageBox(nullptr, text, "Error", 16);
    std::exit(EXIT_FAILURE);
}

// Optional entry points may stay null, and callers must check them before calling. A required
// entry point that is missing ends the program here.
template <class F> void Find(void* module, F* function, const char* name, bool required)
{
    // A library that did not open has no entry points (rather than whatever the process offers).
    *function = module != nullptr ? reinterpret_cast<F>(dlsym(module, name)) : nullptr;
    if (required)
        CheckBassFunction(reinterpret_cast<void*>(*function), name);
}
} // namespace

void CheckBassFunction(void* function, const char* name)
{
    if (function == nullptr)
        FailLoad(StrFormat("%s function not found in bass.dll", name).c_str());
}

BASS_INSTANCE::BASS_INSTANCE(const char* fileName)
{
    // When the folder cannot be read, the name is passed to dlopen alone. dlopen then searches the
    // usual library paths instead of one folder.
    const std::string path = ExecutableFolder() + fileName;
    // With lazy binding, symbols inside the library are resolved on first use. On failure mModule
    // is null and every lookup below yields null.
    mModule = dlopen(path.c_str(), RTLD_LAZY);

    Find(mModule, &BASS_Init, "BASS_Init", true);
    Find(mModule, &BASS_Free, "BASS_Free", true);
    Find(mModule, &BASS_Stop, "BASS_Stop", true);
    Find(mModule, &BASS_Start, "BASS_Start", true);
    // Only one of the two volume calls is required. The program ends only when both are missing.
    Find(mModule, &BASS_SetGlobalVolumes, "BASS_SetGlobalVolumes", false);
    Find(mModule, &BASS_SetVolume, "BASS_SetVolume", false);
    if (BASS_SetGlobalVolumes == nullptr && BASS_SetVolume == nullptr)
        FailLoad("Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
    // Whether BASS_SetConfig exists also decides the library version further down.
    Find(mModule, &BASS_SetConfig, "BASS_SetConfig", false);
    Find(mModule, &BASS_GetConfig, "BASS_GetConfig", false);
    Find(mModule, &BASS_GetVolume, "BASS_GetVolume", true);
    Find(mModule, &BASS_GetInfo, "BASS_GetInfo", true);
    Find(mModule, &BASS_MusicSetAttribute, "BASS_MusicSetAttribute", true);
    Find(mModule, &BASS_GetVersion, "BASS_GetVersion", true);
    Find(mModule, &BASS_ChannelStop, "BASS_ChannelStop", true);
    Find(mModule, &BASS_ChannelPlay, "BASS_ChannelPlay", true);
    Find(mModule, &BASS_ChannelPause, "BASS_ChannelPause", true);
    Find(mModule, &BASS_ChannelSetAttributes, "BASS_ChannelSetAttributes", true);
    Find(mModule, &BASS_ChannelGetAttributes, "BASS_ChannelGetAttributes", true);
    Find(mModule, &BASS_ChannelSetPosition, "BASS_ChannelSetPosition", true);
    Find(mModule, &BASS_ChannelGetPosition, "BASS_ChannelGetPosition", true);
    Find(mModule, &BASS_ChannelIsActive, "BASS_ChannelIsActive", true);
    Find(mModule, &BASS_ChannelSetFlags, "BASS_ChannelSetFlags", true);
    Find(mModule, &BASS_ChannelSlideAttributes, "BASS_ChannelSlideAttributes", true);
    Find(mModule, &BASS_ChannelIsSliding, "BASS_ChannelIsSliding", true);
    Find(mModule, &BASS_ChannelGetLevel, "BASS_ChannelGetLevel", true);
    Find(mModule, &BASS_ChannelSetSync, "BASS_ChannelSetSync", true);
    Find(mModule, &BASS_ChannelRemoveSync, "BASS_ChannelRemoveSync", true);
    Find(mModule, &BASS_ChannelGetData, "BASS_ChannelGetData", true);
    Find(mModule, &BASS_MusicLoad, "BASS_MusicLoad", true);
    Find(mModule, &BASS_MusicFree, "BASS_MusicFree", true);
    Find(mModule, &BASS_MusicGetAttribute, "BASS_MusicGetAttribute", true);
    Find(mModule, &BASS_MusicSetAttribute, "BASS_MusicSetAttribute", true);
    Find(mModule, &BASS_StreamCreateFile, "BASS_StreamCreateFile", true);
    Find(mModule, &BASS_StreamFree, "BASS_StreamFree", true);
    Find(mModule, &BASS_MusicGetOrders, "BASS_MusicGetOrders", true);
    Find(mModule, &BASS_MusicGetOrderPosition, "BASS_MusicGetOrderPosition", true);
    Find(mModule, &BASS_SampleLoad, "BASS_SampleLoad", true);
    Find(mModule, &BASS_SampleFree, "BASS_SampleFree", true);
    Find(mModule, &BASS_SampleSetInfo, "BASS_SampleSetInfo", true);
    Find(mModule, &BASS_SampleGetInfo, "BASS_SampleGetInfo", true);
    Find(mModule, &BASS_SampleGetChannel, "BASS_SampleGetChannel", true);
    Find(mModule, &BASS_SampleStop, "BASS_SampleStop", true);
    Find(mModule, &BASS_ErrorGetCode, "BASS_ErrorGetCode", true);

    // Example: a library exporting BASS_SetConfig counts as version 2 even when the other optional
    // calls are missing.
    mVersion2 = BASS_SetConfig != nullptr;
    if (mVersion2)
    {
        // The same symbol is re-typed to the signature with the extra argument. The old pointer is
        // cleared, so callers must choose BASS_Init or BASS_Init2 by mVersion2.
        BASS_Init2 = reinterpret_cast<BassInit2Func>(reinterpret_cast<void*>(BASS_Init));
        BASS_Init = nullptr;
        BASS_MusicLoad2 = reinterpret_cast<BassMusicLoad2Func>(reinterpret_cast<void*>(BASS_MusicLoad));
        BASS_MusicLoad = nullptr;
        // These three are looked up only for version-2 libraries and stay null otherwise.
        Find(mModule, &BASS_PluginLoad, "BASS_PluginLoad", false);
        Find(mModule, &BASS_ChannelGetLength, "BASS_ChannelGetLength", false);
        Find(mModule, &BASS_ChannelPreBuf, "BASS_ChannelPreBuf", false);
    }
}

BASS_INSTANCE::~BASS_INSTANCE()
{
    // A library that never opened has nothing to close.
    if (mModule != nullptr)
        dlclose(mModule);
}

int BASS_INSTANCE::BASS_ChannelResume(uint32_t handle)
{
    return BASS_ChannelPlay(handle, 0);
}

void LoadBassDLL()
{
    // Later calls keep the first table and do not open the library again.
    if (gBass != nullptr)
        return;
    gBass = new BASS_INSTANCE(gBassFileName);
    if (gBass->mModule == nullptr)
        FailLoad("Can't find bass.dll.");
}

void FreeBassDLL()
{
    // When gBass is null the delete does nothing. Clearing the pointer lets a later LoadBassDLL
    // open the library anew.
    delete gBass;
    gBass = nullptr;
}
} // namespace Vexa
