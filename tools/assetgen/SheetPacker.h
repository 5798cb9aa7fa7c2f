#pragma once
// Packs frames into one page picture and writes the property list the engine's sprite-frame cache
// reads (the format-2 layout of frame rectangles in an XML property list).
//
// Each frame is trimmed to the rectangle that holds its visible pixels (kept at the same parity as
// the source size, so that the offset is a whole number of pixels) and may be stored turned by
// 90 degrees clockwise when that makes the page smaller. In the property list:
//   frame            {{x,y},{w,h}}  where the trimmed picture lies in the page; w and h are its
//                                   size before turning, so a turned frame covers h by w pixels
//   offset           {x,y}          centre of the trimmed rectangle minus centre of the source, y up
//   rotated          turned by 90 degrees clockwise in the page
//   sourceColorRect  {{x,y},{w,h}}  the trimmed rectangle within the source, y down
//   sourceSize       {w,h}          the size of the picture as drawn

#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct SheetFrame {
    std::string name;
    SurfacePtr picture;
};

struct PackedFrame {
    std::string name;
    int x = 0, y = 0;           // top left in the page
    int width = 0, height = 0;  // trimmed size before turning
    bool rotated = false;
    int trimX = 0, trimY = 0;  // trimmed rectangle's top left within the source
    int sourceWidth = 0, sourceHeight = 0;
};

struct PackedSheet {
    SurfacePtr page;
    int width = 0, height = 0;
    std::vector<PackedFrame> frames;  // in the order given
};

struct TrimRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// The smallest rectangle holding every pixel that is not fully transparent, widened where needed
// so that source size minus trimmed size is even in both directions.
[[nodiscard]] TrimRect trimmedRect(cairo_surface_t* picture);

// Packs the frames into one page of at most maxSize by maxSize pixels; nothing when they do not fit.
[[nodiscard]] std::optional<PackedSheet> packSheet(std::vector<SheetFrame> frames, int maxSize,
                                                   std::string& error);

[[nodiscard]] std::string sheetPlist(const PackedSheet& sheet, const std::string& pageFileName);

}  // namespace assetgen
