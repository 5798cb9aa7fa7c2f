#pragma once
// Bitmap fonts in the AngelCode BMFont text format (info, common, page, chars, char and kerning
// lines) with one PNG page, rendered from a Debian typeface with the colours baked in: a vertical
// gradient fill, an outline and a drop shadow. Every font holds the printable ASCII characters.

#include <map>
#include <optional>
#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Color.h"
#include "tools/assetgen/Typefaces.h"

namespace assetgen {

struct FontStyle {
    Typeface face = Typeface::SansBold;
    double size = 36;
    Color top = Color::hex(0xffffff);
    Color bottom = Color::hex(0xffffff);
    Color outline = Color::hex(0x000000);
    double outlineWidth = 3;
    Color shadow = Color::hex(0x000000, 0.45);
    int shadowOffset = 2;
};

// The style of every font the game names, by file name ("game_level.fnt").
const std::map<std::string, FontStyle>& fontStyles();

struct BakedFont {
    std::string text;  // the .fnt file
    SurfacePtr page;
};

[[nodiscard]] std::optional<BakedFont> bakeFont(const FontStyle& style, const std::string& pageFileName,
                                                std::string& error);

}  // namespace assetgen
