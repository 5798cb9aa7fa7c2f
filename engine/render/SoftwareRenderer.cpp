/*
 * Turns the scene tree into pixels of an SDL surface. renderFrame walks the tree, and the nodes
 * call back into drawQuads, which fetches the texture's pixels and passes them quad by quad to
 * drawQuad. That works in two passes: it first collects the visible columns of each row into
 * spans_, then fetches the texels for those spans, through the scratch buffer texels_ where they
 * cannot be read in place, and copies or blends them into the target. The clearPending_ flag
 * carries the postponed clear from renderFrame to the first quad with a visible pixel.
 */
#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// x * y / 255, rounded, for 8-bit x and y.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    // The 128 rounds to nearest, and adding t >> 8 corrects a division by 256 into one by 255. For
    // 255 * 128, t is 32768, the sum 32896 and the result 128.
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// `source` over `destination` with coverage `a` (0..255, the source's alpha already scaled by the
// opacity). Red and blue are mixed in one pair of multiplies, alpha and green in another; the weights
// are a and 256 - a over 256 (a counted as a + a / 128), so no product, rounding included, spills into
// the next channel.
inline std::uint32_t mix(std::uint32_t source, std::uint32_t destination, std::uint32_t a) {
    // Stretches 0..255 to 0..256 so that full coverage drops the destination completely: 127 stays
    // 127, 128 becomes 129 and 255 becomes 256.
    const std::uint32_t weight = a + (a >> 7);
    const std::uint32_t keep = 256 - weight;
    // The source's alpha is already in the weight, so its alpha channel counts as full here. Over
    // an opaque destination the result stays opaque: (255 * 256 + 128) >> 8 is 255.
    const std::uint32_t opaqueSource = source | 0xff000000u;
    constexpr std::uint32_t kRounding = 0x00800080u;
    const std::uint32_t rb =
        (((opaqueSource & 0x00ff00ffu) * weight + (destination & 0x00ff00ffu) * keep + kRounding) >> 8) &
        0x00ff00ffu;
    // Alpha and green are shifted down before multiplying, since a product with alpha in the top
    // byte would overflow 32 bits.
    const std::uint32_t ag = ((((opaqueSource >> 8) & 0x00ff00ffu) * weight +
                               ((destination >> 8) & 0x00ff00ffu) * keep + kRounding) >>
                              8) &
                             0x00ff00ffu;
    return rb | (ag << 8);
}

// Combines the texel's own alpha with the draw's opacity: 128 under 128 gives a coverage of 64.
// The shortcuts for 0 and 255 return what mix would give for an opaque destination.
inline std::uint32_t blend(std::uint32_t source, std::uint32_t destination, std::uint32_t alpha) {
    const std::uint32_t a = alpha == 255 ? source >> 24 : mul255(source >> 24, alpha);
    if (a == 0) return destination;
    if (a == 255) return source | 0xff000000u;
    return mix(source, destination, a);
}

#if defined(__SSE2__)
// (s * w + d * (256 - w) + 128) >> 8 in 16-bit lanes, written as ((s - d) * w + d * 256 + 128) >> 8:
// the sum is below 65536, so computing it modulo 65536 gives it exactly with one multiply.
inline __m128i mixLanes(__m128i s, __m128i d, __m128i w, __m128i rounding) {
    // A negative difference simply wraps: s = 0, d = 255, w = 129 gives -32895 + 65280 + 128 =
    // 32513, which shifts to 127. The final shift must be the logical one, because the sum can
    // exceed 32767.
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), w), _mm_slli_epi16(d, 8));
    return _mm_srli_epi16(_mm_add_epi16(sum, rounding), 8);
}

// Four pixels at once, the same arithmetic as `mix` in 16-bit lanes; groups that are wholly clear or
// wholly solid are skipped or copied.
void blendRowSse2(const std::uint32_t* in, std::uint32_t* out, int count, std::uint32_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowByte = _mm_set1_epi32(0xff);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i scale = _mm_set1_epi32(static_cast<int>(alpha));
    const __m128i half = _mm_set1_epi32(128);
    const __m128i rounding = _mm_set1_epi16(128);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i a = _mm_srli_epi32(source, 24);
        if (alpha != 255) {
            // A 16-bit multiply is enough in these 32-bit lanes: both factors are at most 255, so
            // the product, at most 65025, fits the low half and the upper half stays zero. The
            // rest is mul255.
            const __m128i t = _mm_add_epi32(_mm_mullo_epi16(a, scale), half);
            a = _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
        }
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(a, zero));
        if (clear == 0xffff) continue;
        auto* target = reinterpret_cast<__m128i*>(out + i);
        const __m128i solidSource = _mm_or_si128(source, opaque);
        // Coverage is compared after the opacity is applied, so solid texels under a reduced
        // opacity are still blended.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, lowByte)) == 0xffff) {
            _mm_storeu_si128(target, solidSource);
            continue;
        }
        const __m128i destination = _mm_loadu_si128(target);
        const __m128i weight32 = _mm_add_epi32(a, _mm_srli_epi32(a, 7));
        // Copies each pixel's weight into both 16-bit halves; the unpacking below doubles it
        // again, giving one weight per channel. The low register serves pixels 0 and 1, the high
        // one pixels 2 and 3.
        const __m128i weight16 = _mm_or_si128(weight32, _mm_slli_epi32(weight32, 16));
        const __m128i weightLow = _mm_unpacklo_epi32(weight16, weight16);
        const __m128i weightHigh = _mm_unpackhi_epi32(weight16, weight16);
        const __m128i low = mixLanes(_mm_unpacklo_epi8(solidSource, zero),
                                     _mm_unpacklo_epi8(destination, zero), weightLow, rounding);
        const __m128i high = mixLanes(_mm_unpackhi_epi8(solidSource, zero),
                                      _mm_unpackhi_epi8(destination, zero), weightHigh, rounding);
        // The lanes hold at most 255 after the shift, so the saturating pack changes no value and
        // only restores the pixel order.
        _mm_storeu_si128(target, _mm_packus_epi16(low, high));
    }
    // The last zero to three pixels go through the scalar version, which rounds the same way, so
    // no seam shows where the groups end.
    for (; i < count; ++i) out[i] = blend(in[i], out[i], alpha);
}
#endif

#if defined(__x86_64__)
// The attribute allows AVX2 instructions in this function alone, without requiring them of the
// whole build. It may therefore run only after the processor check in widestBlendRow.
__attribute__((target("avx2"))) inline __m256i mixLanesAvx2(__m256i s, __m256i d, __m256i w,
                                                            __m256i rounding) {
    const __m256i sum =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(s, d), w), _mm256_slli_epi16(d, 8));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, rounding), 8);
}

// Eight pixels at once where the processor has AVX2: the lanes of the SSE2 version side by side (the
// unpacking and packing stay within each 128-bit half), so the pixels are the same.
__attribute__((target("avx2"))) void blendRowAvx2(const std::uint32_t* in, std::uint32_t* out, int count,
                                                  std::uint32_t alpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lowByte = _mm256_set1_epi32(0xff);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i scale = _mm256_set1_epi32(static_cast<int>(alpha));
    const __m256i half = _mm256_set1_epi32(128);
    const __m256i rounding = _mm256_set1_epi16(128);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        __m256i a = _mm256_srli_epi32(source, 24);
        if (alpha != 255) {
            const __m256i t = _mm256_add_epi32(_mm256_mullo_epi16(a, scale), half);
            a = _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
        }
        // The mask has one bit for each of the 32 bytes, so "all equal" is -1 as an int, where the
        // SSE2 version compares with 0xffff.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
        auto* target = reinterpret_cast<__m256i*>(out + i);
        const __m256i solidSource = _mm256_or_si256(source, opaque);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, lowByte)) == -1) {
            _mm256_storeu_si256(target, solidSource);
            continue;
        }
        const __m256i destination = _mm256_loadu_si256(target);
        const __m256i weight32 = _mm256_add_epi32(a, _mm256_srli_epi32(a, 7));
        const __m256i weight16 = _mm256_or_si256(weight32, _mm256_slli_epi32(weight32, 16));
        const __m256i weightLow = _mm256_unpacklo_epi32(weight16, weight16);
        const __m256i weightHigh = _mm256_unpackhi_epi32(weight16, weight16);
        // Within the halves, low receives pixels 0, 1, 4 and 5 and high receives 2, 3, 6 and 7.
        // The pack interleaves the halves the same way, so the pixels come out as 0 to 7 without a
        // permute.
        const __m256i low = mixLanesAvx2(_mm256_unpacklo_epi8(solidSource, zero),
                                         _mm256_unpacklo_epi8(destination, zero), weightLow, rounding);
        const __m256i high = mixLanesAvx2(_mm256_unpackhi_epi8(solidSource, zero),
                                          _mm256_unpackhi_epi8(destination, zero), weightHigh, rounding);
        _mm256_storeu_si256(target, _mm256_packus_epi16(low, high));
    }
    // Up to seven pixels remain. A row of 15 is done as 8 here, 4 in the SSE2 loop and 3 by the
    // scalar blend.
    blendRowSse2(in + i, out + i, count - i, alpha);
}
#endif

#if !defined(__SSE2__)
void blendRowPlain(const std::uint32_t* in, std::uint32_t* out, int count, std::uint32_t alpha) {
    for (int i = 0; i < count; ++i) out[i] = blend(in[i], out[i], alpha);
}
#endif

using BlendRow = void (*)(const std::uint32_t*, std::uint32_t*, int, std::uint32_t);

// The widest blending the processor runs; all give the same pixels.
BlendRow widestBlendRow() {
#if defined(__x86_64__)
    // Asked at run time, since the build may target processors without AVX2.
    if (__builtin_cpu_supports("avx2")) return blendRowAvx2;
#endif
#if defined(__SSE2__)
    return blendRowSse2;
#else
    return blendRowPlain;
#endif
}

void blendRow(const std::uint32_t* in, std::uint32_t* out, int count, std::uint32_t alpha) {
    // Being a static local, the choice is made once, on the first call; later rows pay only for
    // the call through the pointer.
    static const BlendRow chosen = widestBlendRow();
    chosen(in, out, count, alpha);
}

inline std::uint32_t* rowOf(SDL_Surface* surface, int y) {
    // The pitch counts bytes and may include padding after the last pixel, so rows are found by
    // byte arithmetic, not by multiples of the width. Widening y first keeps the product from
    // overflowing an int.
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

// Texel coordinates in fixed point: 32 fraction bits in 64, so a row of the widest frame (16384
// pixels) stepped by a rounded increment drifts by less than 2^-17 of a texel.
using Fixed = std::int64_t;
constexpr int kFractionBits = 32;
constexpr Fixed kOne = Fixed{1} << kFractionBits;
// Scaling by a power of two is exact.
constexpr double kOneAsDouble = 4294967296.0;

// Exact for the start of a row: fixedFloor(u) >> 32 == floor(u).
inline Fixed fixedFloor(double value) {
    const double scaled = value * kOneAsDouble;
    // The cast drops the fraction towards zero, which is one too high for negative values: -1.5
    // becomes -1, and the comparison corrects it to -2.
    const auto truncated = static_cast<Fixed>(scaled);
    return static_cast<double>(truncated) > scaled ? truncated - 1 : truncated;
}
// Steps are rounded rather than floored, so that a ratio a hair below 1 still becomes exactly
// kOne. The choice of row path in drawQuad compares steps for equality and depends on this.
inline Fixed fixedRound(double value) { return std::llround(value * kOneAsDouble); }
inline int texelIndex(Fixed value, int low, int high) {
    // The shift floors negative positions too, so -0.25 gives -1 before clamping. std::clamp needs
    // low <= high, which the window built in drawQuad provides.
    return std::clamp(static_cast<int>(value >> kFractionBits), low, high);
}

// An edge of a quad, its ends taken in a fixed order (top first) so that two quads sharing the edge
// get the very same x on every row.
struct Edge {
    double x = 0, top = 0, bottom = 0, slope = 0;

    Edge(FramePoint a, FramePoint b) {
        if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
        x = a.x;
        top = a.y;
        bottom = b.y;
        // A horizontal edge gets slope 0 instead of a division by zero; the value goes unused
        // because crossing rejects an edge whose top equals its bottom.
        slope = a.y == b.y ? 0 : (b.x - a.x) / (b.y - a.y);
    }
    // Where the row through `y` crosses the edge; false when it does not (rows on the bottom end and
    // horizontal edges do not count).
    [[nodiscard]] bool crossing(double y, double& at) const {
        // Half open, so a row passing exactly through the corner where one edge ends and the next
        // begins downwards counts that corner once.
        if (y < top || y >= bottom) return false;
        at = x + (y - top) * slope;
        return true;
    }
};

}  // namespace

SoftwareRenderer::SoftwareRenderer(SDL_Surface* target) : target_(target) {
    // Scratch space for gathered texels: columnBlock fills four rows at a time, the other
    // gatherers only the first. Spans are clipped to the frame, so a row never needs more than the
    // target's width.
    if (target_ != nullptr) texels_.resize(static_cast<std::size_t>(target_->w) * kTexelRows);
}

std::uint32_t* SoftwareRenderer::texelRow(int row) {
    return texels_.data() + static_cast<std::ptrdiff_t>(row) * target_->w;
}

Size SoftwareRenderer::getFrameSize() const {
    if (target_ == nullptr) return {};
    return {static_cast<float>(target_->w), static_cast<float>(target_->h)};
}

void SoftwareRenderer::setClearColor(Color4B color) {
    // Setting the same colour again must not cost a redraw.
    if (color == clearColor_) return;
    clearColor_ = color;
    Director::shared().markNeedsRedraw();
}

void SoftwareRenderer::clear() {
    if (target_ == nullptr) return;
    SDL_FillRect(target_, nullptr,
                 SDL_MapRGBA(target_->format, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a));
}

// Draws one frame: the nodes reached by visit send their quads to drawQuads while the clear is
// still pending. Without a target nothing is visited and the frame is not counted.
void SoftwareRenderer::renderFrame(Node& scene) {
    if (target_ == nullptr) return;
    // Cleared by the first quad that draws, unless that quad is opaque and covers the whole frame.
    clearPending_ = true;
    scene.visit(*this, viewTransform(getFrameSize(), Director::shared().getDesignResolution().width), 1.0f);
    // Still pending when no quad reached a visible pixel; the frame must then show the clear
    // colour rather than the previous picture.
    if (clearPending_) clear();
    clearPending_ = false;
    ++renderedFrames_;
}

void SoftwareRenderer::drawQuads(const Texture& texture, std::span<const TexturedQuad> quads,
                                 const AffineTransform& transform, float opacity) {
    if (target_ == nullptr) return;
    // Opacity becomes an integer from 0 to 255, clamped first: 0.5 gives 127.5 and so 128.
    // Anything below about 0.002 rounds to 0 and draws nothing, leaving a pending clear to a later
    // quad.
    const auto alpha = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255));
    if (alpha == 0) return;
    const SDL_Surface* pixels = TextureCache::shared().pixelsForDrawing(texture);
    if (pixels == nullptr) return;
    for (const TexturedQuad& quad : quads) drawQuad(*pixels, texture.isOpaque(), quad, transform, alpha);
}

// Rasterises one quad. The affine map is inverted to get the texel step per frame pixel, the rows
// are cut into spans, and only when at least one span exists is the frame cleared and written.
void SoftwareRenderer::drawQuad(const SDL_Surface& source, bool opaque, const TexturedQuad& quad,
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
    // The determinant is the parallelogram's signed area. A quad flattened to a line, by a scale
    // of 0 for example, covers no area and would divide by zero below.
    if (std::abs(det) < 1e-9) return;
    const double t1u = quad.texel[1].x - quad.texel[0].x, t1v = quad.texel[1].y - quad.texel[0].y;
    const double t2u = quad.texel[3].x - quad.texel[0].x, t2v = quad.texel[3].y - quad.texel[0].y;
    // Here a and b are the fractions travelled along the edges from corner 0 to corners 1 and 3.
    // If corner 1 lies 100 pixels to the right and 50 texels along u, and corner 3 straight below
    // with the same u, dadx is 0.01 and dudx 0.5.
    const double dadx = e2y / det, dady = -e2x / det;
    const double dbdx = -e1y / det, dbdy = e1x / det;
    const double dudx = t1u * dadx + t2u * dbdx, dudy = t1u * dady + t2u * dbdy;
    const double dvdx = t1v * dadx + t2v * dbdx, dvdy = t1v * dady + t2v * dbdy;

    // Texels this quad may read: the rectangle its corners span, within the texture.
    double minU = quad.texel[0].x, maxU = minU, minV = quad.texel[0].y, maxV = minV;
    // Mirrored or turned quads list their texel corners in another order, so both ends are
    // searched for.
    for (const Vec2& t : quad.texel) {
        minU = std::min<double>(minU, t.x);
        maxU = std::max<double>(maxU, t.x);
        minV = std::min<double>(minV, t.y);
        maxV = std::max<double>(maxV, t.y);
    }
    TexelWindow window;
    window.pixels = static_cast<const std::uint8_t*>(source.pixels);
    window.pitch = source.pitch;
    window.u0 = std::clamp(static_cast<int>(std::floor(minU)), 0, source.w - 1);
    // The far side is exclusive: corners at 10 and 20 give texels 10 to 19. Clamping from u0
    // upwards keeps at least one column even when the corners coincide.
    window.u1 = std::clamp(static_cast<int>(std::ceil(maxU)) - 1, window.u0, source.w - 1);
    window.v0 = std::clamp(static_cast<int>(std::floor(minV)), 0, source.h - 1);
    window.v1 = std::clamp(static_cast<int>(std::ceil(maxV)) - 1, window.v0, source.h - 1);

    double top = p[0].y, bottom = p[0].y;
    for (const FramePoint& corner : p) {
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    // The first row whose centre is at or below the top edge: 10.5 gives row 10, 10.6 gives row
    // 11. The same formula on the bottom edge gives an exclusive end, so a quad starting there
    // takes over without a gap.
    const int firstRow = std::max(0, static_cast<int>(std::ceil(top - 0.5)));
    const int lastRow = std::min(target_->h, static_cast<int>(std::ceil(bottom - 0.5)));
    // Leaves before clearPending_ is looked at, so a quad outside the frame does not use up the
    // clear.
    if (firstRow >= lastRow) return;

    // The columns of each row whose centres lie inside the quad, and the texel at the first one. A
    // rectangle whose sides are upright has the same columns on every row.
    const std::array<Edge, 4> edges{Edge(p[0], p[1]), Edge(p[1], p[2]), Edge(p[2], p[3]), Edge(p[3], p[0])};
    // Accepts quarter turns as well as unturned quads. The comparisons are exact; a side that is
    // off by the slightest amount goes through the edge crossings instead.
    const bool upright = (p[0].y == p[1].y && p[2].y == p[3].y && p[1].x == p[2].x && p[3].x == p[0].x) ||
                         (p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[3].y == p[0].y);
    spans_.clear();
    bool coversFrame = firstRow == 0 && lastRow == target_->h;
    int uprightFirst = 0, uprightEnd = 0;
    if (upright) {
        const double left = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
        const double right = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        uprightFirst = std::max(0, static_cast<int>(std::ceil(left - 0.5)));
        uprightEnd = std::min(target_->w, static_cast<int>(std::ceil(right - 0.5)));
        if (uprightFirst >= uprightEnd) return;
    }
    for (int row = firstRow; row < lastRow; ++row) {
        const double y = row + 0.5;
        Span span{row, uprightFirst, uprightEnd, 0, 0};
        if (!upright) {
            double left = 0, right = 0;
            int found = 0;
            // A row through a parallelogram meets two of its sides. Taking the smallest and
            // largest crossing works for either winding, so mirrored quads need no special case.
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
            span.first = span.end = 0;
            if (found >= 2) {
                span.first = std::max(0, static_cast<int>(std::ceil(left - 0.5)));
                span.end = std::min(target_->w, static_cast<int>(std::ceil(right - 0.5)));
            }
            if (span.first >= span.end) {
                // An empty row shows the background, so the clear cannot be left out.
                coversFrame = false;
                continue;
            }
        }
        coversFrame = coversFrame && span.first == 0 && span.end == target_->w;
        // Measured from corner 0 to the centre of the span's first pixel. Each row starts afresh
        // from the exact map, so rounding in the steps does not add up from row to row.
        const double dx = span.first + 0.5 - p[0].x, dy = y - p[0].y;
        span.u = fixedFloor(static_cast<double>(quad.texel[0].x) + dudx * dx + dudy * dy);
        span.v = fixedFloor(static_cast<double>(quad.texel[0].y) + dvdx * dx + dvdy * dy);
        spans_.push_back(span);
    }
    if (spans_.empty()) return;

    // Only an opaque texture at full opacity may be copied; a texel with partial alpha has to be
    // mixed with what is already there.
    const bool copy = alpha == 255 && opaque;
    if (clearPending_) {
        // The frame's first picture: an opaque one that covers every pixel makes the clear useless.
        if (!(copy && coversFrame)) clear();
        clearPending_ = false;
    }

    const Fixed stepU = fixedRound(dudx);
    const Fixed stepV = fixedRound(dvdx);
    // Unscaled gives Run; twice the size (stepU is half of kOne) or mirrored (-kOne) gives
    // AlongRow; a quarter turn, where u stands still along the row, gives AlongColumn.
    const RowPath path = generalOnly_ ? RowPath::General
                         : stepV == 0 ? (stepU == kOne ? RowPath::Run : RowPath::AlongRow)
                         : stepU == 0 ? RowPath::AlongColumn
                                      : RowPath::General;
    // Writes one finished row. The pointer must offer as many texels as the span has columns,
    // either in the texture itself or in the scratch buffer.
    const auto put = [&](const Span& span, const std::uint32_t* in) {
        std::uint32_t* out = rowOf(target_, span.row) + span.first;
        const int count = span.end - span.first;
        if (copy) {
            std::copy(in, in + count, out);
        } else {
            blendRow(in, out, count, alpha);
        }
    };
    // A row whose texels are those of the row before (a picture scaled up) reuses them.
    Fixed lastStart = 0;
    // Texel lines are never negative, so -1 matches nothing and forces the first row to be
    // gathered.
    int lastLine = -1, lastFirst = -1, lastEnd = -1;
    // Tests and records in one step: after a false answer the caller must gather this very row, or
    // the next comparison would vouch for texels that are not in the buffer. At three times the
    // height, one gather serves three rows.
    const auto reuses = [&](int line, Fixed start, const Span& span) {
        if (line == lastLine && start == lastStart && span.first == lastFirst && span.end == lastEnd)
            return true;
        lastLine = line;
        lastStart = start;
        lastFirst = span.first;
        lastEnd = span.end;
        return false;
    };
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        const Span& span = spans_[i];
        const int count = span.end - span.first;
        switch (path) {
            case RowPath::Run: {
                const int line = texelIndex(span.v, window.v0, window.v1);
                const int column = static_cast<int>(span.u >> kFractionBits);
                // Reading in place has no clamping, so both ends must lie in the window. With
                // texels 10 to 19, a start at 10 allows 10 pixels; an 11th sends the row through
                // the clamped gather.
                if (column >= window.u0 && column + count - 1 <= window.u1) {
                    put(span, window.row(line) + column);
                } else {
                    gatherAlongRow(window, line, span.u, stepU, count);
                    put(span, texels_.data());
                }
                break;
            }
            case RowPath::AlongRow: {
                const int line = texelIndex(span.v, window.v0, window.v1);
                if (!reuses(line, span.u, span)) gatherAlongRow(window, line, span.u, stepU, count);
                put(span, texels_.data());
                break;
            }
            case RowPath::AlongColumn: {
                if (const int block = columnBlock(window, i, stepV)) {
                    for (int j = 0; j < block; ++j) put(spans_[i + static_cast<std::size_t>(j)], texelRow(j));
                    // The loop's own increment supplies the last step past the block.
                    i += static_cast<std::size_t>(block) - 1;
                    // The block has overwritten the scratch buffer, so the remembered row must not
                    // be reused.
                    lastLine = -1;
                    break;
                }
                const int column = texelIndex(span.u, window.u0, window.u1);
                if (!reuses(column, span.v, span)) gatherAlongColumn(window, column, span.v, stepV, count);
                put(span, texels_.data());
                break;
            }
            case RowPath::General:
                gather(window, span.u, span.v, stepU, stepV, count);
                put(span, texels_.data());
                break;
        }
    }
}

// Turns four texel columns into four scratch rows in one pass down the texture, touching each
// texel row once instead of four times. Returning 0 sends the caller to the one-column path, which
// gives the same texels.
int SoftwareRenderer::columnBlock(const TexelWindow& window, std::size_t index, Fixed stepV) {
    // Four rows of an unscaled quarter turn: the same texel rows, four neighbouring texel columns.
    constexpr std::size_t kRows = 4;
    if ((stepV != kOne && stepV != -kOne) || index + kRows > spans_.size()) return 0;
    const Span& first = spans_[index];
    const int column = static_cast<int>(first.u >> kFractionBits);
    const int next = static_cast<int>(spans_[index + 1].u >> kFractionBits);
    const int direction = next - column;
    if (direction != 1 && direction != -1) return 0;
    for (std::size_t j = 1; j < kRows; ++j) {
        const Span& span = spans_[index + j];
        // The four spans must agree in columns and starting v, and u must move by exactly one
        // texel per row in one direction; otherwise a single block of texels cannot serve them.
        if (span.first != first.first || span.end != first.end || span.v != first.v ||
            static_cast<int>(span.u >> kFractionBits) != column + static_cast<int>(j) * direction) {
            return 0;
        }
    }
    const int count = first.end - first.first;
    // Running backwards from column 7, the rows show 7, 6, 5 and 4, so the block starts at 4.
    const int lowColumn = direction > 0 ? column : column - 3;
    // Nothing is clamped after this point, so the outermost columns and the first and last texel
    // rows are all checked here.
    if (lowColumn < window.u0 || lowColumn + 3 > window.u1 || !window.insideV(first.v) ||
        !window.insideV(first.v + stepV * (count - 1))) {
        return 0;
    }
    const std::ptrdiff_t step = stepV > 0 ? window.pitch : -window.pitch;
    const std::uint8_t* at = reinterpret_cast<const std::uint8_t*>(
        window.row(static_cast<int>(first.v >> kFractionBits)) + lowColumn);
    // Texel column lowColumn + c goes to row c, or to row 3 - c when the columns run backwards.
    std::array<std::uint32_t*, kRows> rows{};
    for (std::size_t c = 0; c < kRows; ++c)
        rows[c] = texelRow(static_cast<int>(direction > 0 ? c : kRows - 1 - c));
    int k = 0;
#if defined(__SSE2__)
    // Transposes 4 by 4 texels: each load takes four neighbours from one texel row, and each store
    // writes one texel column as four consecutive pixels. The unpacks pair the rows first, then
    // join the pairs.
    for (; k + 4 <= count; k += 4, at += 4 * step) {
        const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + step));
        const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2 * step));
        const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 3 * step));
        const __m128i t0 = _mm_unpacklo_epi32(r0, r1);
        const __m128i t1 = _mm_unpacklo_epi32(r2, r3);
        const __m128i t2 = _mm_unpackhi_epi32(r0, r1);
        const __m128i t3 = _mm_unpackhi_epi32(r2, r3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[0] + k), _mm_unpacklo_epi64(t0, t1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[1] + k), _mm_unpackhi_epi64(t0, t1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[2] + k), _mm_unpacklo_epi64(t2, t3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[3] + k), _mm_unpackhi_epi64(t2, t3));
    }
#endif
    // Finishes the last columns one at a time, or does the whole block where SSE2 is absent.
    for (; k < count; ++k, at += step) {
        for (std::size_t c = 0; c < kRows; ++c) std::memcpy(rows[c] + k, at + 4 * c, 4);
    }
    return static_cast<int>(kRows);
}

// Texel positions are linear in the pixel, so when the first and the last of a row lie inside the
// window they all do, and the row is read without clamping.
void SoftwareRenderer::gatherAlongRow(const TexelWindow& window, int line, Fixed u, Fixed stepU, int count) {
    const std::uint32_t* in = window.row(line);
    std::uint32_t* out = texels_.data();
    const Fixed last = u + stepU * (count - 1);
    if (window.insideU(u) && window.insideU(last)) {
        for (int i = 0; i < count; ++i, u += stepU) out[i] = in[u >> kFractionBits];
        return;
    }
    // Some position falls outside the window, so each one is clamped and the border texel repeats:
    // with columns 0 to 9, a position of 10.0 reads column 9.
    for (int i = 0; i < count; ++i, u += stepU) out[i] = in[texelIndex(u, window.u0, window.u1)];
}

void SoftwareRenderer::gatherAlongColumn(const TexelWindow& window, int column, Fixed v, Fixed stepV,
                                         int count) {
    // Points at the column in texel row 0; adding multiples of the pitch then moves down the
    // texture without leaving the column.
    const std::uint8_t* in = window.pixels + static_cast<std::ptrdiff_t>(column) * 4;
    const std::ptrdiff_t pitch = window.pitch;
    std::uint32_t* out = texels_.data();
    const Fixed last = v + stepV * (count - 1);
    if (window.insideV(v) && window.insideV(last)) {
        if (stepV == kOne || stepV == -kOne) {
            // Unscaled: one texel row after the other.
            const std::ptrdiff_t step = stepV > 0 ? pitch : -pitch;
            // Only the first position needs the fixed-point shift. With a step of exactly one
            // texel, the pointer moves by one pitch per pixel, upwards when v decreases.
            const std::uint8_t* at = in + (v >> kFractionBits) * pitch;
            for (int i = 0; i < count; ++i, at += step) std::memcpy(&out[i], at, 4);
            return;
        }
        for (int i = 0; i < count; ++i, v += stepV)
            std::memcpy(&out[i], in + (v >> kFractionBits) * pitch, 4);
        return;
    }
    for (int i = 0; i < count; ++i, v += stepV)
        out[i] = window.row(texelIndex(v, window.v0, window.v1))[column];
}

void SoftwareRenderer::gather(const TexelWindow& window, Fixed u, Fixed v, Fixed stepU, Fixed stepV,
                              int count) {
    std::uint32_t* out = texels_.data();
    // Clamps both coordinates for every pixel, since either may change along the row. No result is
    // remembered between rows here.
    for (int i = 0; i < count; ++i, u += stepU, v += stepV) {
        out[i] = window.row(texelIndex(v, window.v0, window.v1))[texelIndex(u, window.u0, window.u1)];
    }
}

}  // namespace engine
