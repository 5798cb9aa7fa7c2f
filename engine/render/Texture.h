#pragma once
// A picture kept in memory as 32-bit pixels.
//
// A texture does not belong to any renderer: it only holds the pixels (ARGB8888), so it can be
// decoded (and its size known) before a window or an offscreen target exists, and on a worker thread;
// the software renderer reads the pixels directly.
//
// A texture made from a file may let its pixels go (the texture cache does so to keep within its
// budget) and decodes them again from the file when they are drawn; its size and whether it is opaque
// stay known meanwhile. A texture made from pixels in memory (a label's text) always keeps them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct SDL_Surface;

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Texture final : public Ref {
public:
    // Decodes a PNG or JPEG file into the engine's pixel format (any thread). Null and a reason in
    // `error` when it cannot be read. A decoded picture of 32-bit pixels is converted where it lies, so
    // decoding never holds two copies of a large sheet.
    [[nodiscard]] static SurfacePtr decodeFile(const std::string& path, std::string& error);
    // Takes the pixels over, converting them to the engine's pixel format when needed; `name` is the
    // file or purpose, for logs. Null when `surface` is null or cannot be converted.
    [[nodiscard]] static Texture* createWithSurface(SurfacePtr surface, const std::string& name);
    // Decodes `path` now; null and one log line when that fails.
    [[nodiscard]] static Texture* createWithFile(const std::string& path);
    // The picture of `path`, decoded already (`surface`), or not held (`surface` null) with the size and
    // opacity a decoding found; its pixels are decoded again when needed.
    [[nodiscard]] static Texture* createForFile(const std::string& path, SurfacePtr surface, int width,
                                                int height, bool opaque);
    // No pixel of `surface` (ARGB8888) below full alpha.
    [[nodiscard]] static bool everyPixelOpaque(const SDL_Surface* surface);

    [[nodiscard]] int getPixelsWide() const { return width_; }
    [[nodiscard]] int getPixelsHigh() const { return height_; }
    [[nodiscard]] Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    [[nodiscard]] const std::string& getName() const { return name_; }
    // No pixel below full alpha: renderers may then copy instead of blending.
    [[nodiscard]] bool isOpaque() const { return opaque_; }
    // The pixels in memory; null while a file's texture has let them go.
    [[nodiscard]] SDL_Surface* getSurface() const { return surface_.get(); }
    // The colour of one pixel, (x, y) from the top left, of the pixels in memory; transparent black
    // outside, or while they are not held.
    [[nodiscard]] Color4B pixelAt(int x, int y) const;

    // Residency, for the texture cache.
    [[nodiscard]] bool hasFile() const { return !file_.empty(); }
    [[nodiscard]] bool isResident() const { return surface_ != nullptr; }
    // Bytes of pixels held now.
    [[nodiscard]] std::size_t residentBytes() const;
    // Lets the pixels of a file's texture go; false for a texture without a file.
    bool releasePixels() const;
    // Decodes a file's pixels again when they are not held; false (and one log line, the first time)
    // when the file cannot be decoded any more or no longer gives the same size.
    bool restorePixels() const;

    // For the texture cache: the drawing (counted from 1) in which the texture was last drawn, 0 when
    // never; and when it was last used (loaded or drawn), on the cache's clock of uses.
    mutable std::uint64_t lastDrawing = 0;
    mutable std::uint64_t lastUse = 0;

    Texture() = default;

private:
    ~Texture() override = default;

    mutable SurfacePtr surface_;
    std::string name_;
    std::string file_;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    mutable bool restoreFailed_ = false;
};

}  // namespace engine
