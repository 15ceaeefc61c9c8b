// ResourceManager: the manifest reader, loading, look-ups, counting and unloading.
#include "resources/ResourceManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <strings.h>

#include "ImageLib.h"
#include "MacFile.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "core/CritSect.h"
#include "data/XMLParser.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "display/TextureData.h"
#include "resources/ImageFont.h"
#include "resources/SysFont.h"
#include "sound/SoundManager.h"

namespace Vexa
{
namespace
{
// The manifest's reader hands out comments too: inside a section they are elements like any other.
class ManifestReader : public XMLParser
{
public:
    // Comments come back from NextElement as elements too, but the manifest loops below act only
    // on start, element and end types, so any other element is passed over without error.
    ManifestReader() { mAllowComments = true; }
};

// An attribute counts as present even with an empty value, so the flag attributes (nopal, nobits,
// bold and so on) are set by their presence alone.
bool HasAttribute(const XMLElement& element, const char* name)
{
    return element.mAttributes.find(name) != element.mAttributes.end();
}

// An absent attribute and an empty one both give "", so callers that must tell them apart check
// HasAttribute first.
std::string Attribute(const XMLElement& element, const char* name)
{
    const auto it = element.mAttributes.find(name);
    return it == element.mAttributes.end() ? std::string() : it->second;
}

// Only an absent attribute gives the default: a present value is read by atoi, so text such as
// "abc" gives 0, not the default.
int AttributeInt(const XMLElement& element, const char* name, int absent)
{
    return HasAttribute(element, name) ? std::atoi(Attribute(element, name).c_str()) : absent;
}

// At least the total time of one pass of the animation once computed: the sum of its frames' delays, the
// begin and end delays added on top. An animation whose total an int cannot hold is refused.
int64_t AnimationTimeBound(const AnimInfo& info, int animType, int celCount, int beginDelay, int endDelay)
{
    // A ping-pong pass visits the cels forward and back without repeating the ends, e.g. 4 cels
    // give 0,1,2,3,2,1 = 6 frames; with a single cel it stays 1.
    int64_t frames =
        animType == AnimType_PingPong && celCount > 1 ? 2 * static_cast<int64_t>(celCount) - 2 : celCount;
    // A frame map, when given, decides the number of frames on its own.
    if (!info.mFrameMap.empty())
        frames = static_cast<int64_t>(info.mFrameMap.size());
    // A common frame delay below 1 is counted as 1.
    const int64_t frameDelay = std::max(info.mFrameDelay, 1);
    // Negative begin and end delays count as 0, and the sum is taken in 64 bits so two delays near
    // INT_MAX cannot overflow.
    int64_t total = std::max(beginDelay, 0) + static_cast<int64_t>(std::max(endDelay, 0));
    // The loop stops as soon as the total passes INT_MAX, so a huge frame count costs no long
    // loop, and a result just above INT_MAX is enough for the caller to refuse.
    for (int64_t i = 0; i < frames && total <= INT_MAX; i++)
    {
        // A per-frame delay is used only where the list has an entry of at least 1; otherwise the
        // common delay applies. E.g. perframedelay "5,0" with framedelay 10 over 3 frames gives
        // 5+10+10 = 25.
        const bool own = i < static_cast<int64_t>(info.mPerFrameDelay.size()) &&
                         info.mPerFrameDelay[static_cast<size_t>(i)] >= 1;
        total += own ? info.mPerFrameDelay[static_cast<size_t>(i)] : frameDelay;
    }
    return total;
}
} // namespace

// Used as an ordering, it makes two strings that differ only in ASCII letter case equivalent:
// "Logo" and "LOGO" compare neither less nor greater.
bool StringLessNoCase::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// Always yields at least one value: "" gives {0}, "5,,7" gives {5,0,7} and "1,2," gives {1,2,0};
// atoi skips leading white space and stops at the first character that is not part of a number.
void ReadIntVector(const std::string& text, std::vector<int>& vector)
{
    // Earlier contents are dropped, so a redefinition replaces the list rather than appending to
    // it.
    vector.clear();
    size_t pos = 0;
    for (;;)
    {
        vector.push_back(std::atoi(text.c_str() + pos));
        const size_t comma = text.find(',', pos);
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
}

// ---- Records ----

void ResourceManager::ImageRes::DeleteResource()
{
    mImage.Release();
}

void ResourceManager::SoundRes::DeleteResource()
{
    // Releases only an id that was assigned, and only while the application and its sound manager
    // exist; resetting to -1 makes IsLoaded false, so the group can be loaded again.
    if (mSoundId >= 0 && gVexaAppBase != nullptr && gVexaAppBase->mSoundManager != nullptr)
        gVexaAppBase->mSoundManager->ReleaseSound(static_cast<unsigned int>(mSoundId));
    mSoundId = -1;
}

ResourceManager::FontRes::~FontRes() = default;

void ResourceManager::FontRes::DeleteResource()
{
    // Pointers are nulled after deletion because the destructor's DeleteMap calls DeleteResource
    // again on records that DeleteResources already unloaded.
    delete mFont;
    mFont = nullptr;
    delete mImage;
    mImage = nullptr;
}

// ---- Manager ----

ResourceManager::ResourceManager(VexaAppBase* app) : mApp(app) {}

// Each map deletes its records' resources and then the records; deleting a parser that is already
// null does nothing.
ResourceManager::~ResourceManager()
{
    DeleteMap(mImageMap);
    DeleteMap(mSoundMap);
    DeleteMap(mFontMap);
    delete mXMLParser;
}

bool ResourceManager::Fail(const std::string& error)
{
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mErrorText = error;
    if (mXMLParser != nullptr)
    {
        if (mXMLParser->GetCurrentLineNum() > 0)
            mErrorText += StrFormat(" on Line %d", mXMLParser->GetCurrentLineNum());
        if (!mXMLParser->GetFileName().empty())
            mErrorText += " in File '" + mXMLParser->GetFileName() + "'";
    }
    return false;
}

// The record stays in its map and group list, since ParseCommonResource already registered it, but
// the flag makes LoadNextResource skip it.
bool ResourceManager::Refuse(BaseRes* res, const std::string& error)
{
    res->mRefused = true;
    return Fail(error);
}

void ResourceManager::ClearError()
{
    mErrorText.clear();
    mHasFailed = false;
}

// ---- Manifest ----

bool ResourceManager::ParseResourcesFile(const std::string& file)
{
    // A parser left from an earlier call is replaced.
    delete mXMLParser;
    mXMLParser = new ManifestReader();
    // The not-found error is recorded first, and since Fail keeps only the first error, later
    // failures from the reader cannot overwrite it.
    if (!mXMLParser->OpenFile(file))
        Fail("Resource file not found: " + file);
    XMLElement element;
    // Elements before the first start tag, such as comments, are skipped.
    while (!mXMLParser->HasFailed())
    {
        if (!mXMLParser->NextElement(&element))
        {
            // The end of the file before any start tag is no reader failure: the search ends there.
            if (mXMLParser->HasFailed())
                Fail(mXMLParser->GetErrorText());
            break;
        }
        // Only the first start tag is examined: it must be ResourceManifest, and any other tag
        // ends the search with an error.
        if (element.mType == XMLElement::TYPE_START)
        {
            if (element.mValue == "ResourceManifest")
                return DoParseResources();
            break;
        }
    }
    // DoParseResources is still called, because it deletes the parser and returns !mHasFailed,
    // which is false once this error is recorded.
    Fail("Expecting ResourceManifest tag");
    return DoParseResources();
}

bool ResourceManager::DoParseResources()
{
    if (!mXMLParser->HasFailed())
    {
        XMLElement element;
        // Each top-level child must be a Resources section with an id; end tags and other element
        // types at this level are passed over until the file ends.
        while (mXMLParser->NextElement(&element))
        {
            if (element.mType == XMLElement::TYPE_START)
            {
                if (element.mValue != "Resources")
                {
                    Fail("Invalid Section '" + element.mValue + "'");
                    break;
                }
                // mCurGroup and mCurGroupList tell ParseCommonResource where each record goes.
                // operator[] creates the group's list on first use, so a second section with the
                // same id appends to the same list.
                mCurGroup = Attribute(element, "id");
                mCurGroupList = &mGroupMap[mCurGroup];
                if (mCurGroup.empty())
                {
                    Fail("No id specified.");
                    break;
                }
                // ParseResources returns false either after recording its own error or when the
                // file ends inside a section; in the latter case only a reader failure, checked
                // below, produces an error.
                if (!ParseResources())
                    break;
            }
            else if (element.mType == XMLElement::TYPE_ELEMENT)
            {
                Fail("Element Not Expected '" + element.mValue + "'");
                break;
            }
        }
    }
    // A reader error is reported only when no earlier error was recorded.
    if (mXMLParser->HasFailed())
        Fail(mXMLParser->GetErrorText());
    // Deleting the parser here means errors raised later, during loading, get no line or file
    // appended by Fail.
    delete mXMLParser;
    mXMLParser = nullptr;
    return !mHasFailed;
}

// Reads the children of one Resources section until its end tag. Each child must be a known kind
// of start tag followed directly by its end tag, since the element parsers read only attributes.
bool ResourceManager::ParseResources()
{
    XMLElement element;
    for (;;)
    {
        if (!mXMLParser->NextElement(&element))
            return false;
        if (element.mType == XMLElement::TYPE_START)
        {
            bool parsed;
            if (element.mValue == "Image")
                parsed = ParseImageResource(element);
            else if (element.mValue == "Sound")
                parsed = ParseSoundResource(element);
            else if (element.mValue == "Font")
                parsed = ParseFontResource(element);
            else if (element.mValue == "SetDefaults")
                parsed = ParseSetDefaults(element);
            else
                return Fail("Invalid Section '" + element.mValue + "'");
            if (!parsed)
                return false;
            // The element after a resource's start must be its end tag, so a resource element
            // cannot hold children.
            if (!mXMLParser->NextElement(&element))
                return false;
            if (element.mType != XMLElement::TYPE_END)
                return Fail("Unexpected element found.");
        }
        else if (element.mType == XMLElement::TYPE_ELEMENT)
            return Fail("Element Not Expected '" + element.mValue + "'");
        else if (element.mType == XMLElement::TYPE_END)
            return true;
    }
}

// Defaults last until the next SetDefaults, across sections, and an absent attribute keeps the
// previous value. The path ends in exactly one slash, so "images/" and "images" both give
// "images/"; a trailing slash is also removed from the id prefix.
bool ResourceManager::ParseSetDefaults(XMLElement& element)
{
    if (HasAttribute(element, "path"))
        mPathPrefix = RemoveTrailingSlash(Attribute(element, "path")) + "/";
    if (HasAttribute(element, "idprefix"))
        mIdPrefix = RemoveTrailingSlash(Attribute(element, "idprefix"));
    return true;
}

bool ResourceManager::ParseCommonResource(XMLElement& element, BaseRes* res, ResMap& map)
{
    // Reset on every element, so ParseRecord sees only this element's duplicate state.
    mLastWasDuplicate = false;
    const std::string path = Attribute(element, "path");
    if (path.empty())
        return Fail("No path specified.");
    res->mAttributes = element.mAttributes;
    res->mProgramSupplied = false;
    // Paths starting with '!' keep no prefix and skip the data-folder check. Only "!program" marks
    // a record the program supplies itself: loading skips it, and the getters may return an empty
    // value for it. Other forms, such as "!sys:" and "!ref:", are read by the font parser and
    // loader.
    if (path[0] == '!')
    {
        res->mPath = path;
        res->mProgramSupplied = path == "!program";
    }
    else
    {
        res->mPath = mPathPrefix + path;
        // A prefixed path that DataFilePath maps to nothing is refused.
        if (DataFilePath(res->mPath).empty())
            return Fail("Path outside the data folder: " + res->mPath);
    }
    // The id prefix applies both to an explicit id and to one taken from the path by GetFileName,
    // e.g. prefix IMAGE_ with id LOGO gives IMAGE_LOGO.
    const std::string id = HasAttribute(element, "id") ? mIdPrefix + Attribute(element, "id")
                                                       : mIdPrefix + GetFileName(res->mPath, true);
    // Group and id are set before the insert, so that on a duplicate ParseRecord can still find
    // the first record by res->mId.
    res->mGroup = mCurGroup;
    res->mId = id;
    // A duplicate id is not inserted and is not added to the group list; the caller deletes or
    // merges the record.
    if (!map.insert({id, res}).second)
    {
        mLastWasDuplicate = true;
        return Fail("Resource already defined.");
    }
    mCurGroupList->push_back(res);
    return true;
}

namespace
{
// The common part of the three element parsers: a new record is registered, or (redefinitions allowed) a
// repeated id updates the first record. Null when the element is refused.
template <typename Res>
Res* ParseRecord(ResourceManager& manager, XMLElement& element, ResourceManager::ResMap& map,
                 bool (ResourceManager::*common)(XMLElement&, ResourceManager::BaseRes*,
                                                 ResourceManager::ResMap&))
{
    // On success the map and group list hold the new record; the manager deletes it in DeleteMap.
    Res* res = new Res();
    if ((manager.*common)(element, res, map))
        return res;
    // The duplicate error was recorded by ParseCommonResource, so it is cleared here before the
    // first record takes the new element's path and attributes. That record keeps its group and
    // its place in the first section's list; the element parser then overwrites its other fields.
    if (manager.mLastWasDuplicate && manager.mAllowRedefinition)
    {
        manager.mErrorText.clear();
        manager.mHasFailed = false;
        Res* first = static_cast<Res*>(map[res->mId]);
        first->mPath = res->mPath;
        first->mAttributes = res->mAttributes;
        delete res;
        return first;
    }
    // A record that was never inserted is deleted here, and the caller stops parsing.
    delete res;
    return nullptr;
}
} // namespace

bool ResourceManager::ParseImageResource(XMLElement& element)
{
    ImageRes* res = ParseRecord<ImageRes>(*this, element, mImageMap, &ResourceManager::ParseCommonResource);
    if (res == nullptr)
        return false;
    res->mPalletize = !HasAttribute(element, "nopal");
    res->mA4R4G4B4 = HasAttribute(element, "a4r4g4b4");
    res->mDDSurface = HasAttribute(element, "ddsurface");
    // The display mode is read once at parse time: nobits3d purges only under 3D acceleration and
    // nobits2d only without it, while nobits always purges.
    const bool is3D = mApp != nullptr && mApp->Is3DAccelerated();
    res->mPurgeBits = HasAttribute(element, "nobits") || (HasAttribute(element, "nobits3d") && is3D) ||
                      (HasAttribute(element, "nobits2d") && !is3D);
    res->mA8R8G8B8 = HasAttribute(element, "a8r8g8b8");
    res->mMinSubdivide = HasAttribute(element, "minsubdivide");
    res->mLookForAlpha = !HasAttribute(element, "noalpha");
    // Like the main path, the alpha image gets the path prefix and must lie in the data folder.
    if (HasAttribute(element, "alphaimage"))
        res->mAlphaImage = mPathPrefix + Attribute(element, "alphaimage");
    if (!res->mAlphaImage.empty() && DataFilePath(res->mAlphaImage).empty())
        return Refuse(res, "Path outside the data folder: " + res->mAlphaImage);
    // Read as hexadecimal, e.g. "FF00FF"; text that does not parse leaves the earlier value.
    if (HasAttribute(element, "alphacolor"))
    {
        unsigned int color = 0;
        if (std::sscanf(Attribute(element, "alphacolor").c_str(), "%x", &color) == 1)
            res->mAlphaColor = color;
    }
    if (HasAttribute(element, "variant"))
        res->mVariant = Attribute(element, "variant");
    if (HasAttribute(element, "alphagrid"))
        res->mAlphaGrid = mPathPrefix + Attribute(element, "alphagrid");
    if (!res->mAlphaGrid.empty() && DataFilePath(res->mAlphaGrid).empty())
        return Refuse(res, "Path outside the data folder: " + res->mAlphaGrid);
    // Rows and columns default to 1, i.e. the whole picture is one cel.
    res->mRows = AttributeInt(element, "rows", 1);
    res->mCols = AttributeInt(element, "cols", 1);
    // A grid of no cels would divide by zero when cels or alpha grids are laid out; a cel is at least one
    // pixel of a picture no wider or taller than the picture readers accept.
    if (res->mRows < 1 || res->mCols < 1 || res->mRows > ImageLib::MAX_IMAGE_SIDE ||
        res->mCols > ImageLib::MAX_IMAGE_SIDE)
        return Refuse(res, "Invalid rows or cols.");

    // Names compare case-insensitively, so "Loop" and "LOOP" both select a loop, and any other
    // name refuses the record.
    int animType = AnimType_None;
    if (HasAttribute(element, "anim"))
    {
        const std::string anim = Attribute(element, "anim");
        if (strcasecmp(anim.c_str(), "none") == 0)
            animType = AnimType_None;
        else if (strcasecmp(anim.c_str(), "once") == 0)
            animType = AnimType_Once;
        else if (strcasecmp(anim.c_str(), "loop") == 0)
            animType = AnimType_Loop;
        else if (strcasecmp(anim.c_str(), "pingpong") == 0)
            animType = AnimType_PingPong;
        else
            return Refuse(res, "Invalid animation type.");
    }
    res->mAnimInfo.mAnimType = animType;
    if (animType != AnimType_None)
    {
        // The cels form a single strip either way, so the larger side is the count, e.g. rows 1
        // and cols 8 give 8 cels.
        const int celCount = std::max(res->mRows, res->mCols);
        // Without a framedelay attribute the record's current value is kept, which for a
        // redefinition is the earlier element's value.
        res->mAnimInfo.mFrameDelay = AttributeInt(element, "framedelay", res->mAnimInfo.mFrameDelay);
        const int beginDelay = AttributeInt(element, "begindelay", 0);
        const int endDelay = AttributeInt(element, "enddelay", 0);
        if (HasAttribute(element, "perframedelay"))
            ReadIntVector(Attribute(element, "perframedelay"), res->mAnimInfo.mPerFrameDelay);
        if (HasAttribute(element, "framemap"))
            ReadIntVector(Attribute(element, "framemap"), res->mAnimInfo.mFrameMap);
        // The bound is checked before Compute, so Compute never receives timing whose total
        // exceeds an int. E.g. framedelay 1000000000 over 3 frames gives a bound of 3000000000,
        // which is refused.
        if (AnimationTimeBound(res->mAnimInfo, animType, celCount, beginDelay, endDelay) > INT_MAX)
            return Refuse(res, "Invalid animation timing.");
        res->mAnimInfo.Compute(celCount, beginDelay, endDelay);
    }
    return true;
}

// Values that fail to parse keep the record's current volume or pan; DoLoadSound later applies
// only a volume of at least 0 and a pan other than 0.
bool ResourceManager::ParseSoundResource(XMLElement& element)
{
    SoundRes* res = ParseRecord<SoundRes>(*this, element, mSoundMap, &ResourceManager::ParseCommonResource);
    if (res == nullptr)
        return false;
    if (HasAttribute(element, "volume"))
    {
        double volume = 0.0;
        if (std::sscanf(Attribute(element, "volume").c_str(), "%lf", &volume) == 1)
            res->mVolume = volume;
    }
    if (HasAttribute(element, "pan"))
    {
        int pan = 0;
        if (std::sscanf(Attribute(element, "pan").c_str(), "%d", &pan) == 1)
            res->mPan = pan;
    }
    return true;
}

bool ResourceManager::ParseFontResource(XMLElement& element)
{
    FontRes* res = ParseRecord<FontRes>(*this, element, mFontMap, &ResourceManager::ParseCommonResource);
    if (res == nullptr)
        return false;
    // The glyph image path is checked as written, without the path prefix that other paths get.
    res->mImagePath = Attribute(element, "image");
    if (!res->mImagePath.empty() && DataFilePath(res->mImagePath).empty())
        return Refuse(res, "Path outside the data folder: " + res->mImagePath);
    res->mTags = Attribute(element, "tags");
    // A "!sys:" path names a system font. The remaining name needs a size of at least 1, and since
    // atoi reads it, "abc" gives 0 and is refused.
    if (res->mPath.compare(0, 5, "!sys:") == 0)
    {
        res->mIsSysFont = true;
        res->mPath = res->mPath.substr(5);
        if (!HasAttribute(element, "size"))
            return Refuse(res, "SysFont needs point size");
        res->mPointSize = std::atoi(Attribute(element, "size").c_str());
        if (res->mPointSize < 1)
            return Refuse(res, "SysFont needs point size");
        res->mBold = HasAttribute(element, "bold");
        res->mItalic = HasAttribute(element, "italic");
        res->mShadow = HasAttribute(element, "shadow");
        res->mUnderline = HasAttribute(element, "underline");
    }
    else
        res->mIsSysFont = false;
    return true;
}

// ---- Loading ----

bool ResourceManager::IsLoaded(BaseRes* res)
{
    // Loaded means the record holds a picture, a sound id other than -1, or a font, according to
    // its type; an unknown type counts as not loaded.
    switch (res->mType)
    {
    case ResType_Image:
        return static_cast<DDImage*>(static_cast<ImageRes*>(res)->mImage) != nullptr;
    case ResType_Sound:
        return static_cast<SoundRes*>(res)->mSoundId != -1;
    case ResType_Font:
        return static_cast<FontRes*>(res)->mFont != nullptr;
    }
    return false;
}

// LoadNextResource returns false both at the end and on failure, so mHasFailed tells the two
// apart; only a group loaded without error is recorded in mLoadedGroups.
bool ResourceManager::LoadResources(const std::string& group)
{
    ClearError();
    StartLoadResources(group);
    while (LoadNextResource())
    {
    }
    if (mHasFailed)
        return false;
    mLoadedGroups.insert(group);
    return true;
}

// An unknown group gets an empty list through operator[], so loading it succeeds and loads
// nothing.
void ResourceManager::StartLoadResources(const std::string& group)
{
    ClearError();
    mCurGroup = group;
    mCurGroupList = &mGroupMap[group];
    mLoadPos = mCurGroupList->begin();
    mLoadStarted = true;
}

bool ResourceManager::LoadNextResource()
{
    // Parsing leaves the last section's list chosen, but a position exists only once loading started.
    if (mHasFailed || !mLoadStarted || mCurGroupList == nullptr)
        return false;
    while (mLoadPos != mCurGroupList->end())
    {
        BaseRes* res = *mLoadPos;
        // The position moves past the record before it is loaded, so the next call starts at the
        // following record.
        ++mLoadPos;
        // Records that are program-supplied, refused or already loaded (for example by an earlier
        // load of the same group) are passed over.
        if (res->mProgramSupplied || res->mRefused || IsLoaded(res))
            continue;
        // Each call loads at most one resource and returns whether it succeeded, so a caller can
        // report progress between calls.
        switch (res->mType)
        {
        case ResType_Image:
            return DoLoadImage(static_cast<ImageRes*>(res));
        case ResType_Sound:
            return DoLoadSound(static_cast<SoundRes*>(res));
        case ResType_Font:
            return DoLoadFont(static_cast<FontRes*>(res));
        }
    }
    return false;
}

// Does nothing here; it is called after each successful load.
void ResourceManager::ResourceLoadedHook(BaseRes*) {}

std::string ResourceManager::ResourceFile(const std::string& path)
{
    // Paths starting with '!' pass through unchanged; all others go through DataFilePath.
    return !path.empty() && path[0] == '!' ? path : DataFilePath(path);
}

bool ResourceManager::DoLoadImage(ImageRes* res)
{
    // The compose colour is a global read while the picture decodes, so it is set only around this
    // call and put back to 0xFFFFFF before the result is checked.
    ImageLib::gAlphaComposeColor = static_cast<int>(res->mAlphaColor);
    bool isNew = false;
    // isNew is true only when this call created the shared picture. The alpha images are applied
    // only then, so a picture shared by several records is not processed twice.
    SharedImageRef ref = mApp->GetSharedImage(ResourceFile(res->mPath), res->mVariant, &isNew);
    ImageLib::gAlphaComposeColor = 0xFFFFFF;

    DDImage* image = ref;
    if (image == nullptr)
        return Fail(StrFormat("Failed to load image: %s", res->mPath.c_str()));
    // The loading thread finishes the picture (alpha, palette, purging) while the main thread may walk
    // every live image (a display switch): the display lock keeps the two apart.
    std::optional<AutoCrit> lock;
    // The lock is taken only when a display interface exists, and the optional holds it until the
    // function returns.
    if (mApp->mDDInterface != nullptr)
        lock.emplace(mApp->mDDInterface->mCritSect);
    if (isNew)
    {
        // On failure the record's reference stays unset, so IsLoaded still reports the record as
        // not loaded.
        if (!res->mAlphaImage.empty() && !LoadAlphaImage(res, image))
            return false;
        if (!res->mAlphaGrid.empty() && !LoadAlphaGridImage(res, image))
            return false;
    }

    image->CommitBits();
    // From here on IsLoaded is true for the record.
    res->mImage = ref;
    image->mPurgeBitsWanted = res->mPurgeBits;
    // A display surface is wanted only for pictures without partial alpha, and such pictures also
    // have their bits purged.
    if (res->mDDSurface)
    {
        image->CommitBits();
        if (!image->mHasPartialAlpha)
        {
            image->mWantDDSurface = true;
            image->mPurgeBitsWanted = true;
        }
    }
    // Without a surface the picture is palettized at once; otherwise only the wish is noted in
    // mPaletteWanted.
    if (res->mPalletize)
    {
        if (image->mSurface == nullptr)
            image->Palletize();
        else
            image->mPaletteWanted = true;
    }
    if (res->mA4R4G4B4)
        image->mTextureFlags |= TextureFlagA4R4G4B4;
    if (res->mA8R8G8B8)
        image->mTextureFlags |= TextureFlagA8R8G8B8;
    if (res->mMinSubdivide)
        image->mTextureFlags |= TextureFlagMinSubdivide;
    if (res->mAnimInfo.mAnimType != AnimType_None)
    {
        // Any animation the shared picture already had is replaced by a copy of this record's.
        delete image->mAnimInfo;
        image->mAnimInfo = new AnimInfo(res->mAnimInfo);
    }
    image->mNumRows = res->mRows;
    image->mNumCols = res->mCols;
    // Purging comes last, after every setting that works on the picture has been applied.
    if (image->mPurgeBitsWanted)
        image->PurgeBits();
    ResourceLoadedHook(res);
    return true;
}

bool ResourceManager::LoadAlphaImage(ImageRes* res, DDImage* image)
{
    // Only the low 8 bits of each alpha pixel are used; the two pictures must match in size
    // exactly.
    std::unique_ptr<ImageLib::Image> alpha(ImageLib::GetImage(ResourceFile(res->mAlphaImage), true));
    if (alpha == nullptr)
        return Fail(StrFormat("Failed to load image: %s", res->mAlphaImage.c_str()));
    if (alpha->mWidth != image->mWidth || alpha->mHeight != image->mHeight)
        return Fail(StrFormat("AlphaImage size mismatch between %s and %s", res->mPath.c_str(),
                              res->mAlphaImage.c_str()));
    uint32_t* bits = image->GetBits();
    const size_t count = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
    for (size_t i = 0; i < count; i++)
        bits[i] = (bits[i] & 0x00FFFFFFu) | ((alpha->mBits[i] & 0xFFu) << 24);
    image->BitsChanged();
    return true;
}

bool ResourceManager::LoadAlphaGridImage(ImageRes* res, DDImage* image)
{
    std::unique_ptr<ImageLib::Image> alpha(ImageLib::GetImage(ResourceFile(res->mAlphaGrid), true));
    if (alpha == nullptr)
        return Fail(StrFormat("Failed to load image: %s", res->mAlphaGrid.c_str()));
    // Integer division: a 100-pixel-wide picture with 3 columns gives 33-pixel cels, the alpha
    // picture must be exactly 33 wide, and the leftover pixel column is left untouched.
    const int celWidth = image->mWidth / res->mCols;
    const int celHeight = image->mHeight / res->mRows;
    if (alpha->mWidth != celWidth || alpha->mHeight != celHeight)
        return Fail(StrFormat("GridAlphaImage size mismatch between %s and %s", res->mPath.c_str(),
                              res->mAlphaGrid.c_str()));
    uint32_t* bits = image->GetBits();
    // The same single-cel alpha picture is written into every cel of the grid.
    for (int row = 0; row < res->mRows; row++)
        for (int col = 0; col < res->mCols; col++)
            for (int y = 0; y < celHeight; y++)
            {
                uint32_t* dest =
                    bits + static_cast<size_t>(row * celHeight + y) * static_cast<size_t>(image->mWidth) +
                    static_cast<size_t>(col * celWidth);
                const uint32_t* src = alpha->mBits + static_cast<size_t>(y) * static_cast<size_t>(celWidth);
                for (int x = 0; x < celWidth; x++)
                    dest[x] = (dest[x] & 0x00FFFFFFu) | ((src[x] & 0xFFu) << 24);
            }
    image->BitsChanged();
    return true;
}

bool ResourceManager::DoLoadSound(SoundRes* res)
{
    SoundManager* sounds = mApp->mSoundManager;
    // Without a sound manager, loading the sound fails.
    if (sounds == nullptr)
        return Fail(StrFormat("Failed to load sound: %s", res->mPath.c_str()));
    const int id = sounds->GetFreeSoundId();
    if (id < 0)
        return Fail("Out of free sound ids");
    // The stored path is passed as is, not through ResourceFile.
    if (!sounds->LoadSound(static_cast<unsigned int>(id), res->mPath))
        return Fail(StrFormat("Failed to load sound: %s", res->mPath.c_str()));
    if (res->mVolume >= 0.0)
        sounds->SetBaseVolume(static_cast<unsigned int>(id), res->mVolume);
    if (res->mPan != 0)
        sounds->SetBasePan(static_cast<unsigned int>(id), res->mPan);
    // The id is stored only after loading succeeded, so a failed sound still counts as not loaded.
    res->mSoundId = id;
    ResourceLoadedHook(res);
    return true;
}

bool ResourceManager::DoLoadFont(FontRes* res)
{
    Font* font = nullptr;
    if (res->mIsSysFont)
    {
        SysFont* sysFont =
            new SysFont(res->mPath, res->mPointSize, res->mBold, res->mItalic, res->mUnderline);
        sysFont->mDrawShadow = res->mShadow;
        font = sysFont;
    }
    else if (res->mImagePath.empty())
    {
        if (res->mPath.compare(0, 5, "!ref:") == 0)
        {
            // "!ref:" duplicates a font that is already loaded. GetFont gives null both for an
            // unknown id and for a font not yet loaded, so the referenced font must come earlier
            // in the group or in a group loaded before.
            const std::string refName = res->mPath.substr(5);
            Font* ref = GetFont(refName);
            if (ref == nullptr)
                return Fail("Ref font not found: " + refName);
            font = ref->Duplicate();
        }
        else
            font = new ImageFont(mApp, ResourceFile(res->mPath));
    }
    else
    {
        Image* glyphs = mApp->GetImage(ResourceFile(res->mImagePath), true);
        if (glyphs == nullptr)
            return Fail(StrFormat("Failed to load image: %s", res->mImagePath.c_str()));
        // The record deletes its glyph picture in DeleteResource, so any earlier picture is freed
        // before the new one replaces it.
        delete res->mImage;
        res->mImage = glyphs;
        font = new ImageFont(glyphs, ResourceFile(res->mPath));
    }

    if (ImageFont* imageFont = dynamic_cast<ImageFont*>(font))
    {
        // A font whose data did not load is refused, including a duplicate of such a font; the
        // glyph picture stays with the record.
        if (imageFont->mFontData == nullptr || !imageFont->mFontData->mLoaded)
        {
            delete font;
            return Fail(StrFormat("Failed to load font: %s", res->mPath.c_str()));
        }
        if (!res->mTags.empty())
        {
            // Split at commas and white space, empty pieces dropped; no length limit.
            size_t pos = 0;
            // E.g. "Bold, Outline" adds "Bold" and "Outline". Prepare runs only when tags were
            // given.
            while (pos < res->mTags.size())
            {
                const size_t end = res->mTags.find_first_of(", \r\n\t", pos);
                const size_t stop = end == std::string::npos ? res->mTags.size() : end;
                if (stop > pos)
                    imageFont->AddTag(res->mTags.substr(pos, stop - pos));
                // Exactly one separator is skipped, so ", " yields an empty piece in between,
                // which the stop > pos check drops.
                pos = stop + 1;
            }
            imageFont->Prepare();
        }
    }
    // A line taller than the application's window, or of a negative height, is a height no font of the
    // program can have: such a font would show at most one line where a list needs many.
    if (mApp != nullptr && (font->GetHeight() < 0 || font->GetHeight() > mApp->mHeight))
    {
        // Named at the descriptor's line that gives the height, when one does.
        ImageFont* imageFont = dynamic_cast<ImageFont*>(font);
        // A descriptor line number is available only for image fonts; 0 selects the message
        // without a line.
        const int line = imageFont != nullptr ? imageFont->HeightLine() : 0;
        // The font is deleted before the error is recorded, so the record stays unloaded.
        delete font;
        if (line > 0)
            return Fail(
                StrFormat("Font height out of range on Line %d in File '%s'", line, res->mPath.c_str()));
        return Fail(StrFormat("Font height out of range: %s", res->mPath.c_str()));
    }
    res->mFont = font;
    ResourceLoadedHook(res);
    return true;
}

// ---- Look-ups ----

SharedImageRef ResourceManager::GetImageThrow(const std::string& id)
{
    // Because Fail keeps only the first error, the exception carries an earlier error's text
    // whenever one was already recorded.
    const auto it = mImageMap.find(id);
    if (it != mImageMap.end())
    {
        ImageRes* res = static_cast<ImageRes*>(it->second);
        if (static_cast<DDImage*>(res->mImage) != nullptr)
            return res->mImage;
        // A program-supplied record still empty gives an empty reference only when
        // mAllowEmptyProgramRes is set; otherwise it is an error like an unknown id.
        if (mAllowEmptyProgramRes && res->mProgramSupplied)
            return SharedImageRef();
    }
    Fail(StrFormat("Image resource not found: %s", id.c_str()));
    throw ResourceManagerException(GetErrorText());
}

int ResourceManager::GetSoundThrow(const std::string& id)
{
    const auto it = mSoundMap.find(id);
    if (it != mSoundMap.end())
    {
        SoundRes* res = static_cast<SoundRes*>(it->second);
        if (res->mSoundId != -1)
            return res->mSoundId;
        // -1 is the same value an unloaded sound holds, so callers cannot tell an empty
        // program-supplied sound from a missing id by the result.
        if (mAllowEmptyProgramRes && res->mProgramSupplied)
            return -1;
    }
    Fail(StrFormat("Sound resource not found: %s", id.c_str()));
    throw ResourceManagerException(GetErrorText());
}

Font* ResourceManager::GetFontThrow(const std::string& id)
{
    const auto it = mFontMap.find(id);
    if (it != mFontMap.end())
    {
        FontRes* res = static_cast<FontRes*>(it->second);
        if (res->mFont != nullptr)
            return res->mFont;
        if (mAllowEmptyProgramRes && res->mProgramSupplied)
            return nullptr;
    }
    Fail(StrFormat("Font resource not found: %s", id.c_str()));
    throw ResourceManagerException(GetErrorText());
}

Font* ResourceManager::GetFont(const std::string& id)
{
    // Records no error and throws nothing: an unknown id and a font not loaded both give null.
    const auto it = mFontMap.find(id);
    return it == mFontMap.end() ? nullptr : static_cast<FontRes*>(it->second)->mFont;
}

// ---- Counting and unloading ----

int ResourceManager::CountResources(ResMap& map, const std::string& group)
{
    // An empty group counts every record, including program-supplied ones; a named group excludes
    // them. E.g. 3 images of "menu", one of them "!program", give 2 for "menu", while "" counts
    // all 3.
    if (group.empty())
        return static_cast<int>(map.size());
    int count = 0;
    for (const auto& [id, res] : map)
        if (res->mGroup == group && !res->mProgramSupplied)
            count++;
    return count;
}

int ResourceManager::GetNumImages(const std::string& group)
{
    return CountResources(mImageMap, group);
}

int ResourceManager::GetNumSounds(const std::string& group)
{
    return CountResources(mSoundMap, group);
}

int ResourceManager::GetNumFonts(const std::string& group)
{
    return CountResources(mFontMap, group);
}

int ResourceManager::GetNumResources(const std::string& group)
{
    return GetNumImages(group) + GetNumSounds(group) + GetNumFonts(group);
}

// Only the loaded resources are freed; the records stay, so the group can be loaded again. An
// empty group unloads everything.
void ResourceManager::DeleteResources(ResMap& map, const std::string& group)
{
    for (auto& [id, res] : map)
        if (group.empty() || res->mGroup == group)
            res->DeleteResource();
}

void ResourceManager::DeleteResources(const std::string& group)
{
    DeleteResources(mImageMap, group);
    DeleteResources(mSoundMap, group);
    DeleteResources(mFontMap, group);
    // With an empty group only the entry "" is removed, while the other groups stay listed as
    // loaded.
    mLoadedGroups.erase(group);
}

// Frees each record's resource and then the record itself, leaving the map empty.
void ResourceManager::DeleteMap(ResMap& map)
{
    for (auto& [id, res] : map)
    {
        res->DeleteResource();
        delete res;
    }
    map.clear();
}
} // namespace Vexa
