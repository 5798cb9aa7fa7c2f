#pragma once
// Bitmap fonts in the AngelCode BMFont text format: an "info" line, a "common" line (line height,
// base, page count), one "page" line per PNG page, a "chars" count, one "char" line per glyph and
// optional "kerning" lines. Pages are found beside the .fnt file.
//
// A file that cannot be used (no common line, a page that is not there or cannot be decoded, a number
// that is not one) gives no font and one log line naming the file and the line. A glyph that lies
// outside its page is left out, with one log line. Loaded fonts are shared by file name. Main thread
// only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class BitmapFont final : public Ref {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the page, pixels from the top left
        int xOffset = 0, yOffset = 0;             // from the pen position and the line's top
        int xAdvance = 0;
        int page = 0;
    };

    // The font of the .fnt file `name` (resource search path), loaded once; null and one log line.
    [[nodiscard]] static BitmapFont* load(const std::string& name);
    // Reads the text of a .fnt file; pages are loaded from `directory` (ending with '/' or empty).
    // Null with the reason in `error`.
    [[nodiscard]] static BitmapFont* parse(std::string_view text, const std::string& directory,
                                           std::string& error);
    static void clearLoadedFonts();

    [[nodiscard]] int getLineHeight() const { return lineHeight_; }
    [[nodiscard]] int getBase() const { return base_; }
    // Null when the font has no glyph for the code point.
    [[nodiscard]] const Glyph* glyph(std::uint32_t codePoint) const;
    // The advance correction between two neighbouring characters (0 when none is given).
    [[nodiscard]] int kerning(std::uint32_t first, std::uint32_t second) const;
    [[nodiscard]] std::size_t pageCount() const { return pages_.size(); }
    [[nodiscard]] Texture* page(int index) const;
    [[nodiscard]] std::size_t glyphCount() const { return glyphs_.size(); }

    BitmapFont() = default;

private:
    ~BitmapFont() override = default;

    int lineHeight_ = 0;
    int base_ = 0;
    std::vector<RefPtr<Texture>> pages_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> kernings_;
};

}  // namespace engine
