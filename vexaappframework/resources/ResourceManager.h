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

    virtual bool LoadResources(const std::string& group) { return true; }
    virtual void StartLoadResources(const std::string& group) {}
    virtual bool LoadNextResource() { return false; }
    bool HadError() const { return !mError.empty(); }
    virtual int GetNumResources(const std::string& group) { return 0; }
    virtual void DeleteResources(const std::string& group) {}

    VexaAppBase* mApp;
    std::string mError;
};
} // namespace Vexa
