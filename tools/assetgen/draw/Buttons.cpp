// Buttons in their normal and selected (pressed) states: the popups' buttons, the main menu's
// mode buttons and round buttons, the continue popup's titles and buttons, the help buttons.

#include <cmath>
#include <string>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/draw/JewelArt.h"
#include "tools/assetgen/draw/UiArt.h"

namespace assetgen {
namespace {

using Icon = std::function<void(cairo_t*, double, double, double)>;

// Expects the icon's outline as the current path and uses it up. The dark stroke goes first and
// the white fill then covers its inner half, leaving a rim about 1.5 wide outside the shape.
// Without the preserving stroke there would be no path left to fill.
void whiteShape(cairo_t* cr) {
    setColor(cr, Color::hex(0x1a0c38, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    setColor(cr, Color::hex(0xffffff));
    cairo_fill(cr);
}

// One line stroked twice: 9 wide in dark, then 5 wide in red, which leaves a dark rim of 2 on each
// side and keeps the slash readable over a white icon. It must be drawn after the icon, with no
// path pending.
void slash(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.7, cy + r * 0.7);
    setColor(cr, Color::hex(0x1a0c38));
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setColor(cr, Color::hex(0xff5040));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// Heads, stems and beam are collected into one path and painted once by whiteShape. They overlap
// and all run the same way round, so cairo's default winding rule fills them as a single shape
// without holes.
void musicIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.42, cy + r * 0.42);
    // Stretches the circle into an oval head. The scale is undone before anything is stroked, so
    // the rim keeps an even width; the path itself survives cairo_restore, which does not bring
    // back an earlier path.
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, r * 0.2, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.38, cy + r * 0.3);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, r * 0.2, 0, 2 * M_PI);
    cairo_restore(cr);
    // Each stem ends at the height of its head's centre: -0.55 + 0.97 = 0.42 here and -0.67 + 0.97
    // = 0.3 for the right one, the same offsets as in the translations above.
    cairo_rectangle(cr, cx - r * 0.24, cy - r * 0.55, r * 0.12, r * 0.97);
    cairo_rectangle(cr, cx + r * 0.56, cy - r * 0.67, r * 0.12, r * 0.97);
    cairo_move_to(cr, cx - r * 0.24, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.68, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.68, cy - r * 0.5);
    cairo_line_to(cr, cx - r * 0.24, cy - r * 0.3);
    cairo_close_path(cr);
    whiteShape(cr);
}

void soundIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.6, cy - r * 0.2);
    cairo_line_to(cr, cx - r * 0.3, cy - r * 0.2);
    cairo_line_to(cr, cx + r * 0.05, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.05, cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.2);
    cairo_line_to(cr, cx - r * 0.6, cy + r * 0.2);
    cairo_close_path(cr);
    whiteShape(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The two waves have radii 0.4 r and 0.62 r around the speaker's mouth and open to the right,
    // 0.8 radians up and down. They are open strokes, so they cannot go through whiteShape, which
    // would fill them.
    for (double wave : {0.3, 0.52}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + r * 0.05, cy, r * wave + r * 0.1, -0.8, 0.8);
        setColor(cr, Color::hex(0xffffff));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void trophyIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.45, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 0.55);
    cairo_curve_to(cr, cx + r * 0.45, cy + r * 0.1, cx + r * 0.1, cy + r * 0.15, cx + r * 0.08, cy + r * 0.2);
    cairo_line_to(cr, cx + r * 0.08, cy + r * 0.4);
    cairo_line_to(cr, cx + r * 0.32, cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.32, cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.08, cy + r * 0.4);
    cairo_line_to(cr, cx - r * 0.08, cy + r * 0.2);
    cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.15, cx - r * 0.45, cy + r * 0.1, cx - r * 0.45,
                   cy - r * 0.55);
    cairo_close_path(cr);
    setColor(cr, Color::hex(0x1a0c38, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    // The gradient runs between the same heights as the cup's rim and foot, so both end colours
    // are fully used.
    fillVertical(cr, cy - r * 0.55, cy + r * 0.55, Color::hex(0xfff2a0), Color::hex(0xf0a010));
    // The handles are rings centred 0.5 r to each side, just outside the rim's half width of 0.45
    // r. Drawn last, their inner parts lie over the cup in the colour of the gradient's top.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * r * 0.5, cy - r * 0.3, r * 0.18, 0, 2 * M_PI);
        setColor(cr, Color::hex(0xfff2a0));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
}

void leaderboardIcon(cairo_t* cr, double cx, double cy, double r) {
    const double w = r * 0.38;
    const double heights[3] = {0.6, 0.95, 0.4};
    const double xs[3] = {cx - w * 1.5, cx - w / 2, cx + w / 2};
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, xs[i], cy + r * 0.55 - r * heights[i], w, r * heights[i]);
    }
    whiteShape(cr);
    polygonPath(cr, starPoints(cx, cy - r * 0.62, r * 0.2, r * 0.09, 5));
    setColor(cr, Color::hex(0xffe040));
    cairo_fill(cr);
}

void letterIcon(cairo_t* cr, const std::string& letter, double cx, double cy, double r) {
    TextStyle style;
    style.size = r * 1.3;
    style.outline = Color::hex(0x1a0c38, 0.6);
    style.outlineWidth = 3;
    drawText(cr, letter, cx, cy, style);
}

void moreIcon(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 4; ++i) {
        // The lowest bit of i picks the column and i < 2 the upper row: i = 2 lands at the lower
        // left with jewel number 4.
        const double x = cx + (i % 2 == 0 ? -1 : 1) * r * 0.28;
        const double y = cy + (i < 2 ? -1 : 1) * r * 0.28;
        drawJewel(cr, i * 2, x, y, r * 0.27);
    }
}

// The returned function keeps its own copy of the icon, because it is stored in a recipe and
// called long after this function has returned. The icon must leave no path behind, or the slash
// would stroke it too.
Icon crossedOut(Icon icon) {
    return [icon](cairo_t* cr, double cx, double cy, double r) {
        icon(cr, cx, cy, r);
        slash(cr, cx, cy, r);
    };
}

// The pill is drawn without a label so that the text can be set off centre. Centred at 232 and at
// most 290 wide, it stays between 87 and 377, to the right of the jewel centred at 56. When
// pressed, both move down by the same 3.
void modeButton(cairo_t* cr, const std::string& label, const Color& base, int jewel, bool pressed) {
    pillButton(cr, 420, 100, "", base, pressed);
    const double drop = pressed ? 3 : 0;
    TextStyle style;
    style.size = 44;
    style.outline = base.darker(0.65);
    style.outlineWidth = 3.5;
    style.bottom = pressed ? Color::hex(0xdddddd) : Color::hex(0xfff4d0);
    drawTextFitted(cr, label, 232, 47 + drop, 290, style);
    drawJewel(cr, jewel, 56, 46 + drop, 26);
}

// Laid out for the 440 wide title pictures: 220 is their middle, and the width limit of 430 leaves
// 5 free on each side.
void popupTitle(cairo_t* cr, const std::string& text, const Color& top, const Color& bottom) {
    bannerText(cr, text, 220, 40, 58, 430, top, bottom);
}

}  // namespace

// Registers pictures by file name as a size and a drawing function; nothing is painted here. The
// functions run after this one has returned, so they must capture by value. A name assigned twice
// keeps the later recipe.
void addButtonRecipes(Recipes& recipes) {
    // Both file names are spelled out because the endings differ: some pairs use "_selected" for
    // the pressed picture, others use "_on" for normal and "_off" for pressed.
    struct Pill {
        const char* normal;
        const char* selected;
        const char* label;
        Color base;
        int width;
        int height;
    };
    const Pill pills[] = {
        {"resume_btn.png", "resume_btn_selected.png", "RESUME", tone::green, 320, 90},
        {"exitpause_btn.png", "exitpause_btn_selected.png", "EXIT", tone::red, 320, 90},
        {"ok_btn.png", "ok_btn_selected.png", "OK", tone::green, 200, 84},
        {"cancel_btn.png", "cancel_btn_selected.png", "CANCEL", tone::red, 200, 84},
        {"leaderboard_btn.png", "leaderboard_btn_selected.png", "LEADERBOARD", tone::blue, 340, 84},
        {"exit_btn.png", "exit_btn_selected.png", "EXIT", tone::red, 340, 84},
        {"menu_button_continue_on.png", "menu_button_continue_off.png", "CONTINUE", tone::green, 340, 86},
        {"menu_button_new_game_on.png", "menu_button_new_game_off.png", "NEW GAME", tone::blue, 340, 86},
        {"menu_button_main_on.png", "menu_button_main_off.png", "MAIN MENU", tone::orange, 340, 86},
        {"help_button_next_on.png", "help_button_next_off.png", "NEXT", tone::green, 200, 80},
        {"help_button_exit_on.png", "help_button_exit_off.png", "EXIT", tone::red, 200, 80},
    };
    for (const Pill& pill : pills) {
        for (bool pressed : {false, true}) {
            recipes[pressed ? pill.selected : pill.normal] = {
                pill.width, pill.height, [pill, pressed](cairo_t* cr) {
                    // The pill here is a copy made by the capture; a reference would point into
                    // the local array, which is gone by the time this runs.
                    pillButton(cr, pill.width, pill.height, pill.label, pill.base, pressed);
                }};
        }
    }

    struct Mode {
        const char* name;
        const char* label;
        Color base;
        int jewel;
    };
    const Mode modes[] = {{"classic", "CLASSIC", tone::blue, 6},
                          {"arcade", "ARCADE", tone::green, 1},
                          {"time", "TIME ATTACK", tone::orange, 7},
                          {"endless", "ENDLESS", tone::purple, 4}};
    for (const Mode& mode : modes) {
        for (bool pressed : {false, true}) {
            // The name "classic" gives menu_classic_on.png for the normal state and
            // menu_classic_off.png for the pressed one. The size has to match the pill that
            // modeButton draws.
            recipes["menu_" + std::string(mode.name) + (pressed ? "_off.png" : "_on.png")] = {
                420, 100,
                [mode, pressed](cairo_t* cr) { modeButton(cr, mode.label, mode.base, mode.jewel, pressed); }};
        }
    }

    // The toggles show their state: "on" and "off" are two pictures, each used for both states of
    // its own button.
    recipes["menu_music_on.png"] = {88, 88,
                                    [](cairo_t* cr) { roundButton(cr, 88, tone::purple, false, musicIcon); }};
    // In the toggles "_off" means switched off, not pressed as in the mode buttons: the button is
    // greyed and its icon struck through, and the pressed argument stays false.
    recipes["menu_music_off.png"] = {
        88, 88, [](cairo_t* cr) { roundButton(cr, 88, Color::hex(0x6a6478), false, crossedOut(musicIcon)); }};
    recipes["menu_sound_on.png"] = {88, 88,
                                    [](cairo_t* cr) { roundButton(cr, 88, tone::purple, false, soundIcon); }};
    recipes["menu_sound_off.png"] = {
        88, 88, [](cairo_t* cr) { roundButton(cr, 88, Color::hex(0x6a6478), false, crossedOut(soundIcon)); }};
    // The Icon type lets plain functions stand beside the lambda, which is needed for "?" because
    // letterIcon takes an extra argument.
    const std::pair<const char*, Icon> rounds[] = {
        {"achievement", trophyIcon},
        {"leaderboard", leaderboardIcon},
        {"help", [](cairo_t* cr, double cx, double cy, double r) { letterIcon(cr, "?", cx, cy, r); }},
        {"more", moreIcon},
    };
    // The structured binding cannot portably be captured by its bare name in C++17, so the lambda
    // below copies it with icon = icon.
    for (const auto& [name, icon] : rounds) {
        for (bool pressed : {false, true}) {
            recipes["menu_" + std::string(name) + (pressed ? "_off.png" : "_on.png")] = {
                88, 88,
                [icon = icon, pressed](cairo_t* cr) { roundButton(cr, 88, tone::purple, pressed, icon); }};
        }
    }

    recipes["menu_title_classic.png"] = {
        440, 84, [](cairo_t* cr) { popupTitle(cr, "CLASSIC", Color::hex(0xbfe6ff), Color::hex(0x3c7ee8)); }};
    recipes["menu_title_arcade.png"] = {
        440, 84, [](cairo_t* cr) { popupTitle(cr, "ARCADE", Color::hex(0xd8ffb0), Color::hex(0x3cbf4a)); }};
    recipes["menu_title_time_attack.png"] = {
        440, 84,
        [](cairo_t* cr) { popupTitle(cr, "TIME ATTACK", Color::hex(0xfff0b0), Color::hex(0xf07a22)); }};
}

}  // namespace assetgen
