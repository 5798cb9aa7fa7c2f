/*
 * Draws into cairo ARGB32 image surfaces and copies pixels between them, each pixel being a 32-bit
 * word in a row of stride bytes. Drawing goes through cairo, while the region copy touches pixel
 * memory directly, so it flushes the source before reading and marks the result dirty after
 * writing.
 */
#include "tools/assetgen/Canvas.h"

#include <cstdint>
#include <cstdio>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {}

// The context holds its own reference to the surface, so it is dropped before the surface is
// handed over. Afterwards cr() and surface() return null, while width() and height() keep their
// values.
SurfacePtr Canvas::release() {
    cr_.reset();
    cairo_surface_flush(surface_.get());
    return std::move(surface_);
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

// The region is not clipped, so the caller must keep it inside source.
SurfacePtr copyRegion(cairo_surface_t* source, int x, int y, int width, int height, bool rotated) {
    const int outWidth = rotated ? height : width;
    const int outHeight = rotated ? width : height;
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, outWidth, outHeight));
    cairo_surface_flush(source);
    const auto* in = cairo_image_surface_get_data(source);
    const int inStride = cairo_image_surface_get_stride(source);
    auto* dst = cairo_image_surface_get_data(out.get());
    const int outStride = cairo_image_surface_get_stride(out.get());
    for (int row = 0; row < height; ++row) {
        // Stride counts bytes and x counts pixels, so the row offset is added before the cast and
        // x after it.
        const auto* srcRow = reinterpret_cast<const std::uint32_t*>(in + (y + row) * inStride) + x;
        for (int col = 0; col < width; ++col) {
            // Clockwise: source (col, row) lands at (height - 1 - row, col).
            const int outX = rotated ? height - 1 - row : col;
            const int outY = rotated ? col : row;
            reinterpret_cast<std::uint32_t*>(dst + outY * outStride)[outX] = srcRow[col];
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

}  // namespace assetgen
