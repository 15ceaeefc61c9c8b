// Interim 3D drawing interface: the program-wide flag of a 3D frame that could not be started.
#pragma once

namespace Vexa
{
// Set when a 3D frame could not be started; starts false and is only ever cleared.
extern bool gD3DInterfacePreDrawError;
} // namespace Vexa
