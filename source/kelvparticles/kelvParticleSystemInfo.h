// kelvParticleSystemInfo: the description of one particle emitter, and the layout of the particle-system
// file (".psi") it is read from.
//
// File layout. Every multi-byte value is little-endian; floats are IEEE 754 single precision.
//   A block of 128 bytes, one field per offset:
//     0 (4 bytes, ignored: the reader puts the caller's image there)
//     4 int32 emission rate (particles per second)       8 float system lifetime (s; -1 endless)
//    12 float particle lifetime minimum (s)              16 float particle lifetime maximum (s)
//    20 float direction (rad; 0 is up, +x is clockwise)  24 float spread (rad, cone centred on direction)
//    28 byte relative flag (nonzero: direction measured from the emitter's last move); 29..31 ignored
//    32/36 float speed min/max (pixels per step)         40/44 float gravity min/max (per second)
//    48/52 float radial acceleration min/max             56/60 float tangential acceleration min/max
//    64 float start size   68 float end size   72 float size variation (0..1)
//    76 float start spin   80 float end spin   84 float spin variation (0..1)
//    88 4 floats start colour (r, g, b, a)   104 4 floats end colour (r, g, b, a)
//   120 float colour variation (0..1)   124 float alpha variation (0..1)
//   Then tagged records to the end of the file, each a tag byte and its payload:
//     0: 1 byte, the additive flag
//     1: float x, float y: the emitter's position
//     2: uint32 n, n bytes: texture path (text up to its first zero byte)
//     3: uint32 n, n times int32 x, int32 y: clip polygon points, appended
//     4: uint32 n, n times int32 x, int32 y: path points, appended
//     5: float path duration (s), int32 path play mode (0 once, 1 loop, 2 back and forth)
//     any other tag: no payload.
#pragma once

#include <cstdint>

#include "kelvparticles/kelvColor.h"

namespace Vexa
{
class DDImage;
}

namespace Kelv
{
// The fields in the file block's order. The image is never owned through the description: copies of a
// description share it (a particle system counts its references to images it loaded itself).
// The default description is all zeros with no image: a system built from it emits and draws nothing.
class kelvParticleSystemInfo
{
public:
    Vexa::DDImage* mImage = nullptr;
    int32_t mEmissionRate = 0;
    float mSystemLifetime = 0.0f;
    float mParticleLifeMin = 0.0f;
    float mParticleLifeMax = 0.0f;
    float mDirection = 0.0f;
    float mSpread = 0.0f;
    bool mRelative = false;
    float mSpeedMin = 0.0f;
    float mSpeedMax = 0.0f;
    float mGravityMin = 0.0f;
    float mGravityMax = 0.0f;
    float mRadialAccelMin = 0.0f;
    float mRadialAccelMax = 0.0f;
    float mTangentialAccelMin = 0.0f;
    float mTangentialAccelMax = 0.0f;
    float mSizeStart = 0.0f;
    float mSizeEnd = 0.0f;
    float mSizeVariation = 0.0f;
    float mSpinStart = 0.0f;
    float mSpinEnd = 0.0f;
    float mSpinVariation = 0.0f;
    kelvColor mColorStart;
    kelvColor mColorEnd;
    float mColorVariation = 0.0f;
    float mAlphaVariation = 0.0f;

    // Size of the description's block in a particle-system file.
    static constexpr int kFileBlockSize = 128;

    // Fills every field except the image from a file block (little-endian, offsets as above).
    void ReadFileBlock(const uint8_t (&block)[kFileBlockSize]);
};
} // namespace Kelv

// Reverses the four bytes of a 4-byte value in place (little-endian file fields on a big-endian host).
void swapfloat(float* value);

namespace Kelv
{
using ::swapfloat;
}
