// Loading, look-ups, counting and unloading of the resource manager: images with alpha pictures and
// alpha grids, shared images, sounds through the sound manager's interface, fonts, the throwing
// look-ups and the error that stops a group.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "HeadlessApp.h"
#include "ImageLib.h"
#include "TestEnvironment.h"
#include "display/DDImage.h"
#include "display/TextureData.h"
#include "resources/ImageFont.h"
#include "resources/ResourceManager.h"
#include "resources/SysFont.h"
#include "sound/SoundManager.h"

using Vexa::ResourceManager;

namespace
{
// Records what the resource manager asks of the sound manager; ids fill from 0 up.
class RecordingSounds : public Vexa::SoundManager
{
public:
    // Records the call before anything else, so a failed load still shows in mCalls. A name
    // containing "missing" fails without marking the id loaded, so GetFreeSoundId offers that same
    // id again.
    bool LoadSound(unsigned int id, const std::string& name) override
    {
        mCalls.push_back("load " + std::to_string(id) + " " + name);
        if (name.find("missing") != std::string::npos)
            return false;
        // Marking the id here is what makes the next GetFreeSoundId skip it; three loads in a row
        // get ids 0, 1 and 2.
        mLoaded[id] = true;
        return true;
    }
    // Frees the id for reuse. The "release" entries are what the DeleteResources check compares,
    // in call order.
    void ReleaseSound(unsigned int id) override
    {
        mCalls.push_back("release " + std::to_string(id));
        mLoaded[id] = false;
    }
    bool SetBaseVolume(unsigned int id, double volume) override
    {
        // std::to_string prints a double with six decimals, so 0.5 is recorded as "volume 2
        // 0.500000".
        mCalls.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
        return true;
    }
    bool SetBasePan(unsigned int id, int pan) override
    {
        mCalls.push_back("pan " + std::to_string(id) + " " + std::to_string(pan));
        return true;
    }
    // Returns the lowest id not marked loaded, scanning 0 to 255 to match the size of mLoaded.
    // With mFull set, the loop never runs and -1 comes back, which is how the NoFreeSoundId case
    // runs out of ids.
    int GetFreeSoundId() override
    {
        for (int id = 0; id < 256 && !mFull; id++)
            if (!mLoaded[id])
                return id;
        return -1;
    }
    // Counts the ids currently marked loaded in mLoaded, whatever mCalls holds.
    int GetNumSounds() override
    {
        int count = 0;
        for (bool loaded : mLoaded)
            count += loaded ? 1 : 0;
        return count;
    }
    // The remaining overrides only satisfy the interface: they report success or return empty
    // values and record nothing.
    bool Initialized() override { return true; }
    int LoadSound(const std::string&) override { return -1; }
    void SetVolume(double) override {}
    Vexa::SoundInstance* GetSoundInstance(unsigned int) override { return nullptr; }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return 0.0; }
    void SetMasterVolume(double) override {}
    void Flush() override {}
    void SetCooperativeWindow(WindowRef, bool) override {}
    void StopAllSounds() override {}

    // One string per call, in the order the resource manager made them: "load <id> <name>",
    // "release <id>", "volume <id> <value>" or "pan <id> <value>".
    std::vector<std::string> mCalls;
    // Set by a test to make every id look taken.
    bool mFull = false;
    // Indexed by sound id; starts all false, so the first free id is 0.
    bool mLoaded[256] = {};
};

// A data folder with pictures made by the test and a manifest; the folder is GRAVEMONT_DATA while the
// fixture lives, and the application has the recording sound manager.
class ResourceLoading : public ::testing::Test
{
protected:
    // Each test gets its own temporary data folder. The members, mManager included, are already
    // constructed when this runs, so the sound manager is handed to the application after the
    // manager exists.
    void SetUp() override
    {
        mDir = gmtest::MakeTempDir("resources");
        setenv("GRAVEMONT_DATA", mDir.c_str(), 1);
        mApp.mSoundManager = mSounds;
    }
    // Removes the variable so a later test cannot read this fixture's folder.
    void TearDown() override { unsetenv("GRAVEMONT_DATA"); }

    // A picture whose pixel (x, y) is colour(x, y), written as PNG under the data folder.
    template <typename Colour> void Picture(const std::string& name, int width, int height, Colour colour)
    {
        ImageLib::Image picture;
        picture.mWidth = width;
        picture.mHeight = height;
        // The size_t casts keep width * height from being computed in int.
        picture.mBits = new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)];
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                picture.mBits[y * width + x] = colour(x, y);
        ASSERT_TRUE(ImageLib::WritePNGImage(mDir + "/" + name, &picture));
    }

    // Wraps the given sections in the manifest root and writes it where the manager is told to
    // look. The path given is relative and is found under the data folder. Returns the parse
    // result.
    bool Parse(const std::string& sections)
    {
        std::filesystem::create_directories(mDir + "/properties");
        gmtest::WriteFile(mDir + "/properties/resources.xml",
                          "<ResourceManifest>" + sections + "</ResourceManifest>");
        return mManager.ParseResourcesFile("properties/resources.xml");
    }

    // at() throws std::out_of_range for an id with no image record. The result is null while the
    // record is not loaded.
    Vexa::DDImage* Loaded(const std::string& id)
    {
        return static_cast<ResourceManager::ImageRes*>(mManager.mImageMap.at(id))->mImage;
    }

    std::string mDir;
    gmtest::HeadlessApp mApp;
    // Handed to the application in SetUp; nothing here deletes it.
    RecordingSounds* mSounds = new RecordingSounds(); // owned by the application
    // Declared after mApp, so the application exists when the manager is built from its address.
    ResourceManager mManager{&mApp};
};

TEST_F(ResourceLoading, GroupsLoadOneResourcePerCall)
{
    Picture("a.png", 4, 4, [](int, int) { return 0xFF102030u; });
    ASSERT_TRUE(
        Parse("<Resources id=\"G\"><Image id=\"A\" path=\"a.png\"/><Image id=\"P\" path=\"!program\"/>"
              "<Image id=\"B\" path=\"a.png\"/><Sound id=\"S\" path=\"s\"/></Resources>"));
    // Nothing is queued before StartLoadResources, so this call has nothing to load.
    EXPECT_FALSE(mManager.LoadNextResource()) << "no group chosen yet";
    // The group was declared as "G"; starting it by "g" shows group names are matched without
    // case.
    mManager.StartLoadResources("g");
    // Each call that returns true has loaded one resource. The !program record P loads nothing and
    // takes no call of its own, so four records need only three calls.
    EXPECT_TRUE(mManager.LoadNextResource());
    EXPECT_TRUE(mManager.LoadNextResource()) << "the program's own record is skipped";
    EXPECT_TRUE(mManager.LoadNextResource());
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_FALSE(mManager.HadError());
    // A and B name the same path with no variant, so both records point at one image.
    EXPECT_EQ(Loaded("A"), Loaded("B")) << "same path and variant: one shared image";
    EXPECT_EQ(Loaded("P"), nullptr);
    // The sound was the first to ask for an id, so it got 0. The throwing look-up must treat 0 as
    // a valid result.
    EXPECT_EQ(mManager.GetSoundThrow("S"), 0) << "a loaded sound's id, even when it is 0";

    // A group that no section declares loads as an empty group, and it is then reported loaded
    // under any case of its name.
    EXPECT_TRUE(mManager.LoadResources("Nowhere"));
    EXPECT_TRUE(mManager.IsGroupLoaded("nowhere"));
}

// A manifest's paths name pictures of the data folder only: a relative path never one of the working folder,
// an absolute one elsewhere the picture at that place under the data folder.
TEST_F(ResourceLoading, PathsNamePicturesOfTheDataFolderOnly)
{
    // This folder becomes the working folder. Pictures written only here must never be found
    // through the manifest.
    const std::string elsewhere = gmtest::MakeTempDir("elsewhere");
    for (const std::string& folder : {elsewhere, elsewhere + "/images", mDir + "/images"})
        std::filesystem::create_directories(folder);
    ImageLib::Image picture;
    picture.mWidth = 2;
    picture.mHeight = 2;
    picture.mBits = new uint32_t[4]{0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    // Pictures written here are 2 x 2, while the data folder's copy is 3 x 3. The loaded width
    // therefore tells which file was read.
    ASSERT_TRUE(ImageLib::WritePNGImage(elsewhere + "/only-elsewhere.png", &picture));
    ASSERT_TRUE(ImageLib::WritePNGImage(elsewhere + "/images/both.png", &picture));
    // The same relative name exists in both folders; only the 3 x 3 one may load.
    Picture("images/both.png", 3, 3, [](int, int) { return 0xFF00FF00u; });

    struct Case
    {
        const char* mName;
        std::string mPath;
        // Width 2 never appears as an expectation, because the working folder's picture must never
        // be the one loaded.
        int mWidth; // of the picture loaded; 0: none loads
    };
    const Case cases[] = {
        {"absolute, outside the data folder", elsewhere + "/only-elsewhere.png", 0},
        {"relative, only in the working folder", "only-elsewhere.png", 0},
        {"relative, in both folders", "images/both.png", 3},
        {"from the data folder's root", "/images/both.png", 3},
        {"absolute, inside the data folder", mDir + "/images/both.png", 3},
    };
    // The working folder is restored after the loop.
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    // Relative paths would resolve to the working folder's pictures if the manager read them from
    // there.
    ASSERT_EQ(chdir(elsewhere.c_str()), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // A fresh manager per case. A manager keeps its first error, so one case's failure would
        // otherwise carry into the next.
        ResourceManager manager(&mApp);
        std::filesystem::create_directories(mDir + "/properties");
        gmtest::WriteFile(mDir + "/properties/resources.xml",
                          "<ResourceManifest><Resources id=\"G\"><Image id=\"I\" path=\"" + c.mPath +
                              "\"/></Resources></ResourceManifest>");
        // Even the absolute path outside the data folder parses. It is not refused here; it only
        // fails to load, because it is looked up under the data folder.
        ASSERT_TRUE(manager.ParseResourcesFile("properties/resources.xml")) << manager.GetErrorText();
        // LoadResources succeeds exactly when a picture loads, which the cases mark with a nonzero
        // width.
        EXPECT_EQ(manager.LoadResources("G"), c.mWidth != 0);
        auto* res = static_cast<ResourceManager::ImageRes*>(manager.mImageMap.at("I"));
        Vexa::DDImage* image = res->mImage;
        EXPECT_EQ(image != nullptr ? image->mWidth : 0, c.mWidth);
        if (c.mWidth == 0)
        {
            // The error repeats the path as the manifest spelled it, not the resolved one.
            EXPECT_EQ(manager.GetErrorText(), "Failed to load image: " + c.mPath);
        }
    }
    ASSERT_EQ(chdir(before), 0);
}

TEST_F(ResourceLoading, ImagesTakeCelsAnimationsAndFlags)
{
    // The left four columns hold one opaque colour and the right four a colour with partial alpha.
    // That makes two colours in all, which the palette check relies on.
    Picture("strip.png", 8, 2, [](int x, int) { return x < 4 ? 0xFFFF0000u : 0x80000000u; });
    // The path has no extension and still loads. With cols="4" and no rows, the 8 x 2 strip
    // becomes four 2 x 2 cels in one row.
    ASSERT_TRUE(Parse(
        "<Resources id=\"G\"><Image id=\"S\" path=\"strip\" cols=\"4\" anim=\"loop\" framedelay=\"2\""
        " a4r4g4b4 minsubdivide /><Image id=\"N\" path=\"strip\" variant=\"plain\" nobits /></Resources>"));
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();
    Vexa::DDImage* strip = Loaded("S");
    EXPECT_EQ(strip->mNumCols, 4);
    EXPECT_EQ(strip->mNumRows, 1);
    ASSERT_NE(strip->mAnimInfo, nullptr);
    // Loop animations are type 3; RecordsTakeTheirAttributes shows ping-pong as 2.
    EXPECT_EQ(strip->mAnimInfo->mAnimType, 3);
    // Four cels times a frame delay of 2 gives a total of 8.
    EXPECT_EQ(strip->mAnimInfo->mTotalAnimTime, 8);
    EXPECT_EQ(strip->mTextureFlags, Vexa::TextureFlagA4R4G4B4 | Vexa::TextureFlagMinSubdivide);
    EXPECT_TRUE(strip->mHasPartialAlpha);
    EXPECT_NE(strip->mPalette, nullptr) << "palettised: two colours";
    Vexa::DDImage* other = Loaded("N");
    // Same path, different variant: a separate image, and only that one gets the nobits treatment.
    EXPECT_NE(other, strip) << "another variant is another image";
    EXPECT_TRUE(other->mPurgeBitsWanted);
    // No anim attribute means no animation info at all, not an empty one.
    EXPECT_EQ(other->mAnimInfo, nullptr);
}

TEST_F(ResourceLoading, AlphaPicturesGiveTheirBlueChannelAsAlpha)
{
    Picture("face.png", 4, 2, [](int, int) { return 0xFF336699u; });
    // The blue channel of each column is x * 60, giving 0, 60, 120 and 180.
    Picture("face_alpha.png", 4, 2, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x * 60); });
    Picture("small.png", 2, 2, [](int, int) { return 0xFFFFFFFFu; });
    ASSERT_TRUE(Parse("<Resources id=\"G\"><Image id=\"F\" path=\"face.png\" alphaimage=\"face_alpha.png\"/>"
                      "<Image id=\"F2\" path=\"face.png\" alphaimage=\"small.png\"/></Resources>"));
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();
    Vexa::DDImage* face = Loaded("F");
    // F2 names the same path and variant, so it reuses F's image. Its 2 x 2 alpha picture is
    // neither checked against the image nor applied, and no size error follows.
    EXPECT_EQ(face, Loaded("F2")) << "the second record's alpha picture is not applied to the shared image";
    // Row 1 starts at index 4. For x = 2 the alpha picture's blue value 120 becomes the top byte,
    // and the colour bits stay the face's: (120 << 24) | 0x336699.
    uint32_t* bits = face->GetBits();
    for (int x = 0; x < 4; x++)
        EXPECT_EQ(bits[4 + x], (static_cast<uint32_t>(x * 60) << 24) | 0x336699u) << x;
}

TEST_F(ResourceLoading, AlphaGridCoversEveryCel)
{
    // 4 columns and 2 rows of 32 x 32 cels, plus 3 columns at the right and 1 row at the bottom that belong
    // to no cel.
    Picture("grid.png", 131, 65, [](int, int) { return 0xFF204060u; });
    // A single 32 x 32 cel whose blue channel is (x + y), at most 62. The grid copies it into
    // every cel of the image.
    Picture("cel.png", 32, 32, [](int x, int y) { return static_cast<uint32_t>((x + y) & 0xFF); });
    // 131 / 4 and 65 / 2 both give 32 by integer division, so cels are 32 x 32 and match the grid
    // picture's size.
    ASSERT_TRUE(Parse(
        "<Resources id=\"G\"><Image id=\"G\" path=\"grid.png\" rows=\"2\" cols=\"4\" alphagrid=\"cel.png\""
        " nopal /></Resources>"));
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();
    uint32_t* bits = Loaded("G")->GetBits();
    for (int cel = 0; cel < 8; cel++)
    {
        // The cel's top-left corner. For cel 5 that is x0 = 32 and y0 = 32, the second column of
        // the second row.
        const int x0 = (cel % 4) * 32, y0 = (cel / 4) * 32;
        // Checks the corners and one inner point of each cel against the grid picture's blue value
        // at the same offset.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{5, 9}, std::pair{31, 31}})
            EXPECT_EQ(bits[(y0 + y) * 131 + x0 + x] >> 24, static_cast<uint32_t>(x + y)) << "cel " << cel;
    }
    // Column 130 lies past 4 * 32 = 128, so no cel covers it and it keeps grid.png's own opaque
    // alpha.
    EXPECT_EQ(bits[10 * 131 + 130] >> 24, 0xFFu) << "right of the last whole cel";
    // Row 64 lies past 2 * 32 = 64 rows of cels, so it is also untouched.
    EXPECT_EQ(bits[64 * 131 + 10] >> 24, 0xFFu) << "below the last whole cel";
}

struct LoadErrorCase
{
    // Also serves as the test's name and selects the NoFreeSoundId setup.
    const char* mName;
    std::string mSection;
    std::string mError;
};

// Reuses the data folder, pictures and recording sounds of ResourceLoading for each parameter.
class ResourceLoadErrors : public ResourceLoading, public ::testing::WithParamInterface<LoadErrorCase>
{
};

TEST_P(ResourceLoadErrors, StopTheGroupWithTheirText)
{
    Picture("a.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    // b.png is 3 wide. For the GridSize case, a.png split into 2 columns has 2-pixel-wide cels, so
    // the grid does not match.
    Picture("b.png", 3, 4, [](int, int) { return 0xFFFFFFFFu; });
    // A font descriptor whose third line sets a height far beyond any window. Its error names that
    // line and the file.
    gmtest::WriteFile(mDir + "/tall.txt",
                      "CreateLayer Main;\nLayerSetImage Main 'a.png';\nLayerSetHeight Main 99999999;\n");
    // LAST comes after the failing record, so it shows whether loading stopped at the failure.
    ASSERT_TRUE(Parse("<Resources id=\"G\">" + GetParam().mSection +
                      "<Image id=\"LAST\" path=\"a.png\"/></Resources>"));
    // Only the NoFreeSoundId case runs out of ids; every other case has all 256 free.
    mSounds->mFull = std::string(GetParam().mName) == "NoFreeSoundId";
    EXPECT_FALSE(mManager.LoadResources("G"));
    EXPECT_EQ(mManager.GetErrorText(), GetParam().mError);
    EXPECT_FALSE(mManager.IsGroupLoaded("G"));
    EXPECT_EQ(Loaded("LAST"), nullptr) << "nothing after the failure is loaded";
    // A failure also empties the queue, so stepped loading has nothing left to do.
    EXPECT_FALSE(mManager.LoadNextResource());
}

// RefToLaterFont shows that a !ref font is resolved when it loads, in group order, so a font
// defined later is not yet found. AlphaSize compares a picture named !empty against a.png and
// reports both paths.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceLoadErrors,
    ::testing::Values(
        LoadErrorCase{"MissingPicture", "<Image id=\"I\" path=\"nothing.png\"/>",
                      "Failed to load image: nothing.png"},
        LoadErrorCase{"MissingAlphaPicture", "<Image id=\"I\" path=\"a.png\" alphaimage=\"none.png\"/>",
                      "Failed to load image: none.png"},
        LoadErrorCase{"AlphaSize", "<Image id=\"I\" path=\"!empty\" alphaimage=\"a.png\"/>",
                      "AlphaImage size mismatch between !empty and a.png"},
        LoadErrorCase{"GridSize", "<Image id=\"I\" path=\"a.png\" cols=\"2\" alphagrid=\"b.png\"/>",
                      "GridAlphaImage size mismatch between a.png and b.png"},
        LoadErrorCase{"NoFreeSoundId", "<Sound id=\"S\" path=\"s\"/>", "Out of free sound ids"},
        LoadErrorCase{"MissingSound", "<Sound id=\"S\" path=\"missing\"/>", "Failed to load sound: missing"},
        LoadErrorCase{"RefToLaterFont",
                      "<Font id=\"A\" path=\"!ref:B\"/><Font id=\"B\" path=\"!sys:Tahoma\" size=\"9\"/>",
                      "Ref font not found: B"},
        LoadErrorCase{"MissingDescriptor", "<Font id=\"A\" path=\"fonts/none.txt\"/>",
                      "Failed to load font: fonts/none.txt"},
        LoadErrorCase{"MissingGlyphPicture", "<Font id=\"A\" path=\"w.txt\" image=\"none.png\"/>",
                      "Failed to load image: none.png"},
        LoadErrorCase{"FontTallerThanTheWindow", "<Font id=\"A\" path=\"tall.txt\"/>",
                      "Font height out of range on Line 3 in File 'tall.txt'"}),
    [](const ::testing::TestParamInfo<LoadErrorCase>& info) { return std::string(info.param.mName); });

// A record whose own checks failed at parse stays registered (the parse reports the error) but a caller
// that goes on and loads its group must never load it: a cel count of 0 would divide by zero.
TEST_F(ResourceLoading, RecordsRefusedAtParseAreNeverLoaded)
{
    std::filesystem::create_directories(mDir + "/images");
    // The picture is 8 x 4, so the cases' cel counts and not the picture are what fail.
    Picture("images/b.png", 8, 4, [](int, int) { return 0xFFFFFFFFu; });
    Picture("images/small.png", 2, 2, [](int, int) { return 0xFF000000u; });
    const struct
    {
        std::string mElement;
        std::string mError;
    } cases[] = {
        {"<Image id=\"G\" path=\"images/b.png\" alphagrid=\"images/small.png\" cols=\"0\"/>",
         "Invalid rows or cols. on Line 4"},
        {"<Image id=\"G\" path=\"images/b.png\" rows=\"0\"/>", "Invalid rows or cols. on Line 4"},
        {"<Image id=\"G\" path=\"images/b.png\" anim=\"bounce\"/>", "Invalid animation type. on Line 4"},
        {"<Font id=\"G\" path=\"!sys:Tahoma\" size=\"0\"/>", "SysFont needs point size on Line 4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mElement);
        // A fresh manager per case, since a manager keeps its first error.
        ResourceManager manager(&mApp);
        std::filesystem::create_directories(mDir + "/properties");
        gmtest::WriteFile(mDir + "/properties/resources.xml",
                          "<ResourceManifest>\n<Resources id=\"Init\">\n<Image id=\"FIRST\" "
                          "path=\"images/small.png\"/>\n" +
                              c.mElement + "\n</Resources>\n</ResourceManifest>\n");
        EXPECT_FALSE(manager.ParseResourcesFile("properties/resources.xml"));
        EXPECT_EQ(manager.GetErrorText(), c.mError + " in File 'properties/resources.xml'");
        // FIRST plus the refused record. Contrast a record with no path, which the parse deletes,
        // as MissingFileAndLine12 shows.
        EXPECT_EQ(manager.GetNumResources(""), 2) << "the refused record stays registered";

        // The group still loads and reports no error; the refused record is silently skipped.
        EXPECT_TRUE(manager.LoadResources("Init")) << manager.GetErrorText();
        EXPECT_NE(static_cast<Vexa::Image*>(manager.GetImageThrow("FIRST")), nullptr);
        // rfind from position 0 is a starts-with test.
        const bool isFont = c.mElement.rfind("<Font", 0) == 0;
        if (isFont)
        {
            EXPECT_EQ(manager.GetFont("G"), nullptr);
        }
        else
        {
            EXPECT_EQ(static_cast<Vexa::DDImage*>(
                          static_cast<ResourceManager::ImageRes*>(manager.mImageMap.at("G"))->mImage),
                      nullptr);
        }
        // A record that never loaded makes the throwing look-ups throw, for fonts and images
        // alike.
        EXPECT_THROW(isFont ? static_cast<void>(manager.GetFontThrow("G"))
                            : static_cast<void>(manager.GetImageThrow("G")),
                     Vexa::ResourceManagerException);
    }
}

TEST_F(ResourceLoading, SoundsPassVolumeAndPanOnlyWhenGiven)
{
    // A gives neither value, B gives volume 0.0 and pan 0, and C gives both with pan first.
    ASSERT_TRUE(Parse("<Resources id=\"G\"><Sound id=\"A\" path=\"a\"/><Sound id=\"B\" path=\"b\" "
                      "volume=\"0.0\" pan=\"0\"/>"
                      "<Sound id=\"C\" path=\"c\" pan=\"-500\" volume=\"0.5\"/></Resources>"));
    ASSERT_TRUE(mManager.LoadResources("G"));
    // Volume 0.0 is still passed, but pan 0 is not. Volume always comes before pan, whatever the
    // attribute order. Ids follow load order: 0, 1, 2.
    EXPECT_EQ(mSounds->mCalls, (std::vector<std::string>{"load 0 a", "load 1 b", "volume 1 0.000000",
                                                         "load 2 c", "volume 2 0.500000", "pan 2 -500"}));
    mSounds->mCalls.clear();
    // Unloading releases each sound by the id it was given.
    mManager.DeleteResources("G");
    EXPECT_EQ(mSounds->mCalls, (std::vector<std::string>{"release 0", "release 1", "release 2"}));
    // After unloading, the sound counts as absent and the throwing look-up throws.
    EXPECT_THROW(mManager.GetSoundThrow("A"), Vexa::ResourceManagerException);
}

TEST_F(ResourceLoading, FontsOfEveryKind)
{
    Picture("glyphs.png", 12, 10, [](int, int) { return 0xFFFFFFFFu; });
    // A descriptor that gives 'a' width 5 and 'b' width 7, so "ab" measures 12.
    gmtest::WriteFile(mDir + "/w.txt", "3 8\na 5 b 7\n");
    // A descriptor script: its one layer draws from glyphs.png, needs tag 'a' and gives 'x' width
    // 4.
    gmtest::WriteFile(mDir + "/d.txt", "CreateLayer Main; LayerSetImage Main 'glyphs.png';"
                                       "LayerRequireTags Main ('a'); LayerSetCharWidths Main ('x') (4);");
    // The tags list mixes a comma, spaces and a tab. All three separate items, which come out
    // upper-cased.
    ASSERT_TRUE(
        Parse("<Resources id=\"G\"><Font id=\"SYS\" path=\"!sys:Tahoma\" size=\"11\" shadow />"
              "<Font id=\"REF\" path=\"!ref:SYS\"/><Font id=\"LEGACY\" path=\"w.txt\" image=\"glyphs.png\"/>"
              "<Font id=\"TAGGED\" path=\"d.txt\" tags=\"a, b\tc\"/></Resources>"));
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();
    auto* sys = dynamic_cast<Vexa::SysFont*>(mManager.GetFontThrow("SYS"));
    ASSERT_NE(sys, nullptr);
    EXPECT_TRUE(sys->mDrawShadow);
    auto* ref = dynamic_cast<Vexa::SysFont*>(mManager.GetFontThrow("REF"));
    ASSERT_NE(ref, nullptr);
    // The reference makes a new font object rather than sharing the one named.
    EXPECT_NE(ref, sys) << "a copy";
    auto* legacy = dynamic_cast<Vexa::ImageFont*>(mManager.GetFontThrow("LEGACY"));
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->StringWidth("ab"), 12);
    // A descriptor font given an image keeps that glyph picture on its record.
    EXPECT_NE(static_cast<ResourceManager::FontRes*>(mManager.mFontMap.at("LEGACY"))->mImage, nullptr);
    auto* tagged = dynamic_cast<Vexa::ImageFont*>(mManager.GetFontThrow("TAGGED"));
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->mTags, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(tagged->CharWidth('x'), 4) << "the layer needing tag A is active after the tags";
    // The non-throwing look-up returns null for an unknown id.
    EXPECT_EQ(mManager.GetFont("nothing"), nullptr);
}

TEST_F(ResourceLoading, LookUpsThrowWithTheFirstError)
{
    ASSERT_TRUE(
        Parse("<Resources id=\"G\"><Image id=\"P\" path=\"!program\"/><Font id=\"F\" path=\"!program\"/>"
              "</Resources>"));
    try
    {
        // P exists only as !program and was never loaded, so the look-up throws.
        mManager.GetImageThrow("P");
        ADD_FAILURE() << "no exception";
    }
    catch (const Vexa::ResourceManagerException& e)
    {
        EXPECT_EQ(e.mWhat, "Image resource not found: P");
    }
    try
    {
        // Q is no font at all, yet the exception carries the first error the manager recorded, not
        // a new one.
        mManager.GetFontThrow("Q");
        ADD_FAILURE() << "no exception";
    }
    catch (const Vexa::ResourceManagerException& e)
    {
        EXPECT_EQ(e.mWhat, "Image resource not found: P") << "the older error is carried";
    }
    // With this set, !program records return null instead of throwing.
    mManager.mAllowEmptyProgramRes = true;
    EXPECT_EQ(static_cast<Vexa::Image*>(mManager.GetImageThrow("P")), nullptr);
    EXPECT_EQ(mManager.GetFontThrow("F"), nullptr);
    // The flag does not cover ids with no record of that kind; P is no sound.
    EXPECT_THROW(mManager.GetSoundThrow("P"), Vexa::ResourceManagerException) << "no such sound";
}

TEST_F(ResourceLoading, CountingAndUnloadingByGroupName)
{
    Picture("a.png", 2, 2, [](int, int) { return 0xFFFFFFFFu; });
    ASSERT_TRUE(Parse(
        "<Resources id=\"Game\"><Image id=\"A\" path=\"a.png\"/><Image id=\"P\" path=\"!program\"/>"
        "<Sound id=\"S\" path=\"s\"/></Resources><Resources id=\"Other\"><Font id=\"F\" path=\"!program\"/>"
        "</Resources>"));
    // With an empty group name, all four records are counted, the two !program ones included.
    EXPECT_EQ(mManager.GetNumResources(""), 4) << "every record, the program's included";
    // Game holds three records, but its !program image P is not counted under a group name.
    EXPECT_EQ(mManager.GetNumResources("Game"), 2);
    EXPECT_EQ(mManager.GetNumImages("game"), 0) << "counting compares the name exactly";
    EXPECT_EQ(mManager.GetNumSounds("Game"), 1);
    // Other's only record is a !program font, so the count is 0.
    EXPECT_EQ(mManager.GetNumFonts("Other"), 0);

    ASSERT_TRUE(mManager.LoadResources("game")) << "loading compares without case";
    EXPECT_NE(Loaded("A"), nullptr);
    // The case-mismatched name frees nothing but still clears the group's loaded mark.
    mManager.DeleteResources("GAME");
    EXPECT_NE(Loaded("A"), nullptr) << "unloading compares the name exactly";
    EXPECT_FALSE(mManager.IsGroupLoaded("Game")) << "but the loaded mark goes";
    mManager.DeleteResources("Game");
    // The exact name frees the image but keeps the record for a later load.
    EXPECT_EQ(Loaded("A"), nullptr);
    EXPECT_EQ(mManager.GetNumResources(""), 4) << "records stay";
    ASSERT_TRUE(mManager.LoadResources("Game"));
    EXPECT_NE(Loaded("A"), nullptr) << "loaded again";
}
} // namespace
