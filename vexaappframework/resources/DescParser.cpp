// DescParser: reading descriptor files, tokenising commands and converting parameters.
#include "resources/DescParser.h"

#include "PakInterface.h"
#include "core/Common.h"

namespace Vexa
{
// ---- Data elements ----

DataElement::DataElement() : mIsList(false) {}

// Copies only the list flag. Each subclass copies its own contents, and assignment stays deleted
// in the base.
DataElement::DataElement(const DataElement& other) : mIsList(other.mIsList) {}

DataElement::~DataElement() = default;

SingleDataElement::SingleDataElement() = default;

SingleDataElement::SingleDataElement(std::string text) : mString(std::move(text)) {}

SingleDataElement::SingleDataElement(const SingleDataElement& other)
    : DataElement(other), mString(other.mString)
{
}

DataElement* SingleDataElement::Duplicate()
{
    return new SingleDataElement(*this);
}

ListDataElement::ListDataElement()
{
    mIsList = true;
}

// Each child is duplicated, so the copy owns a separate tree and destroying either one leaves the
// other intact.
ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(other)
{
    for (DataElement* element : other.mElements)
        mElements.push_back(element->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    // Without this check, deleting the own elements first would also destroy the source's
    // elements, because they are the same objects.
    if (this == &other)
        return *this;
    // The old elements are owned, so they are deleted before deep copies of the other list's
    // elements take their place. mIsList is left as it is, since it is true for every list.
    for (DataElement* element : mElements)
        delete element;
    mElements.clear();
    for (DataElement* element : other.mElements)
        mElements.push_back(element->Duplicate());
    return *this;
}

// Deletes the children, which in turn delete theirs, so a whole tree goes with its root.
ListDataElement::~ListDataElement()
{
    for (DataElement* element : mElements)
        delete element;
}

DataElement* ListDataElement::Duplicate()
{
    return new ListDataElement(*this);
}

// ---- Parser ----

DescParser::DescParser() : mSeparatorFlags(1), mCurrentLineNum(0) {}

DescParser::~DescParser() = default;

// Subclasses replace this to report the message. Callers return its result, so a failing command
// ends with false.
bool DescParser::Error(const std::string& text)
{
    mError = text;
    return false;
}

DataElement* DescParser::Dereference(const std::string& name)
{
    // Keys are stored upper-cased, so "Gap" and "GAP" find the same define. The element stays
    // owned by mDefines, and callers that keep it copy it through Duplicate.
    const auto it = mDefines.find(StringToUpper(name));
    return it == mDefines.end() ? nullptr : it->second;
}

bool DescParser::LoadDescriptor(const std::string& fileName)
{
    mCurrentLineNum = 0;
    mError.clear();
    PFILE* file = p_fopen(fileName.c_str(), "r");
    // Nothing is written to mError when the file cannot be opened.
    if (file == nullptr)
        return false;

    int lineCount = 0;
    bool ok = true;
    // Until a read gives no character: the end of the file, or a read that fails, which never reaches it.
    bool ended = false;
    while (!ended)
    {
        // One command: up to a semicolon outside quotes or the end of the file.
        bool atLineStart = true;
        bool inComment = false;
        bool inSingle = false;
        bool inDouble = false;
        bool escape = false;
        // The state is fresh for each command, so quotes, escapes and comments never carry across
        // a semicolon.
        int c = p_fgetc(file);
        for (; c != -1; c = p_fgetc(file))
        {
            // Carriage returns are dropped, so CRLF files read like LF files.
            if (c == '\r')
                continue;
            if (c == '\n')
                lineCount++;
            // Blanks and empty lines at the start of a line are skipped, so a '#' after
            // indentation still opens a comment. A '#' that follows other text on its line is
            // ordinary.
            if (atLineStart && (c == ' ' || c == '\t' || c == '\n'))
                continue;
            if (atLineStart)
            {
                atLineStart = false;
                if (c == '#')
                    inComment = true;
            }
            if (c == '\n')
            {
                atLineStart = true;
                // The line feed that ends a comment is dropped with it. Other line feeds stay in
                // the command, where they separate tokens.
                if (inComment)
                {
                    inComment = false;
                    continue;
                }
            }
            if (inComment)
                continue;
            // A backslash escapes only inside quotes here; outside them it passes through for
            // ParseToList to handle. The escaped character neither toggles quotes nor ends the
            // command.
            if (c == '\\' && (inSingle || inDouble) && !escape)
            {
                escape = true;
                continue;
            }
            if (c == '\'' && !escape && !inDouble)
                inSingle = !inSingle;
            else if (c == '"' && !escape && !inSingle)
                inDouble = !inDouble;
            else if (c == ';' && !inSingle && !inDouble)
                break;
            // The backslash is put back before the escaped character, so ParseToList sees the same
            // escape. In "a\"b" the escaped quote neither closes the text nor is lost.
            if (escape)
            {
                mCurrentLine += '\\';
                escape = false;
            }
            // The line number is that of the command's first kept character. If two line feeds
            // came before it, the number is 3.
            if (mCurrentLine.empty())
                mCurrentLineNum = lineCount + 1;
            mCurrentLine += static_cast<char>(c);
        }
        // The loop ended either on a semicolon, which is dropped, or at the end of the file, which
        // makes this the last command.
        ended = c == -1;
        // mCurrentLine still holds the command while it runs, so an overridden Error can quote it.
        // The first failing command stops the file.
        if (!mCurrentLine.empty() && !ParseDescriptorLine(mCurrentLine))
        {
            ok = false;
            break;
        }
        mCurrentLine.clear();
    }
    // Cleared so that errors raised after loading do not quote the last command.
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    p_fclose(file);
    return ok;
}

bool DescParser::ParseDescriptorLine(const std::string& text)
{
    // The list is local, so its destructor frees the parse tree once the command has run.
    // HandleCommand must copy anything it keeps.
    ListDataElement list;
    if (!ParseToList(text, &list, false, nullptr))
        return false;
    // A command made only of separators, such as ", ,", yields no elements and is skipped.
    if (list.mElements.empty())
        return true;
    if (list.mElements[0]->mIsList)
        return Error("Missing Command");
    return HandleCommand(list);
}

bool DescParser::ParseToList(const std::string& text, ListDataElement* list, bool expectListEnd,
                             int* position)
{
    int localPosition = 0;
    // Nested calls share the caller's position, so when an inner list returns, the outer one
    // continues right after its ')'.
    int& pos = position != nullptr ? *position : localPosition;
    SingleDataElement* token = nullptr;
    bool escape = false;
    bool inSingle = false;
    bool inDouble = false;
    // A token is created at its first character. A separator resets token, so the next character
    // opens a new one.
    const auto append = [&](char c)
    {
        if (token == nullptr)
        {
            token = new SingleDataElement();
            list->mElements.push_back(token);
        }
        token->mString += c;
    };

    while (pos < static_cast<int>(text.size()))
    {
        const char c = text[static_cast<size_t>(pos++)];
        const bool separator = c == ' ' || c == '\t' || c == '\n' || c == ',';
        if (escape)
        {
            append(c);
            escape = false;
            continue;
        }
        // Quote characters toggle the state and are still appended: the opening one by the quoted
        // branch, the closing one as an ordinary character. A closing quote does not end the
        // token, so 'a'b is one token.
        if (c == '\'' && !inDouble)
            inSingle = !inSingle;
        else if (c == '"' && !inSingle)
            inDouble = !inDouble;
        // A backslash is never appended itself. The character after it is appended whatever it is,
        // even a separator or a parenthesis.
        if (c == '\\')
            escape = true;
        else if (inSingle || inDouble)
            append(c);
        else if (c == ')')
        {
            // In an inner list, ')' ends this call with pos just past it. At the top level it is
            // an error.
            if (expectListEnd)
                return true;
            return Error("Unexpected List End");
        }
        else if (c == '(')
        {
            // A list must follow a separator, so a(b) is refused.
            if (token != nullptr)
                return Error("Unexpected List Start");
            // Each level costs stack; a nesting deeper than any descriptor needs is refused.
            if (mListDepth >= kMaxListDepth)
                return Error("List Nested Too Deep");
            ListDataElement* child = new ListDataElement();
            mListDepth++;
            const bool parsed = ParseToList(text, child, true, &pos);
            mListDepth--;
            // On failure the child is deleted with whatever it had parsed. Elements already in
            // list are freed by the list's owner.
            if (!parsed)
            {
                delete child;
                return false;
            }
            list->mElements.push_back(child);
        }
        else if (!separator)
            append(c);
        else
            token = nullptr;
    }
    if (inSingle)
        return Error("Unterminated Single Quotes");
    if (inDouble)
        return Error("Unterminated Double Quotes");
    // Reaching the end of the text inside an inner list means its ')' is missing.
    if (expectListEnd)
        return Error("Unterminated List");
    return true;
}

bool DescParser::IsImmediate(const std::string& text)
{
    if (text.empty())
        return false;
    const char c = text[0];
    // Only the first character counts, so "12abc" is immediate and "x12" is a name.
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '\'' || c == '"';
}

std::string DescParser::Unquote(const std::string& text)
{
    if (text.empty() || (text[0] != '\'' && text[0] != '"'))
        return text;
    const char quote = text[0];
    std::string result;
    bool previousWasQuote = false;
    // Every occurrence of the opening quote character is dropped except the second of a pair, so
    // 'it''s' becomes it's. Quotes of the other kind are kept.
    for (char c : text)
    {
        if (c == quote)
        {
            if (previousWasQuote)
                result += c;
            previousWasQuote = true;
        }
        else
        {
            result += c;
            previousWasQuote = false;
        }
    }
    return result;
}

bool DescParser::GetValues(ListDataElement* source, ListDataElement* destination)
{
    // The destination is emptied first, so nothing from earlier use remains. On failure it holds
    // the values resolved so far.
    for (DataElement* element : destination->mElements)
        delete element;
    destination->mElements.clear();
    for (DataElement* element : source->mElements)
    {
        if (element->mIsList)
        {
            // The child is added before it is filled, so after a failure deeper down it is still
            // freed with the destination.
            ListDataElement* child = new ListDataElement();
            destination->mElements.push_back(child);
            if (!GetValues(static_cast<ListDataElement*>(element), child))
                return false;
            continue;
        }
        const std::string& text = static_cast<SingleDataElement*>(element)->mString;
        if (text.empty())
            continue;
        // Quoted tokens lose their quotes. Words starting with a digit or a sign are kept as
        // written, without checking that they are numbers.
        if (text[0] == '\'' || text[0] == '"')
            destination->mElements.push_back(new SingleDataElement(Unquote(text)));
        else if (IsImmediate(text))
            destination->mElements.push_back(new SingleDataElement(text));
        else
        {
            // Any other word must name a define. Its value is copied, so the destination owns it
            // apart from mDefines.
            DataElement* defined = Dereference(text);
            if (defined == nullptr)
                return Error("Unable to Dereference \"" + text + "\"");
            destination->mElements.push_back(defined->Duplicate());
        }
    }
    return true;
}

std::string DescParser::DataElementToString(DataElement* element)
{
    if (!element->mIsList)
        return static_cast<SingleDataElement*>(element)->mString;
    // Lists are written in descriptor syntax: a list holding a and the list (b) gives "(a, (b))".
    std::string text = "(";
    const std::vector<DataElement*>& elements = static_cast<ListDataElement*>(element)->mElements;
    for (size_t i = 0; i < elements.size(); i++)
    {
        if (i > 0)
            text += ", ";
        text += DataElementToString(elements[i]);
    }
    return text + ")";
}

bool DescParser::DataToString(DataElement* source, std::string* string)
{
    string->clear();
    if (source->mIsList)
        return false;
    const std::string& text = static_cast<SingleDataElement*>(source)->mString;
    DataElement* defined = Dereference(text);
    // A defined name yields its value without quotes. A name defined as a list is refused.
    if (defined != nullptr)
    {
        if (defined->mIsList)
            return false;
        *string = Unquote(static_cast<SingleDataElement*>(defined)->mString);
        return true;
    }
    *string = Unquote(text);
    return true;
}

bool DescParser::DataToList(DataElement* source, ListDataElement* list)
{
    if (!source->mIsList)
    {
        // A single element must name a defined list, which is copied by deep assignment. Anything
        // else fails without a report.
        DataElement* defined = Dereference(static_cast<SingleDataElement*>(source)->mString);
        if (defined == nullptr || !defined->mIsList)
            return false;
        *list = *static_cast<ListDataElement*>(defined);
        return true;
    }
    return GetValues(static_cast<ListDataElement*>(source), list);
}

bool DescParser::DataToStringVector(DataElement* source, std::vector<std::string>* strings)
{
    strings->clear();
    ListDataElement resolved;
    const ListDataElement* values = &resolved;
    if (source->mIsList)
    {
        if (!GetValues(static_cast<ListDataElement*>(source), &resolved))
            return false;
    }
    else
    {
        const std::string& text = static_cast<SingleDataElement*>(source)->mString;
        DataElement* defined = Dereference(text);
        // Unlike DataToList, this reports an undefined name.
        if (defined == nullptr)
            return Error("Unable to Dereference \"" + text + "\"");
        if (!defined->mIsList)
            return false;
        // A defined list is read in place, without copying it or resolving it again.
        values = static_cast<ListDataElement*>(defined);
    }
    for (DataElement* element : values->mElements)
    {
        if (element->mIsList)
        {
            // A nested list is refused, and the strings already collected are dropped.
            strings->clear();
            return false;
        }
        strings->push_back(static_cast<SingleDataElement*>(element)->mString);
    }
    return true;
}

bool DescParser::DataToIntVector(DataElement* source, std::vector<int>* ints)
{
    ints->clear();
    std::vector<std::string> strings;
    if (!DataToStringVector(source, &strings))
        return false;
    for (const std::string& text : strings)
    {
        int value = 0;
        // When a value is not a number, the vector keeps the values converted before it.
        if (!StringToInt(text, &value))
            return false;
        ints->push_back(value);
    }
    return true;
}

bool DescParser::DataToDoubleVector(DataElement* source, std::vector<double>* doubles)
{
    doubles->clear();
    std::vector<std::string> strings;
    if (!DataToStringVector(source, &strings))
        return false;
    for (const std::string& text : strings)
    {
        double value = 0.0;
        if (!StringToDouble(text, &value))
            return false;
        doubles->push_back(value);
    }
    return true;
}
} // namespace Vexa
