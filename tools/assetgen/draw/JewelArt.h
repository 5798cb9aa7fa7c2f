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
// The thunder jewel: the plain jewel, a little smaller and unmarked in the middle, with a bolt at
// each end of its row pointing outwards (turned by the game for a column).
void drawThunderJewel(cairo_t* cr, int colour, double cx, double cy, double radius);
// One of those marks, its tip at the origin pointing along +x, at the given opacity.
void drawThunderBolt(cairo_t* cr, double alpha);
// The bomb jewel in a kBombSize square picture scaled by scale: its body centred on the point the
// game anchors bombs at, (0.4, 0.42) of the picture, and its fuse in the cell's upper right corner.
void drawBombJewel(cairo_t* cr, int colour, double left, double top, double scale);
// The multicolour jewel at one phase (0 to 1) of its rotating colours.
void drawColorJewel(cairo_t* cr, double cx, double cy, double radius, double phase);

// The thunder jewel's radius in its frame, and the share of it its jewel takes; the bolts, drawn
// for this radius, sit at its ends.
constexpr double kThunderRadius = 31;
constexpr double kThunderGemShare = 0.8;
// The bomb picture in its own pixels (y down): the anchor (0.4, 0.42 from the bottom), the ring's
// radius and where the fuse ends. The game centres the anchor in a 72-pixel cell, so everything
// drawn must stay within 36 pixels of it either way; the spark's flare (Jewels.cpp) reaches up to
// kBombSparkReach from the tip.
constexpr double kBombAnchorX = kBombSize * 0.4;
constexpr double kBombAnchorY = kBombSize * (1 - 0.42);
constexpr double kBombRingRadius = 25;
constexpr double kBombFuseTipX = 56;
constexpr double kBombFuseTipY = 21.5;
constexpr double kBombSparkReach = 8;

}  // namespace assetgen
