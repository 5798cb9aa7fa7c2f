#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// x * y / 255, rounded, for 8-bit x and y.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// `source` over `destination`, the source's alpha first scaled by `alpha` (0..255).
inline std::uint32_t blend(std::uint32_t source, std::uint32_t destination, std::uint32_t alpha) {
    const std::uint32_t a = mul255(source >> 24, alpha);
    if (a == 0) return destination;
    if (a == 255) return source | 0xff000000u;
    const std::uint32_t keep = 255 - a;
    const std::uint32_t r = mul255((source >> 16) & 0xff, a) + mul255((destination >> 16) & 0xff, keep);
    const std::uint32_t g = mul255((source >> 8) & 0xff, a) + mul255((destination >> 8) & 0xff, keep);
    const std::uint32_t b = mul255(source & 0xff, a) + mul255(destination & 0xff, keep);
    const std::uint32_t da = a + mul255(destination >> 24, keep);
    return (std::min(da, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

inline std::uint32_t* rowOf(SDL_Surface* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

inline const std::uint32_t* rowOf(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

struct FramePoint {
    double x, y;
};

// Where the horizontal line at `y` crosses the edge a-b, the ends taken in a fixed order so that two
// quads sharing the edge get the very same x.
bool crossing(FramePoint a, FramePoint b, double y, double& x) {
    if (a.y == b.y) return false;
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
    if (y < a.y || y >= b.y) return false;
    x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    return true;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(SDL_Surface* target) : target_(target) {}

Size SoftwareRenderer::getFrameSize() const {
    if (target_ == nullptr) return {};
    return {static_cast<float>(target_->w), static_cast<float>(target_->h)};
}

void SoftwareRenderer::clear() {
    if (target_ == nullptr) return;
    SDL_FillRect(target_, nullptr,
                 SDL_MapRGBA(target_->format, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a));
}

void SoftwareRenderer::renderFrame(Node& scene) {
    if (target_ == nullptr) return;
    clear();
    scene.visit(*this, viewTransform(getFrameSize(), Director::shared().getDesignResolution().width), 1.0f);
}

void SoftwareRenderer::drawQuads(const Texture& texture, std::span<const TexturedQuad> quads,
                                 const AffineTransform& transform, float opacity) {
    if (target_ == nullptr || texture.getSurface() == nullptr) return;
    const auto alpha = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255));
    if (alpha == 0) return;
    for (const TexturedQuad& quad : quads) drawQuad(texture, quad, transform, alpha);
}

void SoftwareRenderer::drawQuad(const Texture& texture, const TexturedQuad& quad, const AffineTransform& transform,
                                std::uint32_t alpha) {
    std::array<FramePoint, 4> p;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 q = transform.apply(quad.position[i]);
        p[i] = {q.x, q.y};
    }
    // Frame pixels to texels, from corners 0, 1 and 3 (a quad is a parallelogram on both sides).
    const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
    const double e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
    const double det = e1x * e2y - e1y * e2x;
    if (std::abs(det) < 1e-9) return;
    const double t1u = quad.texel[1].x - quad.texel[0].x, t1v = quad.texel[1].y - quad.texel[0].y;
    const double t2u = quad.texel[3].x - quad.texel[0].x, t2v = quad.texel[3].y - quad.texel[0].y;
    const double dadx = e2y / det, dady = -e2x / det;
    const double dbdx = -e1y / det, dbdy = e1x / det;
    const double dudx = t1u * dadx + t2u * dbdx, dudy = t1u * dady + t2u * dbdy;
    const double dvdx = t1v * dadx + t2v * dbdx, dvdy = t1v * dady + t2v * dbdy;
    const auto texelAt = [&](double x, double y, double& u, double& v) {
        const double dx = x - p[0].x, dy = y - p[0].y;
        u = quad.texel[0].x + dudx * dx + dudy * dy;
        v = quad.texel[0].y + dvdx * dx + dvdy * dy;
    };

    // Texels this quad may read: the rectangle its corners span, within the texture.
    const SDL_Surface* source = texture.getSurface();
    double minU = quad.texel[0].x, maxU = minU, minV = quad.texel[0].y, maxV = minV;
    for (const Vec2& t : quad.texel) {
        minU = std::min<double>(minU, t.x);
        maxU = std::max<double>(maxU, t.x);
        minV = std::min<double>(minV, t.y);
        maxV = std::max<double>(maxV, t.y);
    }
    const int u0 = std::clamp(static_cast<int>(std::floor(minU)), 0, source->w - 1);
    const int u1 = std::clamp(static_cast<int>(std::ceil(maxU)) - 1, u0, source->w - 1);
    const int v0 = std::clamp(static_cast<int>(std::floor(minV)), 0, source->h - 1);
    const int v1 = std::clamp(static_cast<int>(std::ceil(maxV)) - 1, v0, source->h - 1);

    double top = p[0].y, bottom = p[0].y;
    for (const FramePoint& corner : p) {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    const int firstRow = std::max(0, static_cast<int>(std::ceil(top - 0.5)));
    const int lastRow = std::min(target_->h, static_cast<int>(std::ceil(bottom - 0.5)));
    const bool oneToOne = std::abs(dudx - 1) < 1e-9 && std::abs(dvdy - 1) < 1e-9 && std::abs(dudy) < 1e-9 &&
                          std::abs(dvdx) < 1e-9;
    const bool copy = alpha == 255 && texture.isOpaque();

    for (int row = firstRow; row < lastRow; ++row) {
        const double y = row + 0.5;
        double left = 0, right = 0;
        int found = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            double x = 0;
            if (!crossing(p[i], p[(i + 1) % 4], y, x)) continue;
            if (found == 0) {
                left = right = x;
            } else {
                left = std::min(left, x);
                right = std::max(right, x);
            }
            ++found;
        }
        if (found < 2) continue;
        const int firstColumn = std::max(0, static_cast<int>(std::ceil(left - 0.5)));
        const int endColumn = std::min(target_->w, static_cast<int>(std::ceil(right - 0.5)));
        if (firstColumn >= endColumn) continue;

        std::uint32_t* out = rowOf(target_, row);
        double u = 0, v = 0;
        texelAt(firstColumn + 0.5, y, u, v);
        if (oneToOne) {
            const int startU = static_cast<int>(std::floor(u));
            const int lineV = static_cast<int>(std::floor(v));
            const int count = endColumn - firstColumn;
            if (startU >= u0 && startU + count - 1 <= u1 && lineV >= v0 && lineV <= v1) {
                const std::uint32_t* in = rowOf(source, lineV) + startU;
                std::uint32_t* to = out + firstColumn;
                if (copy) {
                    std::copy(in, in + count, to);
                } else {
                    for (int i = 0; i < count; ++i) to[i] = blend(in[i], to[i], alpha);
                }
                continue;
            }
        }
        for (int column = firstColumn; column < endColumn; ++column) {
            const int tu = std::clamp(static_cast<int>(std::floor(u)), u0, u1);
            const int tv = std::clamp(static_cast<int>(std::floor(v)), v0, v1);
            const std::uint32_t texel = rowOf(source, tv)[tu];
            out[column] = copy ? (texel | 0xff000000u) : blend(texel, out[column], alpha);
            u += dudx;
            v += dvdx;
        }
    }
}

}  // namespace engine
