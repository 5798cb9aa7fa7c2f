/*
 * Takes the sequence length from the lead byte, gathers six bits from each byte after it and
 * checks the result: C3 A9 becomes 0x03 << 6 | 0x29, which is U+00E9.
 */
#include "engine/render/Utf8.h"

namespace engine {

std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        }
        // A stray continuation byte leaves length at 0; the bound keeps the loop from reading past
        // the end.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 would give 0, below 0x80.
        if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(kReplacement);
            // Only one byte is skipped, so a good character after a broken start survives: E2 82
            // 41 gives U+FFFD twice, then A.
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

}  // namespace engine
