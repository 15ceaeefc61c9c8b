// Names of DirectX-style result codes.
#include "display/DirectXErrorString.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// FA puts 0xFA in the top byte over the given low bits and passes the result through int32_t, so
// the long is negative; for example FA(601) is 0xFA000259.
constexpr long FA(uint32_t code)
{
    return static_cast<int32_t>(0xFA000000u | code);
}

// Known values map to their names. Any other value prints as the lowercase hex of its 32-bit
// pattern without prefix or padding, so 0 gives "0", -2 gives "fffffffe" and FA(603) gives
// "fa00025b".
TEST(DirectXErrorStringTest, NamesAndHexadecimalFallback)
{
    const struct
    {
        long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {static_cast<int32_t>(0x80004005u), "80004005"},
        {-1, "DSERR_GENERIC"},
        {-2, "fffffffe"},
        {FA(601), "DDERR_NOTLOADED"},
        {FA(460), "DDERR_SURFACENOTATTACHED"},
        {FA(2072), "D3DERR_WRONGTEXTUREFORMAT"},
        {FA(145), "DDERR_INVALIDPIXELFORMAT"},
        {FA(5), "DDERR_ALREADYINITIALIZED"},
        {FA(2102), "D3DERR_NOTINBEGINSTATEBLOCK"},
        {FA(603), "fa00025b"}, // a DirectDraw-looking value that is no code
        {-108, "E_OUTOFMEMORY"},
        {-135, "DDERR_INVALIDPARAMS"},
        {-495, "DDERR_UNSUPPORTED"},
        {-700, "DDERR_NOTINITIALIZED"},
        {-170, "DSERR_UNINITIALIZED"},
        {-375, "fffffe89"},
        {1, "1"},
    };
    // The value streamed after the check labels a failing case in the output.
    for (const auto& c : cases)
        EXPECT_EQ(Vexa::GetDirectXErrorString(c.value), c.text) << c.value;
}
} // namespace
