/*
 * Decodes picture files into ARGB8888 surfaces and wraps them in textures that can drop their
 * pixels and load them again. The file's bytes are read with a size limit, checked if they are a
 * PNG, decoded by SDL_image and then brought to the one pixel format, in place where possible.
 * Size, opacity and file path live in the texture apart from the surface, so they outlast a
 * release. The surface is mutable, which lets const textures release and restore it.
 */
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

// The opacity test and the in-place conversion rely on this layout, with alpha in the top byte, so
// a change here has to reach them too.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

void initCodecs() {
    // Decoding may start on several threads at once; call_once lets one of them initialise while
    // the others wait.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool isByteMask(Uint32 mask) {
    // The channel must fill exactly one byte, so formats such as 10 bits per channel are turned
    // away and take the general conversion.
    return mask == 0xffu || mask == 0xff00u || mask == 0xff0000u || mask == 0xff000000u;
}

// 32-bit pixels with a byte per channel: rearranged where they lie.
bool convertsInPlace(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->palette == nullptr && isByteMask(format->Rmask) &&
           isByteMask(format->Gmask) && isByteMask(format->Bmask) &&
           (format->Amask == 0 || isByteMask(format->Amask));
}

// The result is a second surface header over the same pixels; it carries the decoded surface as its
// userdata, and the deleter frees both. Null (and the pixels changed) only when SDL has no memory for
// the header.
SurfacePtr convertInPlace(SurfacePtr decoded) {
    const SDL_PixelFormat* format = decoded->format;
    const Uint8 rShift = format->Rshift, gShift = format->Gshift, bShift = format->Bshift;
    const Uint8 aShift = format->Ashift;
    const bool alpha = format->Amask != 0;
    if (SDL_MUSTLOCK(decoded.get())) SDL_LockSurface(decoded.get());
    for (int y = 0; y < decoded->h; ++y) {
        // Rows are found through the pitch, in bytes, because a row may be padded beyond its
        // width.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(decoded->pixels) + y * decoded->pitch);
        for (int x = 0; x < decoded->w; ++x) {
            const Uint32 p = row[x];
            // Without an alpha mask the spare byte means nothing, so full alpha is written. With
            // red in the lowest byte and alpha in the highest, 0x80FF2010 splits into a=80, r=10,
            // g=20, b=FF and becomes 0x801020FF.
            const Uint32 a = alpha ? (p >> aShift) & 0xffu : 0xffu;
            row[x] = a << 24 | ((p >> rShift) & 0xffu) << 16 | ((p >> gShift) & 0xffu) << 8 |
                     ((p >> bShift) & 0xffu);
        }
    }
    if (SDL_MUSTLOCK(decoded.get())) SDL_UnlockSurface(decoded.get());
    // The header borrows the pixels, and SDL marks it SDL_PREALLOC so that freeing it leaves them
    // alone. The decoded surface must therefore live as long as the view.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(decoded->pixels, decoded->w, decoded->h, 32,
                                                           decoded->pitch, kPixelFormat);
    if (view == nullptr) return nullptr;
    // Ownership is given up only once the view exists; on the failure path above, `decoded` still
    // frees its surface.
    view->userdata = decoded.release();
    return SurfacePtr(view);
}

}  // namespace

// Reads each pixel as a 32-bit word with alpha on top, so the surface must already be ARGB8888. It
// stops at the first pixel below 255; only opaque pictures are scanned in full.
bool Texture::everyPixelOpaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & 0xff000000u) != 0xff000000u) return false;
        }
    }
    return true;
}

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    // A view made by convertInPlace: the pixels belong to the surface it carries.
    auto* owner =
        (surface->flags & SDL_PREALLOC) != 0 ? static_cast<SDL_Surface*>(surface->userdata) : nullptr;
    // The owner was read beforehand because the header is gone after this call. Surfaces that own
    // their pixels have no owner here and are freed once.
    SDL_FreeSurface(surface);
    if (owner != nullptr) SDL_FreeSurface(owner);
}

SurfacePtr Texture::decodeFile(const std::string& path, std::string& error) {
    initCodecs();
    // A damaged PNG whose chunk claims more bytes than the file holds would keep the decoder, and the
    // worker with it, busy for ever.
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const BoundedRead bytes = readAtMost(path, FileUtils::kMaxReadBytes);
    if (!bytes.ok()) {
        // A failed read without a message is taken to mean the size limit was exceeded.
        error = bytes.error.empty() ? "larger than the engine reads" : bytes.error;
        return nullptr;
    }
    // The length is checked before the signature is compared, so short files are not read past
    // their end. Files without the PNG signature skip the chunk test and go straight to the
    // decoder.
    if (bytes.bytes.size() >= sizeof signature &&
        std::equal(signature, signature + sizeof signature, bytes.bytes.begin()) &&
        !hasWholePngChunks(bytes.bytes.data(), bytes.bytes.size())) {
        error = "a PNG whose chunks run past its end";
        return nullptr;
    }
    // The stream only points into `bytes`, which stays alive through the decoding; the final 1
    // makes SDL_image close the stream.
    SurfacePtr decoded(
        IMG_Load_RW(SDL_RWFromConstMem(bytes.bytes.data(), static_cast<int>(bytes.bytes.size())), 1));
    if (!decoded) {
        error = IMG_GetError();
        return nullptr;
    }
    if (decoded->format->format == kPixelFormat) return decoded;
    if (convertsInPlace(decoded->format)) {
        // Ownership moves into the conversion, so if it fails the decoded picture is freed and
        // there is no falling back to the general path.
        SurfacePtr converted = convertInPlace(std::move(decoded));
        if (!converted) error = SDL_GetError();
        return converted;
    }
    // Palette, 24-bit and other layouts need a new surface, so two copies exist until the return.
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
        // Opacity and size have to be read before the surface is moved into the texture, which
        // leaves `surface` null.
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
    // These are read ahead of the call because the order in which arguments are evaluated is
    // unspecified, and the move could empty `decoded` first.
    const int width = decoded->w;
    const int height = decoded->h;
    const bool opaque = everyPixelOpaque(decoded.get());
    return createForFile(path, std::move(decoded), width, height, opaque);
}

Texture* Texture::createForFile(const std::string& path, SurfacePtr surface, int width, int height,
                                bool opaque) {
    // A null surface is allowed and gives a texture that starts without pixels; one in another
    // format is refused, not converted.
    if (surface && surface->format->format != kPixelFormat) return nullptr;
    return createAutoreleased<Texture>([&](Texture& texture) {
        texture.opaque_ = opaque;
        texture.width_ = width;
        texture.height_ = height;
        texture.surface_ = std::move(surface);
        texture.name_ = path;
        texture.file_ = path;
        return true;
    });
}

std::size_t Texture::residentBytes() const {
    if (!surface_) return 0;
    // The pitch is used instead of width times 4, so row padding counts towards the total.
    return static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h);
}

bool Texture::releasePixels() const {
    // Without a file the pixels could not be brought back, so they are kept.
    if (file_.empty()) return false;
    surface_.reset();
    return true;
}

bool Texture::restorePixels() const {
    if (surface_) return true;
    // One failure is final for this texture: later calls return at once instead of decoding and
    // logging at every drawing.
    if (file_.empty() || restoreFailed_) return false;
    std::string error;
    SurfacePtr decoded = decodeFile(file_, error);
    // Frames and the bounds test in pixelAt rely on the recorded size, so a smaller picture would
    // let reads run past its pixels.
    if (decoded && (decoded->w != width_ || decoded->h != height_)) {
        error = "the picture changed size";
        decoded.reset();
    }
    if (!decoded) {
        restoreFailed_ = true;
        log("TEXTURE: cannot load %s again: %s", file_.c_str(), error.c_str());
        return false;
    }
    surface_ = std::move(decoded);
    return true;
}

Color4B Texture::pixelAt(int x, int y) const {
    // The bounds are tested before the row address is formed; x equal to the width is already
    // outside.
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    Color4B color;
    SDL_GetRGBA(row[x], surface_->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

}  // namespace engine
