// Image font data: every descriptor command with its parameter rules and errors, the images named by a
// descriptor, the error message, and legacy width files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FontFixtures.h"
#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "display/DDImage.h"
#include "graphics/Image.h"

using fontfixtures::RecordingFontData;

namespace
{
using fontfixtures::Code;

// One parameterised case: the commands run after a layer Main exists, the errors they must raise
// in order, and an optional check on the resulting data.
struct CommandCase
{
    // Becomes the case's test name through the last argument of the instantiation.
    const char* mName;
    std::vector<std::string> mCommands;
    std::vector<std::string> mErrors;
    std::function<void(RecordingFontData&)> mCheck;
};

class FontCommands : public ::testing::TestWithParam<CommandCase>
{
};

// Creating Main first gives every case a layer to address. The Run results are ignored, and errors
// are judged by mErrors alone.
TEST_P(FontCommands, TakeEffectOrReportTheirError)
{
    RecordingFontData data;
    data.Run({"CreateLayer Main"});
    data.Run(GetParam().mCommands);
    EXPECT_EQ(data.mErrors, GetParam().mErrors);
    // Cases whose errors already say all they test leave mCheck null.
    if (GetParam().mCheck)
        GetParam().mCheck(data);
}

// Compared verbatim with what the font data reports for a parameter of the wrong kind.
const char* const kType = "Invalid Paramater Type";

// Names that are immediates (5X starts with a digit, 'A' is quoted) cannot be defined. An integer
// parameter takes no define, so H fails, but command names and layer names ignore case and 0x10
// reads as 16. Draw mode 2 is refused while 1 is kept. LayerSetImageMap needs the layer's image to
// be set first.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontCommands,
    ::testing::Values(
        CommandCase{"DefineRefusesImmediateNames", {"Define 5X 3", "Define 'A' 3"}, {kType, kType}, nullptr},
        CommandCase{"DefineReplaces",
                    {"Define A (1 'two' (3))", "Define B A", "Define C 'q'", "Define A 3"},
                    {},
                    [](RecordingFontData& d)
                    {
                        // Lookup ignores case, and the last Define of A replaced its list with 3.
                        EXPECT_EQ(d.DataElementToString(d.Dereference("a")), "3");
                        // B took a copy of A's list when it was defined, and the list's elements
                        // were resolved then: 'two' lost its quotes, unlike the single 'q' in C.
                        // Defining a list resolves each element, which is why (x) fails in the
                        // next case.
                        EXPECT_EQ(d.DataElementToString(d.Dereference("B")), "(1, two, (3))")
                            << "copied when defined";
                        EXPECT_EQ(d.DataElementToString(d.Dereference("C")), "'q'") << "quotes kept";
                    }},
        CommandCase{"DefineOfUnknownNameInList", {"Define A (x)"}, {"Unable to Dereference \"x\""}, nullptr},
        CommandCase{"SpanRects",
                    {"CreateHorzSpanRectList R (10 20 0 30) (5 6 7)"},
                    {},
                    [](RecordingFontData& d)
                    {
                        // x starts at 10 and each next x adds the previous width: 10 + 5 = 15,
                        // then 15 + 6 = 21. The widths come from the second list, while y 20 and
                        // height 30 come from the first; the next case shows that the first list
                        // needs four numbers.
                        EXPECT_EQ(d.DataElementToString(d.Dereference("R")),
                                  "((10, 20, 5, 30), (15, 20, 6, 30), (21, 20, 7, 30))");
                    }},
        CommandCase{"SpanRectsNeedFourNumbers", {"CreateHorzSpanRectList R (10 20 0) (5)"}, {kType}, nullptr},
        CommandCase{"IntsAreLiteral",
                    {"Define H 5", "LayerSetHeight Main H", "layersetheight MAIN 0x10"},
                    {kType},
                    [](RecordingFontData& d) { EXPECT_EQ(d.Layer("MAIN").mHeight, 16); }},
        CommandCase{
            "CountAndLayerChecks",
            {"LayerSetHeight Main", "LayerSetHeight Ghost 3", "LayerSetHeight (Main) 3", "Frobnicate 1"},
            {"Invalid Number of Parameters", "Undefined Layer", kType, kType, "Unknown Command"},
            nullptr},
        CommandCase{"DrawMode",
                    {"LayerSetDrawMode Main 2", "LayerSetDrawMode Main 1"},
                    {kType},
                    [](RecordingFontData& d) { EXPECT_EQ(d.Layer("MAIN").mDrawMode, 1); }},
        CommandCase{"Colours",
                    {"LayerSetColorMult Main (1 0.5 0 1)", "LayerSetColorAdd Main 0x00FF0000",
                     "LayerSetColorMult Main (1 0 0)"},
                    {kType},
                    [](RecordingFontData& d)
                    {
                        // 0.5 of 255 is 127.5 and is kept as 127. The three-number multiplier was
                        // refused and left the first one in place.
                        EXPECT_EQ(d.Layer("MAIN").mColorMult, Vexa::Color(255, 127, 0, 255));
                        EXPECT_EQ(d.Layer("MAIN").mColorAdd, Vexa::Color(255, 0, 0, 255));
                    }},
        CommandCase{"TagsAreStrings",
                    {"LayerRequireTags Main (bold)", "LayerRequireTags Main ('bold' \"Big\")",
                     "LayerExcludeTags Main ('x')"},
                    {"Unable to Dereference \"bold\"", kType},
                    [](RecordingFontData& d)
                    {
                        // Quoted tags of either kind are kept in capitals, while the unquoted bold
                        // is looked up as a define and fails.
                        EXPECT_EQ(d.Layer("MAIN").mRequiredTags, (std::vector<std::string>{"BOLD", "BIG"}));
                        EXPECT_EQ(d.Layer("MAIN").mExcludedTags, (std::vector<std::string>{"X"}));
                    }},
        CommandCase{"CharMap",
                    {"SetCharMap ('a' 'b') ('A')", "SetCharMap ('ab' 'c') ('A' 'C')"},
                    {"List Size Mismatch", kType},
                    [](RecordingFontData& d)
                    {
                        // 'ab' is not a single character, yet 'c' after it is mapped, so a bad
                        // pair is skipped and the rest are applied. The first command, with two
                        // keys and one value, changed nothing.
                        EXPECT_EQ(d.mCharMap[Code('c')], 'C') << "the good entry is applied";
                        // 'a' was never mapped and still maps to itself.
                        EXPECT_EQ(d.mCharMap[Code('a')], 'a');
                    }},
        CommandCase{"PerCharacterLists",
                    {"LayerSetCharWidths Main ('a' 'bb' 'c') (4 5 6)", "LayerSetCharOrders Main ('a') (-3)",
                     "LayerSetCharOffsets Main ('a' 'c') ((1 2) (3))", "LayerSetCharWidths Main ('a') (1 2)"},
                    {kType, kType, "List Size Mismatch"},
                    [](RecordingFontData& d)
                    {
                        // 'bb' is skipped while 'a' and 'c' take 4 and 6. The last width command,
                        // whose lists differ in length, is refused whole, so 'a' keeps 4 rather
                        // than 1.
                        EXPECT_EQ(d.Layer("MAIN").mCharData[Code('a')].mWidth, 4);
                        EXPECT_EQ(d.Layer("MAIN").mCharData[Code('c')].mWidth, 6);
                        EXPECT_EQ(d.Layer("MAIN").mCharData[Code('a')].mOrder, -3);
                        // The pair (1 2) is applied, while the one-number (3) for 'c' raised the
                        // type error.
                        EXPECT_EQ(d.Layer("MAIN").mCharData[Code('a')].mOffset.mX, 1);
                        EXPECT_EQ(d.Layer("MAIN").mCharData[Code('a')].mOffset.mY, 2);
                    }},
        CommandCase{"Kerning",
                    {"LayerSetKerningPairs Main ('AV' 'Vo' 'A') (-2 200 1)"},
                    {kType},
                    [](RecordingFontData& d)
                    {
                        // A pair is kept in the first character's data under the second character.
                        // The one-character 'A' raised the type error.
                        EXPECT_EQ(d.Layer("MAIN").mCharData[Code('A')].mKerningOffsets[Code('V')], -2);
                        // 200 becomes 200 - 256 = -56.
                        EXPECT_EQ(d.Layer("MAIN").mCharData[Code('V')].mKerningOffsets[Code('o')], -56)
                            << "kept in 8 signed bits";
                    }},
        CommandCase{"NumbersOfALayer",
                    {"LayerPointRange Main 8 20", "LayerSetPointSize Main 16", "LayerSetAscent Main 11",
                     "LayerSetAscentPadding Main 2", "LayerSetLineSpacingOffset Main -1",
                     "LayerSetSpacing Main 3", "LayerSetBaseOrder Main 7", "LayerSetOffset Main (4 -5)",
                     "LayerSetOffset Main (4)", "SetDefaultPointSize 14"},
                    {kType},
                    [](RecordingFontData& d)
                    {
                        const Vexa::FontLayer& l = d.Layer("MAIN");
                        // The values are listed in the order of the commands. The one-number
                        // offset (4) was refused, leaving (4, -5).
                        EXPECT_EQ(
                            std::vector<int>({l.mMinPointSize, l.mMaxPointSize, l.mPointSize, l.mAscent,
                                              l.mAscentPadding, l.mLineSpacingOffset, l.mSpacing,
                                              l.mBaseOrder, l.mOffset.mX, l.mOffset.mY, d.mDefaultPointSize}),
                            std::vector<int>({8, 20, 16, 11, 2, -1, 3, 7, 4, -5, 14}));
                    }},
        CommandCase{"LayersByName",
                    {"LayerSetHeight Main 9", "CreateLayer main", "LayerSetHeight MAIN 4",
                     "CreateLayerFrom Copy Main"},
                    {"Layer Already Exists"},
                    [](RecordingFontData& d)
                    {
                        // "CreateLayer main" fails because names ignore case, but a third layer
                        // was still appended: Main, the unnamed one, and Copy.
                        ASSERT_EQ(d.mLayers.size(), 3u) << "the layer of a taken name stays, unnamed";
                        // So LayerSetHeight MAIN reached the first layer, and CreateLayerFrom then
                        // copied its height of 4.
                        EXPECT_EQ(d.mLayers.front().mHeight, 4) << "the name keeps naming the first layer";
                        EXPECT_EQ(d.Layer("COPY").mHeight, 4);
                        // The copied layer points back to the font data that holds it.
                        EXPECT_EQ(d.mLayers.back().mFontData, &d);
                    }},
        CommandCase{"ImageMapWithoutImage",
                    {"LayerSetImageMap Main ('a') ((0 0 8 8))"},
                    {"Layer image not set"},
                    nullptr}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.mName); });

// A descriptor and its glyph picture in a folder of their own.
class FontFiles : public ::testing::Test
{
protected:
    // A 16 x 8 white picture, so rectangles can be checked against its bounds.
    void SetUp() override
    {
        mDir = gmtest::MakeTempDir("fontdata");
        ASSERT_TRUE(fontfixtures::WritePicture(mDir + "/glyphs.png", 16, 8, 0xFFFFFFFF));
    }
    // Every call rewrites the same font.txt and returns its path.
    std::string Write(const std::string& text)
    {
        gmtest::WriteFile(mDir + "/font.txt", text);
        return mDir + "/font.txt";
    }

    gmtest::HeadlessApp mApp;
    std::string mDir;
};

TEST_F(FontFiles, ImagesComeFromTheDescriptorsFolder)
{
    RecordingFontData data;
    // The image is named by a bare word, by a quoted string and by a define holding the quoted
    // name, and each is found beside the descriptor. Mapping 'b' again after its offset (0 4)
    // gives the default height of 9 checked below.
    EXPECT_TRUE(data.Load(&mApp, Write("CreateLayer A; LayerSetImage A glyphs.png;"
                                       "CreateLayer B; LayerSetImage B 'glyphs.png';"
                                       "Define G 'glyphs.png'; CreateLayer C; LayerSetImage C G;"
                                       "LayerSetImageMap A ('a' 'b') ((0 0 8 8) (8 2 8 5));"
                                       "LayerSetCharOffsets A ('b') ((0 4));"
                                       "LayerSetImageMap A ('b') ((8 2 8 5));")));
    EXPECT_TRUE(data.mLoaded) << (data.mErrors.empty() ? "" : data.mErrors[0]);
    Vexa::Image* a = data.Layer("A").mImage;
    ASSERT_NE(a, nullptr);
    // Naming one file three ways yields a single loaded picture that the layers share.
    EXPECT_EQ(a, static_cast<Vexa::Image*>(data.Layer("B").mImage)) << "one shared picture";
    EXPECT_EQ(a, static_cast<Vexa::Image*>(data.Layer("C").mImage));
    EXPECT_EQ(data.Layer("A").mCharData[Code('b')].mImageRect, Vexa::TRect<int>(8, 2, 8, 5));
    // 'b' is 5 high with a y offset of 4, so 9 beats the 8 of 'a'.
    EXPECT_EQ(data.Layer("A").mDefaultHeight, 9) << "tallest rectangle height plus its glyph offset";
    EXPECT_FALSE(data.Load(&mApp, mDir + "/font.txt")) << "loaded once only";
}

TEST_F(FontFiles, RectanglesOutsideThePictureStopTheDescriptor)
{
    // Against the 16 x 8 picture, 9 + 8 = 17 runs past the width and 1 + 8 = 9 past the height.
    // The other rectangles have a negative x, width or height.
    for (const char* rect : {"(9 0 8 8)", "(0 1 4 8)", "(-1 0 2 2)", "(4 0 -2 4)", "(0 0 4 -1)"})
    {
        RecordingFontData data;
        // The result of Load is not checked; mLoaded and the errors tell the outcome.
        data.Load(&mApp, Write(std::string("CreateLayer A; LayerSetImage A 'glyphs.png';") +
                               "LayerSetImageMap A ('a' 'b') ((0 0 2 2) " + rect + "); LayerSetHeight A 3;"));
        EXPECT_FALSE(data.mLoaded) << rect;
        EXPECT_EQ(data.mErrors, (std::vector<std::string>{"Image rectangle out of bounds"})) << rect;
        EXPECT_EQ(data.Layer("A").mCharData[Code('a')].mImageRect, Vexa::TRect<int>(0, 0, 2, 2))
            << "entries before stay";
        EXPECT_EQ(data.Layer("A").mHeight, 0) << "later commands are not read";
    }
    RecordingFontData missing;
    // An image file that does not exist raises its own error and leaves the data unloaded.
    missing.Load(&mApp, Write("CreateLayer A; LayerSetImage A 'none.png';"));
    EXPECT_EQ(missing.mErrors, (std::vector<std::string>{"Failed to Load Image"}));
    EXPECT_FALSE(missing.mLoaded);
}

TEST_F(FontFiles, ErrorsShowTheFileLineAndCommand)
{
    // The plain FontData shows its errors in a message box. The answer object answers each box
    // with IDOK and counts them.
    gmtest::MessageBoxAnswer answer(IDOK);
    Vexa::FontData* data = new Vexa::FontData();
    // The data is reference counted, and the reference taken here is given back with DeRef instead
    // of delete.
    data->Ref();
    const std::string path = Write("CreateLayer A;\nLayerSetHeight\n  A x;");
    data->Load(&mApp, path);
    EXPECT_FALSE(data->mLoaded);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 1);
    // The message is laid out as the file path, CR LF, the error, the line of the command's first
    // character, an empty line, and then the command text with its continuation indentation
    // removed.
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText,
              "Font Descriptor Error in " + path +
                  "\r\nInvalid Paramater Type on Line 2:\r\n\r\nLayerSetHeight\nA x");
    EXPECT_TRUE(data->mError.empty()) << "the font data shows its errors instead of keeping them";
    data->DeRef();
}

// The width file starts with the space width and the ascent (5 and 12), then pairs of a character
// and its width, laid out left to right in the 20 x 10 picture.
TEST_F(FontFiles, LegacyWidthFiles)
{
    ASSERT_TRUE(fontfixtures::WritePicture(mDir + "/legacy.png", 20, 10, 0xFFFFFFFF));
    gmtest::WriteFile(mDir + "/widths.txt", "5 12\na 7\nb 8\n");
    Vexa::DDImage* picture = mApp.GetImage(mDir + "/legacy.png");
    ASSERT_NE(picture, nullptr);
    RecordingFontData data;
    ASSERT_TRUE(data.LoadLegacy(picture, mDir + "/widths.txt"));
    EXPECT_TRUE(data.mLoaded);
    const Vexa::FontLayer& layer = data.Layer("");
    EXPECT_EQ(layer.mCharData[Code(' ')].mWidth, 5);
    EXPECT_EQ(layer.mAscent, 12);
    EXPECT_EQ(layer.mDefaultHeight, 10);
    // 'a' covers x 0 to 7, and 'b' starts at 7 with width 8. Both take the picture's full height
    // of 10, which is also the default height.
    EXPECT_EQ(layer.mCharData[Code('a')].mImageRect, Vexa::TRect<int>(0, 0, 7, 10));
    EXPECT_EQ(layer.mCharData[Code('b')].mImageRect, Vexa::TRect<int>(7, 0, 8, 10));
    EXPECT_EQ(layer.mCharData[Code('b')].mWidth, 8);
    // Capitals map to the lower-case glyphs that are present; 'C' has none and maps to itself.
    EXPECT_EQ(data.mCharMap[Code('A')], 'a');
    EXPECT_EQ(data.mCharMap[Code('B')], 'b');
    EXPECT_EQ(data.mCharMap[Code('C')], 'C');
    EXPECT_FALSE(data.LoadLegacy(picture, mDir + "/widths.txt")) << "loaded once only";

    // 7 + 14 = 21 runs past the 20-pixel width, and -3 is a negative width.
    for (const char* widths : {"5 12 a 7 b 14", "5 12 a -3 b 4"})
    {
        gmtest::WriteFile(mDir + "/bad.txt", widths);
        RecordingFontData bad;
        EXPECT_FALSE(bad.LoadLegacy(picture, mDir + "/bad.txt")) << widths;
        EXPECT_FALSE(bad.mLoaded) << "a glyph outside the picture refuses the file: " << widths;
    }
    RecordingFontData none;
    EXPECT_FALSE(none.LoadLegacy(picture, mDir + "/none.txt"));
    EXPECT_EQ(none.mLayers.size(), 1u) << "the layer is made before the file is opened";
    delete picture;
}
} // namespace
