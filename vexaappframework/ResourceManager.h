// Interim resource manager: an empty registry bound to the application.
#pragma once

#include <string>

namespace Vexa
{
class VexaAppBase;

class ResourceManager
{
public:
    explicit ResourceManager(VexaAppBase* app) : mApp(app) {}
    virtual ~ResourceManager() = default;

    VexaAppBase* mApp;
};
} // namespace Vexa
