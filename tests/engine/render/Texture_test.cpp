#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearRecent();
    }
    void TearDown() override {
        AutoreleasePool::shared().drain();
        Log::setEcho(true);
    }
    TempDir dir;
};

TEST_F(TextureTest, DecodesPngWithItsPixelsAndAlpha) {
    const std::string path = savePicture(dir, "quads.png", 4, 2, [](int x, int y) {
        if (y == 1) return Color4B{10, 20, 30, 128};
        return x < 2 ? kRed : kBlue;
    });
    const RefPtr<Texture> texture(Texture::createWithFile(path));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSize(), Size(4, 2));
    EXPECT_EQ(texture->pixelAt(0, 0), kRed);
    EXPECT_EQ(texture->pixelAt(3, 0), kBlue);
    EXPECT_EQ(texture->pixelAt(2, 1), (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(texture->pixelAt(4, 0), kClear);
    EXPECT_FALSE(texture->isOpaque());
}

TEST_F(TextureTest, DecodesJpegAsOpaque) {
    const std::string path =
        savePicture(dir, "photo.jpg", 16, 16, [](int x, int) { return x < 8 ? kRed : kWhite; });
    const RefPtr<Texture> texture(Texture::createWithFile(path));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getContentSize(), Size(16, 16));
    EXPECT_TRUE(texture->isOpaque());
    EXPECT_PRED3(near, texture->pixelAt(2, 8), kRed, 24);
    EXPECT_PRED3(near, texture->pixelAt(13, 8), kWhite, 24);
}

TEST_F(TextureTest, AnOpaquePngIsOpaque) {
    const RefPtr<Texture> texture(Texture::createWithFile(savePicture(dir, "o.png", 3, 3, solid(kGreen))));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->isOpaque());
}

TEST_F(TextureTest, MissingOrCorruptFilesGiveNullAndOneLine) {
    std::ofstream(dir.file("corrupt.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    for (const std::string& path : {dir.file("missing.png"), dir.file("corrupt.png")}) {
        Log::clearRecent();
        EXPECT_EQ(Texture::createWithFile(path), nullptr) << path;
        EXPECT_EQ(logLinesWith("TEXTURE: cannot load"), 1) << path;
    }
}

// Found by fuzzing the picture codec: the PNG decoder went round for ever on this file.
TEST_F(TextureTest, APngWhoseChunkRunsPastItsEndGivesNullAtOnce) {
    EXPECT_EQ(
        Texture::createWithFile(std::string(GLINTMERE_FIXTURE_DIR) + "/services/png_chunk_past_end.png"),
        nullptr);
    EXPECT_EQ(logLinesWith("chunks run past its end"), 1);
}

TEST_F(TextureTest, ASurfaceInAnotherFormatIsConverted) {
    const RefPtr<Texture> texture(
        Texture::createWithSurface(makePicture(2, 1,
                                               [](int x, int) {
                                                   return x == 0 ? kRed : Color4B{0, 0, 255, 0};
                                               }),
                                   "converted"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelAt(0, 0), kRed);
    EXPECT_EQ(texture->pixelAt(1, 0).a, 0);
    EXPECT_EQ(Texture::createWithSurface(nullptr, "none"), nullptr);
}

}  // namespace
}  // namespace engine::testing
