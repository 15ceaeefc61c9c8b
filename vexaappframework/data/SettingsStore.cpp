// The stored-settings file: parsing, formatting and the atomic rewrite.
#include "data/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vexa
{
namespace
{
// Lower-case digits are used both for %-escapes in keys and names and for value bytes, so Save
// always writes lower case. HexValue reads either case.
const char kHex[] = "0123456789abcdef";

// The value of one hexadecimal digit of either case, or -1 for any other character, which makes
// both decoders fail.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Each byte outside printable ASCII, and each of the five characters that carry meaning in the
// file, becomes '%' and two digits. So "a=b" becomes "a%3db", and an '=' in a name can never be
// taken for the separator.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char ch : text)
    {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E || c == '%' || c == '=' || c == '[' || c == ']' || c == '#')
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        else
            out += ch;
    }
    return out;
}

// The inverse of Escape. It fails when a '%' is not followed by two hexadecimal digits, as with
// "%4" at the end or "%zz"; all other characters are copied unchanged.
bool Unescape(const std::string& text, std::string* out)
{
    out->clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            *out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        int hi = HexValue(text[i + 1]);
        int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        *out += static_cast<char>(hi * 16 + lo);
        // Together with the loop's own increment, this moves past the '%' and both digits.
        i += 2;
    }
    return true;
}

// An odd count of digits fails. An empty text is valid and decodes to a value of zero bytes.
bool DecodeHex(const std::string& text, std::vector<uint8_t>* out)
{
    if (text.size() % 2 != 0)
        return false;
    out->clear();
    out->reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2)
    {
        int hi = HexValue(text[i]);
        int lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out->push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

// Takes the last path component of the /proc/self/exe link, or "vexaapp" when the link cannot be
// read or the name is empty. When the path has no '/', npos + 1 wraps to 0 and the whole path is
// taken.
std::string ExecutableName()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return "vexaapp";
    std::string path(buffer, static_cast<size_t>(n));
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.empty() ? "vexaapp" : name;
}

// XDG_CONFIG_HOME is used only when it is an absolute path. Otherwise HOME is used, then the
// current user's password entry; with neither, the result is "/.config".
std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
    {
        struct passwd* pw = getpwuid(getuid());
        home = pw != nullptr ? pw->pw_dir : "";
    }
    return std::string(home) + "/.config";
}

// Creates every missing folder of path (not its last component).
bool MakeParentFolders(const std::string& path)
{
    // The search starts at index 1 so the leading '/' of an absolute path gives no empty folder
    // name. For "/home/u/.config/app/settings" this creates /home, /home/u, /home/u/.config and
    // /home/u/.config/app, passing over those that exist.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The loop resumes after a partial write and retries on EINTR. A zero-byte write counts as
// failure, so the loop cannot spin.
bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

std::string SettingsStore::DefaultPath()
{
    return ConfigHome() + "/" + ExecutableName() + "/settings";
}

bool SettingsStore::Load(Contents* contents) const
{
    contents->clear();
    // Without blocking, a FIFO with no writer opens at once instead of waiting for one; it, a folder and
    // any other file that is not a regular one cannot be read as the settings.
    const int fd = open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENOENT (no file) and ENOTDIR (a path component that is not a folder) both mean no settings
    // yet, so the result is true with empty contents.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR;
    struct stat info;
    // Anything but a regular file fails here, and the read loop below is then skipped.
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string text;
    char buffer[4096];
    while (ok)
    {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (!ok)
        return false;

    // Points at the current key's values. It is null before the first valid [key] and after a
    // malformed one, so the values under either are dropped. The pointer stays valid because
    // inserting into a std::map moves no existing element.
    std::map<std::string, std::vector<uint8_t>>* section = nullptr;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        // Moves past the newline. For a last line without one, pos passes the end and the loop
        // stops.
        pos = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        std::string key;
        if (line[0] == '[')
        {
            // A valid header creates its key even when no values follow, so an empty [key]
            // survives the next Save.
            section =
                line.back() == ']' && line.size() >= 2 && Unescape(line.substr(1, line.size() - 2), &key)
                    ? &(*contents)[key]
                    : nullptr;
            continue;
        }
        // The first '=' ends the name, which holds because Escape never leaves '=' in a name. A
        // repeated name overwrites the earlier value.
        size_t equals = line.find('=');
        std::string name;
        std::vector<uint8_t> bytes;
        if (section != nullptr && equals != std::string::npos && Unescape(line.substr(0, equals), &name) &&
            DecodeHex(line.substr(equals + 1), &bytes))
            (*section)[name] = std::move(bytes);
    }
    return true;
}

bool SettingsStore::Save(const Contents& contents) const
{
    // std::map iteration writes keys and names in sorted order, whatever order they were read or
    // added in.
    std::string text = "# Stored settings: [key], then name=value bytes in hexadecimal.\n";
    for (const auto& [key, values] : contents)
    {
        text.append("[").append(Escape(key)).append("]\n");
        for (const auto& [name, bytes] : values)
        {
            text += Escape(name) + "=";
            for (uint8_t b : bytes)
            {
                text += kHex[b >> 4];
                text += kHex[b & 15];
            }
            text += "\n";
        }
    }

    if (!MakeParentFolders(mPath))
        return false;
    // The temporary file sits next to the final one so rename can replace the old file in one
    // step; mkstemp fills in the six X's.
    std::string temp = mPath + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    // fsync comes before rename so the new contents are on disk before they replace the old file.
    // close is called whatever the earlier result, and any failure removes the temporary file,
    // leaving the old settings as they were.
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), mPath.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

bool SettingsStore::Read(const std::string& key, const std::string& name, std::vector<uint8_t>* bytes) const
{
    Contents contents;
    if (!Load(&contents))
        return false;
    auto section = contents.find(key);
    if (section == contents.end())
        return false;
    auto value = section->second.find(name);
    if (value == section->second.end())
        return false;
    *bytes = value->second;
    return true;
}

bool SettingsStore::Write(const std::string& key, const std::string& name, const uint8_t* data, size_t length)
{
    Contents contents;
    if (!Load(&contents))
        return false;
    // operator[] creates the key and the name as needed, and replaces any earlier bytes.
    contents[key][name].assign(data, data + length);
    return Save(contents);
}

bool SettingsStore::EraseValue(const std::string& key, const std::string& name)
{
    Contents contents;
    if (!Load(&contents))
        return false;
    auto section = contents.find(key);
    // Having nothing to remove counts as success, and the file is then not rewritten.
    if (section == contents.end() || section->second.erase(name) == 0)
        return true;
    return Save(contents);
}

bool SettingsStore::EraseKey(const std::string& key)
{
    Contents contents;
    if (!Load(&contents))
        return false;
    if (contents.erase(key) == 0)
        return true;
    return Save(contents);
}
} // namespace Vexa
