// Seed particle-system files for the particle fuzz target, written by fuzz_seeds into OUTDIR/particles: a
// bare block, a block with every kind of record, a path with its timing, a short file and cut records.
#pragma once

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "PsiWriter.h"

namespace particleseeds
{
// Builds the shared base settings: a negative system lifetime, particles living 0.5 to 1.5, equal
// minimum and maximum gravity, and an end colour whose alpha is 0, so colour and alpha change as
// particles age.
inline Kelv::kelvParticleSystemInfo Fountain()
{
    Kelv::kelvParticleSystemInfo d;
    d.mEmissionRate = 200;
    d.mSystemLifetime = -1;
    d.mParticleLifeMin = 0.5f;
    d.mParticleLifeMax = 1.5f;
    d.mSpread = 1.2f;
    d.mSpeedMin = 1;
    d.mSpeedMax = 4;
    d.mGravityMin = d.mGravityMax = 6;
    d.mRadialAccelMin = -3;
    d.mTangentialAccelMax = 5;
    d.mSizeStart = 0.5f;
    d.mSizeEnd = 2;
    d.mSizeVariation = 0.5f;
    d.mSpinEnd = 4;
    d.mColorStart = Kelv::kelvColor(1, 0.8f, 0.3f, 1);
    d.mColorEnd = Kelv::kelvColor(0.9f, 0.1f, 0, 0);
    d.mColorVariation = 0.2f;
    d.mAlphaVariation = 0.3f;
    return d;
}

inline bool WriteParticleSeeds(const std::string& dir)
{
    using psifile::PsiWriter;
    // The path seed works on a copy with relative positions and a lifetime of 0.4, so the other
    // seeds keep the base settings.
    Kelv::kelvParticleSystemInfo relative = Fountain();
    relative.mRelative = true;
    relative.mSystemLifetime = 0.4f;
    // The one seed with extra records: position 32,24 is the centre of the 64 by 48 canvas the
    // target draws on, the clip triangle spans that canvas, and the texture path names no file.
    const std::string full = PsiWriter(Fountain())
                                 .Additive(1)
                                 .Position(32, 24)
                                 .Texture("./no/such/texture.png")
                                 .ClipPolygon({{0, 0}, {64, 0}, {32, 48}})
                                 .Bytes();
    // In order: bare block, every record, path with timing, the first 60 bytes of the full seed,
    // the full seed less its last 3 bytes, and records built with an explicit number ahead of
    // their data.
    const std::vector<std::string> seeds = {
        PsiWriter(Fountain()).Bytes(),
        full,
        PsiWriter(relative).PathPoints({{4, 4}, {60, 8}, {30, 40}, {5, 44}}).PathTiming(0.3f, 2).Bytes(),
        full.substr(0, 60),
        full.substr(0, full.size() - 3),
        PsiWriter(Fountain()).Points(4, {{1, 2}}, 0xFFFFFFFFu).Texture(4000, "x").Bytes(),
    };
    const std::string sub = dir + "/particles";
    // The result is ignored; if the folder cannot be made, the first fopen fails and the function
    // returns false.
    mkdir(sub.c_str(), 0755);
    for (size_t i = 0; i < seeds.size(); ++i)
    {
        FILE* f = std::fopen((sub + "/seed" + std::to_string(i)).c_str(), "wb");
        if (f == nullptr)
            return false;
        // The file is closed even after a short write, and either failure returns false.
        const bool written = std::fwrite(seeds[i].data(), 1, seeds[i].size(), f) == seeds[i].size();
        if (std::fclose(f) != 0 || !written)
            return false;
    }
    return true;
}
} // namespace particleseeds
