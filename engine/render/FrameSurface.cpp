/*
 * Owns the pixel surface of a frame and the software renderer that draws on it, and reads the
 * result back. create makes the surface first and the renderer on top of it, and returns an object
 * only when both exist. pixelAt and saveScreenshot then read the same pixels the renderer has
 * written.
 */
#include "engine/render/FrameSurface.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/services/PictureCodec.h"

namespace engine {

std::unique_ptr<FrameSurface> FrameSurface::create(Size frame) {
    // Rounded to the nearest pixel, so a side of 0.4 becomes 0 and is refused below.
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    if (width <= 0 || height <= 0) {
        log("RENDER: frame size %dx%d is empty", width, height);
        return nullptr;
    }
    auto made = std::make_unique<FrameSurface>(Key{});
    made->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!made->surface_) {
        log("RENDER: no %dx%d frame: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // The renderer gets a plain pointer, while surface_ stays the owner. Members are destroyed in
    // reverse order of declaration, so the renderer goes before its surface; keep surface_
    // declared first.
    made->renderer_ = std::make_unique<SoftwareRenderer>(made->surface_.get());
    return made;
}

Size FrameSurface::getFrameSize() const {
    return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
}

Color4B FrameSurface::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    Color4B color;
    // SDL unpacks the channels by the surface's format, so this does not depend on how ARGB8888
    // lies in memory.
    SDL_GetRGBA(row[x], surface_->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

bool FrameSurface::saveScreenshot(const std::string& path) const {
    // Encoded in memory and written in one atomic step: a full disk leaves no truncated picture behind
    // and is reported as the failure it is.
    Picture picture;
    picture.width = surface_->w;
    picture.height = surface_->h;
    // Four bytes per pixel with no padding between rows, matching the target pitch of w * 4 below.
    // A 1920 by 1080 frame takes 8294400 bytes.
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                          4);
    // RGBA32 means the bytes R, G, B, A in that order on every platform, unlike the packed
    // ARGB8888 of the surface. The source pitch is passed separately because its rows may be
    // padded.
    if (SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels,
                          surface_->pitch, SDL_PIXELFORMAT_RGBA32, picture.pixels.data(),
                          surface_->w * 4) != 0) {
        log("RENDER: cannot save the screenshot %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    if (PictureCodec::savePng(picture, path)) return true;
    log("RENDER: the screenshot %s was not saved", path.c_str());
    return false;
}

}  // namespace engine
