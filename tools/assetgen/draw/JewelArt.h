#pragma once
// The jewels: eight colours, each with a shape of its own so that players who cannot tell the
// colours apart can still tell the jewels apart. Used by the jewel frames and the help pages.

#include <cairo.h>

#include "tools/assetgen/Color.h"

namespace assetgen {

constexpr int kColorCount = 8;  // red, green, aqua, yellow, violet, white, blue, dark yellow
constexpr int kJewelSize = 66;
constexpr int kBombSize = 80;

Color jewelColor(int colour);
// A plain jewel of the colour, its shape fitting a circle of the radius around (cx, cy).
void drawJewel(cairo_t* cr, int colour, double cx, double cy, double radius);
// The thunder jewel: the plain jewel crossed by a horizontal bolt.
void drawThunderJewel(cairo_t* cr, int colour, double cx, double cy, double radius);
// The bomb jewel in a kBombSize square picture scaled by scale, its body left of and below the
// picture's centre (the game anchors bombs at (0.4, 0.42)) and its fuse to the upper right.
void drawBombJewel(cairo_t* cr, int colour, double left, double top, double scale);
// The multicolour jewel at one phase (0 to 1) of its rotating colours.
void drawColorJewel(cairo_t* cr, double cx, double cy, double radius, double phase);

// Where the fuse of a bomb picture ends, in the picture's own pixels.
constexpr double kBombFuseTipX = 63;
constexpr double kBombFuseTipY = 13;

}  // namespace assetgen
