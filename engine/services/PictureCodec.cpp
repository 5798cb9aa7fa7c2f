/*
 * Turns encoded picture bytes into packed RGBA rows and back through SDL2_image. decode goes from
 * cheap checks to costly ones: byte count, header, limits, PNG chunks, and then the SDL decoder, a
 * conversion to RGBA and a copy row by row into a Picture. The save methods end in encode, which
 * wraps the caller's pixels in a surface, lets SDL2_image write into a MemoryOutput through the
 * output callbacks and hands the finished bytes to FileUtils. Nothing is kept here between calls
 * but the one-time library start in initialiseOnce.
 */
#include "engine/services/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PictureHeader.h"

namespace engine {
namespace {

// Lets the early returns in encode and decode free their surfaces. For a surface from wrap this
// frees the surface alone, since SDL leaves pixels it did not allocate to their owner.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// call_once makes threads that arrive together wait until the one start is done. BMP and QOI have
// no flag because SDL2_image needs no outside library for them.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_WEBP); });
}

// An SDL stream that appends to a byte vector, so that encoders write to memory and the file is then
// written in one atomic step.
struct MemoryOutput {
    std::vector<std::uint8_t> bytes;
    // May lie past the end of bytes after a seek; the vector grows at the next write, not at the
    // seek.
    std::size_t position = 0;
};

Sint64 outputSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemoryOutput*>(rw->hidden.unknown.data1)->bytes.size());
}

// RW_SEEK_SET leaves the base at 0. There is no upper bound: with 10 bytes held, RW_SEEK_END and
// an offset of 2 give position 12. A negative target returns -1 and leaves the position as it was.
Sint64 outputSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* out = static_cast<MemoryOutput*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(out->position);
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(out->bytes.size());
    const Sint64 target = base + offset;
    if (target < 0) return SDL_SetError("seek before the start");
    out->position = static_cast<std::size_t>(target);
    return target;
}

std::size_t outputRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

// Overwrites what lies at the position and grows the vector for the rest, so an encoder may go
// back and patch earlier bytes. A gap left by a seek is filled with zeros: with 10 bytes held and
// position 12, a write of 4 makes 16 bytes, of which bytes 10 and 11 are zero. The result counts
// items, not bytes, as SDL expects.
std::size_t outputWrite(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    auto* out = static_cast<MemoryOutput*>(rw->hidden.unknown.data1);
    const std::size_t bytes = size * count;
    if (out->bytes.size() < out->position + bytes) out->bytes.resize(out->position + bytes);
    if (bytes > 0) std::memcpy(out->bytes.data() + out->position, data, bytes);
    out->position += bytes;
    return count;
}

// Frees the stream alone. The MemoryOutput stays with the caller, who reads its bytes after the
// close.
int outputClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The stream keeps a pointer to the output, which must therefore outlive it and stay in place.
SDL_RWops* openOutput(MemoryOutput& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->size = outputSize;
    rw->seek = outputSeek;
    rw->read = outputRead;
    rw->write = outputWrite;
    rw->close = outputClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    return rw;
}

// The width bound keeps the row length width * 4, computed as an int in wrap, from overflowing.
// The pixel count must match exactly: a 2 by 3 picture needs 24 bytes, or SDL would read past the
// vector.
bool isValid(const Picture& picture) {
    return picture.width > 0 && picture.height > 0 && picture.width <= INT_MAX / 4 &&
           picture.pixels.size() ==
               static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
}

// Call isValid first. The picture must outlive the surface and keep its pixel vector unchanged in
// size.
Surface wrap(const Picture& picture) {
    // SDL only reads the pixels here; the surface borrows them.
    return Surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.pixels.data()),
                                                      picture.width, picture.height, 32, picture.width * 4,
                                                      SDL_PIXELFORMAT_RGBA32));
}

// Only the text is lowered, so the ending must be given in lower case: "A.JPG" matches ".jpg".
bool endsWith(const std::string& text, const char* ending) {
    const std::size_t length = std::strlen(ending);
    if (text.size() < length) return false;
    return std::equal(text.end() - static_cast<std::ptrdiff_t>(length), text.end(), ending,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

enum class Format { Jpeg, Png };

// Encodes fully in memory before the path is touched, so a failed encode leaves an existing file
// as it was. The quality counts for JPEG alone.
bool encode(const Picture& picture, const std::string& path, Format format, int quality) {
    if (!isValid(picture)) {
        log("PICTURE: cannot save %s: the picture is empty or inconsistent", path.c_str());
        return false;
    }
    initialiseOnce();
    Surface rgba = wrap(picture);
    if (!rgba) {
        log("PICTURE: cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    MemoryOutput out;
    SDL_RWops* rw = openOutput(out);
    if (rw == nullptr) {
        log("PICTURE: cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    int status;
    if (format == Format::Jpeg) {
        Surface rgb(SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_RGB24, 0));
        // The 1 makes SDL2_image close the stream, also on failure. When the conversion to RGB
        // gave nothing, no encoder runs, so the stream is closed here instead. A quality of 0
        // becomes 1, and 250 becomes 100.
        status = rgb ? IMG_SaveJPG_RW(rgb.get(), rw, 1, std::clamp(quality, 1, 100)) : (SDL_RWclose(rw), -1);
    } else {
        status = IMG_SavePNG_RW(rgba.get(), rw, 1);
    }
    if (status != 0 || out.bytes.empty()) {
        log("PICTURE: cannot encode %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return FileUtils::shared().writeFileAtomically(path, out.bytes.data(), out.bytes.size());
}

// These loaders leave the stream open, so it is closed here whether or not the decode worked. The
// caller must not use it again.
SDL_Surface* loadAs(PictureFormat format, SDL_RWops* rw) {
    SDL_Surface* surface = nullptr;
    switch (format) {
        case PictureFormat::Png:
            surface = IMG_LoadPNG_RW(rw);
            break;
        case PictureFormat::Jpeg:
            surface = IMG_LoadJPG_RW(rw);
            break;
        case PictureFormat::Bmp:
            surface = IMG_LoadBMP_RW(rw);
            break;
        case PictureFormat::Webp:
            surface = IMG_LoadWEBP_RW(rw);
            break;
        case PictureFormat::Qoi:
            surface = IMG_LoadQOI_RW(rw);
            break;
    }
    SDL_RWclose(rw);
    return surface;
}

}  // namespace

std::optional<Picture> PictureCodec::decode(const void* data, std::size_t size, std::string* error,
                                            PictureLimits limits) {
    const auto fail = [error](std::string reason) -> std::optional<Picture> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (data == nullptr || size == 0) return fail("no bytes");
    // SDL_RWFromConstMem takes the size as an int.
    if (size > static_cast<std::size_t>(INT_MAX)) return fail("too many bytes");
    const auto header = readPictureHeader(static_cast<const std::uint8_t*>(data), size);
    if (!header) return fail("not a picture of a known format (PNG, JPEG, BMP, WebP, QOI)");
    if (header->width <= 0 || header->height <= 0) return fail("not a picture: it has no pixels");
    // The header's sizes are 64-bit, so a claim of 4294967295 pixels is compared as it stands and
    // not as -1.
    if (header->width > limits.maxWidth || header->height > limits.maxHeight) {
        return fail("the picture is " + std::to_string(header->width) + " x " +
                    std::to_string(header->height) + " pixels, more than " + std::to_string(limits.maxWidth) +
                    " x " + std::to_string(limits.maxHeight));
    }
    if (header->format == PictureFormat::Png &&
        !hasWholePngChunks(static_cast<const std::uint8_t*>(data), size)) {
        return fail("not a picture: a PNG whose chunks run past its end");
    }
    initialiseOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) return fail(SDL_GetError());
    // The decoder of the format whose header was read, and no other: the size checked is the size
    // decoded.
    Surface loaded(loadAs(header->format, rw));
    if (!loaded) return fail(std::string("not a picture: ") + IMG_GetError());
    // Measures the real surface too, in case a decoder made something other than the header
    // stated.
    if (loaded->w > limits.maxWidth || loaded->h > limits.maxHeight) {
        return fail("the picture decodes larger than its header says");
    }
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return fail(SDL_GetError());

    Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    picture.pixels.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    // The surface's rows may be padded to its pitch, while a Picture has none, so rows are copied
    // one at a time. A width of 3 copies 12 bytes per row, whatever the pitch.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                    source + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), rowBytes);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return picture;
}

std::optional<Picture> PictureCodec::decodeFile(const std::string& path, std::string* error,
                                                PictureLimits limits) {
    const auto bytes = FileUtils::shared().readFile(path);
    if (!bytes) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return decode(*bytes, error, limits);
}

bool PictureCodec::saveJpeg(const Picture& picture, const std::string& path, int quality) {
    return encode(picture, path, Format::Jpeg, quality);
}

bool PictureCodec::savePng(const Picture& picture, const std::string& path) {
    return encode(picture, path, Format::Png, 0);
}

// The ending alone decides: "a.JPEG" is written as JPEG, "a.webp" as PNG.
bool PictureCodec::save(const Picture& picture, const std::string& path) {
    const bool jpeg = endsWith(path, ".jpg") || endsWith(path, ".jpeg");
    return encode(picture, path, jpeg ? Format::Jpeg : Format::Png, 90);
}

}  // namespace engine
