// ImageLoadBatch: the batch of this thread and the images it keeps.
#include "app/ImageLoadBatch.h"

#include "app/VexaAppBase.h"
#include "display/DDImage.h"

namespace Vexa
{
namespace
{
thread_local ImageLoadBatch* tCurrent = nullptr;
}

ImageLoadBatch::ImageLoadBatch()
{
    if (tCurrent == nullptr)
        tCurrent = this;
}

ImageLoadBatch::~ImageLoadBatch()
{
    if (tCurrent == this)
        tCurrent = nullptr;
}

ImageLoadBatch* ImageLoadBatch::Current()
{
    return tCurrent;
}

DDImage* ImageLoadBatch::Image(const std::string& name)
{
    auto [it, added] = mImages.try_emplace(name);
    if (added)
    {
        // The file itself is read: the batch steps aside for the load.
        ImageLoadBatch* serving = tCurrent;
        tCurrent = nullptr;
        it->second.reset(gVexaAppBase->GetImage(name, true));
        tCurrent = serving;
    }
    return it->second.get();
}
} // namespace Vexa
