// Reference counts of particle textures.
#include "kelvparticles/kelvSharedImages.h"

#include <unordered_map>

#include "display/DDImage.h"

namespace Kelv
{
namespace
{
std::unordered_map<Vexa::DDImage*, int>& Counts()
{
    // One map serves the whole program. It is built on first use and keyed by image pointer.
    static std::unordered_map<Vexa::DDImage*, int> counts;
    return counts;
}
} // namespace

void kelvSharedImages::Adopt(Vexa::DDImage* image)
{
    if (image != nullptr)
        Counts()[image] = 1;
}

bool kelvSharedImages::Retain(Vexa::DDImage* image)
{
    auto it = Counts().find(image);
    if (it == Counts().end())
        return false;
    ++it->second;
    return true;
}

void kelvSharedImages::Release(Vexa::DDImage* image)
{
    auto it = Counts().find(image);
    if (it == Counts().end())
        return;
    if (--it->second > 0)
        return;
    // The entry goes before the delete, so the map never holds a deleted pointer.
    Counts().erase(it);
    delete image;
}

int kelvSharedImages::Count(Vexa::DDImage* image)
{
    auto it = Counts().find(image);
    return it == Counts().end() ? 0 : it->second;
}
} // namespace Kelv
