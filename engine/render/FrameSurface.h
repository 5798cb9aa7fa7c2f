#pragma once
// The frame every backend draws into: a 32-bit surface of the frame size with a software renderer on
// it. The headless target keeps it offscreen; the window shows it, scaled to the window.

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine {

class FrameSurface final {
    struct Key {};

public:
    explicit FrameSurface(Key) {}
    // Null and one log line when the surface or its renderer cannot be made.
    [[nodiscard]] static std::unique_ptr<FrameSurface> create(Size frame);

    [[nodiscard]] SoftwareRenderer& renderer() { return *renderer_; }
    [[nodiscard]] SDL_Surface* surface() const { return surface_.get(); }
    [[nodiscard]] Size getFrameSize() const;
    // The pixel at (x, y) from the top left; transparent black outside the frame.
    [[nodiscard]] Color4B pixelAt(int x, int y) const;
    // The frame as a PNG file of the frame size, whole or not at all; false and one log line on failure.
    [[nodiscard]] bool saveScreenshot(const std::string& path) const;

private:
    SurfacePtr surface_;
    std::unique_ptr<SoftwareRenderer> renderer_;
};

}  // namespace engine
