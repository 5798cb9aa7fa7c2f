/*
 * Finds the format and stated size of a picture by reading a few fixed fields, without decoding.
 * readPictureHeader wraps the bytes in a bounds-aware view and offers it to one reader per format
 * until one answers. Each reader checks the signature and the range before it reads a number.
 * hasWholePngChunks uses the same view to walk a PNG chunk by chunk. Nothing is allocated or kept,
 * and the bytes stay the caller's.
 */
#include "engine/services/PictureHeader.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

class Bytes final {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Written as a subtraction because at + count could wrap round. The first test keeps size_ -
    // at from wrapping: with 8 bytes, at = 10 fails there.
    [[nodiscard]] bool has(std::size_t at, std::size_t count) const {
        return at <= size_ && count <= size_ - at;
    }
    [[nodiscard]] bool startsWith(std::size_t at, const char* text) const {
        const std::size_t length = std::strlen(text);
        return has(at, length) && std::memcmp(data_ + at, text, length) == 0;
    }
    // This and the readers below check no bounds: call has for the whole range first.
    [[nodiscard]] std::uint32_t u8(std::size_t at) const { return data_[at]; }
    [[nodiscard]] std::uint32_t be16(std::size_t at) const { return u8(at) << 8 | u8(at + 1); }
    [[nodiscard]] std::uint32_t be32(std::size_t at) const { return be16(at) << 16 | be16(at + 2); }
    [[nodiscard]] std::uint32_t le16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    [[nodiscard]] std::uint32_t le24(std::size_t at) const { return le16(at) | u8(at + 2) << 16; }
    [[nodiscard]] std::uint32_t le32(std::size_t at) const { return le16(at) | le16(at + 2) << 16; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

using Header = std::optional<PictureHeader>;

Header png(const Bytes& b) {
    // The signature, then the IHDR chunk first of all.
    if (!b.startsWith(0, "\x89PNG\r\n\x1a\n") || !b.startsWith(12, "IHDR") || !b.has(16, 8)) return {};
    return PictureHeader{PictureFormat::Png, b.be32(16), b.be32(20)};
}

// C4, C8 and CC lie within the range of the frame markers but carry no picture size.
bool isFrameStart(std::uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Header jpeg(const Bytes& b) {
    if (!b.has(0, 2) || b.u8(0) != 0xFF || b.u8(1) != 0xD8) return {};
    // Segments up to the first frame header, which holds the size.
    std::size_t at = 2;
    while (b.has(at, 2)) {
        if (b.u8(at) != 0xFF) return {};
        const std::uint32_t marker = b.u8(at + 1);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        // These markers stand alone, with no length after them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        // After the end of the image or the start of a scan no size can be hoped for.
        if (marker == 0xD9 || marker == 0xDA || !b.has(at + 2, 2)) return {};
        const std::size_t length = b.be16(at + 2);
        if (length < 2) return {};
        if (isFrameStart(marker)) {
            if (!b.has(at + 4, 5)) return {};
            // The frame holds one byte of precision, then the height, then the width.
            return PictureHeader{PictureFormat::Jpeg, b.be16(at + 7), b.be16(at + 5)};
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // leads to 20. A length below 2 was refused above.
        at += 2 + length;
    }
    return {};
}

Header bmp(const Bytes& b) {
    if (!b.startsWith(0, "BM") || !b.has(14, 4)) return {};
    // The old 12-byte header holds unsigned 16-bit sizes.
    if (b.le32(14) == 12) {
        if (!b.has(18, 4)) return {};
        return PictureHeader{PictureFormat::Bmp, b.le16(18), b.le16(20)};
    }
    if (!b.has(18, 8)) return {};
    // Signed; a negative height means the rows run from the top.
    const auto width = static_cast<std::int32_t>(b.le32(18));
    const auto height = static_cast<std::int32_t>(b.le32(22));
    // Widened before the negation, since -2147483648 has no positive counterpart in 32 bits.
    return PictureHeader{PictureFormat::Bmp, std::int64_t{width} < 0 ? -std::int64_t{width} : width,
                         std::int64_t{height} < 0 ? -std::int64_t{height} : height};
}

Header webp(const Bytes& b) {
    if (!b.startsWith(0, "RIFF") || !b.startsWith(8, "WEBP")) return {};
    if (b.startsWith(12, "VP8 ") && b.has(20, 10)) {
        // The upper two bits of each number are a scaling hint, not size.
        return PictureHeader{PictureFormat::Webp, b.le16(26) & 0x3FFF, b.le16(28) & 0x3FFF};
    }
    if (b.startsWith(12, "VP8L") && b.has(20, 5) && b.u8(20) == 0x2F) {
        const std::uint32_t bits = b.le32(21);
        // Two 14-bit fields, each one less than the size: a stored 99 means 100.
        return PictureHeader{PictureFormat::Webp, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    if (b.startsWith(12, "VP8X") && b.has(20, 10)) {
        return PictureHeader{PictureFormat::Webp, std::int64_t{b.le24(24)} + 1, std::int64_t{b.le24(27)} + 1};
    }
    return {};
}

Header qoi(const Bytes& b) {
    if (!b.startsWith(0, "qoif") || !b.has(4, 8)) return {};
    return PictureHeader{PictureFormat::Qoi, b.be32(4), b.be32(8)};
}

}  // namespace

bool hasWholePngChunks(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return false;
    const Bytes b(data, size);
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kFrame = 12;  // length, type and CRC around the chunk's data
    std::size_t at = kSignature;
    while (b.has(at, kFrame)) {
        const std::size_t length = b.be32(at);
        // Each round moves at least 12 bytes on, so the walk ends. A 13-byte IHDR at 8 leads to
        // 33.
        if (length > 0x7FFFFFFFu || !b.has(at + kFrame, length)) return false;
        if (b.startsWith(at + 4, "IEND")) return true;
        at += kFrame + length;
    }
    return false;
}

std::optional<PictureHeader> readPictureHeader(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return {};
    const Bytes bytes(data, size);
    // The signatures exclude one another, so the order does not change the answer.
    for (Header (*reader)(const Bytes&) : {png, jpeg, bmp, webp, qoi}) {
        if (Header header = reader(bytes)) return header;
    }
    return {};
}

}  // namespace engine
