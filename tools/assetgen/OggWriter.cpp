/*
 * Turns float samples, one vector per channel, into the bytes of an Ogg Vorbis file. Data passes
 * through three stages: the encoder gathers samples into blocks, each block yields packets, and
 * the Ogg stream packs packets into pages that are appended to the output. The header packets go
 * first, then the samples are fed in chunks and each chunk is followed by draining whatever is
 * ready. The checks that can refuse the input come before the first append, so a failure sets the
 * error and leaves the output as it was.
 */
#include "tools/assetgen/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <string>

namespace assetgen {
namespace {

// The page only points into memory of the stream, which later calls reuse, so its bytes are copied
// at once.
void appendPage(const ogg_page& page, std::vector<std::uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool encodeOgg(const std::vector<std::vector<float>>& channels, int rate, float quality,
               std::vector<std::uint8_t>& out, std::string& error) {
    // Must precede the length check, which reads the first channel.
    if (channels.empty() || channels.size() > 2) {
        error = "a sound has one or two channels, not " + std::to_string(channels.size());
        return false;
    }
    for (const std::vector<float>& channel : channels) {
        if (channel.size() != channels.front().size()) {
            error = "the channels of a sound differ in length";
            return false;
        }
    }
    const std::size_t frames = channels.front().size();
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels.size()), rate, quality) != 0) {
        // Only info exists at this point, so nothing else needs releasing.
        vorbis_info_clear(&info);
        error = "the Vorbis encoder refused its settings";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Glintmere");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x474c4e54);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing closes the page even though it is not full, so that audio begins on a page of its
    // own as the format demands.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(page, out);

    constexpr std::size_t kChunk = 1024;
    std::size_t written = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames are fed as 1024, 1024, 452 and then 0. An empty sound starts directly with
        // the 0.
        const std::size_t count = std::min(kChunk, frames - written);
        if (count == 0) {
            // Zero samples tell the encoder that the input has ended, so it can complete its last
            // block and mark the final packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // The buffer belongs to the encoder and is requested again for every chunk.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t c = 0; c < channels.size(); ++c) {
                std::copy(channels[c].begin() + static_cast<long>(written),
                          channels[c].begin() + static_cast<long>(written + count), buffer[c]);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            written += count;
        }
        // A chunk may complete no block or several, so this drains until the encoder wants more
        // input.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // Gives out full pages only; a partly filled one waits for further packets.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(page, out);
                    if (ogg_page_eos(&page) != 0) ended = true;
                }
            }
        }
        // If the end was signalled but no page bearing the end mark came out, the remainder is
        // forced out and the loop stops here.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) appendPage(page, out);
            ended = true;
        }
    }
    // Released in the reverse order of setup, because the block refers to the dsp state and that
    // to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

}  // namespace assetgen
