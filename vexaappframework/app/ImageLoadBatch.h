// ImageLoadBatch: while one is alive on a thread, the pictures that thread loads through the application's
// GetImage are read once per file name: the first request loads the file into an image the batch keeps, and
// every request (that one included) gets a new image holding a copy of its pixels; a name that failed to
// load fails again without a second try. For loads that name the same files many times, such as the items
// and silhouettes of a saved room, which each rebuild their own copy of a picture; such a reader may also
// draw from the kept image itself (Image). A batch made while another is alive on the thread adds nothing:
// the first one serves until it ends. Not shared between threads.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace Vexa
{
class DDImage;

class ImageLoadBatch
{
public:
    ImageLoadBatch();
    ~ImageLoadBatch();
    ImageLoadBatch(const ImageLoadBatch&) = delete;
    ImageLoadBatch& operator=(const ImageLoadBatch&) = delete;

    // The batch serving this thread, or null.
    static ImageLoadBatch* Current();

    // The image the batch keeps for the file name, loaded with the application's GetImage on the first
    // request; null when the file did not load. Owned by the batch, alive until the batch ends; not to be
    // changed.
    DDImage* Image(const std::string& name);

private:
    std::map<std::string, std::unique_ptr<DDImage>> mImages;
};
} // namespace Vexa
