// Interim display interface: the fields the application object reads and its lock.
#pragma once

#include <string>

#include "CritSect.h"
#include "NativeDisplay.h"

namespace Vexa
{
class D3DTester;
class VexaAppBase;

class DDInterface : public NativeDisplay
{
public:
    explicit DDInterface(VexaAppBase* app) : mApp(app) {}
    ~DDInterface() override;

    VexaAppBase* mApp;
    D3DTester* mD3DTester = nullptr;
    bool mIs3D = false;
    CritSect mCritSect;
    std::string mErrorString;
};
} // namespace Vexa
