// OGG Vorbis encoding of the placeholder sounds that are stored as OGG files (the longer ones), so that
// the game decodes them and keeps them in its cache of decoded sounds.
#include <algorithm>
#include <cmath>

#include "../VorbisEncoder.h"
#include "demodata/SoundTable.h"

namespace demodata
{
bool StoredAsOgg(const SoundRow& row)
{
    return row.mDuration >= 1.0f;
}

std::vector<uint8_t> EncodeOGG(const std::vector<float>& samples, int rate)
{
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); i++)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    const std::string bytes = vorbistool::EncodeVorbis(pcm, 1, rate);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
} // namespace demodata
