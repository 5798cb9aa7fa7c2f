#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PictureHeader.h"

namespace engine {
namespace {

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

void initCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool everyPixelOpaque(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & 0xff000000u) != 0xff000000u) return false;
        }
    }
    return true;
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

SurfacePtr Texture::decodeFile(const std::string& path, std::string& error) {
    initCodecs();
    // A damaged PNG whose chunk claims more bytes than the file holds would keep the decoder, and the
    // worker with it, busy for ever.
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const BoundedRead bytes = readAtMost(path, FileUtils::kMaxReadBytes);
    if (!bytes.ok()) {
        error = bytes.error.empty() ? "larger than the engine reads" : bytes.error;
        return nullptr;
    }
    if (bytes.bytes.size() >= sizeof signature &&
        std::equal(signature, signature + sizeof signature, bytes.bytes.begin()) &&
        !hasWholePngChunks(bytes.bytes.data(), bytes.bytes.size())) {
        error = "a PNG whose chunks run past its end";
        return nullptr;
    }
    SurfacePtr decoded(
        IMG_Load_RW(SDL_RWFromConstMem(bytes.bytes.data(), static_cast<int>(bytes.bytes.size())), 1));
    if (!decoded) {
        error = IMG_GetError();
        return nullptr;
    }
    if (decoded->format->format == kPixelFormat) return decoded;
    SurfacePtr converted(SDL_ConvertSurfaceFormat(decoded.get(), kPixelFormat, 0));
    if (!converted) error = SDL_GetError();
    return converted;
}

Texture* Texture::createWithSurface(SurfacePtr surface, const std::string& name) {
    if (!surface) return nullptr;
    if (surface->format->format != kPixelFormat) {
        SurfacePtr converted(SDL_ConvertSurfaceFormat(surface.get(), kPixelFormat, 0));
        if (!converted) {
            log("TEXTURE: cannot convert %s: %s", name.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = std::move(converted);
    }
    return createAutoreleased<Texture>([&](Texture& texture) {
        texture.opaque_ = everyPixelOpaque(surface.get());
        texture.width_ = surface->w;
        texture.height_ = surface->h;
        texture.surface_ = std::move(surface);
        texture.name_ = name;
        return true;
    });
}

Texture* Texture::createWithFile(const std::string& path) {
    std::string error;
    SurfacePtr decoded = decodeFile(path, error);
    if (!decoded) {
        log("TEXTURE: cannot load %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return createWithSurface(std::move(decoded), path);
}

Color4B Texture::pixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    Color4B color;
    SDL_GetRGBA(row[x], surface_->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

}  // namespace engine
