// Packing of particle colours into pixel words.
#include "kelvparticles/kelvColor.h"

namespace Kelv
{
namespace
{
uint32_t ChannelByte(float channel)
{
    const float scaled = channel * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint32_t>(scaled);
}
} // namespace

uint32_t kelvColor::GetHWColor() const
{
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}
} // namespace Kelv
