/*
 * Draws buttons, popup panels and banner lettering by painting layers from back to front straight
 * onto the caller's cairo context. Both kinds of button derive a body colour and a downward shift
 * from the pressed flag, and leave out the drop shadow and gloss when pressed. Sizes are worked
 * out from the width, height or diameter passed in, which should therefore match the picture being
 * drawn.
 */
#include "tools/assetgen/draw/UiArt.h"

#include <cmath>

namespace assetgen {

void pillButton(cairo_t* cr, double w, double h, const std::string& label, const Color& base, bool pressed) {
    const double drop = pressed ? 3 : 0;
    const Color body = pressed ? base.darker(0.25) : base;
    // The body is 6 pixels shorter than h, which leaves room for the shadow and the pressed shift.
    // At h 76 it spans 1 to 71, or 4 to 74 when pressed, and the radius of 35 makes its ends half
    // circles.
    const double r = (h - 6) / 2;
    if (!pressed) {
        roundedRect(cr, 2, 5, w - 4, h - 6, r);
        setColor(cr, Color::hex(0x000000, 0.35));
        cairo_fill(cr);
    }
    roundedRect(cr, 1, 1 + drop, w - 2, h - 6, r);
    fillVertical(cr, 1 + drop, h - 5 + drop, body.darker(0.2), body.darker(0.6));
    roundedRect(cr, 4, 4 + drop, w - 8, h - 12, r - 3);
    fillVertical(cr, 4 + drop, h - 8 + drop, body.lighter(0.35), body.darker(0.1));
    if (!pressed) {
        roundedRect(cr, 10, 6 + drop, w - 20, (h - 12) * 0.42, (h - 12) * 0.21);
        fillVertical(cr, 6, 6 + (h - 12) * 0.42, Color::hex(0xffffff, 0.45), Color::hex(0xffffff, 0.08));
    }
    TextStyle style;
    style.size = h * 0.42;
    style.outline = body.darker(0.65);
    style.outlineWidth = 3;
    style.top = Color::hex(0xffffff);
    style.bottom = pressed ? Color::hex(0xd8d8d8) : Color::hex(0xfff4d0);
    // The label follows the body's middle, and its width limit is the straight part between the
    // round ends: 80 pixels for a 150 by 76 button.
    drawTextFitted(cr, label, w / 2, (h - 6) / 2 + 1 + drop, w - 2 * r, style);
}

void roundButton(cairo_t* cr, double size, const Color& base, bool pressed,
                 const std::function<void(cairo_t*, double, double, double)>& icon) {
    const double c = size / 2, r = size / 2 - 4;
    const double drop = pressed ? 2 : 0;
    const Color body = pressed ? base.darker(0.25) : base;
    if (!pressed) {
        cairo_arc(cr, c + 1, c + 3, r, 0, 2 * M_PI);
        setColor(cr, Color::hex(0x000000, 0.35));
        cairo_fill(cr);
    }
    cairo_arc(cr, c, c - 1 + drop, r, 0, 2 * M_PI);
    fillVertical(cr, c - r, c + r, tone::trim.lighter(0.3), tone::trim.darker(0.4));
    cairo_arc(cr, c, c - 1 + drop, r - 4, 0, 2 * M_PI);
    fillVertical(cr, c - r, c + r, body.lighter(0.3), body.darker(0.35));
    if (!pressed) {
        cairo_save(cr);
        cairo_translate(cr, c, c - r * 0.45);
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, r * 0.7, 0, 2 * M_PI);
        // Cairo keeps the path across a restore, so the squashed circle stays an ellipse. The
        // colour is set afterwards because the restore would bring back the old source.
        cairo_restore(cr);
        setColor(cr, Color::hex(0xffffff, 0.25));
        cairo_fill(cr);
    }
    cairo_save(cr);
    // The icon moves down with the button, and the save and restore around it keep its line
    // settings from leaking into later drawing. An empty function would throw here.
    icon(cr, c, c - 1 + drop, r - 4);
    cairo_restore(cr);
}

void popupPanel(cairo_t* cr, double w, double h, const std::string& title) {
    PanelStyle style;
    style.top = tone::panelTop;
    style.bottom = tone::panelBottom;
    style.border = tone::trim;
    style.borderWidth = 6;
    style.radius = 34;
    style.shine = 0.08;
    panel(cr, 0, 0, w, h, style);
    // A faint diamond pattern inside the panel.
    roundedRect(cr, 12, 12, w - 24, h - 28, 26);
    cairo_save(cr);
    cairo_clip(cr);
    setColor(cr, Color::hex(0xffffff, 0.04));
    cairo_set_line_width(cr, 2);
    // Each line slants h pixels sideways over the full height, so the starts begin at -h to cover
    // the left side too. Stroking all lines as one path keeps the crossings from turning brighter.
    for (double d = -h; d < w + h; d += 36) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d, h);
        cairo_line_to(cr, d + h, 0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    if (title.empty()) return;
    const double bandW = std::min(w - 60, 380.0), bandH = 70;
    PanelStyle band;
    band.top = tone::gold.lighter(0.2);
    band.bottom = tone::orange.darker(0.1);
    band.border = Color::hex(0x7a3d00);
    band.borderWidth = 4;
    band.radius = 30;
    band.shine = 0.3;
    panel(cr, (w - bandW) / 2, 18, bandW, bandH, band);
    TextStyle text;
    text.size = 38;
    text.outline = Color::hex(0x5a2600);
    text.outlineWidth = 3;
    text.bottom = Color::hex(0xfff0c0);
    drawTextFitted(cr, title, w / 2, 18 + (bandH - 4) / 2, bandW - 40, text);
}

void bannerText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
                const Color& top, const Color& bottom) {
    // The added 0.28 of the size is twice the outline width set below. Both parts grow with the
    // size, so one scaling is enough: a natural width of 500 against a limit of 420 turns size 60
    // into 50.4. This must come before the shadow and outline widths are derived.
    const double natural = textWidth(cr, text, Typeface::SansBold, size) + size * 0.28;
    if (natural > maxWidth) size *= maxWidth / natural;
    TextStyle style;
    style.size = size;
    style.top = top;
    style.bottom = bottom;
    style.shadow = Color::hex(0x000000, 0.45);
    style.shadowOffset = size * 0.08;
    style.outline = tone::ink;
    style.outlineWidth = size * 0.14;
    drawText(cr, text, cx, cy, style);
    // A thin white rim inside the dark outline.
    TextStyle rim = style;
    // The second pass has a fully transparent shadow, since another visible one would fall over
    // the lettering already drawn.
    rim.shadow = Color::hex(0, 0);
    rim.outline = Color::hex(0xffffff);
    rim.outlineWidth = size * 0.045;
    drawText(cr, text, cx, cy, rim);
}

}  // namespace assetgen
