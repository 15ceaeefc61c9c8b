// Interim display image: only what the application object deletes.
#pragma once

namespace Vexa
{
class DDImage
{
public:
    virtual ~DDImage() = default;
};
} // namespace Vexa
