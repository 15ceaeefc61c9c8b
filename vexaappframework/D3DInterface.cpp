// Interim 3D drawing interface.
#include "D3DInterface.h"

namespace Vexa
{
bool gD3DInterfacePreDrawError = false;
std::string D3DInterface::mErrorString;

D3DInterface::~D3DInterface()
{
    Cleanup();
}

// Always returns false, leaving the reason in the static mErrorString, which callers read after
// the false return; the display argument is not looked at.
bool D3DInterface::InitFromDDInterface(DDInterface* display)
{
    mErrorString = "no 3D device";
    return false;
}

void D3DInterface::Cleanup()
{
    // The destructor calls this too, so the set of textured images is empty once the interface is
    // destroyed.
    mTexturedImages.clear();
}

// This and the drawing calls below take their arguments and draw nothing; with InitFromDDInterface
// always failing there is no device to hand them to.
void D3DInterface::Flush() {}
void D3DInterface::RemoveMemoryImage(MemoryImage* image)
{
    // Erasing a pointer that is not in the set does nothing, so removing an image twice, or one
    // never added, is harmless.
    mTexturedImages.erase(image);
}
void D3DInterface::Blt(Image*, float, float, const TRect<int>&, const Color&, int, bool) {}
void D3DInterface::BltClipF(Image*, float, float, const TRect<int>&, const TRect<int>*, const Color&, int) {}
void D3DInterface::BltMirror(Image*, float, float, const TRect<int>&, const Color&, int, bool) {}
void D3DInterface::StretchBlt(Image*, const TRect<int>&, const TRect<int>&, const TRect<int>*, const Color&,
                              int, bool, bool)
{
}
void D3DInterface::BltRotated(Image*, float, float, const TRect<int>*, const Color&, int, double, float,
                              float, const TRect<int>&)
{
}
void D3DInterface::BltTransformed(Image*, const TRect<int>*, const Color&, int, const TRect<int>&,
                                  const VexaMatrix3&, bool, float, float, bool)
{
}
void D3DInterface::DrawTrianglesTex(const TriVertex (*)[3], int, const Color&, int, Image*, float, float,
                                    bool)
{
}
void D3DInterface::FillRect(const TRect<int>&, const Color&, int) {}
void D3DInterface::FillPoly(const TPoint<int>*, int, const TRect<int>*, const Color&, int, int, int) {}
void D3DInterface::DrawLine(double, double, double, double, const Color&, int) {}
} // namespace Vexa
