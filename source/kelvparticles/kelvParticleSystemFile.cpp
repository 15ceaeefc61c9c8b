// Reading particle-system files: the description block and the tagged records.
#include "kelvparticles/kelvParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "MacFile.h"
#include "PakInterface.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "kelvparticles/kelvSharedImages.h"

void swapfloat(float* value)
{
    auto* bytes = reinterpret_cast<unsigned char*>(value);
    std::swap(bytes[0], bytes[3]);
    std::swap(bytes[1], bytes[2]);
}

namespace Kelv
{
namespace
{
// Tags of the records that follow the description block.
enum RecordTag : uint8_t
{
    kTagAdditive = 0,
    kTagPosition = 1,
    kTagTexture = 2,
    kTagClipPolygon = 3,
    kTagPathPoints = 4,
    kTagPathTiming = 5,
};

// Room for a texture path: its text ends at the first zero byte, and the last byte always stays zero.
constexpr uint32_t kTextBufferSize = 1024;

float LoadFloat(const uint8_t* bytes)
{
    float value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::big)
        swapfloat(&value);
    return value;
}

uint32_t LoadUInt32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

int32_t LoadInt32(const uint8_t* bytes)
{
    return static_cast<int32_t>(LoadUInt32(bytes));
}

kelvColor LoadColor(const uint8_t* bytes)
{
    return kelvColor(LoadFloat(bytes), LoadFloat(bytes + 4), LoadFloat(bytes + 8), LoadFloat(bytes + 12));
}

// Reads exactly `size` bytes; false when the file could not give them all.
bool ReadBytes(PFILE* file, uint8_t* bytes, int size)
{
    return p_fread(bytes, size, 1, file) >= 1;
}

bool ReadUInt32(PFILE* file, uint32_t* value)
{
    uint8_t bytes[4];
    if (!ReadBytes(file, bytes, 4))
        return false;
    *value = LoadUInt32(bytes);
    return true;
}

// Reads past `count` bytes, stopping at the end of the file.
void SkipBytes(PFILE* file, uint32_t count)
{
    uint8_t scrap[kTextBufferSize];
    while (count > 0)
    {
        const int chunk = static_cast<int>(std::min<uint32_t>(count, kTextBufferSize));
        const int got = p_fread(scrap, 1, chunk, file);
        if (got <= 0)
            return;
        count -= static_cast<uint32_t>(got);
    }
}

// Appends the file's points to the list, up to the count or the first point the file cannot give whole.
void ReadPoints(PFILE* file, std::vector<Vexa::TPoint<int>>& points)
{
    uint32_t count;
    if (!ReadUInt32(file, &count))
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t bytes[8];
        if (!ReadBytes(file, bytes, 8))
            return;
        points.emplace_back(LoadInt32(bytes), LoadInt32(bytes + 4));
    }
}
} // namespace

// ---- Description block ----

void kelvParticleSystemInfo::ReadFileBlock(const uint8_t (&block)[kFileBlockSize])
{
    mEmissionRate = LoadInt32(block + 4);
    mSystemLifetime = LoadFloat(block + 8);
    mParticleLifeMin = LoadFloat(block + 12);
    mParticleLifeMax = LoadFloat(block + 16);
    mDirection = LoadFloat(block + 20);
    mSpread = LoadFloat(block + 24);
    mRelative = block[28] != 0;
    mSpeedMin = LoadFloat(block + 32);
    mSpeedMax = LoadFloat(block + 36);
    mGravityMin = LoadFloat(block + 40);
    mGravityMax = LoadFloat(block + 44);
    mRadialAccelMin = LoadFloat(block + 48);
    mRadialAccelMax = LoadFloat(block + 52);
    mTangentialAccelMin = LoadFloat(block + 56);
    mTangentialAccelMax = LoadFloat(block + 60);
    mSizeStart = LoadFloat(block + 64);
    mSizeEnd = LoadFloat(block + 68);
    mSizeVariation = LoadFloat(block + 72);
    mSpinStart = LoadFloat(block + 76);
    mSpinEnd = LoadFloat(block + 80);
    mSpinVariation = LoadFloat(block + 84);
    mColorStart = LoadColor(block + 88);
    mColorEnd = LoadColor(block + 104);
    mColorVariation = LoadFloat(block + 120);
    mAlphaVariation = LoadFloat(block + 124);
}

// ---- Reading a file ----

// A file that cannot be opened leaves the description of zeros the system was built with. A short file
// fills the start of the block; the rest stays zero.
void kelvParticleSystem::ReadFile(const char* fileName, Vexa::DDImage* image, bool readMetaData)
{
    PFILE* file = fileName != nullptr ? p_fopen(fileName, "rb") : nullptr;
    if (file == nullptr)
        return;
    uint8_t block[kelvParticleSystemInfo::kFileBlockSize] = {};
    p_fread(block, 1, kelvParticleSystemInfo::kFileBlockSize, file);
    mInfo.ReadFileBlock(block);
    mInfo.mImage = image;
    if (readMetaData)
        ParseRecords(file, fileName);
    p_fclose(file);
}

void kelvParticleSystem::ParseMetaData(PFILE* file)
{
    ParseRecords(file, std::string());
}

void kelvParticleSystem::ParseRecords(PFILE* file, const std::string& fileName)
{
    char text[kTextBufferSize];
    uint8_t tag;
    while (ReadBytes(file, &tag, 1))
    {
        switch (tag)
        {
        case kTagAdditive:
        {
            uint8_t flag;
            if (ReadBytes(file, &flag, 1))
                mAdditive = flag;
            break;
        }
        case kTagPosition:
        {
            uint8_t bytes[8];
            if (ReadBytes(file, bytes, 8))
            {
                mLocation = kelvVector(LoadFloat(bytes), LoadFloat(bytes + 4));
                mPrevLocation = mLocation;
            }
            break;
        }
        case kTagTexture:
        {
            uint32_t length;
            if (!ReadUInt32(file, &length))
                break;
            // Each record starts from a clear buffer, so a shorter name keeps nothing of an earlier one;
            // a name too long for the buffer is cut and the rest of it skipped.
            std::memset(text, 0, sizeof text);
            const uint32_t wanted = std::min(length, kTextBufferSize - 1);
            const int got = p_fread(text, 1, static_cast<int>(wanted), file);
            if (got == static_cast<int>(wanted))
                SkipBytes(file, length - wanted);
            if (got < 1)
                break;
            // A picture named from the current folder ("./x") is named from the data folder; any other
            // path keeps its dots, so that "../x" stays a path that climbs out.
            std::string path = Vexa::StrFormat("%s", text);
            if (path.size() >= 2 && path[0] == '.' && (path[1] == '/' || path[1] == '\\'))
                path.erase(0, 2);
            mTexturePath = path;
            const std::string picture = PathNamedIn(fileName, path);
            if (picture.empty() || Vexa::gVexaAppBase == nullptr)
                break;
            Vexa::DDImage* loaded = Vexa::gVexaAppBase->GetImage(picture, true);
            if (loaded == nullptr)
                break;
            kelvSharedImages::Release(mHeldImage);
            kelvSharedImages::Adopt(loaded);
            mHeldImage = loaded;
            mInfo.mImage = loaded;
            break;
        }
        case kTagClipPolygon:
            ReadPoints(file, mClipPolygon);
            break;
        case kTagPathPoints:
            ReadPoints(file, mPathPoints);
            break;
        case kTagPathTiming:
        {
            uint8_t bytes[4];
            if (ReadBytes(file, bytes, 4))
                mPathDuration = LoadFloat(bytes);
            if (ReadBytes(file, bytes, 4))
                mPlayMode = LoadInt32(bytes);
            break;
        }
        default:
            break;
        }
    }
}
} // namespace Kelv
