// PsiWriter: writes particle-system files (".psi") for the tests, the fuzz seeds and the demo data: the
// 128-byte description block at its fixed offsets, then tagged records, every value little-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kelvparticles/kelvParticleSystemInfo.h"

namespace psifile
{
// Appends the value as four bytes, least significant first; for example 0x01020304 becomes 04 03
// 02 01.
inline void PutUInt32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

inline void PutFloat(std::string& out, float value)
{
    // The float's bytes are copied into an integer with memcpy, so the stored word is its bit
    // pattern, written in the same little-endian order as any other word.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutUInt32(out, bits);
}

class PsiWriter
{
public:
    // The block from a description; bytes 0..3 and 29..31 take the filler byte.
    explicit PsiWriter(const Kelv::kelvParticleSystemInfo& info, char filler = 0)
    {
        const auto& d = info;
        // Block layout: filler at 0..3, the emission rate word at 4..7, five floats at 8..27, the
        // relative flag at 28, filler at 29..31, then 24 floats at 32..127, which makes 32 + 24 *
        // 4 = 128 bytes.
        mBytes.assign(4, filler);
        PutUInt32(mBytes, static_cast<uint32_t>(d.mEmissionRate));
        for (float f : {d.mSystemLifetime, d.mParticleLifeMin, d.mParticleLifeMax, d.mDirection, d.mSpread})
            PutFloat(mBytes, f);
        mBytes += static_cast<char>(d.mRelative ? 1 : 0);
        // These three filler bytes bring the next float to offset 32.
        mBytes.append(3, filler);
        // The order of this list fixes each value's offset, so moving an entry shifts every value
        // after it.
        for (float f : {d.mSpeedMin,       d.mSpeedMax,       d.mGravityMin,         d.mGravityMax,
                        d.mRadialAccelMin, d.mRadialAccelMax, d.mTangentialAccelMin, d.mTangentialAccelMax,
                        d.mSizeStart,      d.mSizeEnd,        d.mSizeVariation,      d.mSpinStart,
                        d.mSpinEnd,        d.mSpinVariation,  d.mColorStart.r,       d.mColorStart.g,
                        d.mColorStart.b,   d.mColorStart.a,   d.mColorEnd.r,         d.mColorEnd.g,
                        d.mColorEnd.b,     d.mColorEnd.a,     d.mColorVariation,     d.mAlphaVariation})
            PutFloat(mBytes, f);
    }

    // Every record begins with a one-byte tag (0 additive, 1 position, 2 texture, 3 clip polygon,
    // 4 path points, 5 path timing), and each builder returns *this so records can be chained.
    PsiWriter& Additive(uint8_t flag)
    {
        mBytes += '\0';
        mBytes += static_cast<char>(flag);
        return *this;
    }
    PsiWriter& Position(float x, float y)
    {
        mBytes += '\1';
        PutFloat(mBytes, x);
        PutFloat(mBytes, y);
        return *this;
    }
    PsiWriter& Texture(const std::string& text) { return Texture(static_cast<uint32_t>(text.size()), text); }
    // A length that may differ from the text that follows.
    PsiWriter& Texture(uint32_t length, const std::string& text)
    {
        mBytes += '\2';
        // The length is written as given and the text follows without a terminator, so a length
        // longer than the text leaves the record short.
        PutUInt32(mBytes, length);
        mBytes += text;
        return *this;
    }
    PsiWriter& ClipPolygon(const std::vector<std::pair<int32_t, int32_t>>& points)
    {
        return Points(3, points);
    }
    PsiWriter& PathPoints(const std::vector<std::pair<int32_t, int32_t>>& points)
    {
        return Points(4, points);
    }
    // A point record whose count may differ from the points that follow.
    PsiWriter& Points(uint8_t tag, const std::vector<std::pair<int32_t, int32_t>>& points, uint32_t count)
    {
        mBytes += static_cast<char>(tag);
        // x is written before y for each point; negative coordinates are stored as their
        // two's-complement words by the unsigned conversion.
        PutUInt32(mBytes, count);
        for (const auto& [x, y] : points)
        {
            PutUInt32(mBytes, static_cast<uint32_t>(x));
            PutUInt32(mBytes, static_cast<uint32_t>(y));
        }
        return *this;
    }
    PsiWriter& PathTiming(float duration, int32_t mode)
    {
        mBytes += '\5';
        PutFloat(mBytes, duration);
        PutUInt32(mBytes, static_cast<uint32_t>(mode));
        return *this;
    }
    // The bytes are appended with no tag or length, for records built by hand.
    PsiWriter& Raw(const std::string& bytes)
    {
        mBytes += bytes;
        return *this;
    }

    const std::string& Bytes() const { return mBytes; }

private:
    PsiWriter& Points(uint8_t tag, const std::vector<std::pair<int32_t, int32_t>>& points)
    {
        // The count always matches the points here; only the public three-argument overload lets
        // them differ.
        return Points(tag, points, static_cast<uint32_t>(points.size()));
    }

    std::string mBytes;
};
} // namespace psifile
