// XML writer: nested elements with attributes and no text, indented by tabs, saved atomically.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stack>
#include <string>

namespace Vexa
{

// Writes one file: OpenFile, then StartElement / WriteAttribute / StopElement, then CloseFile.
// The document goes to a temporary file beside the target; CloseFile replaces the target with it only
// when every write and the close succeeded, so a failed or interrupted save leaves the old file intact.
// The first error stops all further output (HasFailed, GetErrorText). A writer belongs to one thread.
class XMLWriter
{
public:
    XMLWriter();
    // Destroying a writer that was not closed keeps the document only when it is complete (no error,
    // every element stopped); otherwise the temporary file is removed and the old file stays.
    virtual ~XMLWriter();

    bool OpenFile(const std::string& theFileName);
    // Stops every open element, then closes the file and moves it into place.
    bool CloseFile();

    bool StartElement(const std::string& theElementName);
    bool WriteAttribute(const std::string& aAttributeKey, const std::string& theAttributeValue);
    bool WriteAttribute(const std::string& aAttributeKey, int theAttributeValue);   // "%d"
    bool WriteAttribute(const std::string& aAttributeKey, float theAttributeValue); // "%f"
    bool StopElement();

    bool HasFailed() const { return mHasFailed; }
    std::string GetErrorText() const { return mErrorText; }

protected:
    void Fail(const std::string& theErrorText);
    void Warn(const std::string& theWarning);
    bool CheckFileOpen();
    bool ValidateElementNodeName(const std::string& theNodeName);

    std::string mFileName;
    std::string mErrorText;
    int32_t mLineNum = 0;
    FILE* mFile = nullptr;
    bool mHasFailed = false;
    bool mOpenAttributes = false;
    std::stack<std::string> mSectionStack;
    std::stack<std::string> mWarningStack;

private:
    bool Write(const std::string& theText);
    bool WriteWarnings();
    bool WriteTabs(size_t theCount);
    // Closes the temporary file and renames it over the target; false (with an error) on any failure.
    bool Commit();
    void Discard();

    std::string mTempFileName;
};

} // namespace Vexa
