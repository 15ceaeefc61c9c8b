// The system's font files, found through fontconfig.
#pragma once

#include <string>

namespace Platform
{
// The file of fontconfig's best match for the family: a scalable face of the weight and slant asked for,
// or, with colour set, a face with colour glyphs (whatever its weight and slant). The best match may be of
// another family when the system lacks the one asked for; empty when fontconfig finds nothing.
std::string FindFontFile(const std::string& family, bool bold, bool italic, bool colour);
} // namespace Platform
