// MTRand: MT19937 seeding, regeneration and tempering; the allowed-scope counter.
#include "core/MTRand.h"

#include "core/VexaAssert.h"

namespace Vexa
{

std::atomic<int32_t> gRandAllowed(0);
MTRand gMTRand;

namespace
{
constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DF;
constexpr uint32_t kUpperMask = 0x80000000;
constexpr uint32_t kLowerMask = 0x7FFFFFFF;
} // namespace

MTRand::MTRand()
{
    SRand(4357);
}

void MTRand::SRand(uint32_t theSeed)
{
    if (theSeed == 0)
        theSeed = 4357;
    mt[0] = theSeed;
    // Each word is derived from the previous one by MT19937's standard initializer, which spreads
    // the seed across all 624 words.
    for (int i = 1; i < kStateSize; i++)
        mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // Setting mti to kStateSize makes the first draw regenerate the whole state before giving any
    // output.
    mti = kStateSize;
}

uint32_t MTRand::NextNoAssert()
{
    if (mti >= kStateSize)
    {
        // Regeneration runs in place with indices wrapping modulo 624, so from k = 227 on each
        // word mixes in a word already renewed in this pass.
        for (int k = 0; k < kStateSize; k++)
        {
            uint32_t y = (mt[k] & kUpperMask) | (mt[(k + 1) % kStateSize] & kLowerMask);
            mt[k] = mt[(k + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1) ? kMatrixA : 0);
        }
        mti = 0;
    }

    uint32_t y = mt[mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680;
    y ^= (y << 15) & 0xEFC60000;
    y ^= y >> 18;
    return y & 0x7FFFFFFF;
}

uint32_t MTRand::Next()
{
    if (gRandAllowed != 0)
        AssertFailed("vexaappframework/MTRand", __LINE__, "gRandAllowed==0");
    return NextNoAssert();
}

void MTRand::SetRandAllowed(bool allowed)
{
    if (!allowed)
    {
        gRandAllowed++;
        return;
    }
    int32_t aCount = gRandAllowed.load();
    // The count is decremented only while it is above 0; a failed weak exchange reloads aCount, so
    // the loop retries with the current value.
    while (aCount != 0 && !gRandAllowed.compare_exchange_weak(aCount, aCount - 1))
    {
    }
    if (aCount == 0)
        AssertFailed("vexaappframework/MTRand", __LINE__, "false");
}

} // namespace Vexa
