// Interim display image: a memory image bound to the display interface, until the display back end
// brings the real one.
#pragma once

#include "DDInterface.h"
#include "MemoryImage.h"
#include "VexaAppBase.h"

namespace Vexa
{
class DDImage : public MemoryImage
{
public:
    explicit DDImage(DDInterface* display)
        : MemoryImage(display != nullptr ? display->mApp : gVexaAppBase), mDDInterface(display)
    {
    }

    // True when the image is the display surface drawn by the 3D path; the interim display has none.
    static bool Check3D(Image*) { return false; }

    DDInterface* mDDInterface;
};
} // namespace Vexa
