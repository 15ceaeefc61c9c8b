// A small GIF writer for fixtures and fuzz seeds: one picture, a colour table, optional transparency and
// interlacing, and a real LZW code stream (the table grows to 4096 codes and is cleared when full).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace giftest
{
struct GIFPicture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mIndices; // mWidth * mHeight colour indices, rows top to bottom
    std::vector<uint32_t> mColors; // 0xRRGGBB entries; padded to a power of two, at least 2
    bool mLocalTable = false;      // table stored with the picture instead of globally
    int mTransparent = -1;         // index made transparent by a graphic control extension
    bool mInterlaced = false;
    std::string mVersion = "GIF89a";
    int mLeft = 0, mTop = 0; // frame offsets
    int mMinCodeSize = 0;    // 0: worked out from the table size
    bool mClearWhenFull = true;
};

class BitWriter
{
public:
    void Put(int code, int size)
    {
        mAccum |= static_cast<uint32_t>(code) << mBits;
        mBits += size;
        while (mBits >= 8)
        {
            mBytes.push_back(static_cast<uint8_t>(mAccum & 0xFF));
            mAccum >>= 8;
            mBits -= 8;
        }
    }
    std::vector<uint8_t> Finish()
    {
        if (mBits > 0)
            mBytes.push_back(static_cast<uint8_t>(mAccum & 0xFF));
        return mBytes;
    }

private:
    std::vector<uint8_t> mBytes;
    uint32_t mAccum = 0;
    int mBits = 0;
};

// LZW code stream of the indices in the given order (no sub-block framing).
// With clearWhenFull false, a full table is never cleared and codes go on at 12 bits (a stream that a
// decoder following the format's rules stops reading there).
inline std::vector<uint8_t> EncodeLZW(const std::vector<uint8_t>& indices, int minCodeSize,
                                      bool clearWhenFull = true)
{
    BitWriter out;
    const int clear = 1 << minCodeSize;
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    std::vector<int> table(4096 * 256, -1); // (prefix code, byte) -> code
    out.Put(clear, codeSize);
    if (indices.empty())
    {
        out.Put(clear + 1, codeSize);
        return out.Finish();
    }
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i)
    {
        const int c = indices[i];
        const int found = table[prefix * 256 + c];
        if (found >= 0)
        {
            prefix = found;
            continue;
        }
        out.Put(prefix, codeSize);
        if (next < 4096)
        {
            table[prefix * 256 + c] = next;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
            ++next;
        }
        else if (clearWhenFull)
        {
            out.Put(clear, codeSize);
            std::fill(table.begin(), table.end(), -1);
            codeSize = minCodeSize + 1;
            next = clear + 2;
        }
        prefix = c;
    }
    out.Put(prefix, codeSize);
    out.Put(clear + 1, codeSize);
    return out.Finish();
}

inline void PutWord(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

inline void PutSubBlocks(std::vector<uint8_t>& out, const std::vector<uint8_t>& data)
{
    for (size_t pos = 0; pos < data.size(); pos += 255)
    {
        const size_t n = data.size() - pos < 255 ? data.size() - pos : 255;
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<long>(pos),
                   data.begin() + static_cast<long>(pos + n));
    }
    out.push_back(0);
}

// Row order of an interlaced picture: the four passes of the GIF standard.
inline std::vector<int> InterlacedRows(int height)
{
    std::vector<int> rows;
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < height; y += step[p])
            rows.push_back(y);
    return rows;
}

inline std::vector<uint8_t> EncodeGIF(const GIFPicture& pic)
{
    int bits = 1;
    while ((1 << bits) < static_cast<int>(pic.mColors.size()))
        ++bits;
    const int tableEntries = 1 << bits;
    std::vector<uint8_t> table;
    for (int i = 0; i < tableEntries; ++i)
    {
        const uint32_t c = i < static_cast<int>(pic.mColors.size()) ? pic.mColors[i] : 0;
        table.push_back(static_cast<uint8_t>(c >> 16));
        table.push_back(static_cast<uint8_t>(c >> 8));
        table.push_back(static_cast<uint8_t>(c));
    }
    std::vector<uint8_t> out(pic.mVersion.begin(), pic.mVersion.end());
    PutWord(out, pic.mWidth);
    PutWord(out, pic.mHeight);
    out.push_back(static_cast<uint8_t>(pic.mLocalTable ? 0 : (0x80 | (bits - 1))));
    out.push_back(0);
    out.push_back(0);
    if (!pic.mLocalTable)
        out.insert(out.end(), table.begin(), table.end());
    if (pic.mTransparent >= 0)
    {
        const uint8_t gce[] = {0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(pic.mTransparent), 0};
        out.insert(out.end(), gce, gce + sizeof(gce));
    }
    out.push_back(',');
    PutWord(out, pic.mLeft);
    PutWord(out, pic.mTop);
    PutWord(out, pic.mWidth);
    PutWord(out, pic.mHeight);
    out.push_back(
        static_cast<uint8_t>((pic.mLocalTable ? (0x80 | (bits - 1)) : 0) | (pic.mInterlaced ? 0x40 : 0)));
    if (pic.mLocalTable)
        out.insert(out.end(), table.begin(), table.end());
    const int minCode = pic.mMinCodeSize > 0 ? pic.mMinCodeSize : (bits < 2 ? 2 : bits);
    out.push_back(static_cast<uint8_t>(minCode));
    std::vector<uint8_t> ordered;
    if (pic.mInterlaced)
        for (int y : InterlacedRows(pic.mHeight))
            ordered.insert(ordered.end(), pic.mIndices.begin() + y * pic.mWidth,
                           pic.mIndices.begin() + (y + 1) * pic.mWidth);
    else
        ordered = pic.mIndices;
    PutSubBlocks(out, EncodeLZW(ordered, minCode, pic.mClearWhenFull));
    out.push_back(';');
    return out;
}
} // namespace giftest
