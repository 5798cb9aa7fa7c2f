#pragma once
// One PNG showing every frame of every sheet (rebuilt from its page as the frame cache would),
// every picture file scaled down, and a sample line of every bitmap font, each with its name; then
// the jewels again at half size, in greyscale and, for the thunders, turned as a column thunder is,
// so that every kind can be told apart in each.

#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/SheetReader.h"

namespace assetgen {

// The frame at its source size, its trimmed pixels put back where they were drawn and turned
// back when the page holds them turned.
[[nodiscard]] SurfacePtr frameFromPage(cairo_surface_t* page, const SheetFrameInfo& frame);

// The picture at `scale` of its size (at least one pixel each way), smoothly filtered.
[[nodiscard]] SurfacePtr scaledCopy(cairo_surface_t* picture, double scale);
// The picture's luminance in every colour channel, its alpha kept.
[[nodiscard]] SurfacePtr greyscaleCopy(cairo_surface_t* picture);

[[nodiscard]] bool writeContactSheet(const Manifest& manifest, const std::string& assetDirectory,
                                     const std::string& fontDirectory, const std::string& outPath);

}  // namespace assetgen
