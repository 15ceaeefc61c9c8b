// Clipboard text over SDL, converted between Latin-1 and UTF-8.
#include "PlatformClipboard.h"

#include "PlatformText.h"
#include "PlatformVideo.h"

#include <SDL.h>

namespace Platform
{
bool SetClipboardText(const std::string& latin1)
{
    if (!InitVideo())
        return false;
    // SDL gets the text as UTF-8 and returns 0 on success.
    return SDL_SetClipboardText(Latin1ToUtf8(latin1).c_str()) == 0;
}

std::string GetClipboardText()
{
    if (!InitVideo() || !SDL_HasClipboardText())
        return std::string();
    // SDL allocates the returned text, so it is freed with SDL_free once it has been converted.
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return std::string();
    std::string result = Utf8ToLatin1(text);
    SDL_free(text);
    return result;
}
} // namespace Platform
