#pragma once
// Pictures in memory and on disk: decode PNG, JPEG, BMP, WebP or QOI (the format is detected from the
// bytes) to RGBA at 8 bits per component; save as JPEG (colour only, no alpha) or PNG. Undecodable
// bytes are an error, never a crash. A picture larger than the limits (4096 by 4096 unless the caller
// says otherwise) is refused from its header, before anything is allocated, so a small download
// claiming a huge picture costs nothing. Saving goes through a temporary file and a rename, so a
// picture file is either complete or absent. Any thread.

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

// The largest picture a decode accepts.
struct PictureLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
};

class PictureCodec final {
public:
    // nullopt (and the reason in `error` when given) for bytes no decoder accepts, or a picture beyond
    // the limits.
    [[nodiscard]] static std::optional<Picture> decode(const void* data, std::size_t size,
                                                       std::string* error = nullptr,
                                                       PictureLimits limits = {});
    [[nodiscard]] static std::optional<Picture> decode(const std::vector<std::uint8_t>& bytes,
                                                       std::string* error = nullptr,
                                                       PictureLimits limits = {}) {
        return decode(bytes.data(), bytes.size(), error, limits);
    }
    [[nodiscard]] static std::optional<Picture> decodeFile(const std::string& path,
                                                           std::string* error = nullptr,
                                                           PictureLimits limits = {});

    // The alpha channel is dropped.
    [[nodiscard]] static bool saveJpeg(const Picture& picture, const std::string& path, int quality = 90);
    [[nodiscard]] static bool savePng(const Picture& picture, const std::string& path);
    // JPEG for a ".jpg" or ".jpeg" ending, PNG otherwise.
    [[nodiscard]] static bool save(const Picture& picture, const std::string& path);
};

}  // namespace engine
