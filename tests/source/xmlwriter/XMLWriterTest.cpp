// The XML writer's output, its errors and warnings, its atomic saving, and the round trip through the reader.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "TestEnvironment.h"
#include "data/XMLParser.h"
#include "xmlwriter/XMLWriter.h"

using Vexa::XMLElement;
using Vexa::XMLParser;
using Vexa::XMLWriter;

namespace
{
// Each call makes a new temporary folder, so the file is alone there unless the writer leaves
// something beside it.
std::string NewPath(const std::string& theName)
{
    return gmtest::MakeTempDir("xmlwriter") + "/" + theName;
}

size_t FilesIn(const std::string& thePath)
{
    // Counts every entry of the file's folder. Tests expect 1, meaning saving left no second file
    // beside the target.
    auto aDir = std::filesystem::path(thePath).parent_path();
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(aDir), {}));
}

TEST(XMLWriter, WritesNestedElementsWithTabsAndSelfClosing)
{
    // Each nesting level adds one tab. An element without children ends with "/>", and one with
    // children gets its own end tag.
    std::string aPath = NewPath("p.xml");
    XMLWriter aWriter;
    ASSERT_TRUE(aWriter.OpenFile(aPath));
    EXPECT_TRUE(aWriter.StartElement("Profile"));
    EXPECT_TRUE(aWriter.WriteAttribute("name", std::string("Bob")));
    EXPECT_TRUE(aWriter.StartElement("Level"));
    EXPECT_TRUE(aWriter.WriteAttribute("id", 3));
    EXPECT_TRUE(aWriter.StopElement());
    EXPECT_TRUE(aWriter.StartElement("Empty"));
    EXPECT_TRUE(aWriter.StopElement());
    EXPECT_TRUE(aWriter.StopElement());
    EXPECT_TRUE(aWriter.CloseFile());
    EXPECT_FALSE(aWriter.HasFailed());
    EXPECT_EQ(gmtest::ReadFile(aPath),
              "<Profile name=\"Bob\">\n\t<Level id=\"3\"/>\n\t<Empty/>\n</Profile>\n");
    EXPECT_EQ(FilesIn(aPath), 1u);
}

TEST(XMLWriter, EscapesValuesAndFormatsNumbers)
{
    std::string aPath = NewPath("v.xml");
    XMLWriter aWriter;
    ASSERT_TRUE(aWriter.OpenFile(aPath));
    // The text holds every escaped character, a run of two spaces and a newline: the second space
    // becomes &nbsp; and the newline &cr;. The float comes out with six decimals, and CloseFile
    // ends the still open a as self-closing.
    aWriter.StartElement("a");
    aWriter.WriteAttribute("t", std::string("<\"&'>  x\ny"));
    aWriter.WriteAttribute("f", 1.5f);
    aWriter.WriteAttribute("n", -7);
    ASSERT_TRUE(aWriter.CloseFile());
    EXPECT_EQ(gmtest::ReadFile(aPath),
              "<a t=\"&lt;&quot;&amp;&apos;&gt; &nbsp;x&cr;y\" f=\"1.500000\" n=\"-7\"/>\n");
}

TEST(XMLWriter, CloseFileStopsOpenElementsInnermostFirst)
{
    std::string aPath = NewPath("c.xml");
    XMLWriter aWriter;
    ASSERT_TRUE(aWriter.OpenFile(aPath));
    aWriter.StartElement("a");
    aWriter.StartElement("b");
    aWriter.StartElement("c");
    // Elements are stopped c, then b, then a. A second CloseFile fails because the file is no
    // longer open.
    EXPECT_TRUE(aWriter.CloseFile());
    EXPECT_EQ(gmtest::ReadFile(aPath), "<a>\n\t<b>\n\t\t<c/>\n\t</b>\n</a>\n");
    EXPECT_FALSE(aWriter.CloseFile());
    EXPECT_EQ(aWriter.GetErrorText(), "File not Open");
}

TEST(XMLWriter, InvalidNamesAreWrittenAfterAWarningComment)
{
    std::string aPath = NewPath("w.xml");
    XMLWriter aWriter;
    ASSERT_TRUE(aWriter.OpenFile(aPath));
    aWriter.StartElement("root");
    // Bad names are warnings, not errors, so the calls succeed and the names are written as given.
    // The element's warning comes before its line and the attribute's after the line carrying it,
    // both unindented.
    EXPECT_TRUE(aWriter.StartElement("my-item"));
    EXPECT_TRUE(aWriter.WriteAttribute("x:y", std::string("1")));
    aWriter.StopElement();
    aWriter.StopElement();
    ASSERT_TRUE(aWriter.CloseFile());
    EXPECT_EQ(gmtest::ReadFile(aPath), "<root>\n"
                                       "<!--  WARNING: my-item is an Invalid Node Name. -->\n"
                                       "\t<my-item x:y=\"1\"/>\n"
                                       "<!--  WARNING: x:y is an invalid Attribute Name. -->\n"
                                       "</root>\n");
}

// One misuse: the name of the test instance, the calls run on an opened writer, and the error text
// expected afterwards.
struct MisuseCase
{
    const char* mName;
    void (*mCalls)(XMLWriter*);
    const char* mError;
};

// An attribute after a child has closed the parent's attribute section, an attribute with no
// element open, and a stop with nothing started.
const MisuseCase kMisuseCases[] = {
    {"AttributeAfterChild",
     [](XMLWriter* w)
     {
         w->StartElement("Profile");
         w->StartElement("Level");
         w->StopElement();
         w->WriteAttribute("late", 1);
     },
     "Attributes Section already closed for Profile"},
    {"AttributeWithoutElement", [](XMLWriter* w) { w->WriteAttribute("a", 1); },
     "No Element Nodes Open for Writing Attributes."},
    {"StopWithoutStart", [](XMLWriter* w) { w->StopElement(); },
     "Stop Element Calls do not match StartElement Calls."},
};

class XMLWriterMisuse : public testing::TestWithParam<MisuseCase>
{
};

// A misused writer records the first error, refuses every later call and leaves the old file in place.
TEST_P(XMLWriterMisuse, FirstErrorStopsOutputAndKeepsTheOldFile)
{
    std::string aPath = NewPath("m.xml");
    ASSERT_TRUE(gmtest::WriteFile(aPath, "old"));
    XMLWriter aWriter;
    ASSERT_TRUE(aWriter.OpenFile(aPath));
    GetParam().mCalls(&aWriter);
    EXPECT_TRUE(aWriter.HasFailed());
    EXPECT_EQ(aWriter.GetErrorText(), GetParam().mError);
    EXPECT_FALSE(aWriter.StartElement("more"));
    EXPECT_FALSE(aWriter.StopElement());
    EXPECT_FALSE(aWriter.CloseFile());
    EXPECT_EQ(aWriter.GetErrorText(), GetParam().mError);
    EXPECT_EQ(gmtest::ReadFile(aPath), "old");
    // Only one file is in the folder, so the failed save left nothing beside the target.
    EXPECT_EQ(FilesIn(aPath), 1u);
}

// Each instance is named by mName, so a failure shows which misuse it was.
INSTANTIATE_TEST_SUITE_P(Cases, XMLWriterMisuse, testing::ValuesIn(kMisuseCases),
                         [](const auto& theInfo) { return std::string(theInfo.param.mName); });

TEST(XMLWriter, CallsWithoutFileFail)
{
    XMLWriter aWriter;
    // Calls before OpenFile fail, and a failed OpenFile puts the path in its error text.
    EXPECT_FALSE(aWriter.StartElement("a"));
    EXPECT_EQ(aWriter.GetErrorText(), "No File Opened for writing");
    EXPECT_FALSE(aWriter.OpenFile("/no/such/folder/p.xml"));
    EXPECT_EQ(aWriter.GetErrorText(), "Unable to open file /no/such/folder/p.xml");
}

// A write that the file system refuses (here: beyond the file-size limit) is reported, and the old file
// is kept whole instead of being left truncated.
TEST(XMLWriter, WriteErrorIsReportedAndKeepsTheOldFile)
{
    std::string aPath = NewPath("big.xml");
    ASSERT_TRUE(gmtest::WriteFile(aPath, "<Profile name=\"old\"/>\n"));

    rlimit anOld;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &anOld), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    auto anOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit aSmall = anOld;
    // The output far exceeds 4096 bytes: each of the 2000 Level lines takes at least 17 bytes,
    // over 34000 in all.
    aSmall.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &aSmall), 0);

    XMLWriter aWriter;
    ASSERT_TRUE(aWriter.OpenFile(aPath));
    aWriter.StartElement("Profile");
    for (int i = 0; i < 2000; i++)
    {
        aWriter.StartElement("Level");
        aWriter.WriteAttribute("id", i);
        aWriter.StopElement();
    }
    // The result is kept so the limit and the handler are restored before any check runs.
    bool isClosed = aWriter.CloseFile();

    setrlimit(RLIMIT_FSIZE, &anOld);
    std::signal(SIGXFSZ, anOldHandler);

    EXPECT_FALSE(isClosed);
    EXPECT_TRUE(aWriter.HasFailed());
    EXPECT_EQ(aWriter.GetErrorText(), "Unable to write file " + aPath);
    // The old content survives whole, and no partial file is left beside it.
    EXPECT_EQ(gmtest::ReadFile(aPath), "<Profile name=\"old\"/>\n");
    EXPECT_EQ(FilesIn(aPath), 1u);
}

TEST(XMLWriter, DestroyedWriterKeepsOnlyACompleteDocument)
{
    std::string aPath = NewPath("d.xml");
    ASSERT_TRUE(gmtest::WriteFile(aPath, "old"));
    {
        // If the writer is destroyed with a still open, the file keeps "old". After a balanced
        // StopElement, destruction saves the document even without CloseFile.
        XMLWriter aWriter;
        ASSERT_TRUE(aWriter.OpenFile(aPath));
        aWriter.StartElement("a");
    }
    EXPECT_EQ(gmtest::ReadFile(aPath), "old");
    {
        XMLWriter aWriter;
        ASSERT_TRUE(aWriter.OpenFile(aPath));
        aWriter.StartElement("a");
        aWriter.StopElement();
    }
    EXPECT_EQ(gmtest::ReadFile(aPath), "<a/>\n");
    EXPECT_EQ(FilesIn(aPath), 1u);
}

// A profile-like document written and read back keeps every attribute value.
TEST(XMLWriter, RoundTripThroughTheReaderKeepsEveryAttribute)
{
    // Covers every escaped character, runs of spaces, newlines with an empty line between them, a
    // leading space, an empty value, a byte above 127 and a tab.
    const std::vector<std::pair<std::string, std::string>> kValues = {
        {"name", "Bob <the> \"Great\" & 'co'"},
        {"spaces", "a  b   c    "},
        {"lines", "one\ntwo\n\nthree"},
        {"lead", " x"},
        {"empty", ""},
        {"latin", "caf\xE9"},
        {"tab", "a\tb"},
    };
    std::string aPath = NewPath("profile.xml");
    XMLWriter aWriter;
    ASSERT_TRUE(aWriter.OpenFile(aPath));
    aWriter.StartElement("Profile");
    for (const auto& aValue : kValues)
        aWriter.WriteAttribute(aValue.first, aValue.second);
    aWriter.StartElement("Level");
    aWriter.WriteAttribute("id", 12);
    aWriter.WriteAttribute("time", 0.25f);
    aWriter.StopElement();
    ASSERT_TRUE(aWriter.CloseFile());

    XMLParser aParser;
    ASSERT_TRUE(aParser.OpenFile(aPath));
    XMLElement anElement;
    // The reader gives Profile's start with every attribute back in its original text.
    ASSERT_TRUE(aParser.NextElement(&anElement));
    EXPECT_EQ(anElement.mType, XMLElement::TYPE_START);
    EXPECT_EQ(anElement.mValue, "Profile");
    EXPECT_EQ(anElement.mAttributes.size(), kValues.size());
    for (const auto& aValue : kValues)
        EXPECT_EQ(anElement.mAttributes[aValue.first], aValue.second) << aValue.first;
    // The self-closing Level reads as a start and then an end, followed by Profile's end. After
    // that, NextElement returns false without a failure.
    ASSERT_TRUE(aParser.NextElement(&anElement));
    EXPECT_EQ(anElement.mValue, "Level");
    EXPECT_EQ(anElement.mSection, "Profile");
    EXPECT_EQ(anElement.mAttributes["id"], "12");
    // Numbers come back as the text the writer made, so 0.25f reads as 0.250000.
    EXPECT_EQ(anElement.mAttributes["time"], "0.250000");
    ASSERT_TRUE(aParser.NextElement(&anElement));
    EXPECT_EQ(anElement.mType, XMLElement::TYPE_END);
    ASSERT_TRUE(aParser.NextElement(&anElement));
    EXPECT_EQ(anElement.mType, XMLElement::TYPE_END);
    EXPECT_FALSE(aParser.NextElement(&anElement));
    EXPECT_FALSE(aParser.HasFailed());
}
} // namespace
