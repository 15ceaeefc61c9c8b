// The source file that the cache seeds name and the cache fuzz target creates: fixed path and time.
#pragma once

#include <ctime>

namespace soundfuzz
{
constexpr const char* kFolder = "/tmp/gm-fuzz-sound";
constexpr const char* kCacheSource = "/tmp/gm-fuzz-sound/source.ogg";
constexpr time_t kCacheSourceTime = 1234567890;
} // namespace soundfuzz
