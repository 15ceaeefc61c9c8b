// The stored-settings file: named raw byte values grouped under keys, kept in one text file that is
// rewritten atomically on every change.
//
// File format (text, one item per line, lines end in '\n'):
//   # comment                 lines beginning with '#', and empty lines, are ignored
//   [key]                     starts the values of a key, e.g. [SOFTWARE\Quarnel Games\Gravemont]
//   name=bytes                one value: its raw bytes as pairs of lower-case hexadecimal digits
// In keys and names, bytes outside printable ASCII and the characters '%', '=', '[', ']' and '#' are
// written as '%' and two hexadecimal digits. Keys and names compare exactly (case matters). A line
// that fits none of these forms, or a value before any key, is skipped when read, and dropped when
// the file is next written. A later line for the same key and name replaces an earlier one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vexa
{
// Every operation reads the file afresh and every change writes it at once (to a temporary file in
// the same folder, then renamed over the old one), so two runs of the program see each other's
// values and an interrupted write never leaves a half-written file. No lock: one thread at a time.
class SettingsStore
{
public:
    explicit SettingsStore(std::string path) : mPath(std::move(path)) {}

    // "$XDG_CONFIG_HOME/<executable name>/settings" ($XDG_CONFIG_HOME defaulting to ~/.config).
    static std::string DefaultPath();

    const std::string& GetPath() const { return mPath; }

    // The value's bytes; false when the file, the key or the name is missing or unreadable.
    bool Read(const std::string& key, const std::string& name, std::vector<uint8_t>* bytes) const;
    // Stores the value; false when the file could not be read or written (nothing changed then).
    bool Write(const std::string& key, const std::string& name, const uint8_t* data, size_t length);
    // Removes one value, or a whole key with its values; true when the file holds them no more.
    bool EraseValue(const std::string& key, const std::string& name);
    bool EraseKey(const std::string& key);

private:
    typedef std::map<std::string, std::map<std::string, std::vector<uint8_t>>> Contents;

    // A missing file reads as empty; false only when something stands at the path that cannot be read as
    // the file (a file it may not read, a folder, a FIFO).
    bool Load(Contents* contents) const;
    bool Save(const Contents& contents) const;

    std::string mPath;
};
} // namespace Vexa
