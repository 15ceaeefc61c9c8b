// Interim Direct3D 8 device.
#include "MacDirect3DDevice.h"

int32_t IDirect3DDevice8::Present(const RECT*, const RECT*, WindowRef, const void*)
{
    return E_FAIL;
}
