// DescParser: reader of the descriptor language, and the data elements of its parse trees.
//
// A file is a sequence of commands, each ended by a semicolon outside quotes (or by the end of the file);
// line feeds inside a command only separate its tokens. A line whose first non-blank character is '#'
// is a comment. A command is a name followed by parameters; a parameter is a word, a quoted text ('...'
// or "..."; the quotes stay part of the token) or a parenthesised list of parameters. Blanks, tabs, line
// feeds and commas separate parameters. A backslash makes the next character ordinary. Words that begin
// with neither a digit, a sign nor a quote name values defined earlier (case-insensitive). Lists nest at
// most kMaxListDepth deep.
//
// The parser knows no command: a subclass executes each one in HandleCommand. Errors go through Error.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vexa
{
// A node of a parse tree or a defined value. Heap objects, owned by whoever holds the pointer.
class DataElement
{
public:
    bool mIsList;

    DataElement();
    DataElement(const DataElement& other);
    DataElement& operator=(const DataElement&) = delete;
    virtual ~DataElement();
    // A new deep copy, owned by the caller.
    virtual DataElement* Duplicate() = 0;
};

class SingleDataElement : public DataElement
{
public:
    std::string mString; // the token as read, quotes included, or a resolved value

    SingleDataElement();
    explicit SingleDataElement(std::string text);
    SingleDataElement(const SingleDataElement& other);
    DataElement* Duplicate() override;
};

class ListDataElement : public DataElement
{
public:
    std::vector<DataElement*> mElements; // owned

    ListDataElement();
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    ~ListDataElement() override;
    DataElement* Duplicate() override;
};

typedef std::map<std::string, DataElement*> DataElementMap;

class DescParser
{
public:
    // Deepest nesting of parenthesised lists a command may hold.
    static constexpr int kMaxListDepth = 256;

    int mSeparatorFlags;      // 1: a semicolon outside quotes ends a command
    std::string mError;       // the last text given to the base Error
    int mCurrentLineNum;      // while a file is read: line of the first character of the current command
    std::string mCurrentLine; // while a file is read: the text of the current command
    DataElementMap mDefines;  // by upper-cased name; the elements are deleted by the subclass

    DescParser();
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    // Stores the text in mError; returns false.
    virtual bool Error(const std::string& text);
    // The element defined under the name (any case), still owned by the parser; null when none.
    virtual DataElement* Dereference(const std::string& name);
    // Executes one command: element 0 is its name, the others its parameters as written. False stops the
    // file.
    virtual bool HandleCommand(const ListDataElement& params) = 0;
    virtual ~DescParser();

    // Reads the file through the pak-aware file calls and executes each command; false when it cannot be
    // opened (nothing reported) or when a command fails (the commands before it have taken effect).
    bool LoadDescriptor(const std::string& fileName);
    bool ParseDescriptorLine(const std::string& text);
    // Appends the elements of the text from the position on (0 without one) to the list; with
    // expectListEnd the text is the inside of a list that a ')' closes.
    bool ParseToList(const std::string& text, ListDataElement* list, bool expectListEnd, int* position);
    // True when the text starts with a digit, a sign or a quote.
    bool IsImmediate(const std::string& text);
    // A quoted text without its quotes; a doubled quote character stands for one.
    std::string Unquote(const std::string& text);
    // Resolves a parsed list: quotes removed, numbers kept, defined names replaced by copies of their
    // values; the destination is emptied first.
    bool GetValues(ListDataElement* source, ListDataElement* destination);
    std::string DataElementToString(DataElement* element);
    bool DataToString(DataElement* source, std::string* string);
    bool DataToList(DataElement* source, ListDataElement* list);
    bool DataToStringVector(DataElement* source, std::vector<std::string>* strings);
    bool DataToIntVector(DataElement* source, std::vector<int>* ints);
    bool DataToDoubleVector(DataElement* source, std::vector<double>* doubles);

private:
    int mListDepth = 0;
};
} // namespace Vexa
