#pragma once
// What a picture's first bytes say it is: its format and its size, read before anything is decoded or
// allocated, so that a small file claiming a huge picture is refused for what it claims. Only formats
// whose header states the size the decoder will allocate are known; anything else reads as no header.
// GIF is not among them: its decoder skips bytes it does not know and may decode an image found
// anywhere in the file, of any size (fuzzing found 58 bytes that allocated 2 GB).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

enum class PictureFormat { Png, Jpeg, Bmp, Webp, Qoi };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    // As stated, which may be 0 or far beyond any real picture.
    std::int64_t width = 0;
    std::int64_t height = 0;
};

[[nodiscard]] std::optional<PictureHeader> readPictureHeader(const std::uint8_t* data, std::size_t size);

// Whether every chunk of a PNG ends within its bytes, up to the closing IEND chunk. The PNG decoder
// behind SDL2_image does not notice reads past the end and may go round for ever on a chunk that
// claims more bytes than there are.
[[nodiscard]] bool hasWholePngChunks(const std::uint8_t* data, std::size_t size);

}  // namespace engine
