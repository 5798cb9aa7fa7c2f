/*
 * Builds a contact sheet from the real manifest into a temporary folder and decodes it to check
 * its size, then expects the writer to return false when the asset folder is empty.
 */
#include "tools/assetgen/ContactSheet.h"

#include <gtest/gtest.h>

#include "tests/tools/assetgen/AssetTestSupport.h"

namespace assetgen {
namespace {

TEST(ContactSheet, ShowsTheGeneratedAssetsOnOnePage) {
    const testing::TemporaryFolder folder;
    const std::string out = folder.path() + "/contact.png";
    ASSERT_TRUE(writeContactSheet(testing::realManifest(), GLINTMERE_ASSET_DIR, GLINTMERE_FONT_DIR, out));
    const auto picture = testing::decodePicture(out);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2400);
    // The height has just a lower bound, while the width is exact.
    EXPECT_GT(picture->height, 1000);
}

TEST(ContactSheet, MissingAssetsFailCleanly) {
    const testing::TemporaryFolder folder;
    EXPECT_FALSE(writeContactSheet(testing::realManifest(), folder.path(), GLINTMERE_FONT_DIR,
                                   folder.path() + "/contact.png"));
}

}  // namespace
}  // namespace assetgen
