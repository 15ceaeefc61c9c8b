/* The entry points of the music library libbass.so, built from this folder: tracker modules (rendered
 * by libopenmpt), OGG Vorbis streams (vorbisfile) and PCM WAV streams, mixed at 44100 Hz stereo into
 * the program's sound output (libgmaudio.so), the same output as the sound effects. The game opens the
 * library at run time and finds these names with dlsym.
 *
 * Handles are non-zero; 0 means failure. Functions returning int give 1 for success and 0 for failure;
 * functions returning a number give (uint32_t)-1 or (uint64_t)-1 for failure. After a failure
 * BASS_ErrorGetCode tells why (one of BASS_ERROR_...), per thread.
 *
 * Volumes are 0..100. A channel's output is its samples x channel volume x the global stream or module
 * volume x the output volume (each /100); pan runs from -100 (left) to 100 (right). In
 * BASS_ChannelSetAttributes a frequency of -1, a volume of -1 and a pan of -101 leave that value as it
 * is; a frequency of 0 is the stream's own rate. BASS_ChannelIsActive gives 0 stopped, 1 playing,
 * 3 paused. Positions are bytes of 16-bit PCM in the stream's own channel count for streams, and
 * order | row << 16 for modules. Flags: BASS_SAMPLE_LOOP repeats; BASS_MUSIC_RAMP is accepted.
 *
 * Threads: any thread may call any function. */
#ifndef GRAVEMONT_BASS_H
#define GRAVEMONT_BASS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    enum
    {
        BASS_OK = 0,
        BASS_ERROR_INIT = 1,     /* BASS_Init has not succeeded */
        BASS_ERROR_ALREADY = 2,  /* BASS_Init was already called */
        BASS_ERROR_HANDLE = 3,   /* no such channel, or the wrong kind */
        BASS_ERROR_FILEOPEN = 4, /* the file cannot be opened */
        BASS_ERROR_FILEFORM = 5, /* the file is not in a format the library plays */
        BASS_ERROR_ILLPARAM = 6, /* a parameter is out of range */
        BASS_ERROR_NOTAVAIL = 7, /* this library does not offer the operation */
        BASS_ERROR_POSITION = 8  /* the position is beyond the channel's end */
    };

    enum
    {
        BASS_CONFIG_BUFFER = 0,      /* playback buffer length in milliseconds (kept, reported back) */
        BASS_CONFIG_GVOL_STREAM = 5, /* global volume of streams, 0..100 */
        BASS_CONFIG_GVOL_MUSIC = 6   /* global volume of modules, 0..100 */
    };

    enum
    {
        BASS_ACTIVE_STOPPED = 0,
        BASS_ACTIVE_PLAYING = 1,
        BASS_ACTIVE_PAUSED = 3
    };

    enum
    {
        BASS_SAMPLE_LOOP = 4,
        BASS_MUSIC_RAMP = 0x200
    };

    enum
    {
        BASS_MUSIC_ATTRIB_AMPLIFY = 0 /* module amplification 0..100, 50 leaves the module as it is */
    };

    int BASS_Init(int device, uint32_t frequency, uint32_t flags, void* window, void* reserved);
    int BASS_Free(void);
    int BASS_Start(void);
    int BASS_Stop(void);
    uint32_t BASS_GetVersion(void);
    uint32_t BASS_ErrorGetCode(void);
    int BASS_GetInfo(void* info);
    uint32_t BASS_SetConfig(uint32_t option, uint32_t value);
    uint32_t BASS_GetConfig(uint32_t option);
    int BASS_SetVolume(uint32_t volume);
    uint32_t BASS_GetVolume(void);
    int BASS_SetGlobalVolumes(int music, int sample, int stream);
    uint32_t BASS_PluginLoad(const char* file, uint32_t flags);

    uint32_t BASS_StreamCreateFile(int memory, const void* file, uint64_t offset, uint64_t length,
                                   uint32_t flags);
    int BASS_StreamFree(uint32_t handle);
    uint32_t BASS_MusicLoad(int memory, const void* file, uint64_t offset, uint32_t length, uint32_t flags,
                            uint32_t frequency);
    int BASS_MusicFree(uint32_t handle);
    int BASS_MusicSetAttribute(uint32_t handle, uint32_t attribute, uint32_t value);
    uint32_t BASS_MusicGetAttribute(uint32_t handle, uint32_t attribute);
    uint32_t BASS_MusicGetOrders(uint32_t handle);
    uint32_t BASS_MusicGetOrderPosition(uint32_t handle);

    int BASS_ChannelPlay(uint32_t handle, int restart);
    int BASS_ChannelStop(uint32_t handle);
    int BASS_ChannelPause(uint32_t handle);
    uint32_t BASS_ChannelIsActive(uint32_t handle);
    int BASS_ChannelSetAttributes(uint32_t handle, int frequency, int volume, int pan);
    int BASS_ChannelGetAttributes(uint32_t handle, uint32_t* frequency, uint32_t* volume, int* pan);
    int BASS_ChannelSetPosition(uint32_t handle, uint64_t position);
    uint64_t BASS_ChannelGetPosition(uint32_t handle);
    uint64_t BASS_ChannelGetLength(uint32_t handle);
    int BASS_ChannelSetFlags(uint32_t handle, uint32_t flags);
    int BASS_ChannelPreBuf(uint32_t handle);
    int BASS_ChannelSlideAttributes(uint32_t handle, int frequency, int volume, int pan, uint32_t time);
    int BASS_ChannelIsSliding(uint32_t handle);
    uint32_t BASS_ChannelGetLevel(uint32_t handle);
    uint32_t BASS_ChannelSetSync(uint32_t handle, uint32_t type, uint64_t parameter, void* procedure,
                                 void* user);
    int BASS_ChannelRemoveSync(uint32_t handle, uint32_t sync);
    uint32_t BASS_ChannelGetData(uint32_t handle, void* buffer, uint32_t length);

    uint32_t BASS_SampleLoad(int memory, const void* file, uint64_t offset, uint32_t length, uint32_t maximum,
                             uint32_t flags);
    int BASS_SampleFree(uint32_t handle);
    int BASS_SampleSetInfo(uint32_t handle, void* info);
    int BASS_SampleGetInfo(uint32_t handle, void* info);
    uint32_t BASS_SampleGetChannel(uint32_t handle, int onlyNew);
    int BASS_SampleStop(uint32_t handle);

#ifdef __cplusplus
}
#endif

#endif
