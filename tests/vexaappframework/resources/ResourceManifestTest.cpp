// The resource manifest: the records each element makes, the prefixes, and the first error of a broken
// manifest with its line and file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "resources/ResourceManager.h"

using Vexa::ResourceManager;

namespace
{
// A data folder holding one manifest, found through GRAVEMONT_DATA while the object lives.
class ManifestFolder
{
public:
    // Creates a fresh folder, writes the manifest to properties/resources.xml inside it and points
    // GRAVEMONT_DATA at it. The destructor removes the variable again.
    explicit ManifestFolder(const std::string& manifest) : mDir(gmtest::MakeTempDir("manifest"))
    {
        std::filesystem::create_directories(mDir + "/properties");
        gmtest::WriteFile(mDir + "/properties/resources.xml", manifest);
        setenv("GRAVEMONT_DATA", mDir.c_str(), 1);
    }
    ~ManifestFolder() { unsetenv("GRAVEMONT_DATA"); }

    std::string mDir;
};

// Parses the manifest from "properties\resources.xml"; the error text, "" when it parsed.
std::string ParseManifest(ResourceManager& manager, const std::string& manifest)
{
    // The folder lives only for this call, so the variable is gone once the parse returns.
    ManifestFolder folder(manifest);
    // The path uses a backslash; it is still found under the data folder.
    const bool parsed = manager.ParseResourcesFile("properties\\resources.xml");
    // Parsing succeeds exactly when no error text was set.
    EXPECT_EQ(parsed, manager.GetErrorText().empty()) << manager.GetErrorText();
    // The parser is released after every parse, whether it failed or not.
    EXPECT_EQ(manager.mXMLParser, nullptr);
    return manager.GetErrorText();
}

std::string Section(const std::string& body)
{
    return "<ResourceManifest>\n<Resources id=\"Game\">\n" + body + "</Resources>\n</ResourceManifest>\n";
}

// Unlike at(), gives null for an id with no image record.
ResourceManager::ImageRes* Image(ResourceManager& manager, const std::string& id)
{
    const auto it = manager.mImageMap.find(id);
    return it == manager.mImageMap.end() ? nullptr : static_cast<ResourceManager::ImageRes*>(it->second);
}

struct ErrorCase
{
    const char* mName;
    std::string mManifest;
    std::string mError; // without the " in File" suffix
};

// The file name is echoed as passed, backslash included.
const std::string kSuffix = " in File 'properties\\resources.xml'";

class ManifestErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(ManifestErrors, GiveTheFirstErrorWithItsLine)
{
    gmtest::HeadlessApp app;
    ResourceManager manager(&app);
    EXPECT_EQ(ParseManifest(manager, GetParam().mManifest), GetParam().mError + kSuffix);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestErrors,
    ::testing::Values(
        ErrorCase{"RootMissing", "<?xml version=\"1.0\"?>\n<Manifest/>\n",
                  "Expecting ResourceManifest tag on Line 2"},
        ErrorCase{"EmptyFile", "", "Expecting ResourceManifest tag on Line 1"},
        ErrorCase{"CommentsOnly", "<!-- a -->\n<!-- b -->\n", "Expecting ResourceManifest tag on Line 3"},
        ErrorCase{"SectionWithoutId", "<ResourceManifest>\n<Resources>\n", "No id specified. on Line 2"},
        ErrorCase{"OtherSection", "<ResourceManifest>\n\n<Fonts id=\"x\"/>\n",
                  "Invalid Section 'Fonts' on Line 3"},
        ErrorCase{"TextAtTop", "<ResourceManifest>\nhello\n<Resources id=\"x\"/>",
                  "Element Not Expected 'hello' on Line 3"},
        ErrorCase{"OtherElement", Section("<Bitmap path=\"a\"/>\n"), "Invalid Section 'Bitmap' on Line 3"},
        ErrorCase{"TextInSection", Section("words\n<Image path=\"a\"/>\n"),
                  "Element Not Expected 'words' on Line 4"},
        ErrorCase{"NoPath", Section("<Image id=\"IMAGE_A\"/>\n"), "No path specified. on Line 3"},
        ErrorCase{"Repeated", Section("<Image path=\"a\"/>\n<Image path=\"dir/a.png\"/>\n"),
                  "Resource already defined. on Line 4"},
        ErrorCase{"ProgramTwice", Section("<Sound path=\"!program\"/>\n<Sound path=\"!program\"/>\n"),
                  "Resource already defined. on Line 4"},
        ErrorCase{"BadAnimation", Section("<Image path=\"a\" anim=\"bounce\"/>\n"),
                  "Invalid animation type. on Line 3"},
        ErrorCase{"SysFontWithoutSize", Section("<Font path=\"!sys:Arial\"/>\n"),
                  "SysFont needs point size on Line 3"},
        ErrorCase{"SysFontSizeZero", Section("<Font path=\"!sys:Arial\" size=\"0\"/>\n"),
                  "SysFont needs point size on Line 3"},
        ErrorCase{"NoCelRows", Section("<Image path=\"a\" rows=\"0\"/>\n"),
                  "Invalid rows or cols. on Line 3"},
        ErrorCase{"NegativeCelCols", Section("<Image path=\"a\" cols=\"-2\" alphagrid=\"g\"/>\n"),
                  "Invalid rows or cols. on Line 3"},
        ErrorCase{"CelGridBeyondAnyPicture", Section("<Image path=\"a\" rows=\"16385\"/>\n"),
                  "Invalid rows or cols. on Line 3"},
        ErrorCase{"AnimationTooLong",
                  Section("<Image path=\"a\" cols=\"4\" anim=\"loop\" framedelay=\"1000000000\"/>\n"),
                  "Invalid animation timing. on Line 3"},
        ErrorCase{"CommentInElement", Section("<Image path=\"a\"><!-- note --></Image>\n"),
                  "Unexpected element found. on Line 3"},
        // A manifest's paths name files of the data folder only, whatever their spelling.
        ErrorCase{"PathClimbingOut", Section("<Image path=\"images/../../a\"/>\n"),
                  "Path outside the data folder: images/../../a on Line 3"},
        ErrorCase{"AbsolutePathClimbingOut", Section("<Sound path=\"/etc/../../a\"/>\n"),
                  "Path outside the data folder: /etc/../../a on Line 3"},
        ErrorCase{"PrefixClimbingOut", Section("<SetDefaults path=\"..\"/>\n<Font path=\"f.txt\"/>\n"),
                  "Path outside the data folder: ../f.txt on Line 4"},
        ErrorCase{"AlphaImageOutside", Section("<Image path=\"a\" alphaimage=\"..\\b\"/>\n"),
                  "Path outside the data folder: ..\\b on Line 3"},
        ErrorCase{"AlphaGridOutside", Section("<Image path=\"a\" alphagrid=\"g/../../g\"/>\n"),
                  "Path outside the data folder: g/../../g on Line 3"},
        ErrorCase{"FontPictureOutside", Section("<Font path=\"f.txt\" image=\"../f.png\"/>\n"),
                  "Path outside the data folder: ../f.png on Line 3"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.mName); });

TEST(ResourceManifest, MissingFileAndLine12)
{
    gmtest::HeadlessApp app;
    {
        ResourceManager manager(&app);
        // A missing file's error has no line or file suffix.
        EXPECT_FALSE(manager.ParseResourcesFile("no/such/manifest.xml"));
        EXPECT_EQ(manager.GetErrorText(), "Resource file not found: no/such/manifest.xml");
        EXPECT_TRUE(manager.HadError());
    }
    std::string body;
    for (int line = 3; line < 12; line++)
        body += "<Image path=\"p" + std::to_string(line) + "\"/>\n";
    body += "<Sound id=\"SOUND_X\"/>\n";
    ResourceManager manager(&app);
    EXPECT_EQ(ParseManifest(manager, Section(body)), "No path specified. on Line 12" + kSuffix);
    // The nine images parsed before the failure stay registered.
    EXPECT_EQ(manager.mImageMap.size(), 9u) << "records before the failure stay";
    EXPECT_TRUE(manager.mSoundMap.empty()) << "the refused record is deleted";
}

TEST(ResourceManifest, RecordsTakeTheirAttributes)
{
    gmtest::HeadlessApp app;
    ResourceManager manager(&app);
    // Flags such as nobits, noalpha, nopal, minsubdivide, a8r8g8b8, bold and italic take effect by
    // their presence, whatever value they carry: "false", "", "0", "x" and "no" all set them. The
    // idprefix and path of the latest SetDefaults apply to each record after it.
    ASSERT_EQ(
        ParseManifest(manager,
                      Section("<SetDefaults path=\"images\" idprefix=\"IMAGE_\"/>\n"
                              "<Image path=\"logo.png\" nobits=\"false\" noalpha=\"\" nopal=\"1\"/>\n"
                              "<Image id=\"ANIM\" path=\"anim\" rows=\"2\" cols=\"4\" anim=\"PingPong\""
                              " framedelay=\"3\" perframedelay=\"5,,7\" alphacolor=\"FF0000\"/>\n"
                              "<Image id=\"LOOP\" path=\"loop\" cols=\"3\" anim=\"Loop\" framemap=\"2,1,\""
                              " alphacolor=\"0xFF0000\" alphaimage=\"a_\" alphagrid=\"g\" variant=\"v\""
                              " a4r4g4b4 a8r8g8b8=\"x\" minsubdivide=\"0\" ddsurface />\n"
                              "<SetDefaults path=\"sounds\\\" idprefix=\"\"/>\n"
                              "<Sound path=\"click.wav\" volume=\"loud\" pan=\"-200\"/>\n"
                              "<Sound id=\"quiet\" path=\"q\" volume=\"0.25\"/>\n"
                              "<Font path=\"!sys:Arial\" size=\"12\" bold italic=\"no\" shadow underline />\n"
                              "<Font id=\"F\" path=\"f.txt\" image=\"glyphs.png\" tags=\"a,b\"/>\n"
                              "<SetDefaults path=\"\"/>\n"
                              "<Image path=\"x\"/>\n")),
        "");
    const ResourceManager::ImageRes* logo = Image(manager, "IMAGE_logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->mPath, "images/logo.png");
    EXPECT_EQ(logo->mGroup, "Game");
    EXPECT_TRUE(logo->mPurgeBits);
    EXPECT_FALSE(logo->mLookForAlpha);
    EXPECT_FALSE(logo->mPalletize);
    // With no alphacolor given, the default is 0xFFFFFF.
    EXPECT_EQ(logo->mAlphaColor, 0xFFFFFFu);
    EXPECT_EQ(logo->mAttributes.at("nobits"), "false");

    const ResourceManager::ImageRes* anim = Image(manager, "IMAGE_ANIM");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->mRows, 2);
    EXPECT_EQ(anim->mCols, 4);
    EXPECT_EQ(anim->mAnimInfo.mAnimType, 2);
    EXPECT_EQ(anim->mAnimInfo.mFrameDelay, 3);
    ASSERT_GE(anim->mAnimInfo.mPerFrameDelay.size(), 3u);
    // In "5,,7" the empty item reads 0 and is then replaced by the frame delay 3.
    EXPECT_EQ(
        std::vector<int>(anim->mAnimInfo.mPerFrameDelay.begin(), anim->mAnimInfo.mPerFrameDelay.begin() + 3),
        (std::vector<int>{5, 3, 7}))
        << "the empty item reads 0, then takes the frame delay";
    // With rows 2 and cols 4, ping-pong runs over 4 cels: up 0 to 3, then back 2 and 1 without
    // repeating the ends.
    EXPECT_EQ(anim->mAnimInfo.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}))
        << "ping-pong over max(rows, cols) cels";
    EXPECT_EQ(anim->mAlphaColor, 0xFF0000u);

    const ResourceManager::ImageRes* loop = Image(manager, "IMAGE_LOOP");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->mAnimInfo.mAnimType, 3);
    // framemap "2,1," keeps its trailing empty item as 0.
    EXPECT_EQ(loop->mAnimInfo.mFrameMap, (std::vector<int>{2, 1, 0}));
    // "FF0000" and "0xFF0000" both read as the same hexadecimal colour.
    EXPECT_EQ(loop->mAlphaColor, 0xFF0000u);
    EXPECT_EQ(loop->mAlphaImage, "images/a_");
    EXPECT_EQ(loop->mAlphaGrid, "images/g");
    EXPECT_EQ(loop->mVariant, "v");
    EXPECT_TRUE(loop->mA4R4G4B4 && loop->mA8R8G8B8 && loop->mMinSubdivide && loop->mDDSurface);
    EXPECT_FALSE(loop->mPurgeBits);

    auto* click = static_cast<ResourceManager::SoundRes*>(manager.mSoundMap.at("click"));
    EXPECT_EQ(click->mPath, "sounds/click.wav") << "one trailing backslash is dropped";
    EXPECT_EQ(click->mVolume, -1.0) << "a volume that is no number stays unset";
    EXPECT_EQ(click->mPan, -200);
    EXPECT_EQ(static_cast<ResourceManager::SoundRes*>(manager.mSoundMap.at("quiet"))->mVolume, 0.25);

    // A system font with no id gets its full path as id, and the record keeps only the name after
    // "!sys:".
    auto* sys = static_cast<ResourceManager::FontRes*>(manager.mFontMap.at("!sys:Arial"));
    EXPECT_TRUE(sys->mIsSysFont);
    EXPECT_EQ(sys->mPath, "Arial");
    EXPECT_EQ(sys->mPointSize, 12);
    EXPECT_TRUE(sys->mBold && sys->mItalic && sys->mShadow && sys->mUnderline);
    auto* legacy = static_cast<ResourceManager::FontRes*>(manager.mFontMap.at("F"));
    EXPECT_FALSE(legacy->mIsSysFont);
    // The font path takes the prefix "sounds\" with its trailing backslash turned into one slash.
    EXPECT_EQ(legacy->mPath, "sounds/f.txt");
    EXPECT_EQ(legacy->mImagePath, "glyphs.png") << "the glyph picture takes no prefix";
    EXPECT_EQ(legacy->mTags, "a,b");

    EXPECT_EQ(Image(manager, "x")->mPath, "/x") << "an empty SetDefaults path leaves the prefix \"/\"";
    // The group list is keyed by the lower-cased name and holds eight records; SetDefaults
    // elements make none.
    EXPECT_EQ(manager.mGroupMap.at("game").size(), 8u);
}

TEST(ResourceManifest, GroupsIdsAndKinds)
{
    gmtest::HeadlessApp app;
    ResourceManager manager(&app);
    ASSERT_EQ(
        ParseManifest(
            manager,
            "<ResourceManifest>\n"
            "<Resources id=\"Game\"><Image id=\"A\" path=\"a\"/><Sound id=\"A\" path=\"a\"/></Resources>\n"
            "<!-- between sections -->\n"
            "<Resources id=\"game\"><Image id=\"a\" path=\"b\"/><?note here?></Resources>\n"
            "</ResourceManifest>\n"),
        "");
    // An image and a sound may share an id, and image ids "A" and "a" are two records.
    EXPECT_EQ(manager.mImageMap.size(), 2u) << "ids differing in case are two resources";
    ASSERT_EQ(manager.mGroupMap.size(), 1u) << "sections named Game and game fill one list";
    const ResourceManager::ResList& list = manager.mGroupMap.begin()->second;
    ASSERT_EQ(list.size(), 3u);
    // The one list keeps each record's section name as that section spelled it.
    EXPECT_EQ(list.front()->mGroup, "Game");
    EXPECT_EQ(list.back()->mGroup, "game");
    EXPECT_EQ(list.back()->mId, "a");
}

TEST(ResourceManifest, TruncatedManifestKeepsItsRecords)
{
    gmtest::HeadlessApp app;
    ResourceManager manager(&app);
    // No closing tags at all: the parse reports no error and keeps the image read before the end.
    EXPECT_EQ(ParseManifest(manager, "<ResourceManifest><Resources id=\"G\"><Image path=\"a\"/>"), "");
    EXPECT_EQ(manager.mImageMap.size(), 1u);
}

TEST(ResourceManifest, RedefinitionUpdatesTheFirstRecordWhenAllowed)
{
    gmtest::HeadlessApp app;
    ResourceManager manager(&app);
    // With this set, a repeated id updates the first record in place instead of failing.
    manager.mAllowRedefinition = true;
    ASSERT_EQ(
        ParseManifest(
            manager,
            Section("<Image id=\"A\" path=\"first\"/>\n<Image id=\"A\" path=\"second\" rows=\"2\"/>\n")),
        "");
    const ResourceManager::ImageRes* res = Image(manager, "A");
    EXPECT_EQ(res->mPath, "second");
    EXPECT_EQ(res->mRows, 2);
    // The update adds no second entry to the group list.
    EXPECT_EQ(manager.mGroupMap.at("Game").size(), 1u);
}

TEST(ResourceManifest, AFailedManifestFailsLaterReadsToo)
{
    gmtest::HeadlessApp app;
    ResourceManager manager(&app);
    // Fails with "No path specified"; the returned text is not needed here.
    ParseManifest(manager, Section("<Image/>\n"));
    // Created after the first folder was destroyed, so GRAVEMONT_DATA now points at a good
    // manifest.
    ManifestFolder folder(Section("<Image path=\"fine\"/>\n"));
    EXPECT_FALSE(manager.ParseResourcesFile("properties\\resources.xml"));
    EXPECT_EQ(manager.GetErrorText(), "No path specified. on Line 3" + kSuffix) << "the first error stays";
}

TEST(ResourceManifest, ReadIntVectorItems)
{
    // Items are split at commas. Leading spaces and a sign are accepted and trailing junk is
    // ignored, while text that is no number and empty items read 0. "" gives one 0 and "," gives
    // two.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"", {0}}, {"4", {4}}, {"1,2,", {1, 2, 0}}, {" -3, +4x,z", {-3, 4, 0}}, {",", {0, 0}}};
    for (const auto& [text, expected] : cases)
    {
        // Starting with 99 shows the call replaces the vector's contents rather than appending.
        std::vector<int> values{99};
        Vexa::ReadIntVector(text, values);
        EXPECT_EQ(values, expected) << "\"" << text << "\"";
    }
}
} // namespace
