// Interim display interface.
#include "DDInterface.h"

#include "D3DTester.h"

namespace Vexa
{
DDInterface::~DDInterface()
{
    delete mD3DTester;
}

// No 3D interface makes texture data yet, so there is none to free.
void DDInterface::Remove3DData(MemoryImage*) {}
} // namespace Vexa
