// The promotion popups' frames: the exit popup's background, title, built-in banner, question
// and Yes and No buttons, and the close button of the full-screen advertisement.

#include <cmath>
#include <string>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/draw/JewelArt.h"
#include "tools/assetgen/draw/UiArt.h"

namespace assetgen {
namespace {

// The cross is one path made of two diagonals, each reaching 0.45 r from the centre both ways:
// side -1 rises to the right and side 1 falls. For the 72-pixel button roundButton passes an r of
// 28, so the arms extend 12.6 pixels across and down before their round caps.
void closeIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx - r * 0.45, cy - side * r * 0.45);
        cairo_line_to(cr, cx + r * 0.45, cy + side * r * 0.45);
    }
    setColor(cr, Color::hex(0x3a0a0a, 0.7));
    cairo_set_line_width(cr, 9);
    // Preserving the path lets the same two lines be stroked again: white at width 5 over dark at
    // width 9 leaves a 2-pixel dark edge on either side.
    cairo_stroke_preserve(cr);
    setColor(cr, Color::hex(0xffffff));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void banner(cairo_t* cr) {
    // Shown when the promoted game's own picture is not there: it leads to the maker's other games.
    PanelStyle style;
    style.top = Color::hex(0x2a5ad0);
    style.bottom = Color::hex(0x1a1a6a);
    style.border = Color::hex(0xffffff);
    style.borderWidth = 5;
    style.radius = 26;
    style.shine = 0.15;
    panel(cr, 0, 0, 500, 380, style);
    Random random(55);
    for (int i = 0; i < 12; ++i) {
        // Twelve jewels share eight colours, so colours 0 to 3 appear twice. Even at their
        // extremes the ranges keep the jewels inside the panel and below the line of text centred
        // at 150: y 330 plus radius 26 ends at 356 of 380, and 200 minus 26 starts at 174.
        drawJewel(cr, i % kColorCount, random.uniform(40, 460), random.uniform(200, 330),
                  random.uniform(16, 26));
    }
    bannerText(cr, "MORE GAMES", 250, 80, 58, 440, Color::hex(0xfff8d0), Color::hex(0xf0a020));
    TextStyle style2;
    style2.size = 26;
    style2.outline = Color::hex(0x101040);
    style2.outlineWidth = 3;
    drawText(cr, "Tap to find more jewel games", 250, 150, style2);
}

}  // namespace

void addPromotionRecipes(Recipes& recipes) {
    // The empty title makes popupPanel return before it draws a band; the heading is a separate
    // picture.
    recipes["promotion_popup_bg.png"] = {580, 700, [](cairo_t* cr) { popupPanel(cr, 580, 700, ""); }};
    recipes["promotion_title.png"] = {440, 90, [](cairo_t* cr) {
                                          bannerText(cr, "LEAVING?", 220, 45, 60, 420, Color::hex(0xfff8d0),
                                                     Color::hex(0xf0a020));
                                      }};
    recipes["promotion_banner.png"] = {500, 380, banner};
    recipes["promotion_confirm_text.png"] = {480, 56, [](cairo_t* cr) {
                                                 TextStyle style;
                                                 style.size = 30;
                                                 style.outline = tone::ink;
                                                 style.outlineWidth = 3;
                                                 drawTextFitted(cr, "Do you want to exit the game?", 240, 28,
                                                                470, style);
                                             }};
    // The value of pressed is captured by copy because the stored function outlives this loop's
    // variable. Both states use one picture size, as the shift of a pressed button happens inside
    // it.
    for (bool pressed : {false, true}) {
        recipes[pressed ? "promotion_yes_selected.png" : "promotion_yes.png"] = {
            150, 76, [pressed](cairo_t* cr) { pillButton(cr, 150, 76, "YES", tone::green, pressed); }};
        recipes[pressed ? "promotion_no_selected.png" : "promotion_no.png"] = {
            150, 76, [pressed](cairo_t* cr) { pillButton(cr, 150, 76, "NO", tone::red, pressed); }};
        recipes[pressed ? "promotion_exit_selected.png" : "promotion_exit.png"] = {
            72, 72, [pressed](cairo_t* cr) { roundButton(cr, 72, tone::red, pressed, closeIcon); }};
    }
}

}  // namespace assetgen
