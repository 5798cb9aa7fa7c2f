/*
 * Collects labelled pictures into one list, lays them out in rows and paints them on a single page
 * that is written as a PNG. Sheet frames come first, then picture files, font samples and last the
 * extra jewel views, which are gathered separately during the sheet pass. Layout runs before
 * painting because the canvas needs its final height at creation; the two passes are tied together
 * by tile index. A sheet, picture or font that cannot be read ends the run with false before
 * anything is written.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/assetgen/BmFontReader.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Typefaces.h"

namespace assetgen {
namespace {

constexpr int kSheetWidth = 2400;
constexpr int kLabelHeight = 18;
// Used both between tiles and as the margin around the whole page.
constexpr int kGap = 14;
constexpr int kMaxThumb = 320;
// About the width of a character of the 12-point labels.
constexpr double kLabelCharWidth = 7;

// Owns its picture through a unique pointer, so a tile can be moved but not copied.
struct Tile {
    std::string label;
    SurfacePtr picture;
};

// Cairo reports a failed load through the status of the surface it returns, not by a null pointer,
// so the status is turned into null here for callers to test.
SurfacePtr loadPng(const std::string& path) {
    SurfacePtr surface(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return surface;
}

// Sets the text glyph by glyph from the baked page. Characters the font lacks are skipped in the
// measuring loop and the drawing loop alike, so the width still matches what is drawn. The
// starting 8 is a margin of 4 on either side.
SurfacePtr fontSample(const BmFont& font, cairo_surface_t* page, const std::string& text) {
    int width = 8;
    for (char c : text) {
        // Without the cast a character above 127 could become a negative key where char is signed.
        const auto found = font.chars.find(static_cast<unsigned char>(c));
        if (found != font.chars.end()) width += found->second.xadvance;
    }
    Canvas canvas(std::max(width, 16), font.lineHeight + 8);
    int penX = 4;
    for (char c : text) {
        const auto found = font.chars.find(static_cast<unsigned char>(c));
        if (found == font.chars.end()) continue;
        const BmChar& g = found->second;
        // A clip can only shrink, so each glyph's clip has to be undone before the next is set.
        cairo_save(canvas.cr());
        cairo_rectangle(canvas.cr(), penX + g.xoffset, 4 + g.yoffset, g.width, g.height);
        cairo_clip(canvas.cr());
        // Shifts the whole page so that the glyph's corner lands on the clip. With g.x = 100, penX
        // = 4 and xoffset = 1 the page starts at -95, which puts its column 100 at 5.
        cairo_set_source_surface(canvas.cr(), page, penX + g.xoffset - g.x, 4 + g.yoffset - g.y);
        cairo_paint(canvas.cr());
        cairo_restore(canvas.cr());
        penX += g.xadvance;
    }
    return canvas.release();
}

// The jewels a player tells apart on the board: the plain, thunder and bomb jewel of each colour and
// the multicolour jewel's first frame.
bool isJewelFrame(const std::string& name) {
    // rfind with position 0 is a prefix test: it matches only at the start of the name.
    if (name.rfind("jewel_", 0) != 0 || name == "jewel_selected.png" || name.rfind("jewel_remove_", 0) == 0)
        return false;
    return name.rfind("jewel_color_", 0) != 0 || name == "jewel_color_1.png";
}

// The jewel is only borrowed; the views are new surfaces and do not depend on it afterwards.
void addJewelViews(std::vector<Tile>& tiles, const std::string& name, cairo_surface_t* jewel) {
    tiles.push_back({name + " 50%", scaledCopy(jewel, 0.5)});
    tiles.push_back({name + " grey", greyscaleCopy(jewel)});
    if (name.find("thunder") != std::string::npos) {
        const int w = cairo_image_surface_get_width(jewel);
        const int h = cairo_image_surface_get_height(jewel);
        tiles.push_back({name + " column", copyRegion(jewel, 0, 0, w, h, true)});
    }
}

}  // namespace

SurfacePtr scaledCopy(cairo_surface_t* picture, double scale) {
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    // Rounds to the nearest pixel, halves upwards: 5 pixels at 0.5 give 3. The lower limit of 1
    // keeps a tiny picture from becoming an empty surface.
    Canvas canvas(std::max(1, static_cast<int>(std::lround(w * scale))),
                  std::max(1, static_cast<int>(std::lround(h * scale))));
    cairo_scale(canvas.cr(), scale, scale);
    cairo_set_source_surface(canvas.cr(), picture, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source is chosen.
    cairo_pattern_set_filter(cairo_get_source(canvas.cr()), CAIRO_FILTER_GOOD);
    cairo_paint(canvas.cr());
    return canvas.release();
}

SurfacePtr greyscaleCopy(cairo_surface_t* picture) {
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    // Works on a copy, as the pixels are overwritten in place.
    SurfacePtr out = copyRegion(picture, 0, 0, w, h, false);
    cairo_surface_flush(out.get());
    auto* data = cairo_image_surface_get_data(out.get());
    const int stride = cairo_image_surface_get_stride(out.get());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Premultiplied channels: weights that sum to one keep every channel within the alpha.
            const std::uint32_t pixel = row[x];
            const double r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
            // Half-transparent red with alpha 128 is stored as r = 128 and gives 38 in all three
            // channels, still below its alpha.
            const auto luma = static_cast<std::uint32_t>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
            row[x] = (pixel & 0xff000000u) | (luma << 16) | (luma << 8) | luma;
        }
    }
    // Cairo must be told that the pixels were changed behind its back, or it may go on using older
    // cached contents.
    cairo_surface_mark_dirty(out.get());
    return out;
}

SurfacePtr frameFromPage(cairo_surface_t* page, const SheetFrameInfo& frame) {
    Canvas canvas(frame.sourceWidth, frame.sourceHeight);
    SurfacePtr out = canvas.release();
    cairo_surface_flush(page);
    const auto* in = cairo_image_surface_get_data(page);
    const int inStride = cairo_image_surface_get_stride(page);
    const int pageWidth = cairo_image_surface_get_width(page),
              pageHeight = cairo_image_surface_get_height(page);
    auto* dst = cairo_image_surface_get_data(out.get());
    const int outStride = cairo_image_surface_get_stride(out.get());
    for (int row = 0; row < frame.height; ++row) {
        for (int col = 0; col < frame.width; ++col) {
            // Walks the upright picture and looks up where each pixel lies in the page. Turned
            // clockwise, the top row becomes the rightmost column: for a frame 3 wide and 2 high,
            // pixel (0, 0) is at page (x + 1, y) and pixel (2, 1) at (x, y + 2).
            const int px = frame.rotated ? frame.x + frame.height - 1 - row : frame.x + col;
            const int py = frame.rotated ? frame.y + col : frame.y + row;
            const int ox = frame.colorX + col, oy = frame.colorY + row;
            // A rectangle reaching past the page or the source size leaves those pixels
            // transparent instead of touching memory outside the surfaces.
            if (px < 0 || py < 0 || px >= pageWidth || py >= pageHeight) continue;
            if (ox < 0 || oy < 0 || ox >= frame.sourceWidth || oy >= frame.sourceHeight) continue;
            reinterpret_cast<std::uint32_t*>(dst + oy * outStride)[ox] =
                reinterpret_cast<const std::uint32_t*>(in + py * inStride)[px];
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

bool writeContactSheet(const Manifest& manifest, const std::string& assetDirectory,
                       const std::string& fontDirectory, const std::string& outPath) {
    const std::string dir = assetDirectory + "/";
    std::vector<Tile> tiles;
    std::vector<Tile> jewelViews;
    std::string error;
    for (const ManifestEntry* sheet : manifest.ofKind(AssetKind::Sheet)) {
        const auto info = readSheet(dir + sheet->name, error);
        if (!info) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return false;
        }
        const SurfacePtr page = loadPng(dir + info->textureFileName);
        if (!page) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", info->textureFileName.c_str());
            return false;
        }
        for (const SheetFrameInfo& frame : info->frames) {
            tiles.push_back(
                {frame.name + (frame.rotated ? " (turned)" : ""), frameFromPage(page.get(), frame)});
            // Kept in a second list so that the views end up together after the fonts rather than
            // among the frames.
            if (isJewelFrame(frame.name)) addJewelViews(jewelViews, frame.name, tiles.back().picture.get());
        }
    }
    for (const ManifestEntry* picture : manifest.ofKind(AssetKind::Picture)) {
        SurfacePtr surface = loadPng(dir + picture->name);
        if (!surface) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", picture->name.c_str());
            return false;
        }
        tiles.push_back({picture->name, std::move(surface)});
    }
    for (const ManifestEntry* fontEntry : manifest.ofKind(AssetKind::Font)) {
        const auto font = readBmFont(dir + fontEntry->name, error);
        if (!font) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return false;
        }
        const SurfacePtr page = loadPng(dir + font->pageFiles[0]);
        if (!page) return false;
        tiles.push_back(
            {fontEntry->name, fontSample(*font, page.get(), "0123456789 SCORE x2 LEVEL: BEST: Ag")});
    }

    for (Tile& view : jewelViews) tiles.push_back(std::move(view));

    // Rows of tiles, large ones scaled down to kMaxThumb.
    struct Placed {
        double x, y, scale;
    };
    std::vector<Placed> places;
    double x = kGap, y = kGap, rowHeight = 0;
    for (const Tile& tile : tiles) {
        const int w = cairo_image_surface_get_width(tile.picture.get());
        const int h = cairo_image_surface_get_height(tile.picture.get());
        // Limits the longer side and never enlarges: a 640 by 100 picture gets 0.5 and is shown
        // 320 by 50, while a 64 by 64 one stays as it is.
        const double scale = std::min(1.0, kMaxThumb / static_cast<double>(std::max(w, h)));
        // Wide enough for its label too, so that names never run into each other.
        const double labelW = kLabelCharWidth * static_cast<double>(tile.label.size());
        const double tileW = std::max({w * scale, 150.0, labelW}), tileH = h * scale + kLabelHeight;
        // Starts a new row when the tile would reach into the right margin. The step down is the
        // tallest tile of the finished row, labels included.
        if (x + tileW > kSheetWidth - kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // Entry i belongs to tile i, so the tiles must not be reordered or added to between here
        // and the painting loop.
        places.push_back({x, y, scale});
        x += tileW + kGap;
        rowHeight = std::max(rowHeight, tileH);
    }
    // y is the top of the last row, whose height has not been added yet.
    const int height = static_cast<int>(y + rowHeight + kGap);

    std::string fontError;
    // The typefaces serve only the labels; the font samples above were cut from their baked pages.
    if (!Typefaces::open(fontDirectory, fontError)) {
        std::fprintf(stderr, "assetgen: %s\n", fontError.c_str());
        Typefaces::close();
        return false;
    }
    // The inner block destroys the canvas before the typefaces are closed, since its context may
    // still refer to a label's font.
    bool written = false;
    {
        Canvas canvas(kSheetWidth, height);
        cairo_t* cr = canvas.cr();
        cairo_rectangle(cr, 0, 0, kSheetWidth, height);
        setColor(cr, Color::hex(0x3a3a44));
        cairo_fill(cr);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const Placed& p = places[i];
            const int w = cairo_image_surface_get_width(tiles[i].picture.get());
            const int h = cairo_image_surface_get_height(tiles[i].picture.get());
            // A checkerboard behind each tile shows what is transparent.
            for (int cy = 0; cy * 8 < h * p.scale; ++cy) {
                for (int cx = 0; cx * 8 < w * p.scale; ++cx) {
                    // Cells at the right and bottom edges are cut to the picture: 20 pixels across
                    // give cells of 8, 8 and 4.
                    cairo_rectangle(cr, p.x + cx * 8, p.y + cy * 8, std::min(8.0, w * p.scale - cx * 8),
                                    std::min(8.0, h * p.scale - cy * 8));
                    setColor(cr, (cx + cy) % 2 == 0 ? Color::hex(0x55555f) : Color::hex(0x4a4a52));
                    cairo_fill(cr);
                }
            }
            cairo_save(cr);
            // Translating before scaling keeps the position in page pixels; the other way round it
            // would be scaled too.
            cairo_translate(cr, p.x, p.y);
            cairo_scale(cr, p.scale, p.scale);
            cairo_set_source_surface(cr, tiles[i].picture.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            TextStyle label;
            label.face = Typeface::Sans;
            label.size = 12;
            // The baseline lies 14 below the picture, leaving 4 of the 18 label pixels for
            // descenders.
            drawTextAt(cr, tiles[i].label, p.x, p.y + h * p.scale + 14, label);
        }
        written = writePng(canvas.surface(), outPath);
    }
    tiles.clear();
    Typefaces::close();
    return written;
}

}  // namespace assetgen
