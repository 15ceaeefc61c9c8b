// GIF pictures: the block structure of GIF 87a and 89a files and the variable-length LZW decoder, for the
// first picture of a file, with the graphic control extension's transparent colour.
#include <cstring>
#include <memory>
#include <vector>

#include "ImageReaders.h"
#include "PakInterface.h"

namespace ImageLib
{
namespace
{
constexpr int MAX_CODES = 4096;
constexpr int MAX_GIF_SIDE = 32767;

bool ReadByte(PFILE* file, uint8_t& value)
{
    return p_fread(&value, 1, 1, file) == 1;
}

bool ReadWord(PFILE* file, int& value)
{
    uint8_t b[2];
    if (p_fread(b, 1, 2, file) != 2)
        return false;
    value = b[0] | (b[1] << 8);
    return true;
}

// A colour table of 2^((flags & 7) + 1) entries of red, green, blue; false when the file ends inside it.
bool ReadColorTable(PFILE* file, uint8_t flags, std::vector<uint8_t>& table)
{
    table.resize(size_t(3) << ((flags & 7) + 1));
    return p_fread(table.data(), 1, static_cast<int>(table.size()), file) == static_cast<int>(table.size());
}

struct LZWDecoder
{
    PFILE* mFile;
    uint8_t mBlock[256];
    int mBlockSize = 0;
    int mBlockPos = 0;
    // Both tables start zeroed over their whole length, so that no entry is ever read unset.
    uint16_t mPrefix[MAX_CODES] = {};
    uint8_t mSuffix[MAX_CODES] = {};
    uint8_t mStack[MAX_CODES + 1];
    int mStackTop = 0;

    int mClear, mEnd, mAvailable, mOldCode, mCodeSize, mCodeMask, mFirst;
    uint32_t mDatum = 0;
    int mBits = 0;
    bool mDone = false;

    LZWDecoder(PFILE* file, int dataSize) : mFile(file)
    {
        mClear = 1 << dataSize;
        mEnd = mClear + 1;
        mFirst = 0;
        Reset(dataSize);
        for (int code = 0; code < mClear; ++code)
        {
            mPrefix[code] = 0;
            mSuffix[code] = static_cast<uint8_t>(code);
        }
    }

    void Reset(int dataSize)
    {
        mAvailable = mClear + 2;
        mOldCode = -1;
        mCodeSize = dataSize + 1;
        mCodeMask = (1 << mCodeSize) - 1;
    }

    bool Push(uint8_t value)
    {
        if (mStackTop > MAX_CODES)
            return false;
        mStack[mStackTop++] = value;
        return true;
    }

    // Reads one code from the sub-blocks; -1 when they end.
    int NextCode()
    {
        while (mBits < mCodeSize)
        {
            if (mBlockPos >= mBlockSize)
            {
                mBlockSize = ReadBlobBlock(mFile, mBlock);
                mBlockPos = 0;
                if (mBlockSize == 0)
                    return -1;
            }
            mDatum |= static_cast<uint32_t>(mBlock[mBlockPos++]) << mBits;
            mBits += 8;
        }
        const int code = static_cast<int>(mDatum & static_cast<uint32_t>(mCodeMask));
        mDatum >>= mCodeSize;
        mBits -= mCodeSize;
        return code;
    }

    // Fills the pixel stack with at least one colour index; false when decoding has ended.
    bool Refill(int dataSize)
    {
        while (mStackTop == 0)
        {
            int code = NextCode();
            if (code < 0 || code > mAvailable || code == mEnd)
                return false;
            if (code == mClear)
            {
                Reset(dataSize);
                continue;
            }
            if (mOldCode == -1)
            {
                // The first code after a clear must be a colour index: a table code has no entry yet and
                // no previous code to be built from.
                if (code >= mClear)
                    return false;
                Push(mSuffix[code]);
                mOldCode = mFirst = code;
                continue;
            }
            const int inCode = code;
            if (code >= mAvailable)
            {
                Push(static_cast<uint8_t>(mFirst));
                code = mOldCode;
            }
            while (code >= mClear)
            {
                if (!Push(mSuffix[code]))
                    return false;
                code = mPrefix[code];
            }
            mFirst = mSuffix[code];
            if (mAvailable > MAX_CODES - 1)
                return false;
            if (!Push(static_cast<uint8_t>(mFirst)))
                return false;
            mPrefix[mAvailable] = static_cast<uint16_t>(mOldCode);
            mSuffix[mAvailable] = static_cast<uint8_t>(mFirst);
            ++mAvailable;
            if ((mAvailable & mCodeMask) == 0 && mAvailable <= MAX_CODES - 1)
            {
                ++mCodeSize;
                mCodeMask += mAvailable;
            }
            mOldCode = inCode;
        }
        return true;
    }
};
} // namespace

int ReadBlobBlock(PFILE* file, uint8_t* buffer)
{
    uint8_t count = 0;
    if (!ReadByte(file, count))
        return 0;
    const int got = p_fread(buffer, 1, count, file);
    return got < 0 ? 0 : got;
}

// Picture rows are visited in output order: top to bottom, or the four interlace passes. Pixels the code
// stream never reaches (it ends early or holds an invalid code) stay transparent black, and so do colour
// indices beyond the picture's colour table. Minimum code sizes above 11 and sides above 32767 are refused.
Image* GetGIFImage(const std::string& fileName)
{
    PFILE* file = p_fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    auto fail = [file]() -> Image*
    {
        p_fclose(file);
        return nullptr;
    };

    char signature[6];
    if (p_fread(signature, 1, 6, file) != 6 ||
        (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0))
        return fail();

    int screenWidth, screenHeight;
    uint8_t flags, background, aspect;
    if (!ReadWord(file, screenWidth) || !ReadWord(file, screenHeight) || !ReadByte(file, flags) ||
        !ReadByte(file, background) || !ReadByte(file, aspect))
        return fail();
    std::vector<uint8_t> globalTable;
    if ((flags & 0x80) != 0 && !ReadColorTable(file, flags, globalTable))
        return fail();

    int transparent = -1;
    uint8_t block[256];
    for (;;)
    {
        uint8_t c;
        if (!ReadByte(file, c) || c == ';')
            return fail();
        if (c == '!')
        {
            uint8_t label;
            if (!ReadByte(file, label))
                return fail();
            uint8_t last[256];
            int lastCount = 0;
            int count;
            while ((count = ReadBlobBlock(file, block)) != 0)
            {
                std::memcpy(last, block, static_cast<size_t>(count));
                lastCount = count;
            }
            if (label == 0xF9 && lastCount >= 4 && (last[0] & 1) != 0)
                transparent = last[3];
        }
        else if (c == ',')
            break;
    }

    int left, top, width, height;
    uint8_t imageFlags;
    if (!ReadWord(file, left) || !ReadWord(file, top) || !ReadWord(file, width) || !ReadWord(file, height) ||
        !ReadByte(file, imageFlags))
        return fail();
    if (width == 0 || height == 0 || width > MAX_GIF_SIDE || height > MAX_GIF_SIDE ||
        !IsAcceptableSize(width, height))
        return fail();

    std::vector<uint8_t> localTable;
    if ((imageFlags & 0x80) != 0 && !ReadColorTable(file, imageFlags, localTable))
        return fail();
    const std::vector<uint8_t>& table = (imageFlags & 0x80) != 0 ? localTable : globalTable;
    const int paletteSize = static_cast<int>(table.size() / 3);
    uint32_t palette[256];
    for (int i = 0; i < paletteSize; ++i)
        palette[i] = 0xFF000000u | (uint32_t(table[i * 3]) << 16) | (uint32_t(table[i * 3 + 1]) << 8) |
                     table[i * 3 + 2];
    const bool interlaced = (imageFlags & 0x40) != 0;

    uint8_t dataSize;
    if (!ReadByte(file, dataSize) || dataSize > 11)
        return fail();

    uint32_t* bits = NewPixels(static_cast<int64_t>(width) * height, true);
    auto decoder = std::make_unique<LZWDecoder>(file, dataSize);

    static const int PASS_START[4] = {0, 4, 2, 1};
    static const int PASS_STEP[4] = {8, 8, 4, 2};
    const int passCount = interlaced ? 4 : 1;
    bool decoding = true;
    for (int pass = 0; pass < passCount && decoding; ++pass)
    {
        const int start = interlaced ? PASS_START[pass] : 0;
        const int step = interlaced ? PASS_STEP[pass] : 1;
        for (int y = start; y < height && decoding; y += step)
        {
            uint32_t* row = bits + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x)
            {
                if (!decoder->Refill(dataSize))
                {
                    decoding = false;
                    break;
                }
                const int index = decoder->mStack[--decoder->mStackTop];
                row[x] = (index == transparent || index >= paletteSize) ? 0 : palette[index];
            }
        }
    }

    p_fclose(file);
    Image* image = new Image();
    image->mWidth = width;
    image->mHeight = height;
    image->mBits = bits;
    return image;
}
} // namespace ImageLib
