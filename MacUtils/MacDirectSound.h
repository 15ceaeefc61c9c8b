// The DirectSound-style device of the port layer: it creates sound buffers and duplicates them. Results
// follow DirectSound's convention: 0 is success; the errors made here are DSERR_OUTOFMEMORY (no channel
// for a buffer) and DSERR_INVALIDPARAM.
#pragma once

#include <cstdint>

#include "MacDirectSoundBuffer.h"
#include "Win32Compat.h"

enum : long
{
    DS_OK = 0,
    DSERR_INVALIDPARAM = -50,
    DSERR_INVALIDCALL = -51,
    DSERR_ALLOCATED = -10,
    DSERR_OUTOFMEMORY = -108,
    DSERR_UNINITIALIZED = -170,
};

// Buffer description flags and play flags.
enum : uint32_t
{
    DSBCAPS_PRIMARYBUFFER = 0x01,
    DSBPLAY_LOOPING = 0x01,
    DSBSTATUS_PLAYING = 0x01,
    DSBSTATUS_LOOPING = 0x04,
};

// Cooperative levels.
enum : uint32_t
{
    DSSCL_NORMAL = 1,
    DSSCL_PRIORITY = 2,
};

// Buffer description: only the byte count and the format are read.
struct _DSBUFFERDESC
{
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    uint32_t dwReserved = 0;
    WAVEFORMATEX* lpwfxFormat = nullptr;
};
typedef _DSBUFFERDESC DSBUFFERDESC;

class MACDIRECTSOUND
{
public:
    // A new buffer of desc's byte count and format, with zeroed sample memory and a channel of its own
    // whose callback restarts looping sounds. The buffer is stored through out even when its channel
    // cannot be made (result DSERR_OUTOFMEMORY); the caller releases it either way.
    long CreateSoundBuffer(const _DSBUFFERDESC* desc, macDirectSoundBuffer** out, void* outer);
    // A new buffer that plays the source's sample memory (shared, so it stays valid until both are
    // released) with a channel of its own. Stored through out as CreateSoundBuffer does.
    long DuplicateSoundBuffer(macDirectSoundBuffer* source, macDirectSoundBuffer** out);
    // Accepted and ignored; 0.
    long SetCooperativeLevel(WindowRef window, uint32_t level);
    // Does nothing; 0. The owner deletes the object.
    long Release();
};
