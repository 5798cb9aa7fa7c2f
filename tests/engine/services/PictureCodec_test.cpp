/*
 * Checks the picture codec by saving generated pictures to a temporary directory and decoding them
 * again, and by feeding it bytes that it has to refuse. Pictures are RGBA, four bytes a pixel, row
 * by row. The refusal tests look at the error text as well as the result, so that a picture
 * refused for the wrong reason still fails. The limit tests show that a picture's size is held
 * against the caller's limits, and the saving tests also look for files left behind.
 */
#include "engine/services/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A picture whose every pixel differs, with the full range of alpha.
engine::Picture gradient(int width, int height) {
    // The divisions by width - 1 and height - 1 need both sides to be at least 2. They stretch red
    // and green over 0 to 255: with a width of 7, x = 1 gives 255 / 6 = 42 and x = 6 gives 255.
    engine::Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
            picture.pixels.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
            picture.pixels.push_back(static_cast<std::uint8_t>((x + y) * 7));
            picture.pixels.push_back(static_cast<std::uint8_t>((x * 31 + y * 17) % 256));
        }
    }
    return picture;
}

// A file that cannot be read gives an empty vector, so callers check the size before they index
// into it or use it as input.
Bytes fileBytes(const std::string& path) {
    const auto bytes = engine::FileUtils::shared().readFile(path);
    return bytes ? *bytes : Bytes{};
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty directory of
// its own, which is removed with the fixture.
class PictureCodecTest : public servicestest::ServicesTest {
protected:
    servicestest::TemporaryDirectory directory;
};

TEST_F(PictureCodecTest, APngRoundTripKeepsEveryPixelAndItsAlpha) {
    const engine::Picture original = gradient(7, 5);
    const std::string path = directory.file("picture.png");
    ASSERT_TRUE(engine::PictureCodec::savePng(original, path));

    const auto decoded = engine::PictureCodec::decodeFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 7);
    EXPECT_EQ(decoded->height, 5);
    // PNG is lossless, so the bytes have to be equal with no tolerance, alpha included.
    EXPECT_EQ(decoded->pixels, original.pixels);
}

TEST_F(PictureCodecTest, AJpegRoundTripKeepsTheColoursClosely) {
    // Smooth and opaque, as JPEG is meant for.
    engine::Picture original = gradient(32, 24);
    // The gradient's blue wraps round once x + y reaches 37 (37 * 7 = 259 becomes 3), which is a
    // sharp edge that JPEG would blur. A constant blue removes it, and alpha becomes 255 because
    // that is what a decoded JPEG comes back with.
    for (std::size_t i = 0; i < original.pixels.size(); i += 4) {
        original.pixels[i + 2] = 128;
        original.pixels[i + 3] = 255;
    }
    const std::string path = directory.file("picture.jpg");
    ASSERT_TRUE(engine::PictureCodec::saveJpeg(original, path, 95));

    const auto decoded = engine::PictureCodec::decodeFile(path);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 32);
    ASSERT_EQ(decoded->height, 24);
    // The loop below indexes both vectors by the original's size, so a shorter result has to stop
    // the test here.
    ASSERT_EQ(decoded->pixels.size(), original.pixels.size());
    long total = 0;
    int worst = 0;
    for (std::size_t i = 0; i < original.pixels.size(); ++i) {
        const int difference = std::abs(int(decoded->pixels[i]) - int(original.pixels[i]));
        total += difference;
        worst = std::max(worst, difference);
    }
    // The mean is taken over all 32 * 24 * 4 = 3072 components, so the summed difference has to
    // stay below 12288. Alpha counts in it too, though it should add nothing. The second bound
    // catches a single component that is far off, which the mean would hide.
    EXPECT_LT(double(total) / double(original.pixels.size()), 4.0);
    EXPECT_LT(worst, 48);
}

TEST_F(PictureCodecTest, ASavedJpegHoldsColourOnly) {
    // This gradient keeps its varying alpha, so the test shows what happens to transparency that
    // JPEG has no place for.
    const engine::Picture original = gradient(16, 16);
    const std::string path = directory.file("interstitial.jpg");
    ASSERT_TRUE(engine::PictureCodec::save(original, path));

    const Bytes bytes = fileBytes(path);
    ASSERT_GE(bytes.size(), 3u);
    // FF D8 is the marker that starts a JPEG file.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    // SDL_image loads the file directly here, because the codec's own result is RGBA whatever the
    // file holds and could not show the stored format.
    SDL_Surface* surface = IMG_Load(path.c_str());
    ASSERT_NE(surface, nullptr) << IMG_GetError();
    EXPECT_FALSE(SDL_ISPIXELFORMAT_ALPHA(surface->format->format))
        << SDL_GetPixelFormatName(surface->format->format);
    EXPECT_EQ(surface->format->BytesPerPixel, 3);
    SDL_FreeSurface(surface);

    const auto decoded = engine::PictureCodec::decodeFile(path);
    ASSERT_TRUE(decoded);
    // Alpha is the fourth byte of a pixel, so the walk starts at index 3 and goes on in steps of
    // 4.
    for (std::size_t i = 3; i < decoded->pixels.size(); i += 4) ASSERT_EQ(decoded->pixels[i], 255) << i;
}

// A file name and the first byte expected in the file saved under it: 0xFF begins a JPEG and 0x89
// a PNG.
struct EndingCase {
    const char* file;
    std::uint8_t magic;
};

TEST_F(PictureCodecTest, SaveChoosesTheFormatByTheEnding) {
    const engine::Picture picture = gradient(4, 4);
    // "b.JPEG" shows that upper case counts as well, and "d.jpg.png" that only the last ending
    // decides.
    for (const EndingCase& c : {EndingCase{"a.jpg", 0xFF}, EndingCase{"b.JPEG", 0xFF},
                                EndingCase{"c.png", 0x89}, EndingCase{"d.jpg.png", 0x89}}) {
        const std::string path = directory.file(c.file);
        ASSERT_TRUE(engine::PictureCodec::save(picture, path)) << c.file;
        const Bytes bytes = fileBytes(path);
        ASSERT_FALSE(bytes.empty()) << c.file;
        EXPECT_EQ(bytes[0], c.magic) << c.file;
    }
    // Nothing but the pictures: the temporary files went into them.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 4);
}

TEST_F(PictureCodecTest, TheFormatIsDetectedFromTheBytes) {
    // Three pixels of 3 bytes make a 9-byte row, which BMP pads to 12, so the odd width also has
    // the decoder step over padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 10, 200, 30));
    const std::string bmp = directory.file("picture.jpg");  // A misleading name changes nothing.
    ASSERT_EQ(SDL_SaveBMP(surface, bmp.c_str()), 0);
    SDL_FreeSurface(surface);

    // Only the bytes are passed on, so the codec has nothing but their content to go by.
    const auto decoded = engine::PictureCodec::decode(fileBytes(bmp));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    // The source has no alpha, so the decoder has to fill in 255. The outer brackets keep the
    // commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((Bytes(decoded->pixels.begin(), decoded->pixels.begin() + 4)), (Bytes{10, 200, 30, 255}));
}

TEST_F(PictureCodecTest, SixteenBitComponentsAreDecodedToEight) {
    const auto decoded =
        engine::PictureCodec::decodeFile(std::string(GLINTMERE_FIXTURE_DIR) + "/services/rgba16.png");
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 2);
    ASSERT_EQ(decoded->height, 2);
    const Bytes expected = {0x12, 0xFF, 0x00, 0xFF, 0x80, 0x40, 0x20, 0x80,
                            0x00, 0x00, 0x00, 0x00, 0xFE, 0x7F, 0x00, 0xC0};
    ASSERT_EQ(decoded->pixels.size(), expected.size());
    // A tolerance of 1 allows both ways of going from 16 to 8 bits, rounding or dropping the low
    // byte.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(decoded->pixels[i], expected[i], 1) << i;
}

TEST_F(PictureCodecTest, APaletteWithTransparencyGivesRgba) {
    const auto decoded =
        engine::PictureCodec::decodeFile(std::string(GLINTMERE_FIXTURE_DIR) + "/services/palette.png");
    ASSERT_TRUE(decoded);
    // Three pixels: opaque red, green at alpha 128, and blue at alpha 0, whose colour has to
    // survive although it cannot be seen.
    EXPECT_EQ(decoded->pixels, (Bytes{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}));
}

// The bytes come from a function so that they are made when the test runs. The table itself is
// built before main, too early for cases that save a picture through the codec.
struct GarbageCase {
    const char* name;
    std::function<Bytes()> bytes;
};

// Parameters print as their case name in test listings.
void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

// The file is read into the return value before `scratch` goes out of scope and removes it. A
// failed save gives an empty vector.
Bytes validPng() {
    engine::Picture picture = gradient(8, 8);
    servicestest::TemporaryDirectory scratch;
    if (!engine::PictureCodec::savePng(picture, scratch.file("p.png"))) return {};
    return fileBytes(scratch.file("p.png"));
}

const GarbageCase kGarbage[] = {
    {"Empty", [] { return Bytes{}; }},
    {"Text",
     [] {
         const std::string text = "<html>503 Service Unavailable</html>";
         return Bytes(text.begin(), text.end());
     }},
    {"Noise",
     [] {
         // A linear congruential generator with a fixed seed, so the noise is the same on every
         // run. Unsigned overflow wraps as the sequence needs, and the top byte is used because
         // the low bits repeat after short periods. The first byte is 211.
         Bytes noise(4096);
         std::uint32_t state = 12345;
         for (auto& b : noise) b = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
         return noise;
     }},
    {"TruncatedPng",
     [] {
         Bytes png = validPng();
         // The signature and the IHDR chunk take 33 bytes, so the size can still be read and the
         // cut comes after it. The minimum keeps resize from padding a shorter input with zeros.
         png.resize(std::min<std::size_t>(png.size(), 60));
         return png;
     }},
    {"PngHeaderThenNoise",
     [] {
         Bytes png = validPng();
         // The first 40 bytes stay, which covers the signature and the whole IHDR chunk. Byte 40
         // becomes 40 * 37 = 1480, stored as 200.
         for (std::size_t i = 40; i < png.size(); ++i) png[i] = static_cast<std::uint8_t>(i * 37);
         return png;
     }},
    {"JpegMarkerOnly", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}; }},
};

class PictureCodecGarbage : public PictureCodecTest, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(PictureCodecGarbage, IsAnErrorWithAReason) {
    const Bytes bytes = GetParam().bytes();
    // Starts empty, so a text found afterwards can only come from the decoder.
    std::string error;
    const auto decoded = engine::PictureCodec::decode(bytes, &error);
    EXPECT_FALSE(decoded);
    EXPECT_NE(error, "");
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PictureCodecGarbage, ::testing::ValuesIn(kGarbage),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A picture of one colour, saved in `format` ("png", "jpg" or "bmp").
Bytes savedPicture(const std::string& format, int width, int height) {
    // The size is multiplied as size_t, not int. The round brackets choose the vector constructor
    // that takes a count and a value, so all the bytes, alpha included, are 200.
    engine::Picture picture{
        width, height, Bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 200)};
    servicestest::TemporaryDirectory scratch;
    const std::string path = scratch.file("picture." + format);
    if (format == "bmp") {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
        if (surface == nullptr) return {};
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 200, 200));
        const int saved = SDL_SaveBMP(surface, path.c_str());
        // The surface is freed before the result is looked at, so a failed save does not leak it.
        SDL_FreeSurface(surface);
        if (saved != 0) return {};
    } else if (!engine::PictureCodec::save(picture, path)) {
        return {};
    }
    return fileBytes(path);
}

// One picture size, and whether the codec takes it when the caller gives no limits.
struct LimitCase {
    const char* name;
    const char* format;
    int width;
    int height;
    bool fitsTheDefault;
};

// Parameters print as their case name in test listings.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// The default limit is 4096 on either side and is itself allowed. The other side is kept small, so
// even the largest of these, 8 x 4097, needs only 131104 bytes when decoded.
const LimitCase kLimitCases[] = {
    {"PngAtTheLimit", "png", 4096, 1, true},  {"PngOneWider", "png", 4097, 1, false},
    {"JpegAtTheLimit", "jpg", 8, 4096, true}, {"JpegOneTaller", "jpg", 8, 4097, false},
    {"BmpOneWider", "bmp", 4097, 1, false},   {"BmpOneTaller", "bmp", 1, 4097, false},
};

class PictureCodecLimit : public PictureCodecTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PictureCodecLimit, APictureBeyondTheLimitsIsRefusedAndWiderLimitsTakeIt) {
    const LimitCase& c = GetParam();
    const Bytes bytes = savedPicture(c.format, c.width, c.height);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    const auto decoded = engine::PictureCodec::decode(bytes, &error);
    EXPECT_EQ(decoded.has_value(), c.fitsTheDefault) << error;
    if (!c.fitsTheDefault) {
        EXPECT_NE(error.find("more than 4096 x 4096"), std::string::npos) << error;
    }

    // The same bytes pass under wider limits, which shows that the refusal above was about size
    // and not about a bad file.
    const auto wider = engine::PictureCodec::decode(bytes, &error, engine::PictureLimits{8192, 8192});
    ASSERT_TRUE(wider) << error;
    EXPECT_EQ(wider->width, c.width);
    EXPECT_EQ(wider->height, c.height);
    // One less than the picture's own side has to refuse it, for width and height separately. For
    // a picture 1 pixel wide this makes the limit 0, which therefore has to refuse too and not
    // mean "no limit".
    EXPECT_FALSE(engine::PictureCodec::decode(bytes, &error, engine::PictureLimits{c.width - 1, 8192}));
    EXPECT_FALSE(engine::PictureCodec::decode(bytes, &error, engine::PictureLimits{8192, c.height - 1}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureCodecLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A few hundred bytes that claim 50000 x 50000 pixels (10 GB decoded) are refused from the header.
TEST_F(PictureCodecTest, ASmallFileClaimingAHugePictureIsRefusedBeforeDecoding) {
    Bytes png = savedPicture("png", 4, 4);
    ASSERT_GE(png.size(), 24u);
    // In a PNG the width is at byte 16 and the height at byte 20, after the 8-byte signature and
    // the IHDR chunk's length and type. Both are big-endian, and 00 00 C3 50 is 50000. The chunk's
    // checksum is left as it was, so the size in the error text matters: it tells this refusal
    // from one for a bad checksum.
    for (std::size_t at : {16u, 20u}) {
        png[at] = 0;
        png[at + 1] = 0;
        png[at + 2] = 0xC3;
        png[at + 3] = 0x50;
    }
    std::string error;
    EXPECT_FALSE(engine::PictureCodec::decode(png, &error));
    EXPECT_NE(error.find("50000 x 50000"), std::string::npos) << error;
}

// Found by fuzzing: an IDAT chunk whose length runs past the end of the file had the PNG decoder go
// round for ever.
TEST_F(PictureCodecTest, APngWhoseChunkRunsPastItsEndIsRefusedAtOnce) {
    const Bytes bytes = fileBytes(std::string(GLINTMERE_FIXTURE_DIR) + "/services/png_chunk_past_end.png");
    ASSERT_FALSE(bytes.empty());
    std::string error;
    EXPECT_FALSE(engine::PictureCodec::decode(bytes, &error));
    EXPECT_NE(error.find("chunks run past its end"), std::string::npos) << error;

    Bytes whole = savedPicture("png", 3, 3);
    // The uncut file has to decode first, so that the refusal below can only come from the cut.
    ASSERT_TRUE(engine::PictureCodec::decode(whole));
    // An IEND chunk has no data: 4 bytes of length, 4 of type and 4 of checksum make the 12. The
    // chunks that remain are whole, yet a file without its end mark is refused all the same.
    whole.resize(whole.size() - 12);  // without its IEND chunk
    EXPECT_FALSE(engine::PictureCodec::decode(whole, &error));
    EXPECT_NE(error.find("chunks run past its end"), std::string::npos) << error;
}

// Found by fuzzing: 58 bytes of GIF had the decoder allocate 2 GB for an image found further in. A GIF's
// header does not bound what its decoder allocates, so GIF is not decoded.
TEST_F(PictureCodecTest, AGifIsNotDecoded) {
    const Bytes gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x01, 0x00, 0x00, 0x08,
                       0x2c, 0x2c, 0x00, 0x00, 0x00, 0x01, 0xa3, 0x00, 0x00, 0x00, 0x01, 0x00,
                       0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x49, 0x46, 0x62, 0x80, 0x00, 0xf9,
                       0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x23,
                       0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x23, 0x00, 0x00, 0x00};
    std::string error;
    EXPECT_FALSE(engine::PictureCodec::decode(gif, &error));
    // The refusal has to be for the format itself, so the text is checked and not just the
    // failure.
    EXPECT_NE(error.find("known format"), std::string::npos) << error;
}

TEST_F(PictureCodecTest, AFormatWhoseSizeCannotBeReadFirstIsRefused) {
    // A little-endian TIFF header that points to an empty directory at byte 8. It holds no image
    // size at all.
    const Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
    std::string error;
    EXPECT_FALSE(engine::PictureCodec::decode(tiff, &error));
    EXPECT_NE(error.find("known format"), std::string::npos) << error;
}

TEST_F(PictureCodecTest, AnInconsistentPictureOrAMissingFolderIsNotSaved) {
    engine::Picture shortPixels = gradient(4, 4);
    // A 4 x 4 picture needs 64 bytes, so a saver that trusted width and height would read past
    // these 10.
    shortPixels.pixels.resize(10);
    EXPECT_FALSE(engine::PictureCodec::saveJpeg(shortPixels, directory.file("short.jpg")));
    EXPECT_FALSE(engine::PictureCodec::savePng(engine::Picture{}, directory.file("empty.png")));
    EXPECT_FALSE(engine::PictureCodec::save(gradient(4, 4), directory.file("no/such/folder/a.jpg")));
    // Covers temporary files too: a failed save may leave nothing behind, nor make the missing
    // folders.
    EXPECT_TRUE(fs::is_empty(directory.path()));
}

TEST_F(PictureCodecTest, SavingOverAnOlderPictureReplacesIt) {
    const std::string path = directory.file("icon.jpg");
    servicestest::writeText(path, "an older, broken download");
    ASSERT_TRUE(engine::PictureCodec::save(gradient(5, 5), path));
    // The old text is no picture, so decoding succeeds only if the new file took its place.
    const auto decoded = engine::PictureCodec::decodeFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 5);
}

}  // namespace
