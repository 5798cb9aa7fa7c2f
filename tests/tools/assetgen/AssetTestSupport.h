#pragma once
// Helpers for the asset generator's tests: the real manifest, the generated asset folder, private
// temporary folders, pictures decoded through SDL2_image into plain RGBA pixels, and sheet frames
// put back together at their source size.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/SheetReader.h"

namespace assetgen::testing {

inline const Manifest& realManifest() {
    static const Manifest manifest = [] {
        ManifestParse parsed =
            loadManifest(std::string(GLINTMERE_SOURCE_DIR) + "/tools/assetgen/manifest.txt");
        if (!parsed.manifest) ADD_FAILURE() << parsed.error;
        return parsed.manifest.value_or(Manifest{});
    }();
    return manifest;
}

inline std::string assetPath(const std::string& name) {
    return std::string(GLINTMERE_ASSET_DIR) + "/" + name;
}

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end of the test.
class TemporaryFolder final {
public:
    TemporaryFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/assetgen-test-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    [[nodiscard]] const Rgba& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * width + x)];
    }
    // Transparent outside the picture.
    [[nodiscard]] Rgba get(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? Rgba{} : at(x, y);
    }
};

// Luminance from 0 to 1 (Rec. 709 weights), as a greyscale print shows the colour.
inline double luminance(const Rgba& p) { return (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255.0; }

// The picture decoded by SDL2_image, or nothing when it does not decode.
inline std::optional<Picture> decodePicture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return std::nullopt;
    Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.pixels.resize(static_cast<std::size_t>(rgba->w * rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            picture.pixels[static_cast<std::size_t>(y * rgba->w + x)] = {row[x * 4], row[x * 4 + 1],
                                                                         row[x * 4 + 2], row[x * 4 + 3]};
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

// A frame of the generated sheets at its source size, as the frame cache shows it: the trimmed
// pixels put back at their offset and turned back when the page holds them turned.
inline std::optional<Picture> sheetFrame(const std::string& name) {
    struct Sheets {
        std::map<std::string, std::pair<SheetFrameInfo, std::string>> frames;  // frame, page file
        std::map<std::string, Picture> pages;
    };
    static const Sheets sheets = [] {
        Sheets found;
        for (const ManifestEntry* entry : realManifest().ofKind(AssetKind::Sheet)) {
            std::string error;
            const auto sheet = readSheet(assetPath(entry->name), error);
            if (!sheet) continue;
            if (auto page = decodePicture(assetPath(sheet->textureFileName)))
                found.pages[sheet->textureFileName] = *page;
            for (const SheetFrameInfo& frame : sheet->frames)
                found.frames[frame.name] = {frame, sheet->textureFileName};
        }
        return found;
    }();
    const auto frame = sheets.frames.find(name);
    if (frame == sheets.frames.end()) return std::nullopt;
    const auto& [f, pageName] = frame->second;
    const auto page = sheets.pages.find(pageName);
    if (page == sheets.pages.end()) return std::nullopt;
    Picture picture;
    picture.width = f.sourceWidth;
    picture.height = f.sourceHeight;
    picture.pixels.resize(static_cast<std::size_t>(f.sourceWidth * f.sourceHeight));
    for (int row = 0; row < f.height; ++row) {
        for (int col = 0; col < f.width; ++col) {
            const int px = f.rotated ? f.x + f.height - 1 - row : f.x + col;
            const int py = f.rotated ? f.y + col : f.y + row;
            picture.pixels[static_cast<std::size_t>((f.colorY + row) * f.sourceWidth + f.colorX + col)] =
                page->second.get(px, py);
        }
    }
    return picture;
}

}  // namespace assetgen::testing
