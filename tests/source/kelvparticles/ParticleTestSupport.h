// Shared helpers of the particle engine tests: files in a temporary folder, a sample description with a
// distinct value in every field, and textures written as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ImageLib.h"
#include "TestEnvironment.h"
#include "kelvparticles/kelvParticleSystemInfo.h"

namespace psitest
{
// A description whose fields all differ, so that a field read from the wrong offset shows.
inline Kelv::kelvParticleSystemInfo DistinctInfo()
{
    Kelv::kelvParticleSystemInfo d;
    d.mEmissionRate = 123456;
    d.mSystemLifetime = 2.5f;
    d.mParticleLifeMin = 0.75f;
    d.mParticleLifeMax = 1.25f;
    d.mDirection = 0.3f;
    d.mSpread = 0.6f;
    d.mRelative = true;
    d.mSpeedMin = 1.5f;
    d.mSpeedMax = 2.5f;
    d.mGravityMin = -3.0f;
    d.mGravityMax = 4.0f;
    d.mRadialAccelMin = -5.5f;
    d.mRadialAccelMax = 6.5f;
    d.mTangentialAccelMin = -7.25f;
    d.mTangentialAccelMax = 8.25f;
    d.mSizeStart = 0.125f;
    d.mSizeEnd = 1.875f;
    d.mSizeVariation = 0.4f;
    d.mSpinStart = -9.0f;
    d.mSpinEnd = 10.0f;
    d.mSpinVariation = 0.45f;
    d.mColorStart = Kelv::kelvColor(0.1f, 0.2f, 0.3f, 0.4f);
    d.mColorEnd = Kelv::kelvColor(0.5f, 0.6f, 0.7f, 0.8f);
    d.mColorVariation = 0.35f;
    d.mAlphaVariation = 0.65f;
    return d;
}

// Writes the bytes into a new file of a fresh folder and returns its path.
inline std::string SaveFile(const std::string& bytes, const std::string& name = "effect.psi")
{
    const std::string path = gmtest::MakeTempDir("psi") + "/" + name;
    gmtest::WriteFile(path, bytes);
    return path;
}

// Writes a width x height PNG whose every pixel is argb; true when written.
inline bool SaveTexture(const std::string& path, int width, int height, uint32_t argb)
{
    ImageLib::Image picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = new uint32_t[static_cast<size_t>(width) * height];
    for (int i = 0; i < width * height; ++i)
        picture.mBits[i] = argb;
    return ImageLib::WritePNGImage(path, &picture);
}
} // namespace psitest
