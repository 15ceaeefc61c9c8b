// Text and path utilities of the framework, the per-user data folder, and the program-wide random numbers.
// Paths accept both '\' and '/' as separators. Every function is re-entrant; gAppDataFolder is written
// once during start-up, before the loading thread starts.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace Vexa
{

// The framework's text type: a narrow byte string. Wide strings hold one 32-bit character per element.
typedef std::string VexaString;

// The per-user data folder, ending in a separator once set; empty until SetAppDataFolder.
extern std::string gAppDataFolder;

// ---- Formatting and numbers ----
// printf-style formatting; a text longer than 1,310,720 characters is cut to that length.
std::string StrFormat(const char* theFormat, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* theFormat, va_list theArgs);

// Decimal, or hexadecimal after "0x"/"x" at the second character, with an optional leading '-'.
// Anything else gives false and 0. 32-bit wrap-around, no overflow check.
bool StringToInt(const std::string theString, int* theIntVal);
// Digits with an optional '-' and one '.'; no exponent, no '+'. Anything else gives false and 0.0.
bool StringToDouble(const std::string theString, double* theDoubleVal);

// ---- Case and string kinds ----
// Only the ASCII letters change.
std::string StringToUpper(const std::string& theString);
std::string Upper(const std::string& theString);
std::string StringToLower(const std::string& theString);
// Each byte 0..255 becomes the character of the same value.
std::wstring StringToWString(const std::string& theString);
// Each character is cut to its low 8 bits.
std::string WStringToString(const std::wstring& theString);
VexaString StringToVexaString(const std::string& theString);
std::string VexaStringToString(const VexaString& theString);
VexaString WStringToVexaString(const std::wstring& theString);

// ---- XML text ----
// Escapes line feed, quote, ampersand, apostrophe, less-than and greater-than; a space after a space
// becomes "&nbsp;".
std::string XMLEncodeString(const std::string& theString);
// Replaces "&lt;", "&amp;", "&gt;", "&quot;", "&apos;", "&nbsp;" (a space) and "&cr;" (a line feed) in
// one pass; an unknown "&name;" becomes a lone '&'; an '&' with no ';' after it stays.
std::string XMLDecodeString(const std::string& theString);
std::wstring XMLDecodeString(const std::wstring& theString);

// ---- Paths and folders ----
// True when the path names a file that can be opened for reading, relative to the working folder: a
// regular file (a link is followed). A folder, a FIFO or a device is no such file; opening never waits for
// a FIFO's writer.
bool FileExists(const std::string& theFileName);
// The last path component; with noExtension, without the last '.' and what follows it.
std::string GetFileName(const std::string& thePath, bool noExtension = false);
// Everything before the last separator ("" when there is none), with the separator when withSlash is set.
std::string GetFileDir(const std::string& thePath, bool withSlash = false);
// The path without one final separator.
std::string RemoveTrailingSlash(const std::string& theDirectory);
// The relative path resolved against theDir ("..", "." and a leading separator understood); a path with a
// drive letter is returned as it is. The result uses '\' when either argument does, '/' otherwise.
std::string GetPathFrom(const std::string& theRelPath, const std::string& theDir);
// Creates every missing folder of the path, the last component too unless the path ends in a separator.
// Folders are only made inside one found to exist along the path, so a relative path whose first folder
// is missing creates nothing. Failures are ignored.
void MkDir(const std::string& thePath);

std::string GetAppDataFolder();
// Stores the folder, appending '\' when it is not empty and ends in neither separator.
void SetAppDataFolder(const std::string& thePath);

// Always false.
bool CheckFor98Mill();
bool CheckForVista();

// ---- Random numbers ----
// Next number of the program-wide generator gMTRand (0 .. 2^31 - 1); reports a failed assertion when
// called inside an MTAutoDisallowRand scope.
int Rand();
// Reseeds gMTRand; 0 is taken as 4357.
void SRand(uint32_t theSeed);

} // namespace Vexa
