// The XML reader's event streams for each grammar case, from files and from texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "ReferenceXMLParser.h"
#include "TestEnvironment.h"
#include "../../../tools/XMLEventFormat.h"

using Vexa::XMLElement;
using Vexa::XMLParser;

namespace
{
// One parameterized case: the instance name, the input bytes and the dump of events expected for
// them.
struct StreamCase
{
    const char* mName;
    std::string mInput;
    std::string mExpected;
};

std::string DumpFile(const std::string& theBytes)
{
    // Static, so the counter and the folder last across calls and the folder is made only once for
    // the whole run.
    static int sCount = 0;
    static const std::string sDir = gmtest::MakeTempDir("xmlparser");
    // The counter gives each call its own file, so no case reads another case's bytes.
    std::string aPath = sDir + "/case" + std::to_string(sCount++) + ".xml";
    EXPECT_TRUE(gmtest::WriteFile(aPath, theBytes));
    XMLParser aParser;
    EXPECT_TRUE(aParser.OpenFile(aPath));
    // GetFileName must give back exactly the path that was opened.
    EXPECT_EQ(aParser.GetFileName(), aPath);
    return xmldump::DumpEvents(&aParser);
}

std::string DumpText(const std::string& theBytes)
{
    XMLParser aParser;
    // Texts do not look for a byte-order mark, so only the unmarked grammar cases are run through
    // both sources.
    aParser.SetStringSource(theBytes);
    return xmldump::DumpEvents(&aParser);
}

// Writes a byte-order mark and then each 16-bit unit as two bytes, high byte first when
// big-endian. For example, '<' (0x003C) gives 3C 00 little-endian and 00 3C big-endian. Characters
// above 0xFFFF are already two surrogate units in the u16string, and each unit is written in turn.
std::string Utf16(const std::u16string& theText, bool bigEndian)
{
    std::string aBytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t aUnit : theText)
    {
        char aLow = static_cast<char>(aUnit & 0xFF);
        char aHigh = static_cast<char>(aUnit >> 8);
        aBytes += bigEndian ? aHigh : aLow;
        aBytes += bigEndian ? aLow : aHigh;
    }
    return aBytes;
}

// Inputs without a byte-order mark read the same from a file and from a text.
const StreamCase kGrammarCases[] = {
    {"Empty", "", "EOF\n"},
    {"OnlySpace", " \n\t ", "EOF\n"},
    {"NestedSections", "<a>\n  <b>hi</b>\n</a>\n",
     "START \"\" \"a\"\n"
     "START \"a\" \"b\"\n"
     "TEXT \"a/b\" \"hi\"\n"
     "END \"a/b\" \"b\"\n"
     "END \"a\" \"a\"\n"
     "EOF\n"},
    {"TrailingText", "<a/> x", "START \"\" \"a\"\nEND \"a\" \"a\"\nERROR Unexpected End of File on Line 1\n"},
    {"SelfClosing", "<r><a/><b c=\"1\" /><d e=\"2\"/></r>",
     "START \"\" \"r\"\n"
     "START \"r\" \"a\"\n"
     "END \"r/a\" \"a\"\n"
     "START \"r\" \"b\" \"c\"=\"1\"\n"
     "END \"r/b\" \"b\"\n"
     "START \"r\" \"d\" \"e\"=\"2\"\n"
     "END \"r/d\" \"d\"\n"
     "END \"r\" \"r\"\n"
     "EOF\n"},
    {"SlashEndsValue", "<a b=\"c/\"><a b=c/></a>",
     "START \"\" \"a\" \"b\"=\"c\"\n"
     "END \"a\" \"a\"\n"
     "START \"\" \"a\" \"b\"=\"c\"\n"
     "END \"a\" \"a\"\n"
     "ERROR Unexpected End on Line 1\n"},
    {"AttributeForms", "<a b = \"x y\" c=z d></a>",
     "START \"\" \"a\" \"b\"=\"x y\" \"c\"=\"z\" \"d\"=\"\"\nEND \"a\" \"a\"\nEOF\n"},
    {"EmptyAndRepeatedAttribute", "<a b=\"\" c=\"1\" c=\"2\"/>",
     "START \"\" \"a\" \"b\"=\"\" \"c\"=\"2\"\nEND \"a\" \"a\"\nEOF\n"},
    {"QuotedSpecials", "<a b=\"<x> 'y'\"/>", "START \"\" \"a\" \"b\"=\"<x> 'y'\"\nEND \"a\" \"a\"\nEOF\n"},
    {"TextSpaceRuns", "<a>  one   two  </a>",
     "START \"\" \"a\"\nTEXT \"a\" \"one two\"\nEND \"a\" \"a\"\nEOF\n"},
    {"QuotedText", "<a>\"  <\"</a>", "START \"\" \"a\"\nTEXT \"a\" \"\\\"  <\\\"\"\nEND \"a\" \"a\"\nEOF\n"},
    {"EndMismatch", "<a>\n</b>", "START \"\" \"a\"\nERROR End 'b' Doesn't Match Start 'a' on Line 2\n"},
    {"EndWithNothingOpen", "\n\n</a>", "ERROR Unexpected End on Line 3\n"},
    {"Comments", "<!-- note --><a><!-- x\ny --></a>", "START \"\" \"a\"\nEND \"a\" \"a\"\nEOF\n"},
    {"CommentNeedsSpace", "<!--note-->", "START \"\" \"!--note--\"\nEOF\n"},
    {"CommentBetweenText", "<a>one<!-- c -->two</a>",
     "START \"\" \"a\"\nTEXT \"a\" \"one\"\nTEXT \"a\" \"two\"\nEND \"a\" \"a\"\nEOF\n"},
    {"Instruction", "<?xml version=\"1.0\"?>", "PI \"\" \"xml\" \" version=\\\"1.0\\\"\"\nEOF\n"},
    {"InstructionTargetOnly", "<?go?>", "PI \"\" \"go\" \"\"\nEOF\n"},
    {"ControlCharacter", "<a>\n\x01</a>", "START \"\" \"a\"\nERROR Illegal Character on Line 2\n"},
    {"ControlCharacterInQuotes", "<a b=\"\x01\"/>",
     "START \"\" \"a\" \"b\"=\"\\x01\"\nEND \"a\" \"a\"\nEOF\n"},
    {"UnexpectedLess", "<a<b>", "ERROR Unexpected '<' on Line 1\n"},
    {"UnexpectedGreater", "<a>x>y</a>", "START \"\" \"a\"\nERROR Unexpected '>' on Line 1\n"},
    {"UnclosedTag", "<a b=\"1\"", "ERROR Unexpected End of File on Line 1\n"},
    {"LineFeedsEverywhere", "<!-- a\nb -->\n<a x=\"1\n2\">\n<?p\n?></b>",
     "START \"\" \"a\" \"x\"=\"1\\n2\"\n"
     "PI \"a\" \"p\" \"\\n\"\n"
     "ERROR End 'b' Doesn't Match Start 'a' on Line 6\n"},
    {"Entities", "<a x&amp;y=\"&lt;&quot;&nbsp;\">&gt;&amp;lt; &foo; &cr;<?p &amp;?></a>",
     "START \"\" \"a\" \"x&y\"=\"<\\\" \"\n"
     "TEXT \"a\" \">&lt; & \\n\"\n"
     "PI \"a\" \"p\" \" &amp;\"\n"
     "END \"a\" \"a\"\n"
     "EOF\n"},
    {"EntityInNameOfTagClosedBySpaceSlash", "<a x&amp;y=\"1\" />",
     "START \"\" \"a\" \"x&y\"=\"1\"\nEND \"a\" \"a\"\nEOF\n"},
    {"EqualsInsideQuotes", "<a b=\"x=y\"/>", "START \"\" \"a\" \"b\"=\"xy\"\nEND \"a\" \"a\"\nEOF\n"},
    {"LatinOneBytesWithoutMark", "<a>\xC3\xA9</a>",
     "START \"\" \"a\"\nTEXT \"a\" \"\\xC3\\xA9\"\nEND \"a\" \"a\"\nEOF\n"},
};

class XMLParserGrammar : public testing::TestWithParam<StreamCase>
{
};

TEST_P(XMLParserGrammar, FileAndTextGiveTheExpectedStream)
{
    // The same row must give the same stream from a file and from a text.
    EXPECT_EQ(DumpFile(GetParam().mInput), GetParam().mExpected);
    EXPECT_EQ(DumpText(GetParam().mInput), GetParam().mExpected);
}

// In the dumps, START gives the parent path and the name, while TEXT and END give the path
// including the element. The rows show several rules. Text after the root ends in an error. A '/'
// right after a value closes the tag. A repeated attribute keeps its last value, and '=' inside
// quotes is dropped. A comment needs a space after '!--' or it reads as a tag name. An
// instruction's body is not entity-decoded. An unknown entity leaves only its '&'.
INSTANTIATE_TEST_SUITE_P(Cases, XMLParserGrammar, testing::ValuesIn(kGrammarCases),
                         [](const auto& theInfo) { return std::string(theInfo.param.mName); });

// Inputs whose byte-order mark chooses the decoding; only files look at it.
const StreamCase kEncodingCases[] = {
    {"Utf8Mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>",
     "START \"\" \"a\"\nTEXT \"a\" \"\\xE9\"\nEND \"a\" \"a\"\nEOF\n"},
    {"Utf8SecondMarkKept", "\xEF\xBB\xBF<a>\xEF\xBB\xBF</a>",
     "START \"\" \"a\"\nTEXT \"a\" \"\\xFF\"\nEND \"a\" \"a\"\nEOF\n"},
    {"Utf8KeepsLowByte", "\xEF\xBB\xBF<a>\xC5\x82</a>",
     "START \"\" \"a\"\nTEXT \"a\" \"B\"\nEND \"a\" \"a\"\nEOF\n"},
    {"Utf8LowByteSpace", "\xEF\xBB\xBF<a>x\xC4\xA0y</a>",
     "START \"\" \"a\"\nTEXT \"a\" \"x y\"\nEND \"a\" \"a\"\nEOF\n"},
    {"Utf8BadByteAtStart", "\xEF\xBB\xBF<a>\n\xFF</a>",
     "START \"\" \"a\"\nERROR Illegal Character on Line 2\n"},
    {"Utf8BadByteInText", "\xEF\xBB\xBF<a>x\xFF</a>",
     "START \"\" \"a\"\nERROR Unexpected End of File on Line 1\n"},
    {"Utf8Overlong", "\xEF\xBB\xBF<a>\xC0\x80</a>", "START \"\" \"a\"\nERROR Illegal Character on Line 1\n"},
    {"Utf8Surrogate", "\xEF\xBB\xBF<a>\xED\xA0\x80</a>",
     "START \"\" \"a\"\nERROR Illegal Character on Line 1\n"},
    {"Utf8FiveBytesOverlong", "\xEF\xBB\xBF<a>\xF8\x80\x80\x80\x80</a>",
     "START \"\" \"a\"\nERROR Illegal Character on Line 1\n"},
    {"Utf8FiveBytesBeyondUnicode", "\xEF\xBB\xBF<a>\xF8\x88\x80\x80\x81</a>",
     "START \"\" \"a\"\nTEXT \"a\" \"\\x01\"\nEND \"a\" \"a\"\nEOF\n"},
    {"Utf8TruncatedSequence", "\xEF\xBB\xBF<a/>\xC3",
     "START \"\" \"a\"\nEND \"a\" \"a\"\nERROR Illegal Character on Line 1\n"},
    {"Utf16Little", Utf16(u"<a b=\"\u00E9\">x\u0142</a>\n", false),
     "START \"\" \"a\" \"b\"=\"\\xE9\"\nTEXT \"a\" \"xB\"\nEND \"a\" \"a\"\nEOF\n"},
    {"Utf16Big", Utf16(u"<a b=\"\u00E9\">x\u0142</a>\n", true),
     "START \"\" \"a\" \"b\"=\"\\xE9\"\nTEXT \"a\" \"xB\"\nEND \"a\" \"a\"\nEOF\n"},
    {"Utf16SurrogatePair", Utf16(u"<a>x\U0001F641</a>", true),
     "START \"\" \"a\"\nTEXT \"a\" \"xA\"\nEND \"a\" \"a\"\nEOF\n"},
    {"Utf16BrokenPairEndsInput", Utf16(u"<a>x\xD83Dy</a>", false),
     "START \"\" \"a\"\nERROR Unexpected End of File on Line 1\n"},
    {"Utf16OddByte", Utf16(u"<a/>", false) + "<", "START \"\" \"a\"\nEND \"a\" \"a\"\nEOF\n"},
};

class XMLParserEncoding : public testing::TestWithParam<StreamCase>
{
};

TEST_P(XMLParserEncoding, FileGivesTheExpectedStream)
{
    // Only files are tried, because the byte-order mark is looked at only when reading a file.
    EXPECT_EQ(DumpFile(GetParam().mInput), GetParam().mExpected);
}

// In these rows, a bad byte at the start of a line gives Illegal Character, but inside a text it
// ends the input. Overlong and surrogate forms are illegal, while a five-byte form beyond Unicode
// is decoded. A lone high surrogate in UTF-16 ends the input, and one odd trailing byte is
// ignored.
INSTANTIATE_TEST_SUITE_P(Cases, XMLParserEncoding, testing::ValuesIn(kEncodingCases),
                         [](const auto& theInfo) { return std::string(theInfo.param.mName); });

TEST(XMLParser, MissingFileFailsOnLineZero)
{
    XMLParser aParser;
    EXPECT_FALSE(aParser.OpenFile("no/such/file.xml"));
    EXPECT_TRUE(aParser.HasFailed());
    EXPECT_EQ(aParser.GetErrorText(), "Unable to open file no/such/file.xml");
    EXPECT_EQ(aParser.GetCurrentLineNum(), 0);
    EXPECT_EQ(aParser.GetFileName(), "");
}

TEST(XMLParser, WideTextKeepsLowBytesAndDecodesEntitiesWide)
{
    // U+0126 narrows to '&' but is no entity start: the value decodes before it is narrowed.
    XMLParser aParser;
    // Each wide character is narrowed to its low byte, so U+0100 becomes a zero byte, which the
    // dump prints as \x00.
    aParser.SetStringSource(std::wstring(L"<a b=\"\u0126lt;\u0142\">\u0100x</a>"));
    EXPECT_EQ(xmldump::DumpEvents(&aParser),
              "START \"\" \"a\" \"b\"=\"&lt;B\"\nTEXT \"a\" \"\\x00x\"\nEND \"a\" \"a\"\nEOF\n");
}

TEST(XMLParser, ReusedElementHoldsOnlyItsOwnAttributes)
{
    XMLParser aParser;
    aParser.SetStringSource(std::string("<a x=\"1\" y=\"2\"><b z=\"3\"></b></a>"));
    XMLElement anElement;
    ASSERT_TRUE(aParser.NextElement(&anElement));
    EXPECT_EQ(anElement.mAttributeOrder.size(), 2u);
    // The same XMLElement is filled a second time, and it must drop x and y, holding only b's
    // single attribute in both the map and the order list.
    ASSERT_TRUE(aParser.NextElement(&anElement));
    ASSERT_EQ(anElement.mAttributes.size(), 1u);
    ASSERT_EQ(anElement.mAttributeOrder.size(), 1u);
    // The entries of mAttributeOrder point into mAttributes in source order, so ->second is the
    // value.
    EXPECT_EQ(anElement.mAttributeOrder[0]->second, "3");
}

// 20000 item lines make a file of several hundred kilobytes, so many tags and texts cross the 64
// KB read blocks.
TEST(XMLParser, LargeFileAcrossReadBlocks)
{
    std::string aDoc = "<list>\n";
    std::string anExpected = "START \"\" \"list\"\n";
    for (int i = 0; i < 20000; i++)
    {
        aDoc += "  <item id=\"" + std::to_string(i) + "\">text " + std::to_string(i) + "</item>\n";
        anExpected += "START \"list\" \"item\" \"id\"=\"" + std::to_string(i) + "\"\n";
        anExpected += "TEXT \"list/item\" \"text " + std::to_string(i) + "\"\n";
        anExpected += "END \"list/item\" \"item\"\n";
    }
    aDoc += "</list>\n";
    anExpected += "END \"list\" \"list\"\nEOF\n";
    EXPECT_EQ(DumpFile(aDoc), anExpected);
}

TEST(XMLParser, DumpToolPrintsTheStream)
{
    std::string aDir = gmtest::MakeTempDir("xmldump");
    std::string aPath = aDir + "/in.xml";
    ASSERT_TRUE(gmtest::WriteFile(aPath, "<a b=\"1\">\n<c/></d>"));
    // Runs the built xmldump tool on a file whose end tag does not match, sending its output to
    // out.txt.
    std::string aCommand = std::string(GM_BINARY_DIR) + "/xmldump " + aPath + " > " + aDir + "/out.txt";
    // The tool must exit with a non-zero status on the error and still print every event before
    // it.
    EXPECT_NE(std::system(aCommand.c_str()), 0);
    EXPECT_EQ(gmtest::ReadFile(aDir + "/out.txt"), "START \"\" \"a\" \"b\"=\"1\"\n"
                                                   "START \"a\" \"c\"\n"
                                                   "END \"a/c\" \"c\"\n"
                                                   "ERROR End 'd' Doesn't Match Start 'a' on Line 2\n");
}
} // namespace

namespace
{
// Documents stitched together from the pieces the grammar looks at, so that the real reader's bulk paths
// meet every state; its stream must equal the plain reference reader's for files and texts alike.
std::string RandomDocument(std::mt19937* theRandom, size_t theMaxPieces)
{
    // The pieces are the fragments the grammar reacts to. They include delimiters, quotes, white
    // space with '\r', names, comment and instruction markers, whole tags, entities, control
    // bytes, and bytes above 0x7F, some sequences whole and some cut off. Joined at random, they
    // drive the reader into every state.
    static const char* const kPieces[] = {"<",
                                          ">",
                                          "/",
                                          "?",
                                          "\"",
                                          "=",
                                          " ",
                                          "  ",
                                          "\n",
                                          "\t",
                                          "\r",
                                          "a",
                                          "bc",
                                          "Item",
                                          "x1",
                                          "!--",
                                          "-->",
                                          "--",
                                          "<a>",
                                          "</a>",
                                          "<b/>",
                                          "<a x=\"1\"/>",
                                          "&amp;",
                                          "&lt;",
                                          "&",
                                          ";",
                                          "&quot;",
                                          "\x01",
                                          "\x7F",
                                          "\xC3\xA9",
                                          "\xEF\xBB\xBF",
                                          "\xE2\x80",
                                          "\xFF",
                                          "<?",
                                          "?>",
                                          "<!-- c -->",
                                          " y=z",
                                          "/>",
                                          "\" ",
                                          "'",
                                          "&nbsp;",
                                          "<a ",
                                          "<i",
                                          " k=\"v\"",
                                          " k=\"v/\"",
                                          " k=\"&amp;\"",
                                          " / >",
                                          " />",
                                          "</a >",
                                          "</i>",
                                          "\"/>"};
    // Two of the five entries are empty, so about two documents in five have no mark, and the rest
    // start with one of three byte-order marks.
    static const char* const kMarks[] = {"", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    std::uniform_int_distribution<size_t> aPiece(0, std::size(kPieces) - 1);
    std::string aDoc = kMarks[(*theRandom)() % std::size(kMarks)];
    // The count is below theMaxPieces, so with 60 a document has 0 to 59 pieces.
    size_t aCount = (*theRandom)() % theMaxPieces;
    for (size_t i = 0; i < aCount; i++)
        aDoc += kPieces[aPiece(*theRandom)];
    return aDoc;
}

TEST(XMLParser, MatchesTheReferenceReaderOnGeneratedDocuments)
{
    // A fixed seed gives the same documents on every run, so a failure can be reproduced; the
    // message quotes the document.
    std::mt19937 aRandom(20261212);
    std::string aDir = gmtest::MakeTempDir("xmlref");
    for (int i = 0; i < 3000; i++)
    {
        // A few documents span several of the reader's 64 KB file blocks.
        std::string aDoc = RandomDocument(&aRandom, i % 500 == 0 ? 100000 : 60);
        std::string aPath = aDir + "/doc.xml";
        ASSERT_TRUE(gmtest::WriteFile(aPath, aDoc));

        // Both readers opened on the same source give the same events.
        auto expectSameEvents = [&](auto open)
        {
            XMLParser aParser;
            gmtest::ReferenceXMLParser aReference;
            open(aParser);
            open(aReference);
            EXPECT_EQ(xmldump::DumpEventsAndOrder(&aParser), xmldump::DumpEventsAndOrder(&aReference))
                << xmldump::Quote(aDoc);
        };
        expectSameEvents([&](auto& theReader) { ASSERT_TRUE(theReader.OpenFile(aPath)); });
        expectSameEvents([&](auto& theReader) { theReader.SetStringSource(aDoc); });

        // The same document as wide characters, some of them beyond 0..255 (a negative one too), as the
        // properties reader hands its texts over.
        std::wstring aWide;
        for (char aChar : aDoc)
        {
            // Each byte keeps its value except three, which become a character above 0xFF, a
            // negative value and 0x110000, beyond the Unicode range; this way the wide path meets
            // values outside 0..255.
            unsigned char aByte = static_cast<unsigned char>(aChar);
            aWide.push_back(aByte == 0xFF   ? L'\u2026'
                            : aByte == 0x7F ? static_cast<wchar_t>(-5)
                            : aByte == 0x80 ? static_cast<wchar_t>(0x110000)
                                            : static_cast<wchar_t>(aByte));
        }
        expectSameEvents([&](auto& theReader) { theReader.SetStringSource(aWide); });
        // Stops after the first failing document so that one case does not report thousands of
        // failures.
        if (HasFailure())
            return;
    }
}
} // namespace

namespace
{
// Repeated tags refill the entries of the map handed out before; what the caller did to that map in between
// (added, removed or changed entries) must not show in the next events.
TEST(XMLParser, RepeatedTagsStayRightWhenTheCallerChangesTheMap)
{
    // Six start tags of the same shape, differing only in the value of a, so each tag reuses the
    // map from the one before.
    std::string aDoc = "<r>\n";
    for (int i = 0; i < 6; i++)
        aDoc += "<i a=\"" + std::to_string(i) + "\" b=\"x\" c=\"v\"/>\n";
    aDoc += "</r>";
    std::string aPath = gmtest::MakeTempDir("xmlreuse") + "/r.xml";
    ASSERT_TRUE(gmtest::WriteFile(aPath, aDoc));

    XMLParser aParser;
    ASSERT_TRUE(aParser.OpenFile(aPath));
    XMLElement anElement;
    // The first call reads <r>; after that, each pass reads one <i .../> start and its end.
    ASSERT_TRUE(aParser.NextElement(&anElement));
    for (int i = 0; i < 6; i++)
    {
        ASSERT_TRUE(aParser.NextElement(&anElement));
        ASSERT_EQ(anElement.mType, XMLElement::TYPE_START);
        EXPECT_EQ(anElement.mAttributes,
                  (XMLElement::XMLParserAttributeMap{{"a", std::to_string(i)}, {"b", "x"}, {"c", "v"}}));
        ASSERT_EQ(anElement.mAttributeOrder.size(), 4u);
        EXPECT_EQ(anElement.mAttributeOrder[0]->first, "a");
        EXPECT_EQ(anElement.mAttributeOrder[1]->first, "b");
        EXPECT_EQ(anElement.mAttributeOrder[2]->first, "c");
        EXPECT_EQ(anElement.mAttributeOrder[3]->first, "c");
        // Between reads, the caller changes the handed-out map in turn: it adds an entry, swaps
        // one entry for another, or clears the map. The next start must still hold exactly a, b
        // and c, and each end an empty map.
        switch (i % 3)
        {
        case 0:
            anElement.mAttributes["zz"] = "added";
            break;
        case 1:
            anElement.mAttributes.erase("b");
            anElement.mAttributes["bb"] = "x";
            break;
        default:
            anElement.mAttributes.clear();
            break;
        }
        ASSERT_TRUE(aParser.NextElement(&anElement));
        ASSERT_EQ(anElement.mType, XMLElement::TYPE_END);
        EXPECT_TRUE(anElement.mAttributes.empty());
    }
}
} // namespace

namespace
{
// The reader takes its file in 64 KB blocks; tags, texts, comments and instructions that straddle a block
// boundary, at many offsets, read as they do in one piece.
TEST(XMLParser, MatchesTheReferenceAcrossReadBlocks)
{
    // One unit holds a self-closing tag with an entity in a value, a text with an entity, a
    // comment, an instruction and an end tag with a space before its '>'.
    const std::string kUnit = "<item a=\"1\" bb=\"x y\" c=\"&amp;\"/>\n<t>text &lt; here</t><!-- c -->\n"
                              "<?p x?><e k=\"v\" ></e >\n";
    std::string aDir = gmtest::MakeTempDir("xmlblocks");
    // Leading spaces of 0, 5, 10 and so on move each piece of the unit to a new offset against the
    // block boundary.
    for (size_t aShift = 0; aShift < kUnit.size(); aShift += 5)
    {
        std::string aDoc = "<r>" + std::string(aShift, ' ');
        // Each document grows past 66 KB, so the first 64 KB boundary falls inside the repeated
        // units.
        while (aDoc.size() < 66 * 1024)
            aDoc += kUnit;
        aDoc += "</r>";
        std::string aPath = aDir + "/doc" + std::to_string(aShift) + ".xml";
        ASSERT_TRUE(gmtest::WriteFile(aPath, aDoc));
        XMLParser aParser;
        gmtest::ReferenceXMLParser aReference;
        ASSERT_TRUE(aParser.OpenFile(aPath));
        ASSERT_TRUE(aReference.OpenFile(aPath));
        std::string anEvents = xmldump::DumpEvents(&aParser);
        ASSERT_EQ(anEvents, xmldump::DumpEvents(&aReference)) << "shift " << aShift;
        // The stream must end in EOF, so both readers stopping at the same early error would not
        // pass.
        ASSERT_EQ(anEvents.substr(anEvents.size() - 4), "EOF\n");
    }
}
} // namespace

namespace
{
// Long tags are read 64 bytes at a time; names, white space, values, entities and line feeds that straddle
// those steps, at every offset, and the tags the whole-tag reading hands back to the character steps (names
// with entities, a self-closing tag whose last value has one, values ending in '/', bytes beyond 0x7F, and
// in the wide text characters beyond 0xFF that narrow to '&'),
// read as the reference reader reads them, from a file and from narrow and wide texts.
TEST(XMLParser, MatchesTheReferenceOnLongTags)
{
    // 70 characters, more than one 64-byte step, used in names and values.
    const std::string kLong(70, 'x');
    const std::string kTags =
        "<item name=\"" + kLong +
        "\" a&amp;b=\"1\" v=\"x&lt;y/\"/>\n"
        "<item\n  k1=\"v\nv\"   k2=\"&amp;&amp;\"\tk3=\"" +
        kLong +
        "/\"  />\n"
        "<item k=\"" +
        kLong +
        "\" last=\"&quot;\"/><item k=\"a\" b=\"c/\">\n"
        "<n" +
        kLong + " a=\"1\" b=\"\xE9" + kLong + "\"></n" + kLong +
        ">\n"
        "<item a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\"/>\n"
        "<item v=\"\xE9lt;\"/><item w=\"\xE9lt;/\"><item x=\"a\xE9&amp;\" y\xE9=\"1\"/>\n";
    std::string aDir = gmtest::MakeTempDir("xmllong");
    // Shifts 0 to 69 cover every offset within a 64-byte step for the tags that follow.
    for (size_t aShift = 0; aShift < 70; aShift++)
    {
        std::string aDoc = "<r>" + std::string(aShift, ' ') + kTags + kTags + "</r>";
        std::string aPath = aDir + "/doc.xml";
        ASSERT_TRUE(gmtest::WriteFile(aPath, aDoc));
        std::wstring aWide;
        // In the wide text, each 0xE9 byte becomes U+2026, whose low byte 0x26 is '&', so these
        // characters narrow to '&' without starting an entity.
        for (char aChar : aDoc)
            aWide.push_back(aChar == '\xE9' ? L'\u2026'
                                            : static_cast<wchar_t>(static_cast<unsigned char>(aChar)));
        auto expectSameEvents = [&](auto open)
        {
            XMLParser aParser;
            gmtest::ReferenceXMLParser aReference;
            open(aParser);
            open(aReference);
            std::string anEvents = xmldump::DumpEventsAndOrder(&aParser);
            EXPECT_EQ(anEvents, xmldump::DumpEventsAndOrder(&aReference)) << "shift " << aShift;
            // An EOF ending shows that the whole document was read, not just that both readers
            // stopped at the same place.
            EXPECT_EQ(anEvents.substr(anEvents.size() - 4), "EOF\n");
        };
        expectSameEvents([&](auto& theReader) { ASSERT_TRUE(theReader.OpenFile(aPath)); });
        expectSameEvents([&](auto& theReader) { theReader.SetStringSource(aDoc); });
        expectSameEvents([&](auto& theReader) { theReader.SetStringSource(aWide); });
        if (HasFailure())
            return;
    }
}
} // namespace

namespace
{
// A wide text of over half a million characters is narrowed by a way of its own; all of Latin-1 and one
// with a character beyond 0xFF near its end read as the reference reader reads them.
TEST(XMLParser, LongWideTextsMatchTheReference)
{
    std::string aDoc = "<r>\n";
    // Each pass adds two lines, so the document ends just past 530 KB, by at most one pair.
    for (int i = 0; aDoc.size() < 530 * 1024; i++)
        aDoc += "<item name=\"x\xE9" + std::to_string(i) + "\" v=\"&amp;1\"/>\n<t>text &lt; \xE9</t>\n";
    aDoc += "</r>";
    // Widening through char can make 0xE9 negative where char is signed; masking with 0xFF brings
    // each character back to 0..255.
    std::wstring aWide(aDoc.begin(), aDoc.end());
    for (wchar_t& aChar : aWide)
        aChar &= 0xFF;
    for (bool isBeyond : {false, true})
    {
        // The second pass puts a character above 0xFF at the last 0xE9, so the long narrowing path
        // meets one character out of range near its end.
        if (isBeyond)
            aWide[aWide.rfind(L'\xE9')] = L'\u01E9';
        XMLParser aParser;
        gmtest::ReferenceXMLParser aReference;
        aParser.SetStringSource(aWide);
        aReference.SetStringSource(aWide);
        std::string anEvents = xmldump::DumpEventsAndOrder(&aParser);
        EXPECT_EQ(anEvents, xmldump::DumpEventsAndOrder(&aReference)) << "beyond Latin-1: " << isBeyond;
        EXPECT_EQ(anEvents.substr(anEvents.size() - 4), "EOF\n");
    }
}

TEST(XMLParser, SecondFileReplacesTheFirst)
{
    std::string aDir = gmtest::MakeTempDir("xmltwo");
    ASSERT_TRUE(gmtest::WriteFile(aDir + "/a.xml", "<a>one</a>"));
    ASSERT_TRUE(gmtest::WriteFile(aDir + "/b.xml", "<b/>"));
    XMLParser aParser;
    ASSERT_TRUE(aParser.OpenFile(aDir + "/a.xml"));
    XMLElement anElement;
    ASSERT_TRUE(aParser.NextElement(&anElement));
    // Opening b.xml partway through a.xml drops the rest of a.xml; only b's events follow.
    ASSERT_TRUE(aParser.OpenFile(aDir + "/b.xml"));
    EXPECT_EQ(xmldump::DumpEvents(&aParser), "START \"\" \"b\"\nEND \"b\" \"b\"\nEOF\n");
}

TEST(XMLParser, SecondFileAfterASelfClosingTagReadsItsEndTagFirst)
{
    // The end tag due after "<c/>" was pushed back and is read before the new file, with nothing open.
    std::string aDir = gmtest::MakeTempDir("xmltwoself");
    ASSERT_TRUE(gmtest::WriteFile(aDir + "/a.xml", "<c/>"));
    ASSERT_TRUE(gmtest::WriteFile(aDir + "/b.xml", "<b/>"));
    XMLParser aParser;
    XMLElement anElement;
    ASSERT_TRUE(aParser.OpenFile(aDir + "/a.xml"));
    ASSERT_TRUE(aParser.NextElement(&anElement));
    ASSERT_TRUE(aParser.OpenFile(aDir + "/b.xml"));
    // The end tag pending from <c/> is read first with nothing open, so it fails as an unexpected
    // end, and the stream stops there.
    EXPECT_EQ(xmldump::DumpEvents(&aParser), "ERROR Unexpected End on Line 1\n");
}
} // namespace
