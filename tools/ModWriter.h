// A writer of four-channel tracker modules ("M.K." format) for fixtures and the demo data: 31 sample
// slots of signed 8-bit data, patterns of 64 rows x 4 channels, and an order list.
//
// File layout (numbers big-endian): title (20 bytes); 31 sample headers of 30 bytes (name 22, length in
// words 2, finetune 1, volume 0..64 1, loop start in words 2, loop length in words 2, 1 for none);
// order count (1), restart byte (1), 128 order bytes, "M.K."; the patterns, each 64 rows x 4 cells of
// 4 bytes (sample high nibble | period high 4 bits, period low 8 bits, sample low nibble << 4 | effect,
// effect parameter); then every sample's data in slot order.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace modtool
{
struct ModCell
{
    int mNote = -1;  // semitones above the lowest C (0..35), -1 for none
    int mSample = 0; // 1..31, 0 for none
    int mEffect = 0;
    int mParameter = 0;
};

struct ModSample
{
    std::string mName;
    std::vector<int8_t> mData; // even length
    int mVolume = 64;
    int mLoopStart = 0;  // bytes, even
    int mLoopLength = 0; // bytes, even; 0 for no loop
};

typedef std::array<std::array<ModCell, 4>, 64> ModPattern;

struct ModSong
{
    std::string mTitle;
    std::vector<ModSample> mSamples; // at most 31
    std::vector<ModPattern> mPatterns;
    std::vector<int> mOrders; // pattern numbers, 1 to 128 of them
};

// The period of a note: 428 is the C of the middle octave (note 12), each semitone a twelfth of an
// octave.
inline int Period(int note)
{
    return static_cast<int>(std::lround(428.0 * std::pow(2.0, -(note - 12) / 12.0)));
}

inline std::string WriteMod(const ModSong& song)
{
    std::string out;
    auto put8 = [&out](int value) { out += static_cast<char>(value & 0xFF); };
    auto put16 = [&](int value)
    {
        put8(value >> 8);
        put8(value);
    };
    auto putText = [&out](const std::string& text, size_t size)
    {
        std::string field = text.substr(0, size);
        field.resize(size, '\0');
        out += field;
    };
    putText(song.mTitle, 20);
    for (size_t slot = 0; slot < 31; slot++)
    {
        if (slot >= song.mSamples.size())
        {
            out.append(22, '\0');
            put16(0);
            put8(0);
            put8(0);
            put16(0);
            put16(1);
            continue;
        }
        const ModSample& sample = song.mSamples[slot];
        putText(sample.mName, 22);
        put16(static_cast<int>(sample.mData.size() / 2));
        put8(0);
        put8(sample.mVolume);
        put16(sample.mLoopStart / 2);
        put16(sample.mLoopLength > 0 ? sample.mLoopLength / 2 : 1);
    }
    put8(static_cast<int>(song.mOrders.size()));
    put8(127);
    for (size_t i = 0; i < 128; i++)
        put8(i < song.mOrders.size() ? song.mOrders[i] : 0);
    out += "M.K.";
    for (const ModPattern& pattern : song.mPatterns)
        for (const auto& row : pattern)
            for (const ModCell& cell : row)
            {
                const int period = cell.mNote >= 0 ? Period(cell.mNote) : 0;
                put8((cell.mSample & 0xF0) | ((period >> 8) & 0x0F));
                put8(period & 0xFF);
                put8(((cell.mSample & 0x0F) << 4) | (cell.mEffect & 0x0F));
                put8(cell.mParameter);
            }
    for (const ModSample& sample : song.mSamples)
        out.append(reinterpret_cast<const char*>(sample.mData.data()), sample.mData.size());
    return out;
}

// One cycle of a wave, signed 8-bit, for a looping instrument: 0 square, 1 saw, 2 triangle.
inline std::vector<int8_t> WaveCycle(int shape, int length = 32, int amplitude = 100)
{
    std::vector<int8_t> cycle(static_cast<size_t>(length));
    for (int i = 0; i < length; i++)
    {
        const double phase = static_cast<double>(i) / length;
        double value = 0.0;
        if (shape == 0)
            value = phase < 0.5 ? 1.0 : -1.0;
        else if (shape == 1)
            value = 2.0 * phase - 1.0;
        else
            value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        cycle[static_cast<size_t>(i)] = static_cast<int8_t>(std::lround(value * amplitude));
    }
    return cycle;
}
} // namespace modtool
