// A file's modification time in the 8-byte layout the decoded-sound cache stores: 16-bit high part and
// 32-bit low part of the seconds since 1970 (UTC), and a 16-bit fraction of a second (1/65536). Stored
// field by field in host byte order. Only the two seconds fields are compared.
#pragma once

#include <cstdint>

struct UTCDateTime
{
    uint16_t highSeconds = 0;
    uint32_t lowSeconds = 0;
    uint16_t fraction = 0;
};
