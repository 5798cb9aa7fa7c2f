/*
 * Checks textures made from files and from surfaces: their pixels, size and opacity, and the null
 * result with one log line when a file cannot be decoded. A texture from a file can let its pixels
 * go and decode them again from its path, while one from a surface has to keep them. The tests
 * hold their textures in RefPtr, whose references end with the test body, before TearDown drains
 * the autorelease pool.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstring>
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
        // The lower row is half transparent, which is enough to make the whole texture count as
        // not opaque.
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
    // The colour comes back as it was saved, not multiplied by its alpha of 128.
    EXPECT_EQ(texture->pixelAt(2, 1), (Color4B{10, 20, 30, 128}));
    // Columns run from 0 to 3, so 4 lies outside, and a read outside gives the clear colour.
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
    // JPEG is lossy, so the colours are compared with a tolerance of 24 and taken at columns 2 and
    // 13, well away from the edge at 8 where red and white blend.
    EXPECT_PRED3(near, texture->pixelAt(2, 8), kRed, 24);
    EXPECT_PRED3(near, texture->pixelAt(13, 8), kWhite, 24);
}

TEST_F(TextureTest, AnOpaquePngIsOpaque) {
    const RefPtr<Texture> texture(Texture::createWithFile(savePicture(dir, "o.png", 3, 3, solid(kGreen))));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->isOpaque());
}

TEST_F(TextureTest, MissingOrCorruptFilesGiveNullAndOneLine) {
    // The eight bytes of the PNG signature are right and only what follows is broken, so the file
    // is recognised as a PNG and fails later than one of an unknown type would.
    std::ofstream(dir.file("corrupt.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    for (const std::string& path : {dir.file("missing.png"), dir.file("corrupt.png")}) {
        // Cleared for each file, so that the count of one below holds for each and not for the two
        // together.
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
    // The text of the line shows that the check of the chunks refused the file, not some later
    // step of decoding.
    EXPECT_EQ(logLinesWith("chunks run past its end"), 1);
}

TEST_F(TextureTest, DecodingGivesThePixelsOfSdlsOwnConversion) {
    // Pictures of 32-bit pixels are rearranged where they lie, others copied: both must give what
    // SDL's conversion gives, texel for texel.
    const auto paint = [](int x, int y) {
        // The casts wrap modulo 256, which spreads the values: at x = 22 red is 814, stored as 46.
        // Alpha falls from 255 to 57 across the row, so a mix-up of channels or a lost alpha
        // shows.
        return Color4B{static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 59),
                       static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(255 - x * 9)};
    };
    const std::string files[] = {
        savePicture(dir, "rgba.png", 23, 17, paint),
        savePicture(dir, "opaque.png", 23, 17,
                    [&](int x, int y) {
                        // The same colours with full alpha, for the case of a picture without
                        // transparency.
                        Color4B c = paint(x, y);
                        c.a = 255;
                        return c;
                    }),
        savePicture(dir, "photo.jpg", 23, 17, paint),
        std::string(GLINTMERE_FIXTURE_DIR) + "/services/palette.png",
        std::string(GLINTMERE_FIXTURE_DIR) + "/services/rgba16.png",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string error;
        const SurfacePtr decoded = Texture::decodeFile(file, error);
        ASSERT_TRUE(decoded) << error;
        // The reference is loaded from the file separately and converted by SDL, so it shares no
        // pixels with the decoded surface.
        const SurfacePtr loaded(IMG_Load(file.c_str()));
        const SurfacePtr reference(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        // Format and size must agree before the bytes are compared, or the comparison would mean
        // nothing and could read past a row.
        ASSERT_EQ(decoded->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
        ASSERT_EQ(decoded->w, reference->w);
        ASSERT_EQ(decoded->h, reference->h);
        for (int y = 0; y < decoded->h; ++y) {
            // Rows are stepped by each surface's own pitch, which may be more than the width
            // needs; only the 23 * 4 = 92 bytes of texels are compared, since padding has no
            // defined content.
            const auto* got = static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch;
            const auto* want = static_cast<const Uint8*>(reference->pixels) + y * reference->pitch;
            ASSERT_EQ(std::memcmp(got, want, static_cast<std::size_t>(decoded->w) * 4), 0) << "row " << y;
        }
    }
}

TEST_F(TextureTest, AFilesTextureLetsItsPixelsGoAndDecodesThemAgain) {
    const std::string path = savePicture(dir, "again.png", 6, 5, [](int x, int y) {
        return Color4B{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 50), 7, 255};
    });
    const RefPtr<Texture> texture(Texture::createWithFile(path));
    ASSERT_TRUE(texture);
    const Color4B before = texture->pixelAt(5, 4);
    // Four bytes for each of the 30 texels: 120.
    EXPECT_EQ(texture->residentBytes(), 6u * 5u * 4u);
    EXPECT_TRUE(texture->releasePixels());
    EXPECT_FALSE(texture->isResident());
    EXPECT_EQ(texture->residentBytes(), 0u);
    EXPECT_EQ(texture->getContentSize(), Size(6, 5)) << "the size stays known";
    // Opacity is remembered like the size, as there are no pixels left to look at.
    EXPECT_TRUE(texture->isOpaque());
    EXPECT_TRUE(texture->restorePixels());
    EXPECT_EQ(texture->pixelAt(5, 4), before);

    // A picture from memory has no file to come back from, so it keeps its pixels.
    const RefPtr<Texture> text(Texture::createWithSurface(makePicture(2, 2, solid(kRed)), "text"));
    EXPECT_FALSE(text->releasePixels());
    EXPECT_TRUE(text->isResident());

    // A file that cannot be decoded any more: no pixels, one line, and no second try.
    texture->releasePixels();
    // The temporary stream closes at the end of this statement, so the new content is in the file
    // before restorePixels reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "no longer a picture";
    Log::clearRecent();
    EXPECT_FALSE(texture->restorePixels());
    EXPECT_FALSE(texture->restorePixels());
    EXPECT_EQ(logLinesWith("cannot load"), 1);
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
    // Full transparency has to survive the conversion; the colour under it is not checked.
    EXPECT_EQ(texture->pixelAt(1, 0).a, 0);
    // A null surface gives a null texture.
    EXPECT_EQ(Texture::createWithSurface(nullptr, "none"), nullptr);
}

}  // namespace
}  // namespace engine::testing
