// Font file look-up over fontconfig.
#include "PlatformFontFile.h"

#include <fontconfig/fontconfig.h>

namespace Platform
{
// Returns an empty string when the pattern cannot be made, nothing matches, or the match names no
// file.
std::string FindFontFile(const std::string& family, bool bold, bool italic, bool colour)
{
    std::string path;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return path;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // A colour request asks only for a colour font; weight, slant and scalability are set only
    // otherwise.
    if (colour)
        FcPatternAddBool(pattern, FC_COLOR, FcTrue);
    else
    {
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    }
    // Config and default substitutions fill in the pattern before matching.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr)
    {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}
} // namespace Platform
