/*
 * Trims every frame, searches for the smallest page that holds them all, copies the pixels there
 * and describes the result as XML. The search only moves rectangles about: each try yields a
 * layout, and drawing starts once the best one is known. Trims, rectangles, turning flags and
 * frames are matched by index throughout, so their order must not change between the steps. The
 * parity kept by trimming is what lets the property list state its offsets in whole pixels.
 */
#include "tools/assetgen/SheetPacker.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace assetgen {
namespace {

// Added to the right of and below each frame, so frames may still touch the page's left and top
// edges.
constexpr int kPadding = 2;  // transparent pixels between frames, so filtering never bleeds

// One rule holds for a whole layout and is applied before packing, as the packer itself turns
// nothing. Square frames stay as they are under all three.
enum class Turning { Never, TallOnes, WideOnes };

// rects and rotated are indexed like the trims they come from; the packer puts the rectangles back
// in input order after its own sorting.
struct Layout {
    int width = 0, height = 0;
    std::vector<stbrp_rect> rects;
    std::vector<bool> rotated;
};

std::optional<Layout> tryLayout(const std::vector<TrimRect>& trims, int width, int maxSize, Turning turning) {
    Layout layout;
    layout.rotated.resize(trims.size());
    for (std::size_t i = 0; i < trims.size(); ++i) {
        const TrimRect& t = trims[i];
        const bool turn = (turning == Turning::TallOnes && t.height > t.width) ||
                          (turning == Turning::WideOnes && t.width > t.height);
        layout.rotated[i] = turn;
        stbrp_rect rect{};
        rect.id = static_cast<int>(i);
        rect.w = (turn ? t.height : t.width) + kPadding;
        rect.h = (turn ? t.width : t.height) + kPadding;
        layout.rects.push_back(rect);
    }
    // One node per pixel of width, so that the packer need not round widths up to save nodes.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, maxSize, nodes.data(), width);
    if (stbrp_pack_rects(&context, layout.rects.data(), static_cast<int>(layout.rects.size())) == 0)
        return std::nullopt;
    // The page shrinks to what is used: a lone frame of 60 by 30 takes 62 by 32 with its padding,
    // and 64 by 32 after the rounding below.
    for (const stbrp_rect& rect : layout.rects) {
        layout.width = std::max(layout.width, rect.x + rect.w);
        layout.height = std::max(layout.height, rect.y + rect.h);
    }
    // Pages are whole multiples of 4 pixels, which every texture upload accepts.
    layout.width = (layout.width + 3) / 4 * 4;
    layout.height = (layout.height + 3) / 4 * 4;
    // Rounding up can pass a maxSize that is not a multiple of 4: with 1022, a height of 1021
    // becomes 1024.
    if (layout.width > maxSize || layout.height > maxSize) return std::nullopt;
    return layout;
}

std::string pair(int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; }

}  // namespace

// picture must be an image surface of 32-bit pixels with alpha in the top byte. The flush comes
// first because cairo may hold drawing that has not yet reached the memory read below.
TrimRect trimmedRect(cairo_surface_t* picture) {
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const auto* data = cairo_image_surface_get_data(picture);
    // The bounds start reversed, so the first visible pixel sets all four, and right stays at -1
    // when there is none.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    TrimRect rect;
    if (right < 0) {
        // Nothing visible: keep the smallest rectangle at the centre.
        rect = {width / 2, height / 2, width % 2 == 0 ? 2 : 1, height % 2 == 0 ? 2 : 1};
        // A width of 64 keeps 2 pixels from 31 and a width of 65 keeps 1 from 32, so the offset
        // comes out as 0.
        rect.x = (width - rect.width) / 2;
        rect.y = (height - rect.height) / 2;
        return rect;
    }
    rect = {left, top, right - left + 1, bottom - top + 1};
    // Grows to the right if there is room, else to the left: in a width of 10, visible columns 3
    // to 5 become 3 to 6, and 7 to 9 become 6 to 9. x cannot fall below 0, since a rectangle
    // already spanning the full width has a difference of 0, which is even.
    if ((width - rect.width) % 2 != 0) {
        if (rect.x + rect.width < width) {
            ++rect.width;
        } else {
            --rect.x;
            ++rect.width;
        }
    }
    if ((height - rect.height) % 2 != 0) {
        if (rect.y + rect.height < height) {
            ++rect.height;
        } else {
            --rect.y;
            ++rect.height;
        }
    }
    return rect;
}

std::optional<PackedSheet> packSheet(std::vector<SheetFrame> frames, int maxSize, std::string& error) {
    std::vector<TrimRect> trims;
    for (const SheetFrame& frame : frames) trims.push_back(trimmedRect(frame.picture.get()));

    std::optional<Layout> best;
    for (Turning turning : {Turning::Never, Turning::TallOnes, Turning::WideOnes}) {
        // Page widths double from 256, so a maxSize below that tries nothing and ends in the
        // error.
        for (int width = 256; width <= maxSize; width *= 2) {
            auto layout = tryLayout(trims, width, maxSize, turning);
            // Strictly smaller, so on a tie the earlier try stays: unturned before turned, narrow
            // before wide.
            if (layout && (!best || static_cast<long>(layout->width) * layout->height <
                                        static_cast<long>(best->width) * best->height)) {
                best = std::move(layout);
            }
        }
    }
    if (!best) {
        error =
            "the frames do not fit one page of " + std::to_string(maxSize) + " by " + std::to_string(maxSize);
        return std::nullopt;
    }

    PackedSheet sheet;
    sheet.width = best->width;
    sheet.height = best->height;
    Canvas page(sheet.width, sheet.height);
    // Replaces page pixels, alpha included, instead of blending over them.
    cairo_set_operator(page.cr(), CAIRO_OPERATOR_SOURCE);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const stbrp_rect& rect = best->rects[i];
        const TrimRect& trim = trims[i];
        PackedFrame packed;
        packed.name = frames[i].name;
        packed.x = rect.x;
        packed.y = rect.y;
        packed.width = trim.width;
        packed.height = trim.height;
        packed.rotated = best->rotated[i];
        packed.trimX = trim.x;
        packed.trimY = trim.y;
        packed.sourceWidth = cairo_image_surface_get_width(frames[i].picture.get());
        packed.sourceHeight = cairo_image_surface_get_height(frames[i].picture.get());
        SurfacePtr region =
            copyRegion(frames[i].picture.get(), trim.x, trim.y, trim.width, trim.height, packed.rotated);
        cairo_set_source_surface(page.cr(), region.get(), rect.x, rect.y);
        // The filled area leaves out the padding and swaps the sides of a turned frame, while
        // packed keeps the size before turning.
        cairo_rectangle(page.cr(), rect.x, rect.y, packed.rotated ? trim.height : trim.width,
                        packed.rotated ? trim.width : trim.height);
        cairo_fill(page.cr());
        sheet.frames.push_back(std::move(packed));
        // The pixels are on the page by now, so the picture can go early to save memory; whatever
        // is needed from it must be read above.
        frames[i].picture.reset();
    }
    sheet.page = page.release();
    return sheet;
}

std::string sheetPlist(const PackedSheet& sheet, const std::string& pageFileName) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n"
           "    <key>frames</key>\n"
           "    <dict>\n";
    for (const PackedFrame& f : sheet.frames) {
        // Trimming keeps the parity of the source size, so both halves are whole numbers.
        const int offsetX = (2 * f.trimX + f.width - f.sourceWidth) / 2;
        // In a source 10 pixels high with 4 kept from row 6, this is (10 - 12 - 4) / 2 = -3: below
        // the centre is negative because y points up here. The same numbers across give (12 + 4 -
        // 10) / 2 = 3.
        const int offsetY = (f.sourceHeight - 2 * f.trimY - f.height) / 2;
        out << "        <key>" << f.name << "</key>\n"
            << "        <dict>\n"
            << "            <key>frame</key>\n"
            << "            <string>{" << pair(f.x, f.y) << "," << pair(f.width, f.height) << "}</string>\n"
            << "            <key>offset</key>\n"
            << "            <string>" << pair(offsetX, offsetY) << "</string>\n"
            << "            <key>rotated</key>\n"
            << "            " << (f.rotated ? "<true/>" : "<false/>") << "\n"
            << "            <key>sourceColorRect</key>\n"
            << "            <string>{" << pair(f.trimX, f.trimY) << "," << pair(f.width, f.height)
            << "}</string>\n"
            << "            <key>sourceSize</key>\n"
            << "            <string>" << pair(f.sourceWidth, f.sourceHeight) << "</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n"
           "    <key>metadata</key>\n"
           "    <dict>\n"
           "        <key>format</key>\n"
           "        <integer>2</integer>\n"
           "        <key>size</key>\n"
           "        <string>"
        << pair(sheet.width, sheet.height)
        << "</string>\n"
           "        <key>textureFileName</key>\n"
           "        <string>"
        << pageFileName
        << "</string>\n"
           "    </dict>\n"
           "</dict>\n"
           "</plist>\n";
    return out.str();
}

}  // namespace assetgen
