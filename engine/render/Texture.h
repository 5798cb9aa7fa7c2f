#pragma once
// A decoded picture kept in memory as 32-bit pixels.
//
// A texture does not belong to any renderer: it only holds the pixels (ARGB8888), so it can be
// decoded (and its size known) before a window or an offscreen target exists, and on a worker thread;
// the software renderer reads the pixels directly.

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
    // `error` when it cannot be read.
    [[nodiscard]] static SurfacePtr decodeFile(const std::string& path, std::string& error);
    // Takes the pixels over, converting them to the engine's pixel format when needed; `name` is the
    // file or purpose, for logs. Null when `surface` is null or cannot be converted.
    [[nodiscard]] static Texture* createWithSurface(SurfacePtr surface, const std::string& name);
    // Decodes `path` now; null and one log line when that fails.
    [[nodiscard]] static Texture* createWithFile(const std::string& path);

    [[nodiscard]] int getPixelsWide() const { return width_; }
    [[nodiscard]] int getPixelsHigh() const { return height_; }
    [[nodiscard]] Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    [[nodiscard]] const std::string& getName() const { return name_; }
    // No pixel below full alpha: renderers may then copy instead of blending.
    [[nodiscard]] bool isOpaque() const { return opaque_; }
    [[nodiscard]] SDL_Surface* getSurface() const { return surface_.get(); }
    // The colour of one pixel, (x, y) from the top left; transparent black outside.
    [[nodiscard]] Color4B pixelAt(int x, int y) const;

    Texture() = default;

private:
    ~Texture() override = default;

    SurfacePtr surface_;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};

}  // namespace engine
