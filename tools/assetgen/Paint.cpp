/*
 * Drawing helpers on top of a cairo context: shapes, gradients, panels and text, plus a repeatable
 * random generator. The path functions only add to the current path, and the caller or
 * fillVertical then fills it; the others paint directly and leave their last colour or gradient as
 * the source. Functions that measure or draw text hold the lock from Typefaces while they use a
 * font, and those that draw it restore the graphics state afterwards. Cairo does not save the path
 * with that state, so text drawing discards a path under construction.
 */
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace assetgen {

void setColor(cairo_t* cr, const Color& color) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
}

// The radius is limited to half the shorter side: a box of 100 by 20 asked for 30 gets 10 and has
// round ends. Cairo joins the four arcs with straight lines, which form the sides. The new
// sub-path prevents a line from an earlier point to the first arc.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// After a new sub-path there is no current point, so the first line only moves to its corner.
void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
    cairo_new_sub_path(cr);
    for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

// y0 and y1 place the gradient independently of the shape; beyond them the end colours continue.
// With preserve the path survives for a further stroke or fill.
void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom, bool preserve) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(gradient);
}

// The path must be empty on entry, because the final fill would include anything already in it.
void glow(cairo_t* cr, double cx, double cy, double radius, const Color& color) {
    if (radius <= 0) return;
    cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(gradient, 0, color.r, color.g, color.b, color.a);
    // At about a third of the radius just over half of the opacity is left, which gives a bright
    // core and a long faint edge.
    cairo_pattern_add_color_stop_rgba(gradient, 0.35, color.r, color.g, color.b, color.a * 0.55);
    cairo_pattern_add_color_stop_rgba(gradient, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, gradient);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

void twinkle(cairo_t* cr, double cx, double cy, double radius, const Color& color) {
    if (radius <= 0) return;
    // Both control points of each curve sit at this small offset from the centre, which pulls the
    // sides inwards. With radius 10 the tips are 10 away and the control points 1.8 along each
    // axis.
    const double w = radius * 0.18;
    cairo_move_to(cr, cx, cy - radius);
    cairo_curve_to(cr, cx + w, cy - w, cx + w, cy - w, cx + radius, cy);
    cairo_curve_to(cr, cx + w, cy + w, cx + w, cy + w, cx, cy + radius);
    cairo_curve_to(cr, cx - w, cy + w, cx - w, cy + w, cx - radius, cy);
    cairo_curve_to(cr, cx - w, cy - w, cx - w, cy - w, cx, cy - radius);
    cairo_close_path(cr);
    setColor(cr, color);
    cairo_fill(cr);
    glow(cr, cx, cy, radius * 0.5, color.withAlpha(color.a * 0.8));
}

// The points alternate between outer and inner radius, beginning with a tip straight up. Five tips
// give ten points, 36 degrees apart. turn is in radians and rotates clockwise on screen, since y
// grows downwards.
std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int tips, double turn) {
    std::vector<Point> points;
    for (int i = 0; i < tips * 2; ++i) {
        const double angle = -M_PI / 2 + turn + i * M_PI / tips;
        const double r = i % 2 == 0 ? outer : inner;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return points;
}

// Painted from back to front: shadow, border, face and shine, each covering part of the one
// before. The border is no stroke but a full shape that shows around the smaller face.
void panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& style) {
    const double b = style.borderWidth;
    // Drop shadow below the panel.
    roundedRect(cr, x + 2, y + 5, w - 4, h - 4, style.radius);
    setColor(cr, Color::hex(0x000000, 0.35));
    cairo_fill(cr);
    // The body stops 4 units above the given height to let the shadow show. With h = 100 it ends
    // at y + 96 and the shadow at y + 101.
    roundedRect(cr, x, y, w, h - 4, style.radius);
    fillVertical(cr, y, y + h, style.border.lighter(0.25), style.border.darker(0.35));
    // The inner radius shrinks by the border's width so that the corners run parallel, but stays
    // at 2 or more.
    roundedRect(cr, x + b, y + b, w - 2 * b, h - 4 - 2 * b, std::max(2.0, style.radius - b));
    fillVertical(cr, y + b, y + h - b, style.top, style.bottom);
    // A white veil over the upper 45 percent of the face, fading downwards, drawn only when the
    // style asks for it.
    if (style.shine > 0) {
        roundedRect(cr, x + b + 3, y + b + 2, w - 2 * b - 6, (h - 2 * b) * 0.45,
                    std::max(2.0, style.radius - b - 2));
        fillVertical(cr, y + b, y + b + (h - 2 * b) * 0.45, Color::hex(0xffffff, style.shine),
                     Color::hex(0xffffff, style.shine * 0.15));
    }
}

namespace {

// The callers already hold the text lock.
void selectFont(cairo_t* cr, Typeface face, double size) {
    cairo_set_font_face(cr, Typefaces::cairoFace(face));
    cairo_set_font_size(cr, size);
}

// Measures a flat capital in the font currently selected, so selectFont has to come first. The
// bearing is negative above the baseline, hence the sign.
double capHeight(cairo_t* cr) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "H", &extents);
    return -extents.y_bearing;
}

// Works from outlines of the glyphs so that they can be stroked and filled with a gradient. The
// fill comes after the stroke and covers its inner half.
void paintTextPath(cairo_t* cr, const std::string& text, double x, double baseline, const TextStyle& style) {
    selectFont(cr, style.face, style.size);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (style.shadow.a > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, baseline + style.shadowOffset);
        cairo_text_path(cr, text.c_str());
        setColor(cr, style.shadow);
        if (style.outlineWidth > 0) {
            // A stroke lies half inside and half outside the contour, so twice the width leaves
            // the requested width visible. The shadow is widened likewise to match the outlined
            // letters.
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        setColor(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    fillVertical(cr, baseline - font.ascent * 0.8, baseline + font.descent * 0.3, style.top, style.bottom);
}

}  // namespace

// Gives the width of the visible ink, without the space before the first glyph or after the last.
// The font stays selected on the context.
double textWidth(cairo_t* cr, const std::string& text, Typeface face, double size) {
    const std::lock_guard lock(Typefaces::textLock());
    selectFont(cr, face, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.width;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    const std::lock_guard lock(Typefaces::textLock());
    cairo_save(cr);
    selectFont(cr, style.face, style.size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Centres the ink, not the advance. With cx = 100, a width of 40 and a bearing of 2, x is 78
    // and the ink runs from 80 to 120.
    const double x = cx - extents.width / 2 - extents.x_bearing;
    // The height of a capital is centred rather than that of the text itself, so labels with and
    // without descenders share a baseline.
    const double baseline = cy + capHeight(cr) / 2;
    paintTextPath(cr, text, x, baseline, style);
    cairo_restore(cr);
}

void drawTextFitted(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
                    TextStyle style) {
    // textWidth and drawText take this lock again on the same thread, so it must be one that its
    // holder can lock repeatedly.
    const std::lock_guard lock(Typefaces::textLock());
    const double width = textWidth(cr, text, style.face, style.size) + 2 * style.outlineWidth;
    // Text is only made smaller: a width of 300 against a limit of 240 turns size 50 into 40.
    if (width > maxWidth) style.size *= maxWidth / width;
    drawText(cr, text, cx, cy, style);
}

void drawTextAt(cairo_t* cr, const std::string& text, double x, double baseline, const TextStyle& style) {
    const std::lock_guard lock(Typefaces::textLock());
    cairo_save(cr);
    paintTextPath(cr, text, x, baseline, style);
    cairo_restore(cr);
}

// Breaks lines greedily at spaces and keeps the line breaks of the text. y is the baseline of the
// first line, and the returned value is where the next would go: two lines of size 20 return y +
// 51.2.
double drawParagraph(cairo_t* cr, const std::string& text, double x, double y, double width, Typeface face,
                     double size, const Color& color, bool centre) {
    const std::lock_guard lock(Typefaces::textLock());
    cairo_save(cr);
    selectFont(cr, face, size);
    setColor(cr, color);
    const double lineHeight = size * 1.28;
    // Advances y itself, so each call leaves it at the next baseline.
    auto emit = [&](const std::string& line) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, line.c_str(), &extents);
        const double lineX = centre ? x + (width - extents.x_advance) / 2 : x;
        cairo_move_to(cr, lineX, y);
        cairo_show_text(cr, line.c_str());
        y += lineHeight;
    };
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        // Reading by words turns any run of spaces into a single one.
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            cairo_text_extents_t extents;
            cairo_text_extents(cr, candidate.c_str(), &extents);
            // A line is emitted when the next word would overflow it. A single word wider than the
            // limit is kept whole on its own line.
            if (!line.empty() && extents.x_advance > width) {
                emit(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        if (!line.empty()) emit(line);
        // An empty line in the text becomes a gap of half a line.
        if (paragraph.empty()) y += lineHeight * 0.5;
    }
    cairo_restore(cr);
    return y;
}

// The additive step alone determines the state; the shifts and multiplications only scramble the
// value returned. Equal starting states therefore give equal sequences.
std::uint64_t Random::next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Uses the upper 53 bits, which a double represents exactly. A draw in the middle of the range
// turns 10 and 20 into 15.
double Random::uniform(double low, double high) {
    return low + (high - low) * static_cast<double>(next() >> 11) / static_cast<double>(1ULL << 53);
}

}  // namespace assetgen
