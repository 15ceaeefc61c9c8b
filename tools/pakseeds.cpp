// Writes a seed corpus for the archive fuzz target: small archives of the kinds the reader meets
// (empty, several entries with text and binary data, no end byte, repeated names, damaged headers).
//
// Usage: pakseeds OUTPUT_FOLDER
#include "PakInterface.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// One file of an archive: its name, its bytes and the 8-byte time written into its header.
struct Entry
{
    std::string mName;
    std::string mData;
    uint64_t mTime;
};

// Writes the lowest `bytes` bytes of value, the most significant first: 0x0102 with 4 bytes gives
// 00 00 01 02.
void PutBigEndian(std::string* out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The layout: magic and version, then for each entry a 0 byte, a one-byte name length, the name, a
// 4-byte size and an 8-byte time; then the optional 0x80 end byte; then all the data in entry
// order. Every byte, headers included, is XORed with kPakScrambleByte.
std::string Archive(const std::vector<Entry>& entries, bool endByte = true, uint32_t magic = kPakMagic,
                    uint32_t version = kPakVersion)
{
    std::string out;
    PutBigEndian(&out, magic, 4);
    PutBigEndian(&out, version, 4);
    for (const Entry& e : entries)
    {
        out.push_back(0);
        // The length takes one byte, so names are at most 255 bytes long, the length the long-name
        // seed uses.
        out.push_back(static_cast<char>(e.mName.size()));
        out += e.mName;
        PutBigEndian(&out, e.mData.size(), 4);
        PutBigEndian(&out, e.mTime, 8);
    }
    if (endByte)
        out.push_back(static_cast<char>(0x80));
    for (const Entry& e : entries)
        out += e.mData;
    for (char& c : out)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ kPakScrambleByte);
    return out;
}

bool Write(const std::string& path, const std::string& bytes)
{
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (fp == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    // fclose is checked as well, because buffered bytes can still fail to be written there.
    return std::fclose(fp) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: pakseeds OUTPUT_FOLDER\n");
        return 2;
    }
    // The PNG bytes hold NULs, so their length of 16 is given explicitly. The first time uses the
    // high bytes of the 8-byte field, and the last entry is empty.
    const std::vector<Entry> three = {
        {"images\\Title.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0x01D0000000000001ull},
        {"properties\\default.xml", "<?xml version=\"1.0\"?>\r\n<Properties>\r\n</Properties>\r\n", 2},
        {"sounds\\click.wav", "", 3},
    };
    // In repeated-name, "A" and "a" differ only by case, and so does the folder of the third name.
    // Wrong-magic flips the lowest bit of the magic, and wrong-version gives version 1.
    const std::pair<const char*, std::string> seeds[] = {
        {"empty.pak", Archive({})},
        {"three.pak", Archive(three)},
        {"no-end-byte.pak", Archive({{"a\\b", "", 0}}, false)},
        {"repeated-name.pak", Archive({{"A", "1", 0}, {"a", "22", 0}, {"IMAGES\\x.png", "3", 0}})},
        {"long-name.pak", Archive({{std::string(255, 'n'), "data", 0}})},
        {"wrong-magic.pak", Archive(three, true, kPakMagic ^ 1)},
        {"wrong-version.pak", Archive(three, true, kPakMagic, 1)},
    };
    std::string folder = argv[1];
    for (const auto& [name, bytes] : seeds)
    {
        // The folder is not created here: it must already exist.
        if (!Write(folder + "/" + name, bytes))
        {
            std::fprintf(stderr, "pakseeds: cannot write %s/%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
