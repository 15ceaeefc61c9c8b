// Seed corpora of the sound fuzz targets: WAV files of every chunk the reader knows, OGG Vorbis files,
// AU files of both encodings, cache files naming the targets' source file; and music: a module, OGG and
// WAV streams.
#pragma once

#include "SoundFixtures.h"
#include "ModWriter.h"
#include "VorbisEncoder.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace soundseeds
{
// Writes bytes to path and returns true only when all were written and the file closed without
// error. The file is closed even when the write fell short.
inline bool WriteSeed(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// A cache file as the sound manager writes it, for the source path and time the fuzz targets set up.
inline std::string CacheFile(const std::string& source, uint32_t seconds, uint8_t key,
                             const std::string& data, uint16_t channels, uint16_t bits)
{
    using gmtest::Chunk;
    using gmtest::HostBytes;
    // XOR with the key scrambles each byte, and the same XOR undoes it, so the data chunk holds
    // the samples as the reader must unscramble them.
    std::string scrambled = data;
    for (char& c : scrambled)
        c = static_cast<char>(c ^ key);
    // The dep body is a 16-bit path length, the path, a 16-bit zero, the 32-bit seconds and
    // another 16-bit zero, all in host byte order.
    const std::string dep = HostBytes<uint16_t>(static_cast<uint16_t>(source.size())) + source +
                            HostBytes<uint16_t>(0) + HostBytes<uint32_t>(seconds) + HostBytes<uint16_t>(0);
    // Chunks go in the order fmt, dep, xor, data, so the key and the source are known before the
    // scrambled samples come.
    return gmtest::RiffFile(Chunk("fmt ", gmtest::FmtBody(1, channels, 22050, bits)) + Chunk("dep ", dep) +
                            Chunk("xor ", std::string(1, static_cast<char>(key))) + Chunk("data", scrambled));
}

// Writes every sound and music seed under dir and returns false if any write failed. Each step is
// chained with &&, so after the first failure no later seed is written.
inline bool WriteSoundSeeds(const std::string& dir, const std::string& cacheSource, uint32_t cacheTime)
{
    using gmtest::Chunk;
    using gmtest::FmtBody;
    // mkdir results are ignored: folders that already exist are fine, and a missing one shows up
    // as a failed write below.
    for (const char* sub : {"/soundwav", "/soundogg", "/soundau", "/soundcache", "/music"})
        mkdir((dir + sub).c_str(), 0755);
    // These sample bytes feed the WAV, AU, cache and music WAV seeds. substr cuts them to 40, 32,
    // 8 or 50 bytes for the smaller files.
    const std::string samples = gmtest::SampleBytes(gmtest::ToneSamples(64, 2));
    bool ok = WriteSeed(dir + "/soundwav/stereo.wav", gmtest::PcmWav(samples, 2, 44100, 16)) &&
              WriteSeed(dir + "/soundwav/byte.wav", gmtest::PcmWav(samples.substr(0, 40), 1, 11025, 8)) &&
              WriteSeed(dir + "/soundwav/chunks.wav",
                        gmtest::RiffFile(Chunk("LIST", "info") + Chunk("fmt ", FmtBody(1, 1, 8000, 16, 2)) +
                                         Chunk("xor ", "\x33") + Chunk("data", samples.substr(0, 32)))) &&
              WriteSeed(dir + "/soundwav/nofmt.wav", gmtest::RiffFile(Chunk("data", samples.substr(0, 8))));
    ok = ok &&
         WriteSeed(dir + "/soundogg/mono.ogg",
                   vorbistool::EncodeVorbis(gmtest::ToneSamples(300, 1), 1, 22050)) &&
         WriteSeed(dir + "/soundogg/stereo.ogg",
                   vorbistool::EncodeVorbis(gmtest::ToneSamples(200, 2), 2, 44100));
    ok = ok && WriteSeed(dir + "/soundau/mulaw.au", gmtest::AuFile(1, 8000, 1, samples.substr(0, 50))) &&
         WriteSeed(dir + "/soundau/linear.au", gmtest::AuFile(2, 22050, 2, samples.substr(0, 50), -1, 40));
    // stale.wav names cacheTime + 1, one second off the source's time, while fresh.wav and
    // byte.wav match it exactly.
    ok =
        ok &&
        WriteSeed(dir + "/soundcache/fresh.wav", CacheFile(cacheSource, cacheTime, 0xA7, samples, 2, 16)) &&
        WriteSeed(dir + "/soundcache/byte.wav", CacheFile(cacheSource, cacheTime, 0x11, samples, 1, 8)) &&
        WriteSeed(dir + "/soundcache/stale.wav", CacheFile(cacheSource, cacheTime + 1, 0xA7, samples, 2, 16));
    modtool::ModSong song;
    song.mTitle = "seed";
    modtool::ModSample square;
    square.mData = modtool::WaveCycle(0);
    // The loop spans the whole sample, so the note keeps sounding past a single cycle.
    square.mLoopLength = static_cast<int>(square.mData.size());
    song.mSamples.push_back(square);
    song.mPatterns.resize(1);
    // Sample numbers count from 1 in the MOD format, so 1 picks the one sample pushed above.
    song.mPatterns[0][0][0].mNote = 12;
    song.mPatterns[0][0][0].mSample = 1;
    // Effect D is the MOD pattern break, which ends the single pattern early.
    song.mPatterns[0][3][1].mEffect = 0xD;
    song.mOrders = {0};
    ok =
        ok && WriteSeed(dir + "/music/song.mod", modtool::WriteMod(song)) &&
        WriteSeed(dir + "/music/song.ogg", vorbistool::EncodeVorbis(gmtest::ToneSamples(500, 2), 2, 44100)) &&
        WriteSeed(dir + "/music/song.wav", gmtest::PcmWav(samples, 2, 22050, 16)) &&
        WriteSeed(dir + "/music/byte.wav", gmtest::PcmWav(samples.substr(0, 40), 1, 11025, 8));
    // True only when every directory write above succeeded.
    return ok;
}
} // namespace soundseeds
