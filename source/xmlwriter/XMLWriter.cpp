// XML writer: element nesting, attribute escaping, warnings as comments, and the atomic file replacement.
#include "xmlwriter/XMLWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/Common.h"

namespace Vexa
{

XMLWriter::XMLWriter() {}

// On destruction, a still-open file is committed only if nothing failed and every element was
// closed. Otherwise the temporary file is removed and the target is left as it was.
XMLWriter::~XMLWriter()
{
    if (mFile == nullptr)
        return;
    if (!mHasFailed && mSectionStack.empty())
        Commit();
    else
        Discard();
}

// Only the latest error text is kept. The flag makes every later element or attribute call return
// false.
void XMLWriter::Fail(const std::string& theErrorText)
{
    mHasFailed = true;
    mErrorText = theErrorText;
}

void XMLWriter::Warn(const std::string& theWarning)
{
    // Warnings are held on a stack, so WriteWarnings emits them newest first.
    mWarningStack.push("WARNING: " + theWarning);
}

bool XMLWriter::CheckFileOpen()
{
    if (mFile != nullptr)
        return true;
    Fail("No File Opened for writing");
    return false;
}

bool XMLWriter::ValidateElementNodeName(const std::string& theNodeName)
{
    // Only ASCII letters, digits and underscore pass, so names with '-', '.' or ':' are rejected,
    // while an empty name passes. A rejected name only produces a warning; it is still written.
    for (unsigned char c : theNodeName)
    {
        bool isValid = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!isValid)
            return false;
    }
    return true;
}

// ---- File ----

bool XMLWriter::OpenFile(const std::string& theFileName)
{
    // A new name beside the target, created exclusively so that no other file is overwritten.
    static unsigned int sCounter = 0;
    int aFd = -1;
    std::string aTempName;
    // The temporary name is the target plus ".PID.COUNTER.tmp", created with O_EXCL. An existing
    // file moves on to the next counter value, for up to 100 attempts, and any other error stops
    // at once.
    for (int anAttempt = 0; anAttempt < 100 && aFd < 0; anAttempt++)
    {
        aTempName = theFileName + StrFormat(".%d.%u.tmp", static_cast<int>(getpid()), sCounter++);
        aFd = open(aTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (aFd < 0 && errno != EEXIST)
            break;
    }
    FILE* aFile = aFd >= 0 ? fdopen(aFd, "w") : nullptr;
    if (aFile == nullptr)
    {
        // If fdopen fails, the descriptor is closed and the new empty file is removed.
        if (aFd >= 0)
        {
            close(aFd);
            unlink(aTempName.c_str());
        }
        mLineNum = 0;
        Fail("Unable to open file " + theFileName);
        return false;
    }

    mFile = aFile;
    mTempFileName = aTempName;
    mFileName = theFileName;
    mLineNum = 1;
    // A successful open clears any earlier failure.
    mHasFailed = false;
    return true;
}

bool XMLWriter::CloseFile()
{
    if (mFile == nullptr)
    {
        Fail("File not Open");
        return false;
    }
    // Any elements still open are closed innermost first. The loop stops at the first failed
    // close, and that failure then leads to Discard.
    while (!mSectionStack.empty() && StopElement())
    {
    }
    if (mHasFailed)
    {
        Discard();
        return false;
    }
    return Commit();
}

bool XMLWriter::Commit()
{
    // The data is flushed and synced before the rename. The temporary file sits in the target's
    // directory, so rename replaces the target in one step, and the target holds either the old
    // content or the complete new file.
    bool isWritten = fflush(mFile) == 0 && fsync(fileno(mFile)) == 0;
    bool isClosed = fclose(mFile) == 0;
    mFile = nullptr;
    if (!isWritten || !isClosed)
    {
        unlink(mTempFileName.c_str());
        Fail("Unable to write file " + mFileName);
        return false;
    }
    if (rename(mTempFileName.c_str(), mFileName.c_str()) != 0)
    {
        unlink(mTempFileName.c_str());
        Fail("Unable to replace file " + mFileName);
        return false;
    }
    return true;
}

void XMLWriter::Discard()
{
    // Discard expects an open file and does no null check of its own.
    fclose(mFile);
    mFile = nullptr;
    unlink(mTempFileName.c_str());
}

bool XMLWriter::Write(const std::string& theText)
{
    // A short write counts as a failure.
    if (fwrite(theText.data(), 1, theText.size(), mFile) == theText.size())
        return true;
    Fail("Unable to write file " + mFileName);
    return false;
}

bool XMLWriter::WriteTabs(size_t theCount)
{
    return Write(std::string(theCount, '\t'));
}

bool XMLWriter::WriteWarnings()
{
    while (!mWarningStack.empty())
    {
        std::string aWarning = mWarningStack.top();
        mWarningStack.pop();
        if (!Write("<!--  " + aWarning + " -->\n"))
            return false;
    }
    return true;
}

// ---- Elements ----

bool XMLWriter::StartElement(const std::string& theElementName)
{
    // The return value is ignored because CheckFileOpen sets mHasFailed, which the next line
    // tests.
    CheckFileOpen();
    if (mHasFailed)
        return false;

    // A start tag left open for attributes is closed with ">" before a child element begins.
    if (mOpenAttributes)
    {
        if (!Write(">\n"))
            return false;
        mLineNum++;
    }
    if (!ValidateElementNodeName(theElementName))
        Warn(theElementName + " is an Invalid Node Name.");
    if (!WriteWarnings())
        return false;

    // The name is pushed before indenting, so the root gets 0 tabs and each child gets its depth
    // minus one.
    mSectionStack.push(theElementName);
    if (!WriteTabs(mSectionStack.size() - 1) || !Write("<" + theElementName))
        return false;
    mOpenAttributes = true;
    return true;
}

bool XMLWriter::WriteAttribute(const std::string& aAttributeKey, const std::string& theAttributeValue)
{
    CheckFileOpen();
    if (mHasFailed)
        return false;

    if (!mOpenAttributes)
    {
        if (!mSectionStack.empty())
            Fail("Attributes Section already closed for " + mSectionStack.top());
        else
            Fail("No Element Nodes Open for Writing Attributes.");
        return false;
    }
    if (!ValidateElementNodeName(aAttributeKey))
        Warn(aAttributeKey + " is an invalid Attribute Name.");
    // Only the value is escaped; the key is written as given.
    return Write(" " + aAttributeKey + "=\"" + XMLEncodeString(theAttributeValue) + "\"");
}

bool XMLWriter::WriteAttribute(const std::string& aAttributeKey, int theAttributeValue)
{
    return WriteAttribute(aAttributeKey, StrFormat("%d", theAttributeValue));
}

bool XMLWriter::WriteAttribute(const std::string& aAttributeKey, float theAttributeValue)
{
    // %f always gives six decimals; 1.5 is written as "1.500000".
    return WriteAttribute(aAttributeKey, StrFormat("%f", theAttributeValue));
}

bool XMLWriter::StopElement()
{
    CheckFileOpen();
    if (mHasFailed)
        return false;

    if (mSectionStack.empty())
    {
        Fail("Stop Element Calls do not match StartElement Calls.");
        return false;
    }
    std::string aName = mSectionStack.top();
    mSectionStack.pop();
    // An element with no child is closed as "/>" right after its attributes.
    if (mOpenAttributes)
    {
        if (!Write("/>\n"))
            return false;
        mLineNum++;
    }
    else if (!WriteTabs(mSectionStack.size()) || !Write("</" + aName + ">\n"))
    {
        return false;
    }
    mOpenAttributes = false;
    // Warnings raised while writing attributes are emitted only here, after the element is closed.
    return WriteWarnings();
}

} // namespace Vexa
