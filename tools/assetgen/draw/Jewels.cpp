// Jewel frames: plain, thunder and bomb jewels of every colour, the multicolour jewel's turning
// colours, the looping overlays of thunder and bomb jewels, the selection frame, the hint mark
// and the Arcade cell backgrounds.

#include <cmath>
#include <string>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/draw/JewelArt.h"

namespace assetgen {
namespace {

const char* const kPlainWords[kColorCount] = {"red",    "green", "aqua", "yellow",
                                              "violet", "white", "blue", "dark_yellow"};
const char* const kSpecialWords[kColorCount] = {"red",    "green", "aqua", "yellow",
                                                "violet", "white", "blue", "orange"};
constexpr double kJewelRadius = 30;

// The thunder overlay, turned with its jewel: for six frames the marks at both ends flare and
// streak outwards; the seventh frame, which the game holds for about a second, leaves a faint glow
// on them. The middle of the jewel stays clear.
void thunderOverlay(cairo_t* cr, int frame) {
    const double c = kJewelSize / 2.0, tip = kThunderRadius;
    if (frame == 7) {
        for (double side : {-1.0, 1.0}) glow(cr, c + side * (tip - 6), c, 10, Color::hex(0xfff6b0, 0.3));
        return;
    }
    const double strength = frame <= 3 ? frame / 3.0 : (7 - frame) / 3.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        const double x = c + side * (tip - 6);
        glow(cr, x, c, 10 + 6 * strength, Color::hex(0xfff6b0, 0.6 * strength));
        // Streaks running out along the line the jewel clears.
        for (const auto& [dy, length] :
             {std::pair{-9.0, 9.0}, std::pair{9.0, 9.0}, std::pair{-4.0, 12.0}, std::pair{4.0, 12.0}}) {
            const double from = c + side * (tip - 14), to = from + side * length * strength;
            cairo_move_to(cr, from, c + dy * (0.6 + 0.4 * strength));
            cairo_line_to(cr, to, c + dy * (0.6 + 0.4 * strength));
        }
        cairo_set_line_width(cr, 1.6);
        setColor(cr, Color::hex(0xfffbe0, 0.85 * strength));
        cairo_stroke(cr);
        twinkle(cr, c + side * (tip - 1), c, 7 * strength, Color::hex(0xffffff, strength));
    }
}

// The bomb overlay: the spark at the end of the fuse flares for six frames and burns small on the
// seventh, never reaching further than kBombSparkReach from the tip.
void bombOverlay(cairo_t* cr, int frame) {
    const double x = kBombFuseTipX, y = kBombFuseTipY;
    if (frame == 7) {
        glow(cr, x, y, kBombSparkReach * 0.75, Color::hex(0xffb030, 0.7));
        return;
    }
    const double strength = frame <= 3 ? frame / 3.0 : (7 - frame) / 3.0;
    glow(cr, x, y, kBombSparkReach * (0.6 + 0.4 * strength), Color::hex(0xffa020, 0.8));
    Random random(0xb0b + static_cast<std::uint64_t>(frame));
    for (int i = 0; i < 7; ++i) {
        const double angle = random.uniform(0, 2 * M_PI);
        const double length = (kBombSparkReach - 1) * random.uniform(0.45, 1.0) * (0.5 + 0.5 * strength);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(angle) * length, y + std::sin(angle) * length);
        cairo_set_line_width(cr, 1.4);
        setColor(cr, Color::hex(0xffe080, 0.9));
        cairo_stroke(cr);
    }
    twinkle(cr, x, y, (kBombSparkReach - 1) * (0.55 + 0.45 * strength), Color::hex(0xfffbe8));
}

void cellBackground(cairo_t* cr, int strength) {
    // Ice: one layer is a thin sheet, three layers a thick block with cracks drawn in.
    const Color ice = Color::hex(0x9fe4ff).mix(Color::hex(0x3a78c8), (strength - 1) / 2.0);
    roundedRect(cr, 2, 2, 68, 68, 10);
    fillVertical(cr, 2, 70, ice.lighter(0.25).withAlpha(0.50 + 0.12 * strength),
                 ice.withAlpha(0.62 + 0.12 * strength));
    roundedRect(cr, 2, 2, 68, 68, 10);
    setColor(cr, Color::hex(0xffffff, 0.55 + 0.1 * strength));
    cairo_set_line_width(cr, 1.0 + strength);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 22);
    cairo_line_to(cr, 22, 10);
    cairo_move_to(cr, 10, 34);
    cairo_line_to(cr, 34, 10);
    setColor(cr, Color::hex(0xffffff, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (strength >= 2) {
        cairo_move_to(cr, 36, 36);
        cairo_line_to(cr, 50, 44);
        cairo_line_to(cr, 56, 60);
        cairo_move_to(cr, 50, 44);
        cairo_line_to(cr, 62, 38);
        setColor(cr, Color::hex(0xffffff, 0.6));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Dots in a corner tell the layers without relying on the shade.
    for (int i = 0; i < strength; ++i) {
        cairo_arc(cr, 60 - i * 9.0, 61, 3, 0, 2 * M_PI);
        setColor(cr, Color::hex(0xffffff, 0.9));
        cairo_fill(cr);
    }
}

}  // namespace

void addJewelRecipes(Recipes& recipes) {
    for (int colour = 0; colour < kColorCount; ++colour) {
        recipes["jewel_" + std::string(kPlainWords[colour]) + ".png"] = {
            kJewelSize, kJewelSize, [colour](cairo_t* cr) { drawJewel(cr, colour, 33, 33, kJewelRadius); }};
        recipes["jewel_thunder_" + std::string(kSpecialWords[colour]) + ".png"] = {
            kJewelSize, kJewelSize,
            [colour](cairo_t* cr) { drawThunderJewel(cr, colour, 33, 33, kThunderRadius); }};
        recipes["jewel_bomb_" + std::string(kSpecialWords[colour]) + ".png"] = {
            kBombSize, kBombSize, [colour](cairo_t* cr) { drawBombJewel(cr, colour, 0, 0, 1); }};
    }
    for (int frame = 1; frame <= 10; ++frame) {
        recipes["jewel_color_" + std::to_string(frame) + ".png"] = {
            kJewelSize, kJewelSize,
            [frame](cairo_t* cr) { drawColorJewel(cr, 33, 33, 29, (frame - 1) / 10.0); }};
    }
    for (int frame = 1; frame <= 7; ++frame) {
        recipes["anim_jewel_thunder_" + std::to_string(frame) + ".png"] = {
            kJewelSize, kJewelSize, [frame](cairo_t* cr) { thunderOverlay(cr, frame); }};
        recipes["anim_jewel_bomb_" + std::to_string(frame) + ".png"] = {
            kBombSize, kBombSize, [frame](cairo_t* cr) { bombOverlay(cr, frame); }};
    }
    recipes["jewel_selected.png"] = {
        78, 78, [](cairo_t* cr) {
            roundedRect(cr, 4, 4, 70, 70, 14);
            setColor(cr, Color::hex(0xffe27a, 0.25));
            cairo_fill_preserve(cr);
            setColor(cr, Color::hex(0x6a3b00, 0.8));
            cairo_set_line_width(cr, 7);
            cairo_stroke_preserve(cr);
            setColor(cr, Color::hex(0xffe27a));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            for (const auto& [x, y] :
                 {std::pair{8.0, 8.0}, std::pair{70.0, 8.0}, std::pair{8.0, 70.0}, std::pair{70.0, 70.0}}) {
                twinkle(cr, x, y, 7, Color::hex(0xffffff));
            }
        }};
    recipes["show_hint.png"] = {104, 44, [](cairo_t* cr) {
                                    // A double arrow over the edge between the two jewels of a possible swap.
                                    const std::vector<Point> arrow = {{4, 22},  {24, 4},   {24, 14}, {80, 14},
                                                                      {80, 4},  {100, 22}, {80, 40}, {80, 30},
                                                                      {24, 30}, {24, 40}};
                                    polygonPath(cr, arrow);
                                    setColor(cr, Color::hex(0x3a1d00, 0.85));
                                    cairo_set_line_width(cr, 5);
                                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                                    cairo_stroke_preserve(cr);
                                    fillVertical(cr, 4, 40, Color::hex(0xfff7c0), Color::hex(0xffb21e));
                                }};
    for (int strength = 1; strength <= 3; ++strength) {
        recipes["cell_bg" + std::to_string(strength) + ".png"] = {
            72, 72, [strength](cairo_t* cr) { cellBackground(cr, strength); }};
    }
}

}  // namespace assetgen
