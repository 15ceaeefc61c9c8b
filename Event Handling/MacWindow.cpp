// Window properties and disposal. Windows are created by the shell; this file keeps their properties.
#include "MacWindow.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

struct OpaqueWindowPtr
{
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> mProperties;
};

bool SetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, const void* data)
{
    if (window == nullptr)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    window->mProperties[{creator, tag}] = std::vector<uint8_t>(bytes, bytes + size);
    return true;
}

bool GetWindowProperty(WindowRef window, uint32_t creator, uint32_t tag, uint32_t size, void* data)
{
    if (window == nullptr)
        return false;
    auto it = window->mProperties.find({creator, tag});
    if (it == window->mProperties.end() || it->second.size() != size)
        return false;
    std::memcpy(data, it->second.data(), size);
    return true;
}

void RemoveWindowProperty(WindowRef window, uint32_t creator, uint32_t tag)
{
    if (window != nullptr)
        window->mProperties.erase({creator, tag});
}

void DisposeWindow(WindowRef window)
{
    delete window;
}
