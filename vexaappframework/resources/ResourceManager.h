// Interim resource manager: an empty registry bound to the application that can tell whether its
// manifest opens, and keeps the first error text.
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

    // Reads the XML resource manifest; false with an error text when it cannot be opened.
    bool ParseResourcesFile(const std::string& path);
    // The first recorded error text.
    std::string GetErrorText() const { return mError; }
    // Records an error text unless one is recorded already; returns false.
    bool Fail(const std::string& text);

    VexaAppBase* mApp;
    std::string mError;
};
} // namespace Vexa
