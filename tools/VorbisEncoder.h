// An OGG Vorbis writer for fixtures, fuzz seeds and the demo data: encodes interleaved signed 16-bit
// samples with libvorbisenc (variable bit rate) into the bytes of one OGG file. Link vorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace vorbistool
{
// The OGG file of the samples (frames x channels values); empty when the encoder refuses the format.
inline std::string EncodeVorbis(const std::vector<int16_t>& samples, int channels, long rate,
                                float quality = 0.4f)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    // On refusal the info is still cleared before the empty string is returned.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    auto appendPage = [&out](const ogg_page& page)
    {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };

    ogg_packet header, commentPacket, codebooks;
    // The three header packets are flushed onto their own pages before any audio is queued.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page);

    // Samples left over after the last whole frame are not encoded.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t chunk = 1024;
    bool ended = false;
    // Input is fed in passes of at most 1024 frames; 2500 frames give passes of 1024, 1024 and
    // 452, then a pass with count 0.
    for (size_t start = 0; !ended;)
    {
        const size_t count = frames - start < chunk ? frames - start : chunk;
        if (count == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; i++)
                for (int c = 0; c < channels; c++)
                    buffer[c][i] =
                        samples[(start + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] /
                        32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            start += count;
        }
        // Every ready block is analysed and passed through bitrate management, and the resulting
        // packets go to pages as they fill.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    appendPage(page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        // The pass that signalled end of input always stops the loop, whether or not an
        // end-of-stream page came out.
        if (count == 0)
            ended = true;
    }
    // Flushing writes any data still held in a partly filled last page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page);

    // The states are released in the reverse order of their set-up.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
} // namespace vorbistool
