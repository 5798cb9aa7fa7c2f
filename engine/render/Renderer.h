#pragma once
// What the director draws with. The concrete renderer (the software rasteriser, in a window or
// offscreen) provides the primitive that sprites, labels and bars use while they are visited.
//
// `renderFrame` visits the scene with the view transform as the root: design space (640 wide, origin
// bottom left, y up) onto the frame (pixels, origin top left, y down). So the transform a node's
// `draw` receives maps its own space straight to frame pixels, and `drawQuads` only applies it.

#include <array>
#include <span>

#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Texture;

// One textured quadrilateral: the corners in the drawing node's own space (y up), in the order bottom
// left, bottom right, top right, top left, and the texel each corner shows (pixels, from the top left
// of the texture). Both are parallelograms, so the mapping is affine: turned sheet frames, partial bars
// and sheared children of rotated, unevenly scaled parents all map exactly.
struct TexturedQuad {
    std::array<Vec2, 4> position;
    std::array<Vec2, 4> texel;
};

class Renderer {
public:
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer() = default;

    // Clears the target, visits the scene tree and leaves the frame in the target.
    virtual void renderFrame(Node& scene) = 0;

    // Draws `quads` of `texture` through `transform` (node space to frame pixels) at `opacity` (0..1),
    // blended over what is there.
    virtual void drawQuads(const Texture& texture, std::span<const TexturedQuad> quads,
                           const AffineTransform& transform, float opacity) = 0;

    // The size of the target in pixels.
    [[nodiscard]] virtual Size getFrameSize() const = 0;

    // Design space to frame pixels for a frame of `frame` pixels and a design width of `designWidth`.
    [[nodiscard]] static AffineTransform viewTransform(Size frame, float designWidth);

protected:
    Renderer() = default;
};

}  // namespace engine
