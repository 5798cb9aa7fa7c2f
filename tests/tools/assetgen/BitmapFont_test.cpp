// The generated bitmap fonts: readable BMFont files whose glyphs lie in their decodable page,
// hold every character the game prints, and carry their jewel's colour.

#include "tools/assetgen/BitmapFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/tools/assetgen/AssetTestSupport.h"
#include "tools/assetgen/BmFontReader.h"

namespace assetgen {
namespace {

TEST(GeneratedFonts, EveryFontReadsAndItsGlyphsLieInItsPage) {
    for (const ManifestEntry* entry : testing::realManifest().ofKind(AssetKind::Font)) {
        SCOPED_TRACE(entry->name);
        std::string error;
        const auto font = readBmFont(testing::assetPath(entry->name), error);
        ASSERT_TRUE(font) << error;
        // Stops the test here on an empty list, because the first page name is indexed just below.
        ASSERT_EQ(font->pageFiles.size(), 1u);
        EXPECT_EQ(font->pages, 1);
        EXPECT_EQ(font->pageFiles[0], pageFileName(*entry));
        const auto page = testing::decodePicture(testing::assetPath(font->pageFiles[0]));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->width, font->scaleW);
        EXPECT_EQ(page->height, font->scaleH);
        EXPECT_GT(font->base, 0);
        EXPECT_GE(font->lineHeight, font->base);
        // The printable ASCII range, from space to tilde; a gap is reported by its code and the
        // loop goes on to the next one.
        for (int code = 32; code <= 126; ++code) EXPECT_TRUE(font->chars.count(code)) << "no glyph " << code;
        for (const auto& [code, c] : font->chars) {
            EXPECT_EQ(c.page, 0);
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            // The right and bottom edges are exclusive, so a glyph at x 60 that is 4 wide still
            // fits a page 64 wide.
            EXPECT_LE(c.x + c.width, font->scaleW) << code;
            EXPECT_LE(c.y + c.height, font->scaleH) << code;
            EXPECT_GT(c.xadvance, 0) << code;
            // Glyphs stay within the line: nothing above its top, nothing far below.
            if (c.height > 0) {
                EXPECT_GE(c.yoffset, 0) << code;
                // With a line height of 40 a descender may reach down to 48; a glyph at offset 30
                // may then be at most 18 high.
                EXPECT_LE(c.yoffset + c.height, font->lineHeight + 8) << code;
            }
        }
    }
}

// True as soon as one pixel of the glyph's rectangle is more than about half opaque, so a faint
// smear does not count as drawn. The rectangle must lie inside the page, because at() checks no
// bounds. An empty rectangle gives false.
bool glyphHasInk(const testing::Picture& page, const BmChar& c) {
    for (int y = c.y; y < c.y + c.height; ++y) {
        for (int x = c.x; x < c.x + c.width; ++x) {
            if (page.at(x, y).a > 128) return true;
        }
    }
    return false;
}

TEST(GeneratedFonts, HoldEveryCharacterTheGamePrints) {
    struct Case {
        const char* font;
        const char* text;
    };
    // The four word fonts are listed with their own text; the loop below then adds the ten digits
    // for all fonts of the manifest, so a word font that is in the manifest is checked twice, once
    // per text.
    std::vector<Case> cases = {{"scorex2.fnt", "SCORE x2"},
                               {"popup_level_txt.fnt", "LEVEL:"},
                               {"popup_score_txt.fnt", "SCORE:"},
                               {"popup_best_txt.fnt", "BEST:"}};
    for (const ManifestEntry* entry : testing::realManifest().ofKind(AssetKind::Font)) {
        // The stored pointer stays valid because the entry belongs to the manifest that
        // realManifest() keeps in a static.
        cases.push_back({entry->name.c_str(), "0123456789"});
    }
    for (const Case& c : cases) {
        std::string error;
        const auto font = readBmFont(testing::assetPath(c.font), error);
        ASSERT_TRUE(font) << error;
        const auto page = testing::decodePicture(testing::assetPath(font->pageFiles[0]));
        ASSERT_TRUE(page);
        for (const char* p = c.text; *p != 0; ++p) {
            // Glyphs are keyed by character code; the cast keeps the code from being negative
            // where char is signed.
            const auto found = font->chars.find(static_cast<unsigned char>(*p));
            ASSERT_NE(found, font->chars.end()) << c.font << " has no '" << *p << "'";
            // A space has nothing to draw, so it is only asked to move the pen on.
            if (*p == ' ') {
                EXPECT_GT(found->second.xadvance, 0);
            } else {
                EXPECT_TRUE(glyphHasInk(*page, found->second))
                    << c.font << " draws nothing for '" << *p << "'";
            }
        }
    }
}

TEST(GeneratedFonts, ScoreFontsTakeTheColourOfTheirJewel) {
    // The brightest third of the digits' pixels is the fill; its channels tell the colour.
    struct Case {
        const char* word;
        // Gets the mean channels on the 0 to 255 scale. The lambdas below capture nothing, which
        // lets them convert to this plain function pointer.
        bool (*matches)(double r, double g, double b);
    };
    // The rules compare channels with each other rather than with exact colours, so shades may
    // vary. A mean of (200, 150, 40) passes as dark_yellow, since 200 > 180 and 150 > 100, but not
    // as yellow, where red and green must differ by less than 40.
    const Case cases[] = {
        {"red", [](double r, double g, double b) { return r > g + 60 && r > b + 60; }},
        {"green", [](double r, double g, double b) { return g > r + 60 && g > b + 60; }},
        {"aqua", [](double r, double g, double b) { return g > r + 60 && b > r + 60; }},
        {"yellow",
         [](double r, double g, double b) { return r > b + 60 && g > b + 60 && std::abs(r - g) < 40; }},
        {"violet", [](double r, double g, double b) { return r > g + 40 && b > g + 60; }},
        {"white",
         [](double r, double g, double b) {
             // The weakest channel decides: (230, 240, 250) passes, while a bright but tinted
             // (255, 255, 180) does not.
             return std::min({r, g, b}) > 200;
         }},
        {"blue", [](double r, double g, double b) { return b > r + 60 && b > g + 40; }},
        {"dark_yellow", [](double r, double g, double b) { return r > g + 30 && g > b + 60; }},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("score_") + c.word + ".fnt";
        std::string error;
        const auto font = readBmFont(testing::assetPath(name), error);
        ASSERT_TRUE(font) << error;
        const auto page = testing::decodePicture(testing::assetPath(font->pageFiles[0]));
        ASSERT_TRUE(page);
        std::vector<testing::Rgba> ink;
        for (char digit = '0'; digit <= '9'; ++digit) {
            // at() throws when the font lacks the digit, which fails the test instead of quietly
            // leaving that digit out of the sample.
            const BmChar& g = font->chars.at(digit);
            for (int y = g.y; y < g.y + g.height; ++y) {
                for (int x = g.x; x < g.x + g.width; ++x) {
                    // Partly transparent pixels, such as smoothed edges, are left out so that they
                    // cannot shift the mean.
                    if (page->at(x, y).a == 255) ink.push_back(page->at(x, y));
                }
            }
        }
        ASSERT_FALSE(ink.empty()) << name;
        // Brightest first by the plain sum of the channels, so the fill comes before a darker
        // outline or shadow.
        std::sort(ink.begin(), ink.end(), [](const testing::Rgba& a, const testing::Rgba& b) {
            return a.r + a.g + a.b > b.r + b.g + b.b;
        });
        double r = 0, g = 0, b = 0;
        // At least one pixel, so the division below is never by zero: 2 pixels would give 2 / 3 =
        // 0 but count as 1, and 10 give 3.
        const std::size_t count = std::max<std::size_t>(1, ink.size() / 3);
        for (std::size_t i = 0; i < count; ++i) {
            r += ink[i].r;
            g += ink[i].g;
            b += ink[i].b;
        }
        r /= static_cast<double>(count);
        g /= static_cast<double>(count);
        b /= static_cast<double>(count);
        EXPECT_TRUE(c.matches(r, g, b)) << name << " fill is " << r << "," << g << "," << b;
    }
}

TEST(BmFontReader, BrokenFilesGiveAnErrorNotACrash) {
    const testing::TemporaryFolder folder;
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"info face=\"x\"\nchars count=0\n", "no common or page line"},
        {"common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\nchar id=65 "
         "x=zero\n",
         "line 3"},
        {"common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=1 file=\"a.png\"\n", "line 2"},
        {"common lineHeight=10\n", "line 1"},
        {"bogus line\n", "line 1"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.path() + "/broken.fnt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it. Opening it again for the next case truncates the
        // old text.
        std::ofstream(path) << c.text;
        std::string error;
        EXPECT_FALSE(readBmFont(path, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace assetgen
