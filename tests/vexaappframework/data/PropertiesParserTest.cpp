// The properties document: values of each kind, the error texts with their line, the first-error rule,
// the UTF-8 decoding error, and loading through the application object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "core/Buffer.h"
#include "HeadlessApp.h"
#include "data/PropertiesParser.h"
#include "TestEnvironment.h"

using Vexa::Buffer;
using Vexa::PropertiesParser;

namespace
{
Buffer BufferOf(const std::string& theBytes)
{
    Buffer aBuffer;
    // Copies the bytes of the text into the Buffer that ParsePropertiesBuffer reads; the size is
    // narrowed to int for SetData.
    aBuffer.SetData(reinterpret_cast<const uint8_t*>(theBytes.data()), static_cast<int>(theBytes.size()));
    return aBuffer;
}

// Parses a document into the application; returns the error text ("" on success).
std::string Parse(gmtest::HeadlessApp* theApp, const std::string& theDocument)
{
    PropertiesParser aParser(theApp);
    bool isParsed = aParser.ParsePropertiesBuffer(BufferOf(theDocument));
    // The return value must agree with the error text: true exactly when no error text was set.
    EXPECT_EQ(isParsed, aParser.GetErrorText().empty());
    return aParser.GetErrorText();
}

TEST(PropertiesParser, ReadsEveryKindOfValue)
{
    gmtest::HeadlessApp anApp;
    // One document holds each value kind and several rules. Outer spaces are trimmed and inner
    // runs of spaces shrink to one. Entities are decoded. An id may be missing. A second
    // Properties section after the first one is read as well.
    EXPECT_EQ(Parse(&anApp,
                    "<?xml version=\"1.0\"?>\n"
                    "<Properties>\n"
                    "  <String id=\"IDS_HELLO\">  Hello,   &quot;world&quot;  </String>\n"
                    "  <String id=\"IDS_EMPTY\"></String>\n"
                    "  <String id=\"IDS_TWO\">first<!-- note -->second</String>\n"
                    "  <String id=\"DIALOG_BUTTON_OK\">Fine</String>\n"
                    "  <StringArray id=\"LIST\"><String>a</String><String>b c</String></StringArray>\n"
                    "  <StringArray id=\"LIST\"><String>other</String></StringArray>\n"
                    "  <Boolean id=\"B1\">yes</Boolean><Boolean id=\"B2\">On</Boolean>\n"
                    "  <Boolean id=\"B3\">true</Boolean><Boolean id=\"B4\">1</Boolean>\n"
                    "  <Boolean id=\"B5\">off</Boolean><Boolean id=\"B6\">No</Boolean>\n"
                    "  <Integer id=\"I1\">-12</Integer><Integer id=\"I2\">0x1F</Integer>\n"
                    "  <Double id=\"D1\">-1.25</Double><Double id=\"D2\">.5</Double>\n"
                    "  <String>no id</String>\n"
                    "</Properties>\n"
                    "<Properties><String id=\"IDS_LATER\">later</String></Properties>\n"),
              "");
    EXPECT_EQ(anApp.GetString("IDS_HELLO"), "Hello, \"world\"");
    EXPECT_EQ(anApp.GetString("IDS_EMPTY"), "");
    // When a comment splits a text, only the part after the comment is kept, so "first" is
    // dropped.
    EXPECT_EQ(anApp.GetString("IDS_TWO"), "second");
    EXPECT_EQ(anApp.GetString("DIALOG_BUTTON_OK"), "Fine");
    // A String without an id attribute is stored under the empty key.
    EXPECT_EQ(anApp.GetString(""), "no id");
    EXPECT_EQ(anApp.GetString("IDS_LATER"), "later");
    // The second StringArray with the same id changes nothing: the first list stays, and "other"
    // is neither added nor swapped in.
    EXPECT_EQ(anApp.GetStringVector("LIST"), (std::vector<std::string>{"a", "b c"}));
    // yes, On, true and 1 all read as true, and off and No read as false; case is ignored, and the
    // error text for a bad value shows it upper-cased.
    for (const char* anId : {"B1", "B2", "B3", "B4"})
        EXPECT_TRUE(anApp.GetBoolean(anId, false)) << anId;
    EXPECT_FALSE(anApp.GetBoolean("B5", true));
    EXPECT_FALSE(anApp.GetBoolean("B6", true));
    EXPECT_EQ(anApp.GetInteger("I1", 0), -12);
    // Integers take a 0x prefix, so 0x1F reads as 31.
    EXPECT_EQ(anApp.GetInteger("I2", 0), 31);
    EXPECT_EQ(anApp.GetDouble("D1", 0.0), -1.25);
    // A Double may begin with its decimal point.
    EXPECT_EQ(anApp.GetDouble("D2", 0.0), 0.5);
}

TEST(PropertiesParser, TextsKeepOneByteOfEachCharacter)
{
    gmtest::HeadlessApp anApp;
    // U+00E9 stays one byte E9; U+0141 keeps its low byte 41; a leading byte-order mark is dropped.
    EXPECT_EQ(
        Parse(&anApp, "\xEF\xBB\xBF<Properties><String id=\"T\">\xC3\xA9\xC5\x81</String></Properties>"), "");
    EXPECT_EQ(anApp.GetString("T"), "\xE9\x41");
}

TEST(PropertiesParser, UnclosedSectionKeepsCompleteElementsAndSucceeds)
{
    gmtest::HeadlessApp anApp;
    // A document that ends before Properties is closed still succeeds, and every element that was
    // complete is stored.
    EXPECT_EQ(Parse(&anApp, "<Properties>\n<String id=\"A\">a</String>\n<Integer id=\"N\">4</Integer>\n"),
              "");
    EXPECT_EQ(anApp.GetString("A"), "a");
    EXPECT_EQ(anApp.GetInteger("N", 0), 4);
}

struct ErrorCase
{
    const char* mName;
    const char* mDocument;
    const char* mError;
};

const ErrorCase kErrorCases[] = {
    {"BadBoolean",
     "<Properties>\n<Boolean id=\"a\">yes</Boolean>\n<Boolean id=\"b\">On</Boolean>\n"
     "<Boolean id=\"c\">2</Boolean>\n</Properties>",
     "Invalid Boolean Value: '2' on Line 4"},
    {"BadBooleanQuotedUpperCase", "<Properties><Boolean id=\"c\">maybe</Boolean></Properties>",
     "Invalid Boolean Value: 'MAYBE' on Line 1"},
    {"BadInteger", "<Properties>\n<Integer id=\"i\">12a</Integer></Properties>",
     "Invalid Integer Value: '12a' on Line 2"},
    {"BadDouble", "<Properties>\n\n<Double id=\"d\">1e3</Double></Properties>",
     "Invalid Double Value: '1e3' on Line 3"},
    {"TagInsideString", "<Properties><String id=\"s\">x<b/></String></Properties>",
     "Unexpected Section: 'b' on Line 1"},
    {"TextInProperties", "<Properties>\nhello\n<String id=\"s\">x</String></Properties>",
     "Element Not Expected 'hello' on Line 3"},
    {"TopLevelText", "stray<Properties/>", "Element Not Expected 'stray' on Line 1"},
    {"UnknownTopSection", "<Settings/>", "Invalid Section 'Settings' on Line 1"},
    {"UnknownSection", "<Properties>\n<Colour id=\"c\">red</Colour></Properties>",
     "Invalid Section 'Colour' on Line 2"},
    {"UnknownInArray", "<Properties><StringArray id=\"a\"><Item/></StringArray></Properties>",
     "Invalid Section 'Item' on Line 1"},
    {"TextInArray", "<Properties><StringArray id=\"a\">x<String/></StringArray></Properties>",
     "Element Not Expected 'x' on Line 1"},
    {"XMLMismatch", "<Properties>\n<String id=\"s\">x</Strin></Properties>",
     "End 'Strin' Doesn't Match Start 'String' on Line 2"},
    {"XMLEndOfFile", "<Properties><String id=\"s\">x", "Unexpected End of File on Line 1"},
};

class PropertiesParserErrors : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(PropertiesParserErrors, GiveTheirTextWithTheLine)
{
    gmtest::HeadlessApp anApp;
    EXPECT_EQ(Parse(&anApp, GetParam().mDocument), GetParam().mError);
}

// The name generator labels each instance with the row's mName, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(Cases, PropertiesParserErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& theInfo) { return std::string(theInfo.param.mName); });

TEST(PropertiesParser, ValuesBeforeAnErrorStayAndLaterOnesAreNotRead)
{
    gmtest::HeadlessApp anApp;
    // Parsing stops at the first error: A is stored and B fails, so C is never read and its lookup
    // falls back to the default 0.
    EXPECT_EQ(Parse(&anApp, "<Properties><Integer id=\"A\">1</Integer><Integer id=\"B\">x</Integer>"
                            "<Integer id=\"C\">3</Integer></Properties>"),
              "Invalid Integer Value: 'x' on Line 1");
    EXPECT_EQ(anApp.GetInteger("A", 0), 1);
    EXPECT_EQ(anApp.GetInteger("C", 0), 0);
}

// A byte that is no UTF-8 ends the text; that is reported first (with where it is), the texts before it
// are kept, and the errors the cut text then causes do not replace the first one.
TEST(PropertiesParser, BadUtf8IsReportedWithItsPositionAndWins)
{
    gmtest::HeadlessApp anApp;
    std::string aDocument = "<Properties>\n<String id=\"A\">ok</String>\n<String id=\"B\">bad\xFF</String>\n"
                            "<String id=\"C\">lost</String></Properties>";
    EXPECT_EQ(Parse(&anApp, aDocument),
              "Invalid UTF-8 Byte 0xFF at Offset " + std::to_string(aDocument.find('\xFF')) + " on Line 3");
    EXPECT_EQ(anApp.GetString("A"), "ok");
    EXPECT_EQ(anApp.GetString("C", "missing"), "missing");
}

TEST(PropertiesLoading, MissingAndBrokenFilesPopUpAndFail)
{
    gmtest::HeadlessApp anApp;
    // The message boxes raised during this test are answered with IDOK through this object; its
    // sCount and sLastText are checked below.
    gmtest::MessageBoxAnswer anAnswer(IDOK);
    std::string aDir = gmtest::MakeTempDir("properties");

    // With the second argument false, a missing file counts as success and shows no message. With
    // it true, the load fails and the message names the path.
    EXPECT_TRUE(anApp.LoadProperties(aDir + "/none.xml", false, false));
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 0);

    EXPECT_FALSE(anApp.LoadProperties(aDir + "/none.xml", true, false));
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText, "Unable to open properties file " + aDir + "/none.xml");

    ASSERT_TRUE(gmtest::WriteFile(aDir + "/bad.xml", "<Properties>\n<Boolean id=\"x\">2</Boolean>"));
    EXPECT_FALSE(anApp.LoadProperties(aDir + "/bad.xml", true, false));
    // A broken file fails with the parser's own error text shown as the message.
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText, "Invalid Boolean Value: '2' on Line 2");

    ASSERT_TRUE(
        gmtest::WriteFile(aDir + "/good.xml", "<Properties><String id=\"IDS_X\">x</String></Properties>"));
    EXPECT_TRUE(anApp.LoadProperties(aDir + "/good.xml", true, false));
    EXPECT_EQ(anApp.GetString("IDS_X"), "x");

    // The third argument set to true asks for a signature check, and this plain file does not pass
    // it.
    EXPECT_FALSE(anApp.LoadProperties(aDir + "/good.xml", true, true));
    EXPECT_EQ(gmtest::MessageBoxAnswer::sLastText, "Signature check failed on " + aDir + "/good.xml'");
}

TEST(PropertiesLoading, DefaultFileComesFromTheDataFolder)
{
    gmtest::HeadlessApp anApp;
    gmtest::MessageBoxAnswer anAnswer(IDOK);
    std::string aDir = gmtest::MakeTempDir("data");
    // LoadProperties with no arguments looks for properties/default.xml under the folder named by
    // the environment variable set below.
    ASSERT_EQ(mkdir((aDir + "/properties").c_str(), 0755), 0);
    ASSERT_TRUE(gmtest::WriteFile(aDir + "/properties/default.xml",
                                  "<Properties><String id=\"IDS_TITLE\">Gravemont</String></Properties>"));
    setenv("GRAVEMONT_DATA", aDir.c_str(), 1);
    EXPECT_TRUE(anApp.LoadProperties());
    // The variable is removed right after the load so that later tests do not pick up this
    // temporary folder.
    unsetenv("GRAVEMONT_DATA");
    EXPECT_EQ(anApp.GetString("IDS_TITLE"), "Gravemont");
}

TEST(PropertiesLookup, MissingKeyReportsOnlyWithoutDefault)
{
    gmtest::HeadlessApp anApp;
    // CaptureStderr collects what the lookup prints. With a default, a missing key is silent;
    // without one, a failed assertion is printed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(anApp.GetString("IDS_NONE", "fallback"), "fallback");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(anApp.GetString("IDS_NONE"), "");
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("failed assertion `anItr != mStringProperties.end()'"),
        std::string::npos);
}
} // namespace
