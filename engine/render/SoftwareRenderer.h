#pragma once
// The renderer: an exact affine rasteriser for textured quads, drawing into a 32-bit ARGB surface that
// its owner (a window or an offscreen target) provides. Both backends draw through it, so a scene gives
// the same pixels in a window and headless.
//
// Each quad maps its texture affinely (any rotation, non-uniform scale and shear of the node tree),
// sampled at pixel centres from the nearest texel, and never reads outside the texel rectangle its
// corners span, so neighbouring frames of a sheet cannot bleed in. A pixel belongs to a quad when its
// centre lies inside (left and top edges in, right and bottom edges out), so quads that share an edge
// neither overlap nor leave a gap. Blending is straight alpha ("source over").
//
// Texel positions step along each row in fixed point (32 fraction bits), the same numbers for every
// row, whatever path reads the texels: a row that shows consecutive texels of one texel row reads them
// straight from the picture; a row that keeps to one texel row (scaled) or to one texel column (a
// quarter turn: frames stored turned in a sheet, turned sprites) gathers them along that row or
// column, and reuses them for the next row when it shows the same texels (scaled up); any other row
// (rotated by other angles, sheared) looks each texel up. The gathered texels are then copied (an
// opaque picture at full opacity) or blended four at a time. The frame is cleared by the first quad
// that draws, unless that quad is opaque and covers the whole frame (a full-screen background).
//
// SDL's own software geometry was not used: in SDL 2.26 it maps texture coordinates onto one texel too
// few and rounds them to whole texels at the corners, so pictures came out shifted and squeezed.

#include <cstdint>
#include <vector>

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

    void setClearColor(Color4B color);
    void clear();
    // Frames rendered since the renderer was made.
    [[nodiscard]] std::uint64_t renderedFrames() const { return renderedFrames_; }
    // Every row looks each texel up, for tests that hold the fast paths to the general one.
    void setGeneralPathOnly(bool generalOnly) { generalOnly_ = generalOnly; }

private:
    using Fixed = std::int64_t;
    enum class RowPath { Run, AlongRow, AlongColumn, General };
    // A row of the quad: its columns [first, end) and the texel position at the first.
    struct Span {
        int row, first, end;
        Fixed u, v;
    };
    static constexpr int kTexelRows = 4;
    // The texels a quad may read.
    struct TexelWindow {
        const std::uint8_t* pixels = nullptr;
        int pitch = 0;
        int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        [[nodiscard]] const std::uint32_t* row(int v) const {
            return reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(v) * pitch);
        }
        [[nodiscard]] bool insideU(Fixed u) const {
            return u >= (Fixed{u0} << 32) && u < (Fixed{u1 + 1} << 32);
        }
        [[nodiscard]] bool insideV(Fixed v) const {
            return v >= (Fixed{v0} << 32) && v < (Fixed{v1 + 1} << 32);
        }
    };

    void drawQuad(const SDL_Surface& source, bool opaque, const TexturedQuad& quad,
                  const AffineTransform& transform, std::uint32_t alpha);
    void gatherAlongRow(const TexelWindow& window, int line, Fixed u, Fixed stepU, int count);
    void gatherAlongColumn(const TexelWindow& window, int column, Fixed v, Fixed stepV, int count);
    void gather(const TexelWindow& window, Fixed u, Fixed v, Fixed stepU, Fixed stepV, int count);
    // Gathers the texels of spans_[index] and the rows after it at once when they read neighbouring
    // texel columns; the number of rows gathered (into texelRow(0), ...), or 0.
    int columnBlock(const TexelWindow& window, std::size_t index, Fixed stepV);
    [[nodiscard]] std::uint32_t* texelRow(int row);

    SDL_Surface* target_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};
    bool clearPending_ = false;
    bool generalOnly_ = false;
    std::uint64_t renderedFrames_ = 0;
    std::vector<Span> spans_;
    std::vector<std::uint32_t> texels_;  // kTexelRows rows of the frame's width
};

}  // namespace engine
