// Image registry of the application object: live memory images, loading pictures into display images,
// shared pictures by name with counted references, copying images, HSL colours and the clipboard.
#include "app/VexaAppBase.h"

#include <optional>

#include "app/ImageLoadBatch.h"
#include "core/CritSect.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "ImageLib.h"
#include "MacFile.h"
#include "PlatformClipboard.h"

namespace Vexa
{
namespace
{
// Takes the display lock when there is a display; before it exists no other thread touches images.
void LockDisplay(std::optional<AutoCrit>& lock, DDInterface* display)
{
    if (display != nullptr)
        lock.emplace(display->mCritSect);
}
} // namespace

// ---- Live memory images ----

// Images made before the display exists (tools, tests) register without the lock: no other thread can be
// drawing then.
void VexaAppBase::AddMemoryImage(MemoryImage* image)
{
    if (mDDInterface == nullptr)
    {
        mMemoryImageSet.insert(image);
        return;
    }
    AutoCrit lock(mDDInterface->mCritSect);
    mMemoryImageSet.insert(image);
}

void VexaAppBase::RemoveMemoryImage(MemoryImage* image)
{
    if (mDDInterface == nullptr)
    {
        mMemoryImageSet.erase(image);
        return;
    }
    AutoCrit lock(mDDInterface->mCritSect);
    mMemoryImageSet.erase(image);
    Remove3DData(image);
}

void VexaAppBase::Remove3DData(MemoryImage* image)
{
    if (mDDInterface != nullptr)
        mDDInterface->Remove3DData(image);
}

// The loading thread adds and removes images while the main thread walks the set, so every walk holds the
// display lock (re-entrant: ReInit and the data removal take it again).
void VexaAppBase::ReInitImages()
{
    std::optional<AutoCrit> lock;
    LockDisplay(lock, mDDInterface);
    for (MemoryImage* image : mMemoryImageSet)
        image->ReInit();
}

void VexaAppBase::DeleteNativeImageData()
{
    std::optional<AutoCrit> lock;
    LockDisplay(lock, mDDInterface);
    for (MemoryImage* image : mMemoryImageSet)
        image->DeleteNativeData();
}

void VexaAppBase::DeleteExtraImageData()
{
    std::optional<AutoCrit> lock;
    LockDisplay(lock, mDDInterface);
    for (MemoryImage* image : mMemoryImageSet)
        image->DeleteExtraBuffers();
}

// ---- Loading and shared pictures ----
DDImage* VexaAppBase::GetImage(const std::string& fileName, bool commitBits)
{
    if (ImageLoadBatch* batch = ImageLoadBatch::Current())
    {
        // A copy of the batch's image of the file; its alpha flags are known already.
        DDImage* kept = batch->Image(fileName);
        if (kept == nullptr)
            return nullptr;
        std::optional<AutoCrit> lock;
        LockDisplay(lock, mDDInterface);
        DDImage* image = new DDImage(mDDInterface);
        image->mFilePath = fileName;
        image->SetBits(kept->GetBits(), kept->mWidth, kept->mHeight, false);
        if (commitBits)
        {
            image->mHasTransparency = kept->mHasTransparency;
            image->mHasPartialAlpha = kept->mHasPartialAlpha;
            image->mCommitPending = false;
        }
        return image;
    }

    ImageLib::Image* picture = ImageLib::GetImage(fileName, true);
    if (picture == nullptr)
        return nullptr;
    DDImage* image;
    {
        // The image joins the set of live images empty: a walk over the set (a display switch) must not
        // find it before it holds its pixels, or the two threads would each give it an array.
        std::optional<AutoCrit> lock;
        LockDisplay(lock, mDDInterface);
        image = new DDImage(mDDInterface);
        image->mFilePath = fileName;
        // The reader's array (with its spare word) becomes the image's own.
        image->TakeBits(picture->GetBits(), picture->GetWidth(), picture->GetHeight(), commitBits);
        picture->mBits = nullptr;
    }
    delete picture;
    return image;
}

DDImage* VexaAppBase::GetDataImage(const std::string& path, bool commitBits)
{
    const std::string file = DataFilePath(path);
    return file.empty() ? nullptr : GetImage(file, commitBits);
}

SharedImageRef VexaAppBase::GetSharedImage(const std::string& fileName, const std::string& variant,
                                           bool* isNew)
{
    const SharedImageKey key(StringToUpper(fileName), StringToUpper(variant));
    SharedImageRef ref;
    bool inserted;
    {
        std::optional<AutoCrit> lock;
        LockDisplay(lock, mDDInterface);
        auto [it, added] = mSharedImageMap.try_emplace(key);
        inserted = added;
        ref = &it->second;
    }
    if (isNew != nullptr)
        *isNew = inserted;
    SharedImage* record = ref.mSharedImage;
    if (inserted)
    {
        if (!fileName.empty() && fileName[0] == '!')
            record->mImage = new DDImage(mDDInterface);
        else
            record->mImage = GetImage(fileName, false);
        record->mLoaded.store(true, std::memory_order_release);
        record->mLoaded.notify_all();
    }
    else
        // Another thread may still be loading this picture: its image is only known once it has been set.
        record->mLoaded.wait(false, std::memory_order_acquire);
    return ref;
}

void VexaAppBase::CleanSharedImages()
{
    std::optional<AutoCrit> lock;
    LockDisplay(lock, mDDInterface);
    if (!mCleanupSharedImages)
        return;
    for (auto it = mSharedImageMap.begin(); it != mSharedImageMap.end();)
    {
        if (it->second.mRefCount == 0)
        {
            delete it->second.mImage;
            it = mSharedImageMap.erase(it);
        }
        else
            ++it;
    }
    mCleanupSharedImages = false;
}

// ---- Copies and colours ----
DDImage* VexaAppBase::CopyImage(Image* image, const TRect<int>& rect)
{
    DDImage* copy = new DDImage(mDDInterface);
    copy->Create(rect.mWidth, rect.mHeight);
    Graphics g(copy);
    g.DrawImage(image, -rect.mX, -rect.mY);
    copy->CopyAttributes(image);
    return copy;
}

DDImage* VexaAppBase::CopyImage(Image* image)
{
    return CopyImage(image, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
}

uint32_t VexaAppBase::HSLToRGB(int hue, int saturation, int lightness)
{
    const int m2 = lightness < 128 ? (saturation + 255) * lightness / 255
                                   : lightness + saturation - lightness * saturation / 255;
    const int m1 = static_cast<int>(2.0 * lightness - m2);
    const int sector = hue * 6 / 256;
    const int fraction = (hue - sector * 256 / 6) * 6;
    int rising = static_cast<int>(m1 + (m2 - m1) * fraction / 255.0);
    if (rising > 255)
        rising = 255;
    int falling = static_cast<int>(m2 - (m2 - m1) * fraction / 255.0);
    if (falling < 0)
        falling = 0;
    int r, g, b;
    switch (sector)
    {
    case 1:
        r = falling, g = m2, b = m1;
        break;
    case 2:
        r = m1, g = m2, b = rising;
        break;
    case 3:
        r = m1, g = falling, b = m2;
        break;
    case 4:
        r = rising, g = m1, b = m2;
        break;
    case 5:
        r = m2, g = m1, b = falling;
        break;
    default:
        r = m2, g = rising, b = m1;
        break;
    }
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

void VexaAppBase::SetAlphaDisabled(bool isDisabled)
{
    mAlphaDisabled = isDisabled;
}

// ---- Clipboard ----
void VexaAppBase::CopyToClipboard(const std::string& text)
{
    if (!mPlayingDemoBuffer)
        Platform::SetClipboardText(text);
}

std::string VexaAppBase::GetClipboard()
{
    std::string text;
    if (!mPlayingDemoBuffer)
        text = Platform::GetClipboardText();
    // A demo records the text it found, and playback hands back the recorded text.
    DemoSyncString(&text);
    return text;
}
} // namespace Vexa
