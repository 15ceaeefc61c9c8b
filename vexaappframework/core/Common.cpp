// Text and path utilities, the per-user data folder and the program-wide random numbers.
#include "core/Common.h"

#include "core/MTRand.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vexa
{

std::string gAppDataFolder;

// ---- Formatting and numbers ----

namespace
{
// The first attempt formats into a stack array of this many characters plus a terminator, so short
// texts need no heap buffer.
constexpr int kFormatLocalSize = 160;
// Buffers double from 160 until they pass this, so the largest holds 1,310,720 characters.
constexpr int kFormatSizeLimit = 999999;
} // namespace

std::string vformat(const char* theFormat, va_list theArgs)
{
    char aLocal[kFormatLocalSize + 1];
    va_list aArgs;
    // A va_list can be walked only once, so each vsnprintf gets its own copy of theArgs and the
    // caller's list is left untouched.
    va_copy(aArgs, theArgs);
    int aLength = std::vsnprintf(aLocal, sizeof(aLocal), theFormat, aArgs);
    va_end(aArgs);
    if (aLength < 0)
        return std::string(); // an encoding error leaves nothing meaningful in the buffer
    // vsnprintf returns the full length the text needs, not what fitted, so a value up to 160
    // means the stack copy is complete.
    if (aLength <= kFormatLocalSize)
        return std::string(aLocal, aLength);

    int aSize = kFormatLocalSize;
    // Example: a 500-character text doubles 160 to 320 to 640 and gets a 641-byte buffer; growth
    // stops once the size passes the limit.
    while (aLength > aSize && aSize <= kFormatSizeLimit)
        aSize *= 2;
    std::vector<char> aHeap(aSize + 1);
    va_copy(aArgs, theArgs);
    aLength = std::vsnprintf(aHeap.data(), aHeap.size(), theFormat, aArgs);
    va_end(aArgs);
    if (aLength < 0)
        return std::string();
    // When the text outran even the largest buffer, vsnprintf still reports the full length but
    // wrote only aSize characters, so the result is cut there.
    return std::string(aHeap.data(), std::min(aLength, aSize));
}

std::string StrFormat(const char* theFormat, ...)
{
    va_list aArgs;
    va_start(aArgs, theFormat);
    std::string aResult = vformat(theFormat, aArgs);
    va_end(aArgs);
    return aResult;
}

bool StringToInt(const std::string theString, int* theIntVal)
{
    *theIntVal = 0;
    if (theString.empty())
        return false;

    size_t i = 0;
    bool isNegative = false;
    if (theString[0] == '-')
    {
        isNegative = true;
        i = 1;
    }

    // Unsigned arithmetic gives the 32-bit wrap-around without overflowing a signed int.
    uint32_t aValue = 0;
    uint32_t aRadix = 10;
    // Example: "0x1F" gives 0, then 'x' at index 1 switches to base 16, then 1, then 31; hex
    // letters are rejected until that switch.
    for (; i < theString.length(); i++)
    {
        char aChar = theString[i];
        if (aChar >= '0' && aChar <= '9')
            aValue = aValue * aRadix + static_cast<uint32_t>(aChar - '0');
        else if (aRadix == 16 && aChar >= 'A' && aChar <= 'F')
            aValue = aValue * 16 + static_cast<uint32_t>(aChar - 'A' + 10);
        else if (aRadix == 16 && aChar >= 'a' && aChar <= 'f')
            aValue = aValue * 16 + static_cast<uint32_t>(aChar - 'a' + 10);
        else if ((aChar == 'x' || aChar == 'X') && i == 1 && aValue == 0)
            aRadix = 16;
        else
        {
            *theIntVal = 0;
            return false;
        }
    }

    // The negation is done in unsigned arithmetic: "-5" becomes 0xFFFFFFFB, which the cast reads
    // as -5, and "4294967295" likewise ends as -1.
    if (isNegative)
        aValue = 0u - aValue;
    *theIntVal = static_cast<int>(aValue);
    return true;
}

bool StringToDouble(const std::string theString, double* theDoubleVal)
{
    *theDoubleVal = 0.0;
    if (theString.empty())
        return false;

    size_t i = 0;
    bool isNegative = false;
    if (theString[0] == '-')
    {
        isNegative = true;
        i = 1;
    }

    double aValue = 0.0;
    for (; i < theString.length(); i++)
    {
        char aChar = theString[i];
        if (aChar == '.')
        {
            // The break skips the loop's own increment, so the index is stepped past the '.' here.
            i++;
            break;
        }
        if (aChar < '0' || aChar > '9')
        {
            *theDoubleVal = 0.0;
            return false;
        }
        aValue = aValue * 10.0 + (aChar - '0');
    }

    // Each fraction digit gets the next power of ten: "2.25" sums 2 + 0.2 + 0.05, and a second '.'
    // fails the digit test below.
    double aWeight = 0.1;
    for (; i < theString.length(); i++)
    {
        char aChar = theString[i];
        if (aChar < '0' || aChar > '9')
        {
            *theDoubleVal = 0.0;
            return false;
        }
        aValue += (aChar - '0') * aWeight;
        aWeight /= 10.0;
    }

    *theDoubleVal = isNegative ? -aValue : aValue;
    return true;
}

// ---- Case and string kinds ----

// The C library's case functions take the byte as unsigned char: a negative char is outside their domain.
std::string StringToUpper(const std::string& theString)
{
    std::string aResult(theString);
    for (char& aChar : aResult)
        aChar = static_cast<char>(std::toupper(static_cast<unsigned char>(aChar)));
    return aResult;
}

std::string Upper(const std::string& theString)
{
    return StringToUpper(theString);
}

std::string StringToLower(const std::string& theString)
{
    std::string aResult(theString);
    for (char& aChar : aResult)
        aChar = static_cast<char>(std::tolower(static_cast<unsigned char>(aChar)));
    return aResult;
}

std::wstring StringToWString(const std::string& theString)
{
    std::wstring aResult;
    aResult.reserve(theString.length());
    // Going through unsigned char keeps bytes 0x80..0xFF as characters 128..255 instead of
    // negative values.
    for (char aChar : theString)
        aResult += static_cast<wchar_t>(static_cast<unsigned char>(aChar));
    return aResult;
}

std::string WStringToString(const std::wstring& theString)
{
    std::string aResult;
    aResult.reserve(theString.length());
    for (wchar_t aChar : theString)
        aResult += static_cast<char>(static_cast<uint32_t>(aChar) & 0xFF);
    return aResult;
}

VexaString StringToVexaString(const std::string& theString)
{
    // VexaString is std::string, so these conversions only copy.
    return theString;
}

std::string VexaStringToString(const VexaString& theString)
{
    return theString;
}

VexaString WStringToVexaString(const std::wstring& theString)
{
    // This narrows through WStringToString, so every character above 255 loses its upper bits.
    return WStringToString(theString);
}

// ---- XML text ----

std::string XMLEncodeString(const std::string& theString)
{
    std::string aResult;
    // The flag stays set across the continue below, so in "a   b" the first space stays plain and
    // the next two become "&nbsp;".
    bool afterSpace = false;
    for (char aChar : theString)
    {
        if (aChar == ' ' && afterSpace)
        {
            aResult += "&nbsp;";
            continue;
        }
        afterSpace = aChar == ' ';
        switch (aChar)
        {
        case '\n':
            aResult += "&cr;";
            break;
        case '"':
            aResult += "&quot;";
            break;
        case '&':
            aResult += "&amp;";
            break;
        case '\'':
            aResult += "&apos;";
            break;
        case '<':
            aResult += "&lt;";
            break;
        case '>':
            aResult += "&gt;";
            break;
        default:
            aResult += aChar;
            break;
        }
    }
    return aResult;
}

namespace
{
template <typename S> S DecodeXMLEntities(const S& theString)
{
    using Char = typename S::value_type;
    struct Entity
    {
        const char* mName;
        size_t mLength;
        char mChar;
    };
    // Names match case-sensitively and only at their full length.
    static const Entity kEntities[] = {{"lt", 2, '<'},    {"amp", 3, '&'},  {"gt", 2, '>'}, {"quot", 4, '"'},
                                       {"apos", 4, '\''}, {"nbsp", 4, ' '}, {"cr", 2, '\n'}};

    // The text between entities is copied in runs; decoding never makes a text longer.
    S aResult;
    aResult.reserve(theString.length());
    size_t aPos = 0;
    for (;;)
    {
        size_t anAmpersand = theString.find(Char('&'), aPos);
        // The ';' is searched from the '&' on, and the text between them is the candidate name.
        size_t aSemicolon = anAmpersand == S::npos ? S::npos : theString.find(Char(';'), anAmpersand);
        // Without a ';' after it, neither this '&' nor any later one starts an entity.
        if (aSemicolon == S::npos)
        {
            aResult.append(theString, aPos, S::npos);
            return aResult;
        }
        aResult.append(theString, aPos, anAmpersand - aPos);

        const Char* aName = theString.data() + anAmpersand + 1;
        size_t aNameLength = aSemicolon - anAmpersand - 1;
        Char aDecoded = Char('&');
        for (const Entity& aEntity : kEntities)
        {
            // The four-iterator std::equal also compares lengths, so "&ltx;" does not match "lt"
            // and decodes to '&'.
            if (std::equal(aName, aName + aNameLength, aEntity.mName, aEntity.mName + aEntity.mLength,
                           [](Char a, char b) { return a == Char(b); }))
            {
                aDecoded = Char(aEntity.mChar);
                break;
            }
        }
        aResult += aDecoded;
        // Example: "a&lt;b" copies "a", appends '<' and resumes at "b", giving "a<b".
        aPos = aSemicolon + 1;
    }
}
} // namespace

std::string XMLDecodeString(const std::string& theString)
{
    return DecodeXMLEntities(theString);
}

std::wstring XMLDecodeString(const std::wstring& theString)
{
    return DecodeXMLEntities(theString);
}

// ---- Paths and folders ----

namespace
{
bool IsSeparator(char theChar)
{
    return theChar == '\\' || theChar == '/';
}

// Position of the last '\' or '/', or -1.
int LastSeparator(const std::string& thePath)
{
    size_t aPos = thePath.find_last_of("\\/");
    return aPos == std::string::npos ? -1 : static_cast<int>(aPos);
}
} // namespace

bool FileExists(const std::string& theFileName)
{
    // Without blocking, a FIFO with no writer opens at once instead of waiting for one.
    const int aFd = ::open(theFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Any failure to open, such as a missing file or no read permission, reports false.
    if (aFd < 0)
        return false;
    struct stat aStat;
    // fstat examines the descriptor just opened, so the check applies to the file actually opened,
    // with links already followed.
    const bool aRegular = ::fstat(aFd, &aStat) == 0 && S_ISREG(aStat.st_mode);
    ::close(aFd);
    return aRegular;
}

std::string GetFileName(const std::string& thePath, bool noExtension)
{
    int aLastSlash = LastSeparator(thePath);
    if (noExtension)
    {
        size_t aDotPos = thePath.rfind('.');
        int aDot = aDotPos == std::string::npos ? -1 : static_cast<int>(aDotPos);
        // A dot before the last separator belongs to a folder: "dir.v1/readme" gives "readme",
        // while "a/b.tar.gz" gives "b.tar".
        if (aDot > aLastSlash)
            return thePath.substr(aLastSlash + 1, aDot - aLastSlash - 1);
    }
    if (aLastSlash == -1)
        return thePath;
    return thePath.substr(aLastSlash + 1);
}

std::string GetFileDir(const std::string& thePath, bool withSlash)
{
    int aLastSlash = LastSeparator(thePath);
    if (aLastSlash == -1)
        return std::string();
    // Example: "a/b/c.txt" gives "a/b", or "a/b/" with withSlash; "/x" gives "" or "/".
    return thePath.substr(0, withSlash ? aLastSlash + 1 : aLastSlash);
}

std::string RemoveTrailingSlash(const std::string& theDirectory)
{
    // Only one separator is removed: "a//" becomes "a/".
    if (!theDirectory.empty() && IsSeparator(theDirectory.back()))
        return theDirectory.substr(0, theDirectory.length() - 1);
    return theDirectory;
}

std::string GetPathFrom(const std::string& theRelPath, const std::string& theDir)
{
    // A ':' as the second character marks a drive-letter path, which is taken as already absolute.
    if (theRelPath.length() >= 2 && theRelPath[1] == ':')
        return theRelPath;

    char aSlashChar = '/';
    if (theRelPath.find('\\') != std::string::npos || theDir.find('\\') != std::string::npos)
        aSlashChar = '\\';

    std::string aDriveString;
    std::string aNewPath = theDir;
    // The drive is set aside so '..' steps cannot remove it; it is put back in front of the
    // result.
    if (aNewPath.length() >= 2 && aNewPath[1] == ':')
    {
        aDriveString = aNewPath.substr(0, 2);
        aNewPath.erase(0, 2);
    }

    // The trailing separator lets names be appended directly and lets the '..' step find where the
    // last component ends.
    if (!aNewPath.empty() && !IsSeparator(aNewPath.back()))
        aNewPath += aSlashChar;

    std::string aTempRelPath = theRelPath;
    // Only leading '..' and '.' components are resolved; the first other name ends the walk and
    // the rest of the relative path is appended unchanged. Example: "../a/b.txt" from "data/sub"
    // drops "sub/", appends "a/" and gives "data/a/b.txt". The walk also ends once '..' has
    // emptied the new path.
    while (!aNewPath.empty())
    {
        size_t aFirstSlash = aTempRelPath.find_first_of("\\/");
        if (aFirstSlash == std::string::npos)
            break;

        std::string aChDir = aTempRelPath.substr(0, aFirstSlash);
        aTempRelPath.erase(0, aFirstSlash + 1);

        if (aChDir == "..")
        {
            // Start of the new path's last component; the new path always ends in a separator here.
            size_t aLastDirStart = aNewPath.length() - 1;
            while (aLastDirStart > 0 && !IsSeparator(aNewPath[aLastDirStart - 1]))
                aLastDirStart--;
            std::string aLastDir = aNewPath.substr(aLastDirStart, aNewPath.length() - aLastDirStart - 1);
            // A last component that is itself '..' cannot be cancelled, so another '..' is stacked
            // on it.
            if (aLastDir == "..")
            {
                aNewPath += "..";
                aNewPath += aSlashChar;
            }
            else
                aNewPath.erase(aLastDirStart);
        }
        else if (aChDir.empty())
        {
            // An empty first component means the relative path starts with a separator; it is
            // rooted, so theDir is dropped except for its drive.
            aNewPath = aSlashChar;
            break;
        }
        else if (aChDir != ".")
        {
            aNewPath += aChDir + aSlashChar;
            break;
        }
    }

    std::string aResult = aDriveString + aNewPath + aTempRelPath;
    // Every separator is turned into the chosen one, including those copied from theDir.
    std::replace(aResult.begin(), aResult.end(), aSlashChar == '\\' ? '/' : '\\', aSlashChar);
    return aResult;
}

void MkDir(const std::string& thePath)
{
    std::string aPath = thePath;
    // Both separators are accepted, so each '\' is turned into the '/' that the system calls
    // expect.
    std::replace(aPath.begin(), aPath.end(), '\\', '/');

    // Folders are only created inside one found to exist; the walk starts with none found.
    bool haveParent = false;
    auto aVisit = [&haveParent](const std::string& thePrefix)
    {
        struct stat aStat;
        // An existing prefix permits creating the folders after it; the outcome of mkdir is not
        // checked.
        if (::stat(thePrefix.c_str(), &aStat) == 0)
            haveParent = true;
        else if (haveParent)
            ::mkdir(thePrefix.c_str(), 0777);
    };

    size_t aPos = 0;
    while ((aPos = aPath.find('/', aPos)) != std::string::npos)
    {
        // A '/' at position 0 gives an empty prefix, which is skipped, so an absolute path starts
        // its walk at the first folder below the root.
        if (aPos > 0)
            aVisit(aPath.substr(0, aPos));
        aPos++;
    }
    // Example: "save/slot1" with "save" present visits "save" in the loop and creates "save/slot1"
    // here; "save/slot1/" creates it in the loop instead.
    if (!aPath.empty() && aPath.back() != '/')
        aVisit(aPath);
}

std::string GetAppDataFolder()
{
    return gAppDataFolder;
}

void SetAppDataFolder(const std::string& thePath)
{
    std::string aPath = thePath;
    if (!aPath.empty() && !IsSeparator(aPath.back()))
        aPath += '\\';
    gAppDataFolder = aPath;
}

bool CheckFor98Mill()
{
    return false;
}

bool CheckForVista()
{
    return false;
}

// ---- Random numbers ----

int Rand()
{
    return static_cast<int>(gMTRand.Next());
}

void SRand(uint32_t theSeed)
{
    gMTRand.SRand(theSeed);
}

} // namespace Vexa
