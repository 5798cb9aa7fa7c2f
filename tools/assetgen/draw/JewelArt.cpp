#include "tools/assetgen/draw/JewelArt.h"

#include <cmath>
#include <vector>

#include "tools/assetgen/Paint.h"

namespace assetgen {
namespace {

// Outline of each shape around (0, 0) for radius 1, clockwise on screen.
std::vector<Point> unitShape(int colour) {
    std::vector<Point> points;
    switch (colour) {
        case 0: {  // red: cushion square
            const double s = 0.80, c = 0.24;
            points = {{-s + c, -s}, {s - c, -s}, {s, -s + c}, {s, s - c},
                      {s - c, s},   {-s + c, s}, {-s, s - c}, {-s, -s + c}};
            break;
        }
        case 1:  // green: hexagon
            for (int i = 0; i < 6; ++i) {
                const double a = M_PI / 6 + i * M_PI / 3 - M_PI / 2;
                points.push_back({0.95 * std::cos(a), 0.95 * std::sin(a)});
            }
            break;
        case 2:  // aqua: drop
            points.push_back({0, -1.0});
            for (int i = 0; i <= 12; ++i) {
                const double a = -M_PI / 2 + 0.62 + i * (2 * M_PI - 1.24) / 12;
                points.push_back({0.66 * std::cos(a), 0.30 + 0.66 * std::sin(a)});
            }
            break;
        case 3:  // yellow: rhombus
            points = {{0, -1.0}, {0.5, -0.5}, {0.78, 0},  {0.5, 0.5},
                      {0, 1.0},  {-0.5, 0.5}, {-0.78, 0}, {-0.5, -0.5}};
            break;
        case 4:  // violet: triangle
            points = {{0, -0.95}, {0.5, -0.08}, {0.98, 0.78}, {0, 0.78}, {-0.98, 0.78}, {-0.5, -0.08}};
            break;
        case 5:  // white: round brilliant
            for (int i = 0; i < 16; ++i) {
                const double a = i * M_PI / 8 - M_PI / 2;
                points.push_back({0.9 * std::cos(a), 0.9 * std::sin(a)});
            }
            break;
        case 6:  // blue: heart
            for (int i = 0; i < 24; ++i) {
                const double t = i * 2 * M_PI / 24;
                const double x = 16 * std::pow(std::sin(t), 3);
                const double y =
                    13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                points.push_back({x / 17.0, -y / 17.0 + 0.08});
            }
            break;
        default:  // dark yellow: five-pointed star
            points = starPoints(0, 0.06, 1.0, 0.5, 5);
            break;
    }
    return points;
}

std::vector<Point> placed(const std::vector<Point>& unit, double cx, double cy, double radius,
                          double scale = 1) {
    std::vector<Point> points;
    for (const Point& p : unit) points.push_back({cx + p.x * radius * scale, cy + p.y * radius * scale});
    return points;
}

Point centroid(const std::vector<Point>& points) {
    Point c;
    for (const Point& p : points) {
        c.x += p.x;
        c.y += p.y;
    }
    c.x /= static_cast<double>(points.size());
    c.y /= static_cast<double>(points.size());
    return c;
}

// A faceted gem: every edge of the outline gets a facet down to a smaller table, lit from the
// upper left.
void facetedGem(cairo_t* cr, const std::vector<Point>& outline, const Color& base) {
    const Point c = centroid(outline);
    std::vector<Point> table;
    for (const Point& p : outline) table.push_back({c.x + (p.x - c.x) * 0.52, c.y + (p.y - c.y) * 0.52 - 1});

    polygonPath(cr, outline);
    setColor(cr, base.darker(0.55));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, base);
    cairo_fill(cr);

    const double lightX = -0.6, lightY = -0.8;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % n];
        double nx = b.y - a.y, ny = -(b.x - a.x);
        const double length = std::hypot(nx, ny);
        if (length < 1e-6) continue;
        nx /= length;
        ny /= length;
        // Outward normals point away from the centre.
        if (nx * ((a.x + b.x) / 2 - c.x) + ny * ((a.y + b.y) / 2 - c.y) < 0) {
            nx = -nx;
            ny = -ny;
        }
        const double shade = nx * lightX + ny * lightY;
        const Color facet = shade > 0 ? base.lighter(0.55 * shade) : base.darker(-0.45 * shade);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_line_to(cr, table[(i + 1) % n].x, table[(i + 1) % n].y);
        cairo_line_to(cr, table[i].x, table[i].y);
        cairo_close_path(cr);
        setColor(cr, facet);
        cairo_fill_preserve(cr);
        setColor(cr, base.darker(0.3).withAlpha(0.35));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    double top = 1e9, bottom = -1e9;
    for (const Point& p : table) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    polygonPath(cr, table);
    fillVertical(cr, top, bottom, base.lighter(0.45), base.mix(base.lighter(0.1), 0.5));
    // A gloss on the upper half of the table and a twinkle at its upper left.
    polygonPath(cr, table);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, c.x - 100, top - 2, 200, (bottom - top) * 0.42);
    setColor(cr, Color::hex(0xffffff, 0.28));
    cairo_fill(cr);
    cairo_restore(cr);
    twinkle(cr, table[0].x + (c.x - table[0].x) * 0.1 - (bottom - top) * 0.22, top + (bottom - top) * 0.28,
            (bottom - top) * 0.34, Color::hex(0xffffff, 0.95));
}

void shadowUnder(cairo_t* cr, const std::vector<Point>& outline) {
    std::vector<Point> shadow;
    for (const Point& p : outline) shadow.push_back({p.x + 1.5, p.y + 2.5});
    polygonPath(cr, shadow);
    setColor(cr, Color::hex(0x000000, 0.35));
    cairo_fill(cr);
}

}  // namespace

Color jewelColor(int colour) {
    static const Color colours[kColorCount] = {
        Color::hex(0xe8283a), Color::hex(0x2fbf3f), Color::hex(0x1fc4d6), Color::hex(0xf2cf1d),
        Color::hex(0x9b45e0), Color::hex(0xdfe6ef), Color::hex(0x2e6cf0), Color::hex(0xf0841a),
    };
    return colours[((colour % kColorCount) + kColorCount) % kColorCount];
}

void drawJewel(cairo_t* cr, int colour, double cx, double cy, double radius) {
    const auto outline = placed(unitShape(colour), cx, cy, radius);
    shadowUnder(cr, outline);
    facetedGem(cr, outline, jewelColor(colour));
}

void drawThunderJewel(cairo_t* cr, int colour, double cx, double cy, double radius) {
    // The jewel a little smaller than a plain one, whole and unmarked in the middle, with a bolt at
    // each end pointing the way it clears; turned with the jewel, they point up and down.
    drawJewel(cr, colour, cx, cy, radius * kThunderGemShare);
    for (double side : {1.0, -1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * radius, cy);
        cairo_scale(cr, side * radius / kThunderRadius, side * radius / kThunderRadius);
        drawThunderBolt(cr, 1.0);
        cairo_restore(cr);
    }
}

void drawThunderBolt(cairo_t* cr, double alpha) {
    // An arrow head 10 pixels long with its tip at the origin, pointing along +x, and a short
    // crackle behind it where it meets the jewel.
    const std::vector<Point> crackle = {{-9, 0}, {-11.5, -3}, {-14, 0.5}};
    const std::vector<Point> head = {{0, 0}, {-10, -8}, {-8, 0}, {-10, 8}};
    glow(cr, -6, 0, 10, Color::hex(0xfff3a0, 0.5 * alpha));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& [width, color] :
         {std::pair{5.0, Color::hex(0x3a2a00, 0.9 * alpha)}, std::pair{2.4, Color::hex(0xfff6c0, alpha)}}) {
        cairo_new_path(cr);
        for (const Point& p : crackle) cairo_line_to(cr, p.x, p.y);
        cairo_set_line_width(cr, width);
        setColor(cr, color);
        cairo_stroke(cr);
    }
    polygonPath(cr, head);
    setColor(cr, Color::hex(0x3a2a00, 0.9 * alpha));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    fillVertical(cr, -8, 8, Color::hex(0xfffbe0, alpha), Color::hex(0xffc830, alpha));
}

void drawBombJewel(cairo_t* cr, int colour, double left, double top, double scale) {
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, scale, scale);
    // The body centred on the anchor, so it sits on the cell centre like any jewel; the fuse and its
    // spark fill the cell's upper right corner and stay inside the cell.
    const double bodyX = kBombAnchorX, bodyY = kBombAnchorY, ring = kBombRingRadius;
    const double capX = bodyX + (ring - 1) * M_SQRT1_2, capY = bodyY - (ring - 1) * M_SQRT1_2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, capX, capY);
    cairo_curve_to(cr, capX + 4, capY - 5, kBombFuseTipX - 4, kBombFuseTipY + 3, kBombFuseTipX,
                   kBombFuseTipY);
    setColor(cr, Color::hex(0x3b2a1a));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke_preserve(cr);
    setColor(cr, Color::hex(0xc9a06a));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // A dark metal ring behind the jewel makes it a bomb whatever its colour.
    cairo_arc(cr, bodyX + 1, bodyY + 1.5, ring + 0.5, 0, 2 * M_PI);
    setColor(cr, Color::hex(0x000000, 0.35));
    cairo_fill(cr);
    cairo_arc(cr, bodyX, bodyY, ring, 0, 2 * M_PI);
    fillVertical(cr, bodyY - ring, bodyY + ring, Color::hex(0x5d6170), Color::hex(0x1c1d24));
    const auto outline = placed(unitShape(colour), bodyX, bodyY, ring - 3.5);
    facetedGem(cr, outline, jewelColor(colour));
    // The cap where the fuse goes in.
    cairo_save(cr);
    cairo_translate(cr, capX, capY);
    cairo_rotate(cr, M_PI / 4);
    roundedRect(cr, -5, -3.5, 10, 7, 2.5);
    fillVertical(cr, -3.5, 3.5, Color::hex(0xb8bcc8), Color::hex(0x4a4d58));
    cairo_restore(cr);
    glow(cr, kBombFuseTipX, kBombFuseTipY, 6, Color::hex(0xffd04a, 0.9));
    twinkle(cr, kBombFuseTipX, kBombFuseTipY, 5, Color::hex(0xfff6c8));
    cairo_restore(cr);
}

void drawColorJewel(cairo_t* cr, double cx, double cy, double radius, double phase) {
    cairo_arc(cr, cx + 1.5, cy + 2.5, radius, 0, 2 * M_PI);
    setColor(cr, Color::hex(0x000000, 0.35));
    cairo_fill(cr);
    // Light and dark colours take turns, so that even without colour it is a turning pinwheel,
    // unlike any plain jewel.
    const Color segments[] = {jewelColor(3).lighter(0.3),  jewelColor(4).darker(0.35),
                              jewelColor(2).lighter(0.35), jewelColor(0).darker(0.3),
                              jewelColor(1).lighter(0.4),  jewelColor(6).darker(0.35),
                              jewelColor(7).lighter(0.4),  Color::hex(0xc02890).darker(0.3)};
    const int count = static_cast<int>(std::size(segments));
    // An opaque disc under the segments, so that their antialiased edges leave no see-through seams.
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    setColor(cr, Color::hex(0x503060));
    cairo_fill(cr);
    for (int i = 0; i < count; ++i) {
        const double a0 = phase * 2 * M_PI + i * 2 * M_PI / count;
        const double a1 = a0 + 2 * M_PI / count;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, radius, a0, a1);
        cairo_close_path(cr);
        setColor(cr, segments[i]);
        cairo_fill(cr);
    }
    // Glassy sphere over the colours.
    cairo_pattern_t* sphere =
        cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.1, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(sphere, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(sphere, 0.45, 1, 1, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(sphere, 1, 0, 0, 0.1, 0.2);
    cairo_set_source(cr, sphere);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(sphere);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    setColor(cr, Color::hex(0x1a1030, 0.95));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, radius - 2.5, 0, 2 * M_PI);
    setColor(cr, Color::hex(0xffffff, 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A white star at the heart, turning the other way.
    polygonPath(cr, starPoints(cx, cy, radius * 0.55, radius * 0.25, 5, -phase * 2 * M_PI / 5));
    setColor(cr, Color::hex(0x2a1a40, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    setColor(cr, Color::hex(0xffffff));
    cairo_fill(cr);
    twinkle(cr, cx - radius * 0.45, cy - radius * 0.45, radius * 0.3, Color::hex(0xffffff, 0.95));
}

}  // namespace assetgen
