/* A C program that opens the music library as the game does (dlopen), resolves every entry point in
 * the loader's order, and makes a few calls through them: the library is usable from plain C.
 * Usage: test_bass_from_c LIBRARY; exit status 0 when every check holds. */
#include "bass/Bass.h"

#include <dlfcn.h>
#include <stdio.h>

/* The same names in the same order as kEntryPoints in BassLibraryTest.cpp. */
static const char* const kNames[] = {"BASS_Init",
                                     "BASS_Free",
                                     "BASS_Stop",
                                     "BASS_Start",
                                     "BASS_SetGlobalVolumes",
                                     "BASS_SetVolume",
                                     "BASS_SetConfig",
                                     "BASS_GetConfig",
                                     "BASS_GetVolume",
                                     "BASS_GetInfo",
                                     "BASS_MusicSetAttribute",
                                     "BASS_GetVersion",
                                     "BASS_ChannelStop",
                                     "BASS_ChannelPlay",
                                     "BASS_ChannelPause",
                                     "BASS_ChannelSetAttributes",
                                     "BASS_ChannelGetAttributes",
                                     "BASS_ChannelSetPosition",
                                     "BASS_ChannelGetPosition",
                                     "BASS_ChannelIsActive",
                                     "BASS_ChannelSetFlags",
                                     "BASS_ChannelSlideAttributes",
                                     "BASS_ChannelIsSliding",
                                     "BASS_ChannelGetLevel",
                                     "BASS_ChannelSetSync",
                                     "BASS_ChannelRemoveSync",
                                     "BASS_ChannelGetData",
                                     "BASS_MusicLoad",
                                     "BASS_MusicFree",
                                     "BASS_MusicGetAttribute",
                                     "BASS_MusicSetAttribute",
                                     "BASS_StreamCreateFile",
                                     "BASS_StreamFree",
                                     "BASS_MusicGetOrders",
                                     "BASS_MusicGetOrderPosition",
                                     "BASS_SampleLoad",
                                     "BASS_SampleFree",
                                     "BASS_SampleSetInfo",
                                     "BASS_SampleGetInfo",
                                     "BASS_SampleGetChannel",
                                     "BASS_SampleStop",
                                     "BASS_ErrorGetCode",
                                     "BASS_PluginLoad",
                                     "BASS_ChannelGetLength",
                                     "BASS_ChannelPreBuf"};

/* Counts missing names and failed checks; the exit status is derived from it. */
static int failures = 0;

/* Reports the failed check and keeps going, so a single run lists every failure. */
static void Check(int holds, const char* what)
{
    if (!holds)
    {
        fprintf(stderr, "failed: %s\n", what);
        failures++;
    }
}

int main(int argc, char** argv)
{
    /* Exit status 2 for a wrong argument count, kept apart from 1 for a failed check. */
    if (argc != 2)
        return 2;
    void* library = dlopen(argv[1], RTLD_LAZY);
    if (library == NULL)
    {
        /* dlerror describes why the library did not open; exit status 1. */
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    /* Every name is tried, and each missing one is printed and counted, not only the first. */
    for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); i++)
        if (dlsym(library, kNames[i]) == NULL)
        {
            fprintf(stderr, "missing: %s\n", kNames[i]);
            failures++;
        }

    /* Each pointer is cast to the argument and return types written here. They are resolved
       regardless, but only called if every name was found. */
    int (*init)(int, uint32_t, uint32_t, void*, void*) =
        (int (*)(int, uint32_t, uint32_t, void*, void*))dlsym(library, "BASS_Init");
    int (*freeAll)(void) = (int (*)(void))dlsym(library, "BASS_Free");
    uint32_t (*version)(void) = (uint32_t(*)(void))dlsym(library, "BASS_GetVersion");
    uint32_t (*error)(void) = (uint32_t(*)(void))dlsym(library, "BASS_ErrorGetCode");
    uint32_t (*stream)(int, const void*, uint64_t, uint64_t, uint32_t) =
        (uint32_t(*)(int, const void*, uint64_t, uint64_t, uint32_t))dlsym(library, "BASS_StreamCreateFile");
    uint32_t (*setConfig)(uint32_t, uint32_t) =
        (uint32_t(*)(uint32_t, uint32_t))dlsym(library, "BASS_SetConfig");
    /* Calls are made only when all names resolved, so none of these pointers is null when called. */
    if (failures == 0)
    {
        /* Runs before init: a stream request must fail with BASS_ERROR_INIT. The && means error()
           is read only after the call has returned 0. */
        Check(stream(0, "/nonexistent/song.ogg", 0, 0, 0) == 0 && error() == BASS_ERROR_INIT,
              "no stream before init");
        Check(init(1, 44100, 0, NULL, NULL) == 1, "init");
        /* The top byte of the version number must be 2. */
        Check(version() >> 24 == 2, "version 2");
        /* BASS_SetConfig is expected to return the value just set. */
        Check(setConfig(BASS_CONFIG_GVOL_STREAM, 100) == 100, "stream volume");
        /* After init, the same missing path fails with BASS_ERROR_FILEOPEN instead of
           BASS_ERROR_INIT. */
        Check(stream(0, "/nonexistent/song.ogg", 0, 0, 0) == 0 && error() == BASS_ERROR_FILEOPEN,
              "missing file");
        /* BASS_Free returns 1 after a successful init. */
        Check(freeAll() == 1, "free");
    }
    dlclose(library);
    /* Exit status 0 only if no name was missing and every check held. */
    return failures == 0 ? 0 : 1;
}
