#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// `source` over `destination` with coverage `a` (0..255, the source's alpha already scaled by the
// opacity). Red and blue are mixed in one pair of multiplies, alpha and green in another; the weights
// are a and 256 - a over 256 (a counted as a + a / 128), so no product, rounding included, spills into
// the next channel.
inline std::uint32_t mix(std::uint32_t source, std::uint32_t destination, std::uint32_t a) {
    const std::uint32_t weight = a + (a >> 7);
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t opaqueSource = source | 0xff000000u;
    constexpr std::uint32_t kRounding = 0x00800080u;
    const std::uint32_t rb =
        (((opaqueSource & 0x00ff00ffu) * weight + (destination & 0x00ff00ffu) * keep + kRounding) >> 8) &
        0x00ff00ffu;
    const std::uint32_t ag = ((((opaqueSource >> 8) & 0x00ff00ffu) * weight +
                               ((destination >> 8) & 0x00ff00ffu) * keep + kRounding) >>
                              8) &
                             0x00ff00ffu;
    return rb | (ag << 8);
}

inline std::uint32_t blend(std::uint32_t source, std::uint32_t destination, std::uint32_t alpha) {
    const std::uint32_t a = alpha == 255 ? source >> 24 : mul255(source >> 24, alpha);
    if (a == 0) return destination;
    if (a == 255) return source | 0xff000000u;
    return mix(source, destination, a);
}

#if defined(__SSE2__)
// Four pixels at once, the same arithmetic as `mix` in 16-bit lanes; groups that are wholly clear or
// wholly solid are skipped or copied.
void blendRow(const std::uint32_t* in, std::uint32_t* out, int count, std::uint32_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowByte = _mm_set1_epi32(0xff);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i scale = _mm_set1_epi32(static_cast<int>(alpha));
    const __m128i half = _mm_set1_epi32(128);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i rounding = _mm_set1_epi16(128);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i a = _mm_srli_epi32(source, 24);
        if (alpha != 255) {
            const __m128i t = _mm_add_epi32(_mm_mullo_epi16(a, scale), half);
            a = _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
        }
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(a, zero));
        if (clear == 0xffff) continue;
        auto* target = reinterpret_cast<__m128i*>(out + i);
        const __m128i solidSource = _mm_or_si128(source, opaque);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, lowByte)) == 0xffff) {
            _mm_storeu_si128(target, solidSource);
            continue;
        }
        const __m128i destination = _mm_loadu_si128(target);
        const __m128i weight32 = _mm_add_epi32(a, _mm_srli_epi32(a, 7));
        const __m128i weight16 = _mm_or_si128(weight32, _mm_slli_epi32(weight32, 16));
        const __m128i weightLow = _mm_unpacklo_epi32(weight16, weight16);
        const __m128i weightHigh = _mm_unpackhi_epi32(weight16, weight16);
        const __m128i low = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(solidSource, zero), weightLow),
                                        _mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero),
                                                        _mm_sub_epi16(full, weightLow))),
                          rounding),
            8);
        const __m128i high = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(solidSource, zero), weightHigh),
                                        _mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero),
                                                        _mm_sub_epi16(full, weightHigh))),
                          rounding),
            8);
        _mm_storeu_si128(target, _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i) out[i] = blend(in[i], out[i], alpha);
}
#else
void blendRow(const std::uint32_t* in, std::uint32_t* out, int count, std::uint32_t alpha) {
    for (int i = 0; i < count; ++i) out[i] = blend(in[i], out[i], alpha);
}
#endif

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

// An edge of a quad, its ends taken in a fixed order (top first) so that two quads sharing the edge
// get the very same x on every row.
struct Edge {
    double x = 0, top = 0, bottom = 0, slope = 0;

    Edge(FramePoint a, FramePoint b) {
        if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
        x = a.x;
        top = a.y;
        bottom = b.y;
        slope = a.y == b.y ? 0 : (b.x - a.x) / (b.y - a.y);
    }
    // Where the row through `y` crosses the edge; false when it does not (rows on the bottom end and
    // horizontal edges do not count).
    [[nodiscard]] bool crossing(double y, double& at) const {
        if (y < top || y >= bottom) return false;
        at = x + (y - top) * slope;
        return true;
    }
};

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

void SoftwareRenderer::drawQuad(const Texture& texture, const TexturedQuad& quad,
                                const AffineTransform& transform, std::uint32_t alpha) {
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
        u = static_cast<double>(quad.texel[0].x) + dudx * dx + dudy * dy;
        v = static_cast<double>(quad.texel[0].y) + dvdx * dx + dvdy * dy;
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

    const std::array<Edge, 4> edges{Edge(p[0], p[1]), Edge(p[1], p[2]), Edge(p[2], p[3]), Edge(p[3], p[0])};
    for (int row = firstRow; row < lastRow; ++row) {
        const double y = row + 0.5;
        double left = 0, right = 0;
        int found = 0;
        for (const Edge& edge : edges) {
            double x = 0;
            if (!edge.crossing(y, x)) continue;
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
                    blendRow(in, to, count, alpha);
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
