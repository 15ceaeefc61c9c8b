// The descriptor language: token trees of commands and their errors, reading files (semicolons,
// comments, line numbers), quotes, and the conversions of parameters with defines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "resources/DescParser.h"

using Vexa::DataElement;
using Vexa::ListDataElement;
using Vexa::SingleDataElement;

namespace
{
// Records every command as its tree text with its line, and every error with the line and command it
// was raised in. A command named Fail fails.
class RecordingParser : public Vexa::DescParser
{
public:
    // The values in mDefines are the copies that Define makes with Duplicate, so each one is
    // deleted here.
    ~RecordingParser() override
    {
        for (auto& [name, element] : mDefines)
            delete element;
    }
    // Records the message with the line number and line text the parser holds at that moment, then
    // returns what the base Error returns, so parsing goes on or stops as it would without the
    // recording. A line parsed on its own leaves these at 0 and empty, hence the "@0 []" in the
    // line cases.
    bool Error(const std::string& text) override
    {
        mErrors.push_back(text + " @" + std::to_string(mCurrentLineNum) + " [" + mCurrentLine + "]");
        return DescParser::Error(text);
    }
    // Records each command in the order it is handled, the failing one included. Returning false
    // for a first word of Fail ends a file load at that command, which is why Cmd5 in the file
    // test is never recorded.
    bool HandleCommand(const ListDataElement& params) override
    {
        ListDataElement copy(params);
        mCommands.push_back(DataElementToString(&copy) + " @" + std::to_string(mCurrentLineNum));
        return static_cast<SingleDataElement*>(params.mElements[0])->mString != "Fail";
    }
    // Parses the text as one list and keeps a duplicate of its first element, so the value given
    // must be a single word or list. Names are stored as written; the tests write them in capitals
    // and still find them through "name" and "Word".
    void Define(const std::string& name, const std::string& text)
    {
        ListDataElement parsed;
        ASSERT_TRUE(ParseToList(text, &parsed, false, nullptr));
        mDefines[name] = parsed.mElements[0]->Duplicate();
    }

    // One entry per handled command: its tree text and the line its first character stood on.
    std::vector<std::string> mCommands;
    // One entry per Error call, in call order.
    std::vector<std::string> mErrors;
};

struct LineCase
{
    std::string mText;
    std::string mResult; // the command's tree, or the error
};

TEST(DescParser, CommandsBecomeTreesOrErrors)
{
    // 300 opening parentheses exceed the nesting limit and 200 stay within it, so the limit lies
    // from 200 up to 299.
    const std::string deep = "Cmd " + std::string(300, '(') + std::string(300, ')');
    const std::string nested = "Cmd " + std::string(200, '(') + std::string(200, ')');
    // Commas, tabs and line feeds separate tokens like spaces, and empty tokens vanish ("b,,c"
    // gives b, c). A word may follow a closing parenthesis ("(3))x"), but a list may not touch the
    // word before it. A backslash outside quotes keeps the next character as text. Quotes stay in
    // the tree: inside single quotes \' gives a bare quote, while '' stays doubled. The empty line
    // succeeds and records nothing, which matches its empty expectation.
    const LineCase cases[] = {
        {"Cmd a b", "(Cmd, a, b) @0"},
        {"Cmd (1 -2) 'x y' \"q\"", "(Cmd, (1, -2), 'x y', \"q\") @0"},
        {"Cmd\ta,b,,c\nd", "(Cmd, a, b, c, d) @0"},
        {"Cmd ((1 2)(3))x", "(Cmd, ((1, 2), (3)), x) @0"},
        {"Cmd a\\ b c\\(", "(Cmd, a b, c() @0"},
        {"Cmd 'a;b(c)' 'it''s'", "(Cmd, 'a;b(c)', 'it''s') @0"},
        {"Cmd 'a\\'b'", "(Cmd, 'a'b') @0"},
        {"", ""},
        {"Cmd 'abc", "Unterminated Single Quotes @0 []"},
        {"Cmd \"ab'c", "Unterminated Double Quotes @0 []"},
        {"Cmd (a (b)", "Unterminated List @0 []"},
        {"Cmd a)", "Unexpected List End @0 []"},
        {"Cmd a(b)", "Unexpected List Start @0 []"},
        {"(a) b", "Missing Command @0 []"},
        {deep, "List Nested Too Deep @0 []"},
    };
    for (const LineCase& c : cases)
    {
        // A fresh parser for each case, so the last record always comes from this line.
        RecordingParser parser;
        const bool ok = parser.ParseDescriptorLine(c.mText);
        // Success selects the commands and failure selects the errors, so one expected string
        // covers both kinds.
        const std::vector<std::string>& got = ok ? parser.mCommands : parser.mErrors;
        EXPECT_EQ(ok, parser.mErrors.empty()) << c.mText;
        // Only the last record is compared, and the message cuts the text to 40 characters to keep
        // the 300-parenthesis case readable.
        EXPECT_EQ(got.empty() ? "" : got.back(), c.mResult) << c.mText.substr(0, 40);
    }
    RecordingParser parser;
    EXPECT_TRUE(parser.ParseDescriptorLine(nested)) << "a deep nesting within the limit parses";
}

TEST(DescParser, FilesSplitAtSemicolonsAndKeepLines)
{
    const std::string path = gmtest::MakeTempDir("desc") + "/font.txt";
    gmtest::WriteFile(path, "# a comment line\r\n"
                            "Cmd1 a; Cmd2 b;\n"
                            "  Cmd3 'x;y'\n"
                            "   c # not a comment\n"
                            "  # a comment inside the command\n"
                            "  d;\n"
                            "\n"
                            "Cmd4 'q\\'r' ;\n"
                            "Fail now\n"
                            "  too;\n"
                            "Cmd5 never\n");
    RecordingParser parser;
    // False because the Fail handler refused; the commands before it are still recorded.
    EXPECT_FALSE(parser.LoadDescriptor(path));
    EXPECT_EQ(parser.mCommands, (std::vector<std::string>{"(Cmd1, a) @2", "(Cmd2, b) @2",
                                                          "(Cmd3, 'x;y', c, #, not, a, comment, d) @3",
                                                          "(Cmd4, 'q'r') @8", "(Fail, now, too) @9"}));
    // After the load the current line and its number are cleared, so an error raised afterwards
    // would carry "@0 []".
    EXPECT_TRUE(parser.mCurrentLine.empty());
    EXPECT_EQ(parser.mCurrentLineNum, 0);

    gmtest::WriteFile(path, "Cmd 'x' (1\n 2\n 3 oops\n");
    RecordingParser broken;
    EXPECT_FALSE(broken.LoadDescriptor(path));
    EXPECT_EQ(broken.mErrors, (std::vector<std::string>{"Unterminated List @1 [Cmd 'x' (1\n2\n3 oops\n]"}))
        << "the line of the command's first character, its text with the line feeds";

    // Blank lines, whitespace-only lines and comment lines on their own make a successful load
    // with no command.
    gmtest::WriteFile(path, "\n  # only comments\n\t\n");
    RecordingParser empty;
    EXPECT_TRUE(empty.LoadDescriptor(path));
    EXPECT_TRUE(empty.mCommands.empty());
    EXPECT_FALSE(empty.LoadDescriptor(path + ".missing"));
    EXPECT_TRUE(empty.mErrors.empty()) << "a file that does not open is not reported";
}

TEST(DescParser, Unquote)
{
    RecordingParser parser;
    // Quotes are stripped from around the text whichever kind is used, the other kind inside them
    // stays, and a word without quotes comes back unchanged. Doubled and stray single quotes each
    // give the result their case shows.
    const std::pair<const char*, const char*> cases[] = {{"'it''s'", "it's"}, {"'ab'''", "ab''"},
                                                         {"\"x\"", "x"},      {"abc", "abc"},
                                                         {"'a'b'", "ab"},     {"'a\"b'", "a\"b"}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parser.Unquote(text), value) << text;
    // As these cases show, a token counts as immediate when it starts with a digit, a sign or a
    // quote; a name, an empty token and list text do not.
    EXPECT_TRUE(parser.IsImmediate("-1") && parser.IsImmediate("+") && parser.IsImmediate("'") &&
                parser.IsImmediate("7"));
    EXPECT_FALSE(parser.IsImmediate("x1") || parser.IsImmediate("") || parser.IsImmediate("(1)"));
}

TEST(DescParser, ValuesResolveDefinesOneLevel)
{
    RecordingParser parser;
    // ALIAS holds the word WORD itself, not the value of WORD.
    parser.Define("NAME", "(3 4)");
    parser.Define("WORD", "'hello'");
    parser.Define("ALIAS", "WORD");
    ListDataElement source;
    ASSERT_TRUE(parser.ParseToList("1 -2 'x' name", &source, false, nullptr));
    ListDataElement values;
    // Immediates lose their quotes ('x' becomes x), and the lower-case name finds NAME and is
    // replaced by its list.
    ASSERT_TRUE(parser.GetValues(&source, &values));
    EXPECT_EQ(parser.DataElementToString(&values), "(1, -2, x, (3, 4))");

    ListDataElement unknown;
    ASSERT_TRUE(parser.ParseToList("1 NOTHING", &unknown, false, nullptr));
    // The error text names the word exactly as the source wrote it.
    EXPECT_FALSE(parser.GetValues(&unknown, &values));
    EXPECT_EQ(parser.mError, "Unable to Dereference \"NOTHING\"");

    std::string text;
    SingleDataElement word("Word"), alias("alias"), name("NAME"), quoted("'a b'");
    // "Word" finds WORD regardless of case, and the define's quotes are removed from 'hello'.
    EXPECT_TRUE(parser.DataToString(&word, &text));
    EXPECT_EQ(text, "hello");
    EXPECT_TRUE(parser.DataToString(&alias, &text));
    EXPECT_EQ(text, "WORD") << "a name is resolved one level only";
    EXPECT_FALSE(parser.DataToString(&name, &text)) << "a list is no string";
    EXPECT_TRUE(parser.DataToString(&quoted, &text));
    EXPECT_EQ(text, "a b");

    // Only a name whose define is a list converts; the single held by WORD fails.
    ListDataElement list;
    EXPECT_TRUE(parser.DataToList(&name, &list));
    EXPECT_EQ(parser.DataElementToString(&list), "(3, 4)");
    EXPECT_FALSE(parser.DataToList(&word, &list));

    std::vector<int> ints;
    ListDataElement mixed;
    ASSERT_TRUE(parser.ParseToList("1 2 'x' 4", &mixed, false, nullptr));
    // The third value 'x' is no integer, so conversion stops there with 1 and 2 already appended.
    EXPECT_FALSE(parser.DataToIntVector(&mixed, &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2})) << "the values before the bad one stay";
    std::vector<double> doubles;
    ListDataElement numbers;
    ASSERT_TRUE(parser.ParseToList("1.5 -2 0x10", &numbers, false, nullptr));
    // -2 is read as a double, and 0x10 stops the conversion after the two values before it.
    EXPECT_FALSE(parser.DataToDoubleVector(&numbers, &doubles)) << "hexadecimal is no decimal";
    EXPECT_EQ(doubles, (std::vector<double>{1.5, -2.0}));
    // A name defined as a list converts its elements. The earlier 1 and 2 are gone, so the vector
    // is emptied first.
    EXPECT_TRUE(parser.DataToIntVector(&name, &ints));
    EXPECT_EQ(ints, (std::vector<int>{3, 4}));

    // Starting with a stale entry shows that the vector is emptied even when the conversion fails.
    std::vector<std::string> strings{"stale"};
    SingleDataElement missing("missing");
    EXPECT_FALSE(parser.DataToStringVector(&missing, &strings));
    EXPECT_EQ(parser.mError, "Unable to Dereference \"missing\"");
    EXPECT_TRUE(strings.empty());
    EXPECT_FALSE(parser.DataToStringVector(&word, &strings)) << "a defined single is no list";
    ListDataElement nestedList;
    ASSERT_TRUE(parser.ParseToList("'a' (b)", &nestedList, false, nullptr));
    parser.Define("B", "1");
    // A nested list element fails the conversion even with B defined. Unlike the int and double
    // conversions, no earlier entry ('a') is kept.
    EXPECT_FALSE(parser.DataToStringVector(&nestedList, &strings));
    EXPECT_TRUE(strings.empty());
}

TEST(DescParser, ElementsCopyDeeply)
{
    ListDataElement list;
    list.mElements.push_back(new SingleDataElement("a"));
    ListDataElement* inner = new ListDataElement();
    inner->mElements.push_back(new SingleDataElement("b"));
    list.mElements.push_back(inner);
    // The copy constructor copies the inner list too, so changing the original afterwards leaves
    // the copy at (a, (b)).
    ListDataElement copy(list);
    static_cast<SingleDataElement*>(inner->mElements[0])->mString = "changed";
    RecordingParser parser;
    EXPECT_EQ(parser.DataElementToString(&copy), "(a, (b))");
    // Assignment copies the current contents, which now include the change.
    copy = list;
    EXPECT_EQ(parser.DataElementToString(&copy), "(a, (changed))");
    // Duplicate returns a new element that the caller deletes.
    DataElement* duplicate = copy.Duplicate();
    EXPECT_TRUE(duplicate->mIsList);
    delete duplicate;
}
} // namespace
