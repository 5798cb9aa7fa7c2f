// Pictures loaded from their own files: the splash (and the star its scene twinkles over it), the
// three game backgrounds, the dimming layer, the board, the popups' backgrounds and the menu's titles
// with the game's name.

#include <cmath>
#include <string>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/draw/JewelArt.h"
#include "tools/assetgen/draw/UiArt.h"

namespace assetgen {
namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 1136;  // taller than the 960 design, so tall screens are covered

struct Mood {
    Color top, bottom, light;
    std::uint64_t seed;
};

void background(cairo_t* cr, const Mood& mood) {
    cairo_rectangle(cr, 0, 0, kScreenWidth, kScreenHeight);
    fillVertical(cr, 0, kScreenHeight, mood.top, mood.bottom);
    glow(cr, 320, 420, 620, mood.light.withAlpha(0.35));
    // Diagonal lattice, like light through cut glass.
    setColor(cr, Color::hex(0xffffff, 0.035));
    cairo_set_line_width(cr, 2);
    for (double d = -kScreenHeight; d < kScreenWidth + kScreenHeight; d += 64) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + kScreenHeight, kScreenHeight);
        cairo_move_to(cr, d, kScreenHeight);
        cairo_line_to(cr, d + kScreenHeight, 0);
    }
    cairo_stroke(cr);
    Random random(mood.seed);
    for (int i = 0; i < 40; ++i) {
        const double x = random.uniform(0, kScreenWidth), y = random.uniform(0, kScreenHeight);
        glow(cr, x, y, random.uniform(10, 46), mood.light.lighter(0.5).withAlpha(random.uniform(0.05, 0.22)));
    }
    for (int i = 0; i < 70; ++i) {
        const double x = random.uniform(0, kScreenWidth), y = random.uniform(0, kScreenHeight);
        twinkle(cr, x, y, random.uniform(2, 7), Color::hex(0xffffff, random.uniform(0.25, 0.8)));
    }
}

// The splash's bright stars, in its pixels from the top left: the splash scene sets its twinkling
// stars on them (app/SplashTwinkle.cpp keeps the same places, counted from the bottom left). The two
// on the logo are the ones logo() draws for the splash's lettering.
struct SplashStar {
    double x, y, radius;
};
constexpr SplashStar kSplashSkyStars[] = {{96, 170, 8},  {236, 262, 6}, {404, 134, 7}, {552, 226, 8},
                                          {604, 388, 6}, {58, 330, 6},  {172, 902, 7}, {318, 968, 6},
                                          {498, 884, 8}, {588, 1012, 6}};
constexpr int kStarFrameSize = 40;

const Mood kMoods[3] = {
    {Color::hex(0x140a3a), Color::hex(0x3a1a6a), Color::hex(0x6a8cff), 11},
    {Color::hex(0x06263a), Color::hex(0x0e4a4a), Color::hex(0x40e0c0), 22},
    {Color::hex(0x2a0830), Color::hex(0x5a1848), Color::hex(0xff70c0), 33},
};

// The game's name as a jewelled logo centred at (cx, cy).
void logo(cairo_t* cr, double cx, double cy, double size) {
    TextStyle style;
    style.face = Typeface::SerifBold;
    style.size = size;
    style.top = Color::hex(0xfff8d0);
    style.bottom = Color::hex(0xf0a020);
    style.outline = Color::hex(0x2a0c4a);
    style.outlineWidth = size * 0.09;
    style.shadow = Color::hex(0x000000, 0.5);
    style.shadowOffset = size * 0.07;
    glow(cr, cx, cy, size * 2.4, Color::hex(0xffe0a0, 0.22));
    drawText(cr, "Glintmere", cx, cy, style);
    TextStyle rim = style;
    rim.shadow = Color::hex(0, 0);
    rim.outline = Color::hex(0xffffff, 0.8);
    rim.outlineWidth = size * 0.025;
    drawText(cr, "Glintmere", cx, cy, rim);
    const double half = textWidth(cr, "Glintmere", Typeface::SerifBold, size) / 2;
    twinkle(cr, cx - half + size * 0.1, cy - size * 0.45, size * 0.28, Color::hex(0xffffff));
    twinkle(cr, cx + half - size * 0.15, cy + size * 0.1, size * 0.2, Color::hex(0xffffff));
}

void jewelRow(cairo_t* cr, double cx, double cy, double radius, double spacing) {
    for (int i = 0; i < kColorCount; ++i) {
        const double x = cx + (i - (kColorCount - 1) / 2.0) * spacing;
        drawJewel(cr, i, x, cy + (i % 2 == 0 ? -radius * 0.25 : radius * 0.25), radius);
    }
}

void board(cairo_t* cr) {
    // The cells leave a margin of 9 pixels above and 5 below (the board is centred 2 pixels above
    // the grid), so the border is thin and drawn without a shadow.
    roundedRect(cr, 0, 0, 590, 590, 16);
    fillVertical(cr, 0, 590, tone::trim.lighter(0.2), tone::trim.darker(0.4));
    roundedRect(cr, 4, 4, 582, 582, 13);
    fillVertical(cr, 4, 586, Color::hex(0x1a0e40, 0.9), Color::hex(0x120830, 0.9));
    // Cells of 72 pixels: column c starts at x 7 + 72c, row r (0 at the bottom) at y 513 - 72r.
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const double x = 7 + 72.0 * col, y = 513 - 72.0 * row;
            roundedRect(cr, x + 1, y + 1, 70, 70, 8);
            setColor(cr, (row + col) % 2 == 0 ? Color::hex(0x3a2a78, 0.75) : Color::hex(0x2a1c5e, 0.75));
            cairo_fill(cr);
        }
    }
}

}  // namespace

void addScreenRecipes(Recipes& recipes) {
    for (int i = 0; i < 3; ++i) {
        recipes["game_bg_" + std::to_string(i + 1) + ".png"] = {
            kScreenWidth, kScreenHeight, [i](cairo_t* cr) { background(cr, kMoods[i]); }};
    }
    recipes["splash.png"] = {
        kScreenWidth, kScreenHeight, [](cairo_t* cr) {
            background(cr, {Color::hex(0x0c0628), Color::hex(0x34145e), Color::hex(0xffc070), 44});
            for (const SplashStar& star : kSplashSkyStars) {
                glow(cr, star.x, star.y, star.radius * 1.8, Color::hex(0xfff4d0, 0.35));
                twinkle(cr, star.x, star.y, star.radius, Color::hex(0xffffff, 0.95));
            }
            logo(cr, 320, 500, 94);
            jewelRow(cr, 320, 640, 28, 70);
            TextStyle style;
            style.size = 26;
            style.top = Color::hex(0xffffff, 0.9);
            style.bottom = Color::hex(0xd0c0ff, 0.9);
            drawText(cr, "Loading...", 320, 800, style);
        }};
    // The splash scene's twinkling star, drawn 18 pixels in radius and scaled to each star.
    recipes["splash_star.png"] = {kStarFrameSize, kStarFrameSize, [](cairo_t* cr) {
                                      const double c = kStarFrameSize / 2.0;
                                      glow(cr, c, c, 19, Color::hex(0xfff0c0, 0.55));
                                      twinkle(cr, c, c, 18, Color::hex(0xffffff));
                                  }};
    recipes["semi_trans_bg.png"] = {kScreenWidth, kScreenHeight, [](cairo_t* cr) {
                                        cairo_rectangle(cr, 0, 0, kScreenWidth, kScreenHeight);
                                        setColor(cr, Color::hex(0x000000, 0.5));
                                        cairo_fill(cr);
                                    }};
    recipes["game_board.png"] = {590, 590, board};
    recipes["menu_popup_bg.png"] = {540, 500, [](cairo_t* cr) { popupPanel(cr, 540, 500, ""); }};
    recipes["confirm_popup_bg.png"] = {580, 420, [](cairo_t* cr) { popupPanel(cr, 580, 420, ""); }};
    recipes["pause_popup.png"] = {480, 400, [](cairo_t* cr) { popupPanel(cr, 480, 400, "PAUSED"); }};
    recipes["game_over_popup.png"] = {540, 620, [](cairo_t* cr) {
                                          popupPanel(cr, 540, 620, "GAME OVER");
                                          // The well behind the LEVEL, SCORE and BEST lines.
                                          roundedRect(cr, 40, 155, 460, 210, 20);
                                          setColor(cr, Color::hex(0x0a0420, 0.45));
                                          cairo_fill(cr);
                                      }};
    recipes["help_popup_bg.png"] = {600, 820, [](cairo_t* cr) { popupPanel(cr, 600, 820, "HOW TO PLAY"); }};
    recipes["menu_title.png"] = {600, 250, [](cairo_t* cr) {
                                     logo(cr, 300, 105, 104);
                                     jewelRow(cr, 300, 208, 20, 52);
                                 }};
    recipes["menu_title2.png"] = {520, 150, [](cairo_t* cr) {
                                      logo(cr, 260, 62, 72);
                                      TextStyle style;
                                      style.size = 24;
                                      style.top = Color::hex(0xffffff);
                                      style.bottom = Color::hex(0xc8b8ff);
                                      style.outline = Color::hex(0x2a0c4a);
                                      style.outlineWidth = 2.5;
                                      drawText(cr, "MATCH THE JEWELS", 260, 128, style);
                                  }};
}

}  // namespace assetgen
