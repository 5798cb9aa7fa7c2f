/*
 * Turns a text style into a bitmap font: one drawn page and the text that describes it. bakeFont
 * first measures every character into a list of glyphs, packGlyphs then gives each a place and
 * settles the page size, and only after that are the glyphs drawn and written out from the same
 * list, so picture and text agree. Measuring, drawing and kerning share one cairo scaled font,
 * which has to be destroyed on each way out. The fixed table of styles stands apart: bakeFont
 * takes whatever style it is handed.
 */
#include "tools/assetgen/BitmapFont.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "tools/assetgen/Paint.h"

namespace assetgen {
namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
// Empty pixels kept to the right of and below each glyph's rectangle on the page, so that
// neighbours do not bleed into each other when the font is drawn scaled or filtered.
constexpr int kSpacing = 2;

// One character in whole pixels. The index is the typeface's own glyph number, needed for both
// drawing and kerning. A width of 0 marks a character with nothing to draw, and pageX and pageY
// mean nothing until packGlyphs has set them.
struct Glyph {
    int code = 0;
    unsigned long index = 0;
    int originX = 0, originY = 0;  // pen position relative to the image's top left
    int width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int pageX = 0, pageY = 0;
};

Color jewelTone(std::uint32_t rgb) { return Color::hex(rgb); }

// The gradient ends in the pure jewel colour and starts from a lighter tone of it. Typeface and
// shadow are not set here, so they keep the defaults of FontStyle.
FontStyle scoreFont(std::uint32_t rgb, std::uint32_t outline) {
    FontStyle style;
    style.size = 34;
    style.top = jewelTone(rgb).lighter(0.55);
    style.bottom = jewelTone(rgb);
    style.outline = Color::hex(outline);
    style.outlineWidth = 3;
    return style;
}

FontStyle titled(std::uint32_t top, std::uint32_t bottom, std::uint32_t outline, double size,
                 double outlineWidth) {
    FontStyle style;
    style.size = size;
    style.top = Color::hex(top);
    style.bottom = Color::hex(bottom);
    style.outline = Color::hex(outline);
    style.outlineWidth = outlineWidth;
    return style;
}

// Tries square areas of 128, 256 and so on up to 2048 pixels and keeps the first that holds every
// glyph. Positions are written back only on success; on false the glyphs and both sizes are left
// as they were.
bool packGlyphs(std::vector<Glyph>& glyphs, int& pageWidth, int& pageHeight) {
    for (int width = 128; width <= 2048; width *= 2) {
        std::vector<stbrp_rect> rects;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            stbrp_rect rect{};
            rect.id = static_cast<int>(i);
            rect.w = glyphs[i].width + kSpacing;
            rect.h = glyphs[i].height + kSpacing;
            rects.push_back(rect);
        }
        // With as many nodes as the area is wide, stb_rect_pack can place rectangles at any pixel
        // column instead of rounding their widths up.
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
        stbrp_context context;
        stbrp_init_target(&context, width, width, nodes.data(), width);
        if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 0) continue;
        int height = 0;
        for (const stbrp_rect& rect : rects) {
            // The id leads back to the glyph, so this does not depend on the order of the
            // rectangles after packing.
            glyphs[static_cast<std::size_t>(rect.id)].pageX = rect.x;
            glyphs[static_cast<std::size_t>(rect.id)].pageY = rect.y;
            height = std::max(height, rect.y + rect.h);
        }
        pageWidth = width;
        // The page is cut to the rows in use, rounded up to a multiple of 4: 301 becomes 304 and
        // 304 stays. The width is itself a multiple of 4, so rounding cannot make the page taller
        // than the square it was packed in.
        pageHeight = (height + 3) / 4 * 4;
        return true;
    }
    return false;
}

}  // namespace

const std::map<std::string, FontStyle>& fontStyles() {
    // Built once, on the first call; callers share the same map for the rest of the run.
    static const std::map<std::string, FontStyle> styles = {
        {"game_level.fnt", titled(0xffffff, 0xffd45c, 0x4a2300, 40, 3)},
        {"game_score.fnt", titled(0xffffff, 0x9fefff, 0x0b2a4a, 36, 3)},
        {"score_red.fnt", scoreFont(0xff3b4a, 0x4a0008)},
        {"score_green.fnt", scoreFont(0x3fdc4c, 0x063a0c)},
        {"score_aqua.fnt", scoreFont(0x2ee0ee, 0x053a42)},
        {"score_yellow.fnt", scoreFont(0xffe02a, 0x4a3a00)},
        {"score_violet.fnt", scoreFont(0xb86bff, 0x2a0850)},
        {"score_white.fnt", scoreFont(0xf2f6fa, 0x28303c)},
        {"score_blue.fnt", scoreFont(0x4a8cff, 0x061e52)},
        {"score_dark_yellow.fnt", scoreFont(0xff9420, 0x4a2000)},
        {"scorex2.fnt", titled(0xfff3b0, 0xff6a1a, 0x5a0d00, 44, 4)},
        {"popup_level_txt.fnt", titled(0xffffff, 0x8fdcff, 0x13204a, 38, 3)},
        {"popup_score_txt.fnt", titled(0xffffff, 0xffdc5a, 0x4a2a00, 38, 3)},
        {"popup_best_txt.fnt", titled(0xffffff, 0x9dff8a, 0x103d10, 38, 3)},
    };
    return styles;
}

// Returns the font's text and page, or nullopt with the reason in error. The page file name is
// only written into the text; saving the picture under that name is left to the caller.
std::optional<BakedFont> bakeFont(const FontStyle& style, const std::string& pageFileName,
                                  std::string& error) {
    // Held until the function returns, so it covers the drawing and the FreeType calls for kerning
    // as well as the measuring.
    const std::lock_guard lock(Typefaces::textLock());
    cairo_font_face_t* face = Typefaces::cairoFace(style.face);
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, style.size, style.size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, outlines and advances keep their fractional sizes, and the rounding is done
    // once, below.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        error = "cannot scale the typeface";
        cairo_scaled_font_destroy(font);
        return std::nullopt;
    }

    cairo_font_extents_t metrics;
    cairo_scaled_font_extents(font, &metrics);
    // Room for the outline on every side plus one pixel for soft edges: an outline of 3 gives a
    // margin of 4. The same margin goes into the base line and the line height, so outlined glyphs
    // fit their line.
    const int margin = static_cast<int>(std::ceil(style.outlineWidth)) + 1;
    const int base = static_cast<int>(std::ceil(metrics.ascent)) + margin;
    const int lineHeight = static_cast<int>(std::ceil(metrics.ascent + metrics.descent)) + 2 * margin;

    std::vector<Glyph> glyphs;
    for (int code = kFirstChar; code <= kLastChar; ++code) {
        const char text[2] = {static_cast<char>(code), 0};
        // A null pointer makes cairo allocate the array, which must then be freed on the failing
        // path too.
        cairo_glyph_t* found = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text, 1, &found, &count, nullptr, nullptr,
                                             nullptr) != CAIRO_STATUS_SUCCESS ||
            count != 1) {
            error = "the typeface has no glyph for '" + std::string(text) + "'";
            cairo_glyph_free(found);
            cairo_scaled_font_destroy(font);
            return std::nullopt;
        }
        Glyph glyph;
        glyph.code = code;
        glyph.index = found[0].index;
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font, found, 1, &extents);
        cairo_glyph_free(found);
        // Half the outline width is added so that outlined letters do not crowd each other: an
        // advance of 20.2 with an outline of 3 gives 21.7, stored as 22.
        glyph.xadvance = static_cast<int>(std::lround(extents.x_advance + style.outlineWidth * 0.5));
        if (code != ' ') {
            // Bearings are measured from the pen, with y growing downwards, so top is normally
            // negative. Rounding outwards keeps partly covered pixels. With a bearing of 1.3 and a
            // margin of 4, left is -3: the image starts 3 pixels before the pen, and originX is 3.
            const int left = static_cast<int>(std::floor(extents.x_bearing)) - margin;
            const int top = static_cast<int>(std::floor(extents.y_bearing)) - margin;
            const int right = static_cast<int>(std::ceil(extents.x_bearing + extents.width)) + margin;
            const int bottom =
                static_cast<int>(std::ceil(extents.y_bearing + extents.height)) + margin + style.shadowOffset;
            glyph.originX = -left;
            glyph.originY = -top;
            glyph.width = right - left;
            glyph.height = bottom - top;
            glyph.xoffset = left;
            // Distance from the top of the line to the top of the image: with a base of 40 and top
            // at -29 it is 11.
            glyph.yoffset = base + top;
        }
        glyphs.push_back(glyph);
    }

    int pageWidth = 0, pageHeight = 0;
    if (!packGlyphs(glyphs, pageWidth, pageHeight)) {
        error = "the glyphs do not fit one page";
        cairo_scaled_font_destroy(font);
        return std::nullopt;
    }

    Canvas page(pageWidth, pageHeight);
    cairo_t* cr = page.cr();
    cairo_set_scaled_font(cr, font);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Glyph& glyph : glyphs) {
        if (glyph.width == 0) continue;
        const double penX = glyph.pageX + glyph.originX;
        const double penY = glyph.pageY + glyph.originY;
        cairo_save(cr);
        // The clip keeps the drawing within the glyph's own rectangle, and the restore below lifts
        // it for the next glyph.
        cairo_rectangle(cr, glyph.pageX, glyph.pageY, glyph.width, glyph.height);
        cairo_clip(cr);
        // The shadow goes first so that the glyph itself covers it; the pass is skipped when it
        // would not show.
        for (int pass = 0; pass < 2; ++pass) {
            const double dy = pass == 0 ? style.shadowOffset : 0;
            if (pass == 0 && (style.shadowOffset == 0 || style.shadow.a <= 0)) continue;
            cairo_glyph_t g{glyph.index, penX, penY + dy};
            cairo_new_path(cr);
            cairo_glyph_path(cr, &g, 1);
            if (style.outlineWidth > 0) {
                setColor(cr, pass == 0 ? style.shadow : style.outline);
                // A stroke is centred on its path, so only half of it lies outside the letter.
                // Doubling the width makes the visible outline as wide as the style asks, and the
                // fill that follows covers the inner half.
                cairo_set_line_width(cr, style.outlineWidth * 2);
                cairo_stroke_preserve(cr);
            }
            if (pass == 0) {
                setColor(cr, style.shadow);
                cairo_fill(cr);
            } else {
                // The gradient is tied to the base line and the font's ascent, not to the glyph's
                // own height, so the colours line up across a row of text.
                fillVertical(cr, penY - metrics.ascent * 0.75, penY, style.top, style.bottom);
            }
        }
        cairo_restore(cr);
    }

    std::ostringstream out;
    const char* familyName = style.face == Typeface::SerifBold ? "DejaVu Serif" : "DejaVu Sans";
    out << "info face=\"" << familyName << "\" size=" << std::lround(style.size)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << kSpacing << "," << kSpacing << " outline=" << std::lround(style.outlineWidth) << "\n";
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    out << "page id=0 file=\"" << pageFileName << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        out << "char id=" << g.code << " x=" << g.pageX << " y=" << g.pageY << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }

    // Collected first because the count has to be written ahead of the lines themselves.
    std::vector<std::string> kernings;
    FT_Face ft = cairo_ft_scaled_font_lock_face(font);
    if (ft != nullptr && FT_HAS_KERNING(ft)) {
        for (const Glyph& left : glyphs) {
            for (const Glyph& right : glyphs) {
                FT_Vector delta{};
                if (FT_Get_Kerning(ft, static_cast<FT_UInt>(left.index), static_cast<FT_UInt>(right.index),
                                   FT_KERNING_UNFITTED, &delta) != 0) {
                    continue;
                }
                // The locked face is set to the font's size with cairo's own unit scale, so the
                // kerning comes in 26.6 units of that size.
                const double ppem = ft->size->metrics.x_ppem > 0 ? ft->size->metrics.x_ppem : style.size;
                // FreeType counts in 64ths of a pixel, rescaled here from the face's size to the
                // style's. A delta of -128 at 64 pixels per em and a style size of 32 gives -2 *
                // 32 / 64 = -1. Pairs that round to 0 are dropped.
                const long amount = std::lround(static_cast<double>(delta.x) / 64.0 * style.size / ppem);
                if (amount == 0) continue;
                kernings.push_back("kerning first=" + std::to_string(left.code) + " second=" +
                                   std::to_string(right.code) + " amount=" + std::to_string(amount));
            }
        }
    }
    // The face belongs to the scaled font, so it is unlocked before that font is destroyed.
    if (ft != nullptr) cairo_ft_scaled_font_unlock_face(font);
    if (!kernings.empty()) {
        out << "kernings count=" << kernings.size() << "\n";
        for (const std::string& line : kernings) out << line << "\n";
    }
    cairo_scaled_font_destroy(font);
    return BakedFont{out.str(), page.release()};
}

}  // namespace assetgen
