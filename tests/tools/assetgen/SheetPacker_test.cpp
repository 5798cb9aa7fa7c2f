// Trimming, turning and the property-list layout, on small pictures whose every pixel is known.

#include "tools/assetgen/SheetPacker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "tests/tools/assetgen/AssetTestSupport.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/SheetReader.h"

namespace assetgen {
namespace {

// A transparent picture with a block of distinct opaque pixels (each pixel's colour encodes its
// position, so any turn or shift shows).
SurfacePtr pictureWithBlock(int width, int height, int x, int y, int w, int h) {
    Canvas canvas(width, height);
    SurfacePtr surface = canvas.release();
    auto* data = cairo_image_surface_get_data(surface.get());
    // The stride is in bytes and may be wider than the pixels of a row, so the row is found on the
    // byte pointer before the cast to 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            // Alpha is in the top byte, then red from the column and green from the row: column
            // 10, row 6 gives red 70 and green 78, so 0xff464e40. Full alpha makes premultiplied
            // and plain colours the same. As 7 and 13 are odd, a value comes back only after 256
            // columns or rows.
            reinterpret_cast<std::uint32_t*>(data + row * stride)[col] =
                0xff000000u | static_cast<std::uint32_t>(col * 7 % 256) << 16 |
                static_cast<std::uint32_t>(row * 13 % 256) << 8 | 0x40u;
        }
    }
    // The pixels were written without cairo's drawing calls; this tells it to drop anything it has
    // cached for the surface.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// Sizes are compared first so that one pair of loop bounds serves both pictures, while each keeps
// its own stride. All 32 bits count, so transparent margins have to match as well.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    if (cairo_image_surface_get_width(a) != cairo_image_surface_get_width(b) ||
        cairo_image_surface_get_height(a) != cairo_image_surface_get_height(b)) {
        return false;
    }
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
        const auto* rowA = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) +
                                                                  y * cairo_image_surface_get_stride(a));
        const auto* rowB = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) +
                                                                  y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < cairo_image_surface_get_width(a); ++x) {
            if (rowA[x] != rowB[x]) return false;
        }
    }
    return true;
}

TEST(SheetPacker, TrimKeepsTheVisiblePixelsAndTheSizeParity) {
    struct Case {
        int width, height, x, y, w, h;
        TrimRect expected;
    };
    // The trimmed size differs from the full size by an even number, so that the distance between
    // the two centres is whole. In the second case a width of 3 in 10 would give (2 * 2 + 3 - 10)
    // / 2 = -1.5; grown to 4 it gives -1.
    const Case cases[] = {
        {10, 10, 2, 3, 4, 4, {2, 3, 4, 4}},  // even margins on both axes: exact
        {10, 10, 2, 3, 3, 5, {2, 3, 4, 6}},  // odd margins grow by one towards the right and bottom
        {10, 10, 7, 5, 3, 5, {6, 4, 4, 6}},  // no room to the right or bottom: grows to the left and top
        {9, 7, 0, 0, 9, 7, {0, 0, 9, 7}},    // fully covered: untouched
        {10, 10, 0, 0, 0, 0, {4, 4, 2, 2}},  // empty: a small rectangle at the centre
        {9, 9, 0, 0, 0, 0, {4, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        const SurfacePtr picture = pictureWithBlock(c.width, c.height, c.x, c.y, c.w, c.h);
        const TrimRect trim = trimmedRect(picture.get());
        EXPECT_EQ(trim.x, c.expected.x) << c.width << "x" << c.height << " block at " << c.x << "," << c.y;
        EXPECT_EQ(trim.y, c.expected.y);
        EXPECT_EQ(trim.width, c.expected.width);
        EXPECT_EQ(trim.height, c.expected.height);
        EXPECT_EQ((c.width - trim.width) % 2, 0);
        EXPECT_EQ((c.height - trim.height) % 2, 0);
    }
}

TEST(SheetPacker, FramesComeBackFromThePageAsDrawn) {
    // Tall frames are worth turning when packed with wide ones; every frame is trimmed.
    struct Source {
        const char* name;
        int width, height, x, y, w, h;
    };
    const Source sources[] = {
        {"wide.png", 300, 40, 10, 6, 280, 30}, {"tall.png", 40, 300, 4, 12, 30, 280},
        {"tall2.png", 24, 260, 2, 2, 20, 250}, {"corner.png", 64, 64, 40, 0, 24, 20},
        {"whole.png", 16, 16, 0, 0, 16, 16},
    };
    std::vector<SheetFrame> frames;
    for (const Source& s : sources)
        frames.push_back({s.name, pictureWithBlock(s.width, s.height, s.x, s.y, s.w, s.h)});
    std::string error;
    // The frames are moved into the packer, so the originals are drawn again below for the
    // comparison. 512 is the limit for each side of the page.
    const auto sheet = packSheet(std::move(frames), 512, error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_LE(sheet->width, 512);
    EXPECT_LE(sheet->height, 512);

    const testing::TemporaryFolder folder;
    const std::string plistPath = folder.path() + "/test.plist";
    // The layout goes through a real file, so writer and reader are tested against each other. The
    // temporary stream is closed before readSheet opens the file.
    std::ofstream(plistPath) << sheetPlist(*sheet, "test.png");
    const auto read = readSheet(plistPath, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->format, 2);
    EXPECT_EQ(read->textureFileName, "test.png");
    EXPECT_EQ(read->width, sheet->width);
    EXPECT_EQ(read->height, sheet->height);
    // Stops here on a wrong count, since the loop below uses one index for both lists and expects
    // the frames in the order they were given.
    ASSERT_EQ(read->frames.size(), std::size(sources));

    bool anyTurned = false;
    for (std::size_t i = 0; i < std::size(sources); ++i) {
        const Source& s = sources[i];
        const SheetFrameInfo& f = read->frames[i];
        EXPECT_EQ(f.name, s.name);
        EXPECT_EQ(f.sourceWidth, s.width);
        EXPECT_EQ(f.sourceHeight, s.height);
        anyTurned = anyTurned || f.rotated;
        // Standard offsets: trimmed centre minus source centre, y up.
        EXPECT_EQ(2 * f.offsetX, 2 * f.colorX + f.colorWidth - s.width) << s.name;
        // Both checks are doubled to stay free of halves. corner.png has its 24 x 20 block at
        // column 40, row 0 of 64 x 64: 80 + 24 - 64 = 40 gives an offset of 20 to the right, and
        // 64 - 0 - 20 = 44 gives 22 up.
        EXPECT_EQ(2 * f.offsetY, s.height - 2 * f.colorY - f.colorHeight) << s.name;
        EXPECT_EQ(f.width, f.colorWidth);
        EXPECT_EQ(f.height, f.colorHeight);
        const SurfacePtr original = pictureWithBlock(s.width, s.height, s.x, s.y, s.w, s.h);
        const SurfacePtr rebuilt = frameFromPage(sheet->page.get(), f);
        EXPECT_TRUE(samePixels(original.get(), rebuilt.get())) << s.name << (f.rotated ? " (turned)" : "");
    }
    // Without a turned frame the loop would never have tried undoing a turn.
    EXPECT_TRUE(anyTurned);
    // The block in the upper right of corner.png: offset right and up.
    EXPECT_GT(read->frames[3].offsetX, 0);
    EXPECT_GT(read->frames[3].offsetY, 0);
    EXPECT_EQ(read->frames[4].offsetX, 0);
    EXPECT_EQ(read->frames[4].offsetY, 0);
}

TEST(SheetPacker, FramesThatCannotFitAreRefused) {
    std::vector<SheetFrame> frames;
    // Any one of these fits in 256 x 256, but two side by side need 400, so the refusal is about
    // the set and not about a single picture.
    for (int i = 0; i < 5; ++i)
        frames.push_back({"big" + std::to_string(i) + ".png", pictureWithBlock(200, 200, 0, 0, 200, 200)});
    std::string error;
    EXPECT_FALSE(packSheet(std::move(frames), 256, error));
    EXPECT_NE(error.find("do not fit"), std::string::npos);
}

TEST(SheetReader, BrokenSheetsGiveAnErrorNotACrash) {
    const testing::TemporaryFolder folder;
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text gets further than the one before: XML that never closes, no metadata, metadata
    // without textureFileName, then full metadata with a frame whose rectangle lacks a number.
    const Case cases[] = {
        {"<plist><dict>", "test.plist"},
        {"<plist><dict><key>frames</key><dict/></dict></plist>", "no frames and metadata"},
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>size</key><string>{1,2}</"
         "string></dict></dict></plist>",
         "without size or textureFileName"},
        {"<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{1}}</"
         "string></dict></dict>"
         "<key>metadata</key><dict><key>size</key><string>{8,8}</string><key>textureFileName</"
         "key><string>p.png</string></dict>"
         "</dict></plist>",
         "frame a.png is incomplete"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.path() + "/test.plist";
        std::ofstream(path) << c.text;
        std::string error;
        EXPECT_FALSE(readSheet(path, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace assetgen
