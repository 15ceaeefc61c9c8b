// OGG Vorbis decoding over the file layer's plain-file calls (p_fread, p_fseek, p_ftell, p_fclose).
#pragma once

#include "PakInterface.h"
#include "PlatformVorbisFile.h"

// p_fseek with the low 32 bits of a 64-bit offset; -1 for a null file.
int p_fseek64_wrap(PFILE* file, long long offset, int whence);

// Opens the decoder on an open file (initial: bytes already read from it, or null). Returns the
// decoder's result: 0 on success; on failure the file stays open. The decoder closes the file when it
// is cleared.
int ov_pak_open(PFILE* file, Platform::VorbisFile* vf, char* initial, long ibytes);
