#pragma once
// Pictures in memory and on disk: decode the bytes of any format SDL2_image reads (the format is
// detected from the bytes) to RGBA at 8 bits per component; save as JPEG (colour only, no alpha) or PNG.
// Undecodable bytes are an error, never a crash. Saving goes through a temporary file and a rename, so
// a picture file is either complete or absent. Any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, R G B A, rows from the top.
    std::vector<std::uint8_t> pixels;
};

class PictureCodec final {
public:
    // nullopt (and the reason in `error` when given) for bytes no decoder accepts.
    [[nodiscard]] static std::optional<Picture> decode(const void* data, std::size_t size,
                                                       std::string* error = nullptr);
    [[nodiscard]] static std::optional<Picture> decode(const std::vector<std::uint8_t>& bytes,
                                                       std::string* error = nullptr) {
        return decode(bytes.data(), bytes.size(), error);
    }
    [[nodiscard]] static std::optional<Picture> decodeFile(const std::string& path,
                                                           std::string* error = nullptr);

    // The alpha channel is dropped.
    [[nodiscard]] static bool saveJpeg(const Picture& picture, const std::string& path, int quality = 90);
    [[nodiscard]] static bool savePng(const Picture& picture, const std::string& path);
    // JPEG for a ".jpg" or ".jpeg" ending, PNG otherwise.
    [[nodiscard]] static bool save(const Picture& picture, const std::string& path);
};

}  // namespace engine
