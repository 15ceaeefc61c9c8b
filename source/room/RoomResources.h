// Sizes of resource pictures and fonts as the room scene and its widgets measure them: a resource that
// is not loaded measures 0, so that a scene without its resources still lays itself out and draws.
#pragma once

#include <string>

#include "graphics/Font.h"
#include "graphics/Image.h"

namespace GameScreens
{
inline int CelWidth(Vexa::Image* image)
{
    return image != nullptr ? image->GetCelWidth() : 0;
}

inline int CelHeight(Vexa::Image* image)
{
    return image != nullptr ? image->GetCelHeight() : 0;
}

inline int FullWidth(Vexa::Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

inline int FontHeight(Vexa::Font* font)
{
    return font != nullptr ? font->GetHeight() : 0;
}

inline int TextWidth(Vexa::Font* font, const std::string& text)
{
    return font != nullptr ? font->StringWidth(text) : 0;
}
} // namespace GameScreens
