// The game screen's frames: the top bar with the level panel, the score panel, the mode titles
// and their shadow, the progress bar and its frame, the pause button, the support-item icons
// with their charging pictures, and the banners (praise, no more moves, level up).

#include <cmath>
#include <string>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/draw/JewelArt.h"
#include "tools/assetgen/draw/UiArt.h"

namespace assetgen {
namespace {

// Registers the game screen's pictures as recipes: addGameInterfaceRecipes() stores a width, a
// height and a painting function under each file name. The functions paint in the picture's own
// pixels, with (0, 0) at the top left, so a size in the map and the coordinates in its function
// must change together. Painting runs from back to front, since later paint covers earlier paint.
// The cairo context carries its path, clip and line style from one step to the next, so steps that
// clip or move the origin sit between cairo_save() and cairo_restore(). drawSupportItemIcon() is
// shared with the help pages, which draw the same icons.
void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    TextStyle style;
    style.size = size;
    style.top = Color::hex(0xffe9a8);
    style.bottom = Color::hex(0xf0b12a);
    style.outline = Color::hex(0x2a1248);
    style.outlineWidth = 2.5;
    drawText(cr, text, cx, cy, style);
}

// The recessed slot that a number label sits in.
void slot(cairo_t* cr, double x, double y, double w, double h) {
    // A radius of half the height turns both ends into half circles. The outline is built again
    // before the stroke, so the dark rim does not depend on whether fillVertical() leaves the path
    // in place.
    roundedRect(cr, x, y, w, h, h / 2);
    fillVertical(cr, y, y + h, Color::hex(0x120828, 0.9), Color::hex(0x2a1a58, 0.9));
    roundedRect(cr, x, y, w, h, h / 2);
    setColor(cr, Color::hex(0x000000, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void topBar(cairo_t* cr) {
    PanelStyle style;
    style.top = tone::panelTop.lighter(0.05);
    style.bottom = tone::panelBottom;
    style.radius = 30;
    style.borderWidth = 5;
    panel(cr, 0, 0, 620, 108, style);
    // The level panel on the left: its number is drawn at (195, 810) of the screen, 20 below the
    // bar's centre, which is x 185 and y 74 in this picture.
    caption(cr, "LEVEL", 185, 30, 22);
    // Spans x 105 to 265 and y 50 to 96, so its centre is (185, 73), within a pixel of where the
    // game puts the number. Move the slot and the number no longer sits in it.
    slot(cr, 105, 50, 160, 46);
}

void scoreBar(cairo_t* cr) {
    PanelStyle style;
    style.top = Color::hex(0x3a2478);
    style.bottom = Color::hex(0x1c0f48);
    style.radius = 24;
    style.borderWidth = 4;
    panel(cr, 0, 0, 236, 92, style);
    // The score is drawn 15 below this picture's centre (118, 46).
    caption(cr, "SCORE", 118, 22, 20);
    // Centred on x 16 + 102 = 118 and y 38 + 23 = 61, which is exactly 15 below the picture's
    // centre, where the score appears.
    slot(cr, 16, 38, 204, 46);
}

void modeTitle(cairo_t* cr, const std::string& text, const Color& top, const Color& bottom) {
    // The anchor (230, 42) is the middle of the 460 by 84 pictures that the mode titles are
    // registered with.
    bannerText(cr, text, 230, 42, 56, 440, top, bottom);
}

// The progress bar. The game shows the fill from its left edge up to the percentage of its
// 640-pixel width, cut straight, and puts the marker on the cut from 2 % on; so the fill starts
// beyond 2 % (12.8 pixels), where nothing square can show while the marker is hidden, and the
// round marker (Effects.cpp) is taller than the fill. Frame, channel and fill are capsules around
// the same end centres, so the fill sits inside the frame with an even margin.
constexpr double kBarEndX = 25, kBarRightEndX = 615, kBarMidY = 20;

// Leaves a closed path for the caller to fill, stroke or clip. The new sub-path keeps the first
// arc from being joined to a leftover point. The arcs run from the bottom round the left to the
// top, then from the top round the right to the bottom; cairo_arc() adds the upper straight edge
// and cairo_close_path() the lower one. With radius 15 + 4 = 19 the frame spans x 6 to 634 and y 1
// to 39; with radius 12 the fill spans x 13 to 627 and y 8 to 32.
void capsule(cairo_t* cr, double halfHeight, double grow) {
    const double r = halfHeight + grow;
    cairo_new_sub_path(cr);
    cairo_arc(cr, kBarEndX, kBarMidY, r, M_PI / 2, 3 * M_PI / 2);
    cairo_arc(cr, kBarRightEndX, kBarMidY, r, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
}

void timeBar(cairo_t* cr) {
    capsule(cr, 15, 4);
    fillVertical(cr, 1, 39, tone::trim.lighter(0.2), tone::trim.darker(0.45));
    // The channel is painted over the full frame, so only a rim of 19 - 15 = 4 pixels of the trim
    // stays visible. Each gradient's limits are 20 minus and plus the capsule's radius, and must
    // follow it.
    capsule(cr, 15, 0);
    fillVertical(cr, 5, 35, Color::hex(0x0e0622), Color::hex(0x2a1a50));
    capsule(cr, 15, 0);
    setColor(cr, Color::hex(0x000000, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void timeProgress(cairo_t* cr) {
    capsule(cr, 12, 0);
    fillVertical(cr, 8, 32, Color::hex(0x9ff56a), Color::hex(0x1f8a2a));
    cairo_save(cr);
    capsule(cr, 12, 0);
    // Keeps the stripes and the gloss, which are drawn with straight edges and overshoot the bar,
    // inside the rounded fill. The cairo_restore() at the end lifts the clip again.
    cairo_clip(cr);
    setColor(cr, Color::hex(0xffffff, 0.12));
    // Slanted stripes, 16 wide with gaps of 16, leaning 20 to the right over the fill's height
    // from y 32 to 8. Starting left of the picture leaves no gap at the rounded end: the stripe at
    // x -8 reaches x 12 to 28 at the top. They gather in one path and are filled together.
    for (double x = -40; x < 640; x += 32) {
        cairo_move_to(cr, x, 32);
        cairo_line_to(cr, x + 16, 32);
        cairo_line_to(cr, x + 36, 8);
        cairo_line_to(cr, x + 20, 8);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    // The gloss along the upper half.
    cairo_rectangle(cr, 0, 10, 640, 8);
    fillVertical(cr, 10, 18, Color::hex(0xffffff, 0.5), Color::hex(0xffffff, 0.05));
    cairo_restore(cr);
}

void pauseIcon(cairo_t* cr, double cx, double cy, double r) {
    // Two bars centred 0.32 r either side of the middle and 0.28 r wide, which leaves a gap of
    // 0.36 r; for r = 40 the bars are 11.2 wide and 14.4 apart. The white fill covers the inner
    // half of the 3-pixel outline, so 1.5 pixels of it show.
    for (double dx : {-r * 0.32, r * 0.32}) {
        roundedRect(cr, cx + dx - r * 0.14, cy - r * 0.45, r * 0.28, r * 0.9, r * 0.08);
        setColor(cr, Color::hex(0x2a1650, 0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        setColor(cr, Color::hex(0xffffff));
        cairo_fill(cr);
    }
}

using Item = SupportItem;

// Draws the symbol around (cx, cy) and leaves its round caps and joins set on the context. The
// path must be empty on entry, because cairo_arc() would draw a line from a leftover point to the
// bulb. An item without a case here gets an icon with no symbol.
void itemSymbol(cairo_t* cr, Item item, double cx, double cy, bool active) {
    const Color ink = active ? Color::hex(0x5a2a00) : Color::hex(0x1a0c38);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (item) {
        case Item::DoubleScore: {
            TextStyle style;
            style.size = 34;
            style.top = Color::hex(0xffffff);
            style.bottom = Color::hex(0xffb0a0);
            style.outline = ink;
            style.outlineWidth = 3;
            drawText(cr, "x2", cx, cy, style);
            break;
        }
        case Item::Hint: {
            // A light bulb.
            cairo_arc(cr, cx, cy - 6, 14, 0, 2 * M_PI);
            setColor(cr, ink);
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
            setColor(cr, Color::hex(0xfff6a0));
            cairo_fill(cr);
            // The bulb reaches down to cy + 8 and the socket starts at cy + 7, so the two overlap
            // by a pixel and no gap shows between them.
            roundedRect(cr, cx - 7, cy + 7, 14, 12, 3);
            setColor(cr, Color::hex(0xc8ccd8));
            cairo_fill_preserve(cr);
            setColor(cr, ink);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            // Five rays fan out 0.6 radians apart around straight up, from 18 to 24 pixels off the
            // bulb's centre, clear of its 14-pixel radius. They share one path and one stroke.
            for (int i = -2; i <= 2; ++i) {
                const double a = -M_PI / 2 + i * 0.6;
                cairo_move_to(cr, cx + std::cos(a) * 18, cy - 6 + std::sin(a) * 18);
                cairo_line_to(cr, cx + std::cos(a) * 24, cy - 6 + std::sin(a) * 24);
            }
            setColor(cr, Color::hex(0xfff6a0));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            break;
        }
        case Item::Transform: {
            // A magic wand with a star.
            cairo_move_to(cr, cx - 16, cy + 16);
            cairo_line_to(cr, cx + 4, cy - 4);
            setColor(cr, ink);
            cairo_set_line_width(cr, 8);
            // The same line is stroked twice, 8 wide in ink and then 4 wide in near white, which
            // leaves an ink edge of 2 pixels on each side. Preserving the path saves building it
            // again.
            cairo_stroke_preserve(cr);
            setColor(cr, Color::hex(0xf2f2f2));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            // Drawn after the stick to hide its end: the tip at (cx + 4, cy - 4) is about 5.7
            // pixels from the star's centre, within the inner radius of 6.
            polygonPath(cr, starPoints(cx + 8, cy - 8, 14, 6, 5));
            setColor(cr, ink);
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
            setColor(cr, Color::hex(0xffe040));
            cairo_fill(cr);
            break;
        }
        case Item::RemoveColor: {
            // A burst that blows jewels away.
            polygonPath(cr, starPoints(cx, cy, 22, 10, 8, M_PI / 8));
            setColor(cr, ink);
            cairo_set_line_width(cr, 3);
            cairo_stroke_preserve(cr);
            fillVertical(cr, cy - 22, cy + 22, Color::hex(0xfff0a0), Color::hex(0xff7a20));
            // Without the turn of pi / 8 that the outer burst has, the points of this star face
            // the notches of the burst. Both lie at radius 10, so the white tips just reach the
            // notches.
            polygonPath(cr, starPoints(cx, cy, 10, 5, 8));
            setColor(cr, Color::hex(0xffffff));
            cairo_fill(cr);
            break;
        }
    }
}

// Gives the colour index that drawJewel() and jewelColor() take. The pairs must agree with the
// colours named on the support items help page.
int chargingColour(Item item) {
    switch (item) {
        case Item::DoubleScore:
            return 0;  // red
        case Item::Hint:
            return 1;  // green
        case Item::Transform:
            return 3;  // yellow
        case Item::RemoveColor:
            return 2;  // aqua
    }
    return 0;
}

}  // namespace

// Paints from its own origin, so a caller places the icon by translating the context first. The
// glow comes before the panel because it may only show around the edge.
void drawSupportItemIcon(cairo_t* cr, SupportItem item, bool active) {
    if (active) glow(cr, 56, 38, 56, Color::hex(0xffe070, 0.55));
    PanelStyle style;
    style.top = active ? Color::hex(0xffd65a) : Color::hex(0x4a3290);
    style.bottom = active ? Color::hex(0xe07a10) : Color::hex(0x221450);
    style.border = active ? Color::hex(0xffffff) : tone::trim.darker(0.1);
    style.radius = 20;
    style.borderWidth = 4;
    style.shine = active ? 0.35 : 0.15;
    panel(cr, 6, 4, 100, 70, style);
    // The symbol is centred at x 50, not at the panel's middle of 56, to leave room for the
    // charging jewel: the burst ends at 72, or 73.5 with its outline, and the jewel's radius of 11
    // around x 88 starts at 77.
    itemSymbol(cr, item, 50, 37, active);
    // The jewel that charges the item, in the corner.
    drawJewel(cr, chargingColour(item), 88, 54, 11);
}

namespace {

void praise(cairo_t* cr, const std::string& word, const Color& top, const Color& bottom) {
    // The halo takes the word's own top colour at a quarter of full strength, so a new praise word
    // needs only its two colours.
    glow(cr, 230, 60, 120, top.withAlpha(0.25));
    bannerText(cr, word, 230, 58, 76, 440, top, bottom);
}

}  // namespace

void addGameInterfaceRecipes(Recipes& recipes) {
    recipes["game_top_bar.png"] = {620, 108, topBar};
    recipes["game_score_bar.png"] = {236, 92, scoreBar};
    recipes["shadow_title.png"] = {480, 90, [](cairo_t* cr) {
                                       cairo_save(cr);
                                       cairo_translate(cr, 240, 45);
                                       // Flattens the round glow into an ellipse: the radius of
                                       // 220 stays across and becomes 44 down, which fits the 480
                                       // by 90 picture. The translation must come first; scaling
                                       // first would put the centre at y 45 * 0.2 = 9.
                                       cairo_scale(cr, 1, 0.2);
                                       glow(cr, 0, 0, 220, Color::hex(0x000000, 0.75));
                                       cairo_restore(cr);
                                   }};
    recipes["game_title_classic.png"] = {
        460, 84, [](cairo_t* cr) { modeTitle(cr, "CLASSIC", Color::hex(0xbfe6ff), Color::hex(0x3c7ee8)); }};
    recipes["game_title_arcade.png"] = {
        460, 84, [](cairo_t* cr) { modeTitle(cr, "ARCADE", Color::hex(0xd8ffb0), Color::hex(0x3cbf4a)); }};
    recipes["game_title_time_attack.png"] = {
        460, 84,
        [](cairo_t* cr) { modeTitle(cr, "TIME ATTACK", Color::hex(0xfff0b0), Color::hex(0xf07a22)); }};
    recipes["game_title_endless.png"] = {
        460, 84, [](cairo_t* cr) { modeTitle(cr, "ENDLESS", Color::hex(0xf0d0ff), Color::hex(0x8a4ee0)); }};
    recipes["game_time_bar.png"] = {640, 40, timeBar};
    recipes["game_time_progress.png"] = {640, 40, timeProgress};
    recipes["paused_btn_on.png"] = {96, 96,
                                    [](cairo_t* cr) { roundButton(cr, 96, tone::blue, false, pauseIcon); }};
    recipes["paused_btn_off.png"] = {96, 96,
                                     [](cairo_t* cr) { roundButton(cr, 96, tone::blue, true, pauseIcon); }};
    const std::pair<const char*, Item> items[] = {{"double_score", Item::DoubleScore},
                                                  {"hint", Item::Hint},
                                                  {"transform", Item::Transform},
                                                  {"remove_color", Item::RemoveColor}};
    for (const auto& [name, item] : items) {
        // The lambda is stored in the map and outlives this loop and its array, so it takes its
        // own copy of the item. Naming the copy is needed because a structured binding cannot be
        // captured directly before C++20. Each name yields two pictures, such as hint.png and
        // hint_active.png.
        recipes[std::string(name) + ".png"] = {kItemIconWidth, kItemIconHeight, [item = item](cairo_t* cr) {
                                                   drawSupportItemIcon(cr, item, false);
                                               }};
        recipes[std::string(name) + "_active.png"] = {
            kItemIconWidth, kItemIconHeight,
            [item = item](cairo_t* cr) { drawSupportItemIcon(cr, item, true); }};
    }
    recipes["great.png"] = {
        460, 120, [](cairo_t* cr) { praise(cr, "GREAT!", Color::hex(0xf4ffb0), Color::hex(0x5fd02a)); }};
    recipes["excellent.png"] = {
        460, 120, [](cairo_t* cr) { praise(cr, "EXCELLENT!", Color::hex(0xd0fbff), Color::hex(0x1fb5e0)); }};
    recipes["fantastic.png"] = {
        460, 120, [](cairo_t* cr) { praise(cr, "FANTASTIC!", Color::hex(0xffd8f4), Color::hex(0xe040b0)); }};
    recipes["awesome.png"] = {
        460, 120, [](cairo_t* cr) { praise(cr, "AWESOME!", Color::hex(0xffe8b0), Color::hex(0xf0681a)); }};
    recipes["amazing.png"] = {
        460, 120, [](cairo_t* cr) { praise(cr, "AMAZING!", Color::hex(0xfffbd0), Color::hex(0xf0b000)); }};
    recipes["nomore.png"] = {520, 130, [](cairo_t* cr) {
                                 PanelStyle style;
                                 style.top = Color::hex(0x6a2a90);
                                 style.bottom = Color::hex(0x30104a);
                                 style.radius = 40;
                                 style.borderWidth = 5;
                                 // The panel spans x 10 to 510, leaving 10 pixels on either side
                                 // of the 520-pixel picture, and the text shares its centre at x
                                 // 260.
                                 panel(cr, 10, 14, 500, 104, style);
                                 bannerText(cr, "NO MORE MOVES!", 260, 64, 50, 460, Color::hex(0xffffff),
                                            Color::hex(0xffb0b0));
                             }};
    recipes["level_up.png"] = {
        500, 190, [](cairo_t* cr) {
            polygonPath(cr, starPoints(250, 80, 130, 70, 12));
            fillVertical(cr, 0, 170, Color::hex(0xfff0a0, 0.85), Color::hex(0xff9a20, 0.55));
            // The white glow lies over the burst but under the words, so it softens the rays
            // without paling the letters.
            glow(cr, 250, 80, 150, Color::hex(0xffffff, 0.35));
            bannerText(cr, "LEVEL UP!", 250, 78, 86, 480, Color::hex(0xfffbd0), Color::hex(0xf0a000));
            TextStyle style;
            style.size = 24;
            style.outline = tone::ink;
            style.outlineWidth = 3;
            drawText(cr, "Tap to continue", 250, 166, style);
        }};
}

}  // namespace assetgen
