/*
 * Checks the contact sheet by writing a real one to a temporary folder and decoding it again, and
 * checks its greyscale and scaled copies on a hand-made 4 by 2 picture whose pixels are compared
 * exactly.
 */
#include "tools/assetgen/ContactSheet.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/tools/assetgen/AssetTestSupport.h"

namespace assetgen {
namespace {

TEST(ContactSheet, ShowsTheGeneratedAssetsOnOnePage) {
    const testing::TemporaryFolder folder;
    const std::string out = folder.path() + "/contact.png";
    ASSERT_TRUE(writeContactSheet(testing::realManifest(), GLINTMERE_ASSET_DIR, GLINTMERE_FONT_DIR, out));
    const auto picture = testing::decodePicture(out);
    // Stops the test here, since the size checks below dereference the optional.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2400);
    EXPECT_GT(picture->height, 1000);
}

// Pixels are premultiplied ARGB, as cairo keeps them.
std::uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels.
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

TEST(ContactSheet, TheGreyscaleViewIsEachPixelsLuminanceWithItsAlphaAndTheHalfViewIsHalfTheSize) {
    Canvas canvas(4, 2);
    // Cairo needs a flush before its pixels are written directly and a dirty mark afterwards.
    cairo_surface_flush(canvas.surface());
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(canvas.surface()));
    pixels[0] = 0xffff0000u;  // opaque red
    pixels[1] = 0x80008000u;  // green at half opacity
    pixels[2] = 0x00000000u;  // nothing
    pixels[3] = 0xffffffffu;  // opaque white
    cairo_surface_mark_dirty(canvas.surface());
    const SurfacePtr picture = canvas.release();

    const SurfacePtr grey = greyscaleCopy(picture.get());
    // Red weighs about 0.299 here: 255 * 0.299 = 76, or 0x4c. testing::luminance uses other
    // weights.
    EXPECT_EQ(pixelAt(grey.get(), 0, 0), 0xff4c4c4cu);
    // The colour is already multiplied by alpha: 128 * 0.587 = 75, or 0x4b, which stays below the
    // alpha of 0x80.
    EXPECT_EQ(pixelAt(grey.get(), 1, 0), 0x804b4b4bu) << "no channel above its alpha";
    EXPECT_EQ(pixelAt(grey.get(), 2, 0), 0x00000000u);
    EXPECT_EQ(pixelAt(grey.get(), 3, 0), 0xffffffffu);

    const SurfacePtr half = scaledCopy(picture.get(), 0.5);
    EXPECT_EQ(cairo_image_surface_get_width(half.get()), 2);
    EXPECT_EQ(cairo_image_surface_get_height(half.get()), 1);
    // 4 * 0.01 is less than one pixel, so the width is held at 1.
    const SurfacePtr tiny = scaledCopy(picture.get(), 0.01);
    EXPECT_EQ(cairo_image_surface_get_width(tiny.get()), 1) << "never an empty picture";
}

TEST(ContactSheet, MissingAssetsFailCleanly) {
    const testing::TemporaryFolder folder;
    // The new folder holds no assets, while the manifest and the font folder are the real ones.
    EXPECT_FALSE(writeContactSheet(testing::realManifest(), folder.path(), GLINTMERE_FONT_DIR,
                                   folder.path() + "/contact.png"));
}

}  // namespace
}  // namespace assetgen
