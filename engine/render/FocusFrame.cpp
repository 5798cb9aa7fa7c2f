/*
 * Paints a rounded ring into a new surface, pixel by pixel, and wraps it in a sprite.
 * createFocusFrame enlarges the rectangle by a margin on each side and measures how deep each
 * pixel centre lies inside the rounded outline. pixelAt turns that depth into dark rim, bright
 * band or nothing.
 */
#include "engine/render/FocusFrame.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kMargin = 6;     // how far the frame stands out of the rectangle
constexpr float kRadius = 12;  // its corners
constexpr float kRim = 2;      // the dark outer edge
// Equal to kMargin, so along the straight sides the band fills just the margin and leaves the
// framed rectangle clear.
constexpr float kBand = 6;     // rim and bright band together
constexpr Uint8 kRimAlpha = 150;
constexpr Uint8 kBandAlpha = 240;
constexpr int kLargestSide = 4096;

// How far (x, y) lies inside a rounded rectangle centred at the origin with half sides (hw, hh):
// negative outside.
float depthInside(float x, float y, float hw, float hh) {
    // qx and qy are measured from the inner rectangle on which the corner circles are centred.
    // With half sides 50 and 30, the centre gives qx = -38, qy = -18 and depth 30, the distance to
    // the nearest side; the point (50, 0) gives depth 0.
    const float qx = std::fabs(x) - (hw - kRadius);
    const float qy = std::fabs(y) - (hh - kRadius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return -(outside + std::min(std::max(qx, qy), 0.0f) - kRadius);
}

Uint32 pixelAt(float depth, const SDL_PixelFormat* format) {
    // Both edges fade over one pixel. Depth 0 is half covered and gets rim alpha 75; depth 5.75 is
    // three quarters covered and gets band alpha 180.
    const float inEdge = std::clamp(depth + 0.5f, 0.0f, 1.0f);
    const float pastBand = std::clamp(depth - kBand + 0.5f, 0.0f, 1.0f);
    const float cover = inEdge - pastBand;
    if (cover <= 0) return 0;
    const bool rim = depth < kRim;
    const auto alpha = static_cast<Uint8>(std::lround(cover * (rim ? kRimAlpha : kBandAlpha)));
    return rim ? SDL_MapRGBA(format, 40, 24, 0, alpha) : SDL_MapRGBA(format, 255, 228, 120, alpha);
}

}  // namespace

Sprite* createFocusFrame(Size size) {
    const int width = static_cast<int>(std::ceil(size.width)) + 2 * kMargin;
    const int height = static_cast<int>(std::ceil(size.height)) + 2 * kMargin;
    // An empty size still makes a 12 by 12 picture from the margins alone; a size of -20 gives -8
    // and returns null.
    if (!(width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide)) return nullptr;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    const float hw = static_cast<float>(width) / 2;
    const float hh = static_cast<float>(height) / 2;
    for (int y = 0; y < height; ++y) {
        // pitch counts bytes and may include padding, so the row is found in bytes before the cast
        // to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            // The added 0.5 measures from pixel centres, which keeps opposite sides alike: a width
            // of 4 samples -1.5, -0.5, 0.5 and 1.5.
            const float depth =
                depthInside(static_cast<float>(x) + 0.5f - hw, static_cast<float>(y) + 0.5f - hh, hw, hh);
            row[x] = pixelAt(depth, surface->format);
        }
    }
    Texture* texture = Texture::createWithSurface(std::move(surface), "focus frame");
    return texture != nullptr ? Sprite::createWithTexture(texture) : nullptr;
}

}  // namespace engine
