// The special jewels as the game shows them, read back from the generated sheets: a thunder
// jewel's marks keep to the ends of its line, so the jewel's shape stays whole however it is
// turned; a bomb with its fuse and every frame of its spark stays inside its 72-pixel cell at the
// game's anchor; the multicolour jewel is a pinwheel of light and dark even in greyscale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/tools/assetgen/AssetTestSupport.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/draw/JewelArt.h"

namespace assetgen {
namespace {

const char* const kSpecialWords[kColorCount] = {"red",    "green", "aqua", "yellow",
                                                "violet", "white", "blue", "orange"};
const char* const kPlainWords[kColorCount] = {"red",    "green", "aqua", "yellow",
                                              "violet", "white", "blue", "dark_yellow"};

testing::Picture frame(const std::string& name) {
    std::optional<testing::Picture> picture = testing::sheetFrame(name);
    if (!picture) ADD_FAILURE() << name << " is not in the sheets";
    return picture.value_or(testing::Picture{});
}

// The plain jewel drawn at the size it has inside a thunder jewel, premultiplied like a page.
std::vector<std::uint32_t> plainJewelInsideThunder(int colour) {
    Canvas canvas(kJewelSize, kJewelSize);
    drawJewel(canvas.cr(), colour, 33, 33, kThunderRadius * kThunderGemShare);
    SurfacePtr surface = canvas.release();
    cairo_surface_flush(surface.get());
    const auto* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kJewelSize; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        pixels.insert(pixels.end(), row, row + kJewelSize);
    }
    return pixels;
}

int premultiplied(std::uint8_t channel, std::uint8_t alpha) { return (channel * alpha + 127) / 255; }

// The middle of a thunder jewel, 13 pixels either side of its centre along its line and its whole
// height across it, is the plain jewel untouched: no mark lies across the jewel's shape, and
// turned for a column the marks are at its top and bottom only.
TEST(SpecialJewels, ThunderMarksKeepToTheEndsOfTheLine) {
    constexpr int kMiddle = 13;
    for (int colour = 0; colour < kColorCount; ++colour) {
        const std::string name = std::string("jewel_thunder_") + kSpecialWords[colour] + ".png";
        SCOPED_TRACE(name);
        const testing::Picture thunder = frame(name);
        ASSERT_EQ(thunder.width, kJewelSize);
        const std::vector<std::uint32_t> plain = plainJewelInsideThunder(colour);
        int differing = 0;
        for (int y = 0; y < kJewelSize; ++y) {
            for (int x = 33 - kMiddle; x <= 33 + kMiddle; ++x) {
                const testing::Rgba p = thunder.at(x, y);
                const std::uint32_t q = plain[static_cast<std::size_t>(y * kJewelSize + x)];
                const int qa = static_cast<int>(q >> 24), qr = static_cast<int>((q >> 16) & 0xff),
                          qg = static_cast<int>((q >> 8) & 0xff), qb = static_cast<int>(q & 0xff);
                const bool same = std::abs(p.a - qa) <= 2 && std::abs(premultiplied(p.r, p.a) - qr) <= 2 &&
                                  std::abs(premultiplied(p.g, p.a) - qg) <= 2 &&
                                  std::abs(premultiplied(p.b, p.a) - qb) <= 2;
                differing += same ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << "pixels of a mark over the middle of the jewel";
        // And the marks are there, at both ends.
        for (int x : {3, kJewelSize - 4}) EXPECT_GT(thunder.at(x, 33).a, 200) << "no mark at x " << x;
    }
}

TEST(SpecialJewels, ThunderFlashesLeaveTheMiddleClear) {
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "anim_jewel_thunder_" + std::to_string(i) + ".png";
        SCOPED_TRACE(name);
        const testing::Picture overlay = frame(name);
        int strongest = 0;
        for (int y = 0; y < overlay.height; ++y) {
            for (int x = 33 - 11; x <= 33 + 11; ++x)
                strongest = std::max(strongest, static_cast<int>(overlay.at(x, y).a));
        }
        EXPECT_LE(strongest, 64);
    }
}

// The game centres a bomb's anchor, (0.4, 0.42) of its picture from the bottom left, in a 72-pixel
// cell, so every pixel it draws must lie within 36 pixels of the anchor either way; a pixel to spare
// keeps it off the board's frame in the last column and row.
TEST(SpecialJewels, BombsAndTheirSparksStayInsideTheirCell) {
    std::vector<std::string> names;
    for (const char* word : kSpecialWords) names.push_back(std::string("jewel_bomb_") + word + ".png");
    for (int i = 1; i <= 7; ++i) names.push_back("anim_jewel_bomb_" + std::to_string(i) + ".png");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const testing::Picture bomb = frame(name);
        ASSERT_GT(bomb.width, 0);
        const double anchorX = 0.4 * bomb.width, anchorY = (1 - 0.42) * bomb.height;
        int left = bomb.width, right = -1, top = bomb.height, bottom = -1;
        for (int y = 0; y < bomb.height; ++y) {
            for (int x = 0; x < bomb.width; ++x) {
                if (bomb.at(x, y).a == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_GE(left, anchorX - 35);
        EXPECT_LE(right, anchorX + 35);
        EXPECT_GE(top, anchorY - 35);
        EXPECT_LE(bottom, anchorY + 35);
        if (name.rfind("jewel_bomb_", 0) == 0) {
            // The body is centred on the anchor: it reaches as far left as it reaches down, give or
            // take its drop shadow.
            EXPECT_NEAR(anchorX - left, bottom - anchorY, 3.0);
        }
    }
}

// Around a ring between its star and its rim, the multicolour jewel is opaque all the way and its
// greyscale alternates between light and dark, a good part of its range of grey apart, at least
// eight times: a pinwheel. No plain jewel is both round there and a pinwheel, so it is told apart
// without colour.
int pinwheelSegments(const testing::Picture& picture, double radius) {
    std::vector<double> ring;
    for (int i = 0; i < 360; ++i) {
        const double angle = i * M_PI / 180;
        const testing::Rgba p = picture.get(static_cast<int>(std::lround(33 + radius * std::cos(angle))),
                                            static_cast<int>(std::lround(33 + radius * std::sin(angle))));
        if (p.a < 250) return 0;
        ring.push_back(testing::luminance(p));
    }
    std::vector<double> sorted = ring;
    std::sort(sorted.begin(), sorted.end());
    const double dark = sorted[sorted.size() / 4], light = sorted[sorted.size() * 3 / 4];
    if (light - dark < 0.25) return 0;
    // Hysteresis: a change counts only from clearly dark to clearly light or back.
    const double middle = (dark + light) / 2, margin = (light - dark) / 6;
    int changes = 0, state = 0;
    for (std::size_t i = 0; i < 2 * ring.size(); ++i) {
        const double l = ring[i % ring.size()];
        const int now = l > middle + margin ? 1 : (l < middle - margin ? -1 : 0);
        if (now != 0 && state != 0 && now != state && i >= ring.size()) ++changes;
        if (now != 0) state = now;
    }
    return changes;
}

TEST(SpecialJewels, TheMulticolourJewelIsAPinwheelInGreyscale) {
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "jewel_color_" + std::to_string(i) + ".png";
        EXPECT_GE(pinwheelSegments(frame(name), 22), 8) << name;
    }
    for (const char* word : kPlainWords) {
        const std::string name = std::string("jewel_") + word + ".png";
        EXPECT_LT(pinwheelSegments(frame(name), 22), 8) << name;
    }
}

}  // namespace
}  // namespace assetgen
