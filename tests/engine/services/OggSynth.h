/*
 * Encodes a sine wave into a complete mono OGG Vorbis stream held in memory. Samples go to the
 * encoder in chunks, its packets go to the ogg stream, and finished pages are copied to the
 * result. The header packets must go in before the audio, and the end mark after it. If the
 * encoder refuses the settings, the result is an empty vector.
 */
#pragma once
// Short OGG Vorbis sounds made in the test with libvorbisenc: a sine tone of a given length.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace servicestest {

inline std::vector<std::uint8_t> makeOggTone(double seconds, double frequency = 440.0, int rate = 22050) {
    std::vector<std::uint8_t> bytes;
    // Copies the page at once, because its pointers lead into the stream's own buffers, which
    // later calls reuse.
    const auto append = [&bytes](const ogg_page& page) {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    };

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing here ends the header pages, since Vorbis audio has to begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    // Half a second at 22050 gives 11025 samples: ten chunks of 1024 and a last one of 785.
    const long total = static_cast<long>(seconds * rate);
    const long chunk = 1024;
    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append(page);
            }
        }
    };
    for (long done = 0; done < total; done += chunk) {
        const long count = std::min(chunk, total - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            buffer[0][i] = static_cast<float>(
                0.3 * std::sin(2.0 * M_PI * frequency * static_cast<double>(done + i) / rate));
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // Zero samples mark the end of the stream, so that the encoder gives out the packets it still
    // holds.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

}  // namespace servicestest
