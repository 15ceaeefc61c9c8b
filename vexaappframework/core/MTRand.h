// MTRand: the Mersenne Twister MT19937 generator with 31-bit results, and MTAutoDisallowRand, the scope
// in which drawing random numbers is reported as a fault (frame drawing, deferred widget deletion).
#pragma once

#include <atomic>
#include <cstdint>

namespace Vexa
{

// Random numbers are allowed while this is 0; each MTAutoDisallowRand scope raises it by one.
// Changed without a lock from any thread.
extern std::atomic<int32_t> gRandAllowed;

class MTRand
{
public:
    static constexpr int kStateSize = 624;

    uint32_t mt[kStateSize];
    int32_t mti; // next word to use; kStateSize means the state must be regenerated

    // Seeded with 4357.
    MTRand();

    // Seeds the state; a seed of 0 is taken as 4357.
    void SRand(uint32_t theSeed);

    // Reports "gRandAllowed==0" when random numbers are not allowed, then returns NextNoAssert().
    uint32_t Next();

    // The next MT19937 output with its top bit cleared: 0 .. 2^31 - 1.
    uint32_t NextNoAssert();

    // false: one more scope forbids random numbers; true: one fewer.
    static void SetRandAllowed(bool allowed);
};

// The program-wide generator behind Rand and SRand. Not locked: use it from one thread at a time.
extern MTRand gMTRand;

class MTAutoDisallowRand
{
public:
    MTAutoDisallowRand() { MTRand::SetRandAllowed(false); }
    ~MTAutoDisallowRand() { MTRand::SetRandAllowed(true); }
    MTAutoDisallowRand(const MTAutoDisallowRand&) = delete;
    MTAutoDisallowRand& operator=(const MTAutoDisallowRand&) = delete;
};

} // namespace Vexa
