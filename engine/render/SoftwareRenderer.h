#pragma once
// The renderer: an exact affine rasteriser for textured quads, drawing into a 32-bit ARGB surface that
// its owner (a window or an offscreen target) provides. Both backends draw through it, so a scene gives
// the same pixels in a window and headless.
//
// Each quad maps its texture affinely (any rotation, non-uniform scale and shear of the node tree),
// sampled at pixel centres from the nearest texel, and never reads outside the texel rectangle its
// corners span, so neighbouring frames of a sheet cannot bleed in. A pixel belongs to a quad when its
// centre lies inside (left and top edges in, right and bottom edges out), so quads that share an edge
// neither overlap nor leave a gap. Blending is straight alpha ("source over"). Rows that copy one texel
// per pixel (unrotated, unscaled) take a fast path.
//
// SDL's own software geometry was not used: in SDL 2.26 it maps texture coordinates onto one texel too
// few and rounds them to whole texels at the corners, so pictures came out shifted and squeezed.

#include <cstdint>

#include "engine/render/Renderer.h"

struct SDL_Surface;

namespace engine {

class SoftwareRenderer final : public Renderer {
public:
    // Draws into `target` (ARGB8888), which must outlive the renderer and keep its size.
    explicit SoftwareRenderer(SDL_Surface* target);

    void renderFrame(Node& scene) override;
    void drawQuads(const Texture& texture, std::span<const TexturedQuad> quads,
                   const AffineTransform& transform, float opacity) override;
    [[nodiscard]] Size getFrameSize() const override;

    void setClearColor(Color4B color) { clearColor_ = color; }
    void clear();

private:
    void drawQuad(const Texture& texture, const TexturedQuad& quad, const AffineTransform& transform,
                  std::uint32_t alpha);

    SDL_Surface* target_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace engine
