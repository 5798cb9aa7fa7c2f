#pragma once
// One PNG showing every frame of every sheet (rebuilt from its page as the frame cache would),
// every picture file scaled down, and a sample line of every bitmap font, each with its name.

#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/SheetReader.h"

namespace assetgen {

// The frame at its source size, its trimmed pixels put back where they were drawn and turned
// back when the page holds them turned.
[[nodiscard]] SurfacePtr frameFromPage(cairo_surface_t* page, const SheetFrameInfo& frame);

[[nodiscard]] bool writeContactSheet(const Manifest& manifest, const std::string& assetDirectory,
                                     const std::string& fontDirectory, const std::string& outPath);

}  // namespace assetgen
