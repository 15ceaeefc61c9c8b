// Names of the port layer's DirectX-style result codes (DirectDraw, Direct3D, DirectSound), for error texts.
#pragma once

#include <string>

namespace Vexa
{
// The symbolic name of a result code, looked up by its exact 32-bit value; any value without a name gives
// its lower-case hexadecimal digits as an unsigned 32-bit number ("80004005"). Any thread.
std::string GetDirectXErrorString(long result);
} // namespace Vexa
