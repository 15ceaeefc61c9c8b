// Interim 3D drawing interface.
#include "D3DInterface.h"

namespace Vexa
{
bool gD3DInterfacePreDrawError = false;
} // namespace Vexa
