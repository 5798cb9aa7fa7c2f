#pragma once
// The look shared by the game's interface: glossy buttons in a normal and a pressed state, round
// icon buttons, popup panels and banner lettering. A pressed button is darker and sits lower, so
// the selected state always reads as pushed in.

#include <cairo.h>

#include <functional>
#include <string>

#include "tools/assetgen/Color.h"
#include "tools/assetgen/Paint.h"

namespace assetgen {

namespace tone {
constexpr Color green = Color::hex(0x3cbf4a);
constexpr Color red = Color::hex(0xe0413a);
constexpr Color blue = Color::hex(0x3c7ee8);
constexpr Color gold = Color::hex(0xf0b12a);
constexpr Color purple = Color::hex(0x8a4ee0);
constexpr Color orange = Color::hex(0xf07a22);
constexpr Color teal = Color::hex(0x1fb5b0);
constexpr Color ink = Color::hex(0x2a1650);  // dark outline of lettering
constexpr Color panelTop = Color::hex(0x4a2f94);
constexpr Color panelBottom = Color::hex(0x24145a);
constexpr Color trim = Color::hex(0xf5c451);  // gold border of panels
}  // namespace tone

// A pill-shaped button filling w by h with a white label.
void pillButton(cairo_t* cr, double w, double h, const std::string& label, const Color& base, bool pressed);
// A round button of the given diameter with an icon drawn by icon(cr, cx, cy, radius).
void roundButton(cairo_t* cr, double size, const Color& base, bool pressed,
                 const std::function<void(cairo_t*, double, double, double)>& icon);
// A popup panel filling w by h, with an optional title band.
void popupPanel(cairo_t* cr, double w, double h, const std::string& title);
// Big bold lettering centred at (cx, cy), fitted to maxWidth, with a gradient, a dark outline and
// a white rim.
void bannerText(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
                const Color& top, const Color& bottom);

}  // namespace assetgen

namespace assetgen {

// The four support items, in the order of the item bar.
enum class SupportItem { DoubleScore, Hint, Transform, RemoveColor };
constexpr int kItemIconWidth = 112;
constexpr int kItemIconHeight = 80;
// An item's icon filling kItemIconWidth by kItemIconHeight; active is the blinking charged picture.
void drawSupportItemIcon(cairo_t* cr, SupportItem item, bool active);

}  // namespace assetgen
