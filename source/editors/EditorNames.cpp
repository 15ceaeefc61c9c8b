// GameEditors::CheckedName.
#include "editors/EditorNames.h"

#include <algorithm>

namespace GameEditors
{
std::string CheckedName(const std::string& typed)
{
    // "." and ".." would name the folder itself or its parent.
    if (typed.empty() || typed == "." || typed == "..")
        return std::string();
    const bool plain = std::none_of(typed.begin(), typed.end(),
                                    [](char c)
                                    {
                                        // The unsigned cast keeps bytes from 0x80 up, which are
                                        // allowed, from reading as negative and so being taken for
                                        // control bytes.
                                        const auto byte = static_cast<unsigned char>(c);
                                        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
                                    });
    return plain ? typed : std::string();
}
} // namespace GameEditors
