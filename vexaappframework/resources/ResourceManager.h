// ResourceManager: the registry of the game's images, sounds and fonts read from the resource manifest,
// loading them group by group (whole groups or one resource per call), look-ups by id, counting and
// unloading; ResourceManagerException, thrown by the throwing look-ups.
//
// Manifest ("properties\resources.xml"), XML:
//   <ResourceManifest>
//     <Resources id="group">                       any number of sections; equal names (any case) join
//       <SetDefaults path="folder" idprefix="P"/>  prefixes for the elements after it, in any section
//       <Image path="file" id="..." .../>          each element empty; attributes as below
//       <Sound path="file" id="..." volume="0.5" pan="-100"/>
//       <Font path="descriptor" id="..." tags="a,b"/>, <Font path="!sys:Face" size="12" bold/>,
//       <Font path="!ref:FONT_ID"/>, <Font path="widths.txt" image="glyphs.png"/>
//     </Resources>
//   </ResourceManifest>
// A path is the path prefix and the value, except a value beginning with '!'; "!program" marks a
// resource the program supplies itself. The id defaults to the path's file name without extension; the
// id prefix goes before it. Image attributes: nopal, a4r4g4b4, ddsurface, nobits, nobits3d, nobits2d,
// a8r8g8b8, minsubdivide, noalpha (flags: present means on, whatever the value), alphaimage, alphagrid
// (paths, prefixed), alphacolor (hex), variant, rows, cols (at least 1), anim (none, once, loop,
// pingpong), framedelay, begindelay, enddelay, perframedelay and framemap (comma lists).
//
// Errors: only the first is kept (GetErrorText); while the manifest is read it ends with " on Line N" and
// " in File 'name'". Threads: no lock; one thread at a time (the main thread at start-up and shutdown, the
// loading thread in between).
#pragma once

#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/AnimInfo.h"
#include "graphics/SharedImageRef.h"

namespace Vexa
{
class DDImage;
class Font;
class Image;
class VexaAppBase;
class XMLElement;
class XMLParser;

enum ResType
{
    ResType_Image = 0,
    ResType_Sound = 1,
    ResType_Font = 2
};

// Carries the manager's error text at the moment of the throw.
class ResourceManagerException : public std::exception
{
public:
    explicit ResourceManagerException(const std::string& what) : mWhat(what) {}

    std::string mWhat;
};

// Orders names by strcasecmp (ASCII letters without case).
struct StringLessNoCase
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// Items of a comma-separated list, each read the atoi way (0 when it holds no number); an empty text
// gives one 0, a trailing comma one more 0.
void ReadIntVector(const std::string& text, std::vector<int>& vector);

class ResourceManager
{
public:
    class BaseRes
    {
    public:
        ResType mType;
        std::string mId;    // id prefix included
        std::string mGroup; // as written in the declaring section
        std::string mPath;  // prefix applied, or the '!' path as written (a system font: its face name)
        std::map<std::string, std::string> mAttributes;
        bool mProgramSupplied = false;
        // The record stays registered when one of the element's own checks fails after the record was
        // made (bad cel counts, animation or point size); such a record is never loaded.
        bool mRefused = false;

        explicit BaseRes(ResType type) : mType(type) {}
        virtual ~BaseRes() = default;
        // Unloads the resource; the record stays.
        virtual void DeleteResource() {}
    };

    class ImageRes : public BaseRes
    {
    public:
        SharedImageRef mImage;
        std::string mAlphaImage;
        std::string mAlphaGrid;
        std::string mVariant;
        bool mLookForAlpha = true;
        bool mPalletize = true;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mDDSurface = false;
        bool mPurgeBits = false;
        bool mMinSubdivide = false;
        int mRows = 1;
        int mCols = 1;
        uint32_t mAlphaColor = 0xFFFFFF;
        AnimInfo mAnimInfo;

        ImageRes() : BaseRes(ResType_Image) {}
        void DeleteResource() override;
    };

    class SoundRes : public BaseRes
    {
    public:
        int mSoundId = -1;
        double mVolume = -1.0; // below 0: not given
        int mPan = 0;

        SoundRes() : BaseRes(ResType_Sound) {}
        void DeleteResource() override;
    };

    class FontRes : public BaseRes
    {
    public:
        Font* mFont = nullptr;   // owned
        Image* mImage = nullptr; // owned: the glyph picture of a font made from a width file
        std::string mImagePath;
        std::string mTags;
        bool mIsSysFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mPointSize = 0;

        FontRes() : BaseRes(ResType_Font) {}
        ~FontRes() override;
        void DeleteResource() override;
    };

    // Id to record, exact comparison; owns the records.
    typedef std::map<std::string, BaseRes*> ResMap;
    // Group name (without case) to its records in manifest order; does not own them.
    typedef std::list<BaseRes*> ResList;
    typedef std::map<std::string, ResList, StringLessNoCase> ResGroupMap;

    std::set<std::string, StringLessNoCase> mLoadedGroups;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    XMLParser* mXMLParser = nullptr; // only while ParseResourcesFile runs
    std::string mErrorText;
    bool mHasFailed = false;
    VexaAppBase* mApp;
    std::string mCurGroup;
    std::string mPathPrefix;
    std::string mIdPrefix;
    bool mAllowEmptyProgramRes = false;
    bool mAllowRedefinition = false;
    bool mLastWasDuplicate = false;
    ResGroupMap mGroupMap;
    ResList* mCurGroupList = nullptr;
    ResList::iterator mLoadPos; // meaningful once mLoadStarted
    bool mLoadStarted = false;  // StartLoadResources has chosen a list and a position in it

    explicit ResourceManager(VexaAppBase* app);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // ---- Virtual operations, in table order ----
protected:
    virtual bool ParseCommonResource(XMLElement& element, BaseRes* res, ResMap& map);
    virtual bool ParseSoundResource(XMLElement& element);
    virtual bool ParseImageResource(XMLElement& element);
    virtual bool ParseFontResource(XMLElement& element);
    virtual bool ParseSetDefaults(XMLElement& element);
    virtual bool ParseResources();
    virtual void DeleteResources(ResMap& map, const std::string& group);
    virtual bool DoLoadImage(ImageRes* res);
    virtual bool DoLoadFont(FontRes* res);
    virtual bool DoLoadSound(SoundRes* res);
    // The file a manifest path names in the data folder (empty for none); a program-supplied name ("!...")
    // as it is.
    static std::string ResourceFile(const std::string& path);

public:
    virtual ~ResourceManager();
    // Loads the next resource of the group chosen by StartLoadResources that needs loading; false at the
    // end of the group, on a failure (HadError tells) and before any StartLoadResources.
    virtual bool LoadNextResource();
    virtual void ResourceLoadedHook(BaseRes* res);
    virtual void StartLoadResources(const std::string& group);
    // Loads every resource of the group; true when nothing failed (the group then counts as loaded).
    virtual bool LoadResources(const std::string& group);
    // The loaded resource, or ResourceManagerException with the error text (the failure is recorded).
    virtual SharedImageRef GetImageThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);
    // Unloads the group's resources (every resource for the empty name); records stay.
    virtual void DeleteResources(const std::string& group);

    // ---- Manifest ----
    bool ParseResourcesFile(const std::string& file);
    bool DoParseResources();
    // Records the text unless an error is recorded already; always false.
    bool Fail(const std::string& error);
    std::string GetErrorText() { return mErrorText; }
    bool HadError() { return mHasFailed; }

    // ---- Loading pieces ----
    bool LoadAlphaImage(ImageRes* res, DDImage* image);
    bool LoadAlphaGridImage(ImageRes* res, DDImage* image);

    // ---- Look-ups and counts ----
    // The loaded font, or null; records nothing.
    Font* GetFont(const std::string& id);
    bool IsGroupLoaded(const std::string& group) { return mLoadedGroups.count(group) != 0; }
    // With the empty name every record of the kind, else the group's (name compared exactly) that the
    // program does not supply.
    int GetNumImages(const std::string& group);
    int GetNumSounds(const std::string& group);
    int GetNumFonts(const std::string& group);
    int GetNumResources(const std::string& group);
    // Unloads and deletes every record of the map.
    void DeleteMap(ResMap& map);

private:
    // Marks the record as never to be loaded and records the error; always false.
    bool Refuse(BaseRes* res, const std::string& error);
    void ClearError();
    static bool IsLoaded(BaseRes* res);
    int CountResources(ResMap& map, const std::string& group);
};
} // namespace Vexa
