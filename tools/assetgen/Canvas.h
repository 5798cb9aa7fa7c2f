#pragma once
// A drawing surface (cairo image surface, ARGB32) and the PNG writer every picture goes through.

#include <cairo.h>

#include <memory>
#include <string>

namespace assetgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// A transparent picture of the given size with a context to draw on it.
class Canvas final {
public:
    Canvas(int width, int height);

    [[nodiscard]] cairo_t* cr() const { return cr_.get(); }
    [[nodiscard]] cairo_surface_t* surface() const { return surface_.get(); }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Finishes drawing and hands the surface over; the canvas is empty afterwards.
    [[nodiscard]] SurfacePtr release();

private:
    int width_;
    int height_;
    SurfacePtr surface_;
    ContextPtr cr_;
};

// Writes the surface as a PNG file; false (with a message on standard error) when it cannot.
[[nodiscard]] bool writePng(cairo_surface_t* surface, const std::string& path);

// A copy of part of a surface, turned 90 degrees clockwise when rotated is set.
[[nodiscard]] SurfacePtr copyRegion(cairo_surface_t* source, int x, int y, int width, int height,
                                    bool rotated);

}  // namespace assetgen
