// Fuzz target of the clipboard's text conversion: the input as the platform's UTF-8 clipboard text and as
// the framework's Latin-1 text. Latin-1 text survives the trip to UTF-8 and back; any bytes from the
// clipboard come back as at most as many Latin-1 bytes, and display text is always valid UTF-8.
#include "PlatformText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = Platform::Latin1ToUtf8(bytes);
    if (!Platform::IsValidUtf8(utf8) || Platform::Utf8ToLatin1(utf8) != bytes)
        std::abort();
    if (Platform::Utf8ToLatin1(bytes).size() > bytes.size())
        std::abort();
    if (!Platform::IsValidUtf8(Platform::ToDisplayUtf8(bytes)))
        std::abort();
    return 0;
}
