// Interim display interface: the fields the application object reads and its lock.
#pragma once

#include <string>

#include "CritSect.h"
#include "NativeDisplay.h"

namespace Vexa
{
class D3DTester;
class MemoryImage;
class VexaAppBase;

class DDInterface : public NativeDisplay
{
public:
    explicit DDInterface(VexaAppBase* app) : mApp(app) {}
    ~DDInterface() override;

    // Frees the 3D texture data made from the image, if any.
    void Remove3DData(MemoryImage* image);

    VexaAppBase* mApp;
    D3DTester* mD3DTester = nullptr;
    bool mIs3D = false;
    CritSect mCritSect;
    std::string mErrorString;
};
} // namespace Vexa
