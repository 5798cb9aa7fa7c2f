#pragma once
// Drawing helpers shared by every picture: shapes, gradients, glows, outlined text and wrapped
// paragraphs. All coordinates are cairo's: origin at the top left, y down.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Color.h"
#include "tools/assetgen/Typefaces.h"

namespace assetgen {

struct Point {
    double x = 0, y = 0;
};

void setColor(cairo_t* cr, const Color& color);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void polygonPath(cairo_t* cr, const std::vector<Point>& points);
// Fills the current path with a vertical gradient from top (at y0) to bottom (at y1).
void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom,
                  bool preserve = false);
// A soft round glow: colour at the centre fading to nothing at radius.
void glow(cairo_t* cr, double cx, double cy, double radius, const Color& color);
// A four-pointed twinkle.
void twinkle(cairo_t* cr, double cx, double cy, double radius, const Color& color);
// Points of a star with the given number of tips, the first tip straight up.
std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int tips, double turn = 0);

// A glossy rounded panel: body gradient, darker border, light rim and a shine on the upper half.
struct PanelStyle {
    Color top = Color::hex(0x5b3fa8);
    Color bottom = Color::hex(0x2c1a63);
    Color border = Color::hex(0xf5c451);
    double borderWidth = 4;
    double radius = 24;
    double shine = 0.18;  // strength of the upper-half shine
};
void panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& style);

struct TextStyle {
    Typeface face = Typeface::SansBold;
    double size = 32;
    Color top = Color::hex(0xffffff);
    Color bottom = Color::hex(0xffffff);
    Color outline = Color::hex(0x000000, 0);
    double outlineWidth = 0;
    Color shadow = Color::hex(0x000000, 0);
    double shadowOffset = 0;
};

// Width of the text's ink.
double textWidth(cairo_t* cr, const std::string& text, Typeface face, double size);
// Text whose ink is centred on cx and whose capitals are centred on cy.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// As drawText, with the size reduced so that the text fits within maxWidth.
void drawTextFitted(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
                    TextStyle style);
// Text starting at x with its baseline at y.
void drawTextAt(cairo_t* cr, const std::string& text, double x, double baseline, const TextStyle& style);

// Word-wrapped text in a column of the given width, starting with its first baseline at y;
// "\n" starts a new line. Returns the baseline below the last line. centred lines when centre.
double drawParagraph(cairo_t* cr, const std::string& text, double x, double y, double width, Typeface face,
                     double size, const Color& color, bool centre = false);

// A small deterministic generator (splitmix64) for the scribbles of lightning and sparks: the same
// seed gives the same pictures on every run and every machine.
class Random final {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [low, high).
    double uniform(double low, double high);

private:
    std::uint64_t state_;
};

}  // namespace assetgen
