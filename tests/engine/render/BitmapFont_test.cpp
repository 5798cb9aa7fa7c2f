/*
 * Loads bitmap font descriptions from fixture files and from text built in place, then checks the
 * metrics, glyphs, kerning and pages that BitmapFont reports. Problems fall into two groups: a
 * fault in the description as a whole gives no font and a reason, while a glyph that lies outside
 * its page costs only that glyph and a log line. Loaded fonts and textures stay in shared caches,
 * so the fixture class empties these after each test.
 */
#include "engine/render/BitmapFont.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

// Builds on the plain gtest class, as these tests need neither a scene nor running frames.
class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearRecent();
    }
    void TearDown() override {
        // load() hands out the same font again for the same path, so without this a later test
        // would get the earlier object and none of the log lines that reading the file produces.
        BitmapFont::clearLoadedFonts();
        TextureCache::shared().removeAllTextures();
        // No test here steps frames, so the pool is drained by hand to let go of objects still
        // waiting in it.
        AutoreleasePool::shared().drain();
        Log::setEcho(true);
    }
};

TEST_F(BitmapFontTest, ReadsCommonPagesCharsAndKerning) {
    BitmapFont* font = BitmapFont::load(kRenderFixtures + "font.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), 14);
    EXPECT_EQ(font->getBase(), 11);
    EXPECT_EQ(font->pageCount(), 1u);
    EXPECT_EQ(font->page(0)->getContentSize(), Size(32, 16));
    EXPECT_EQ(font->glyphCount(), 4u);
    const BitmapFont::Glyph* b = font->glyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 8);
    EXPECT_EQ(b->width, 5);
    EXPECT_EQ(b->height, 8);
    EXPECT_EQ(b->yOffset, 4);
    EXPECT_EQ(b->xAdvance, 6);
    // A character the font does not have gives a null glyph, which callers must check for.
    EXPECT_EQ(font->glyph('Z'), nullptr);
    // Kerning belongs to an ordered pair: A then B moves closer by 2, while B then A has no entry
    // and gives 0.
    EXPECT_EQ(font->kerning('A', 'B'), -2);
    EXPECT_EQ(font->kerning('B', 'A'), 0);
    EXPECT_EQ(BitmapFont::load(kRenderFixtures + "font.fnt"), font) << "loaded once";
    // A sound font loads without a single log line.
    EXPECT_TRUE(Log::recentLines().empty());
}

TEST_F(BitmapFontTest, GlyphsMaySpreadOverSeveralPages) {
    BitmapFont* font = BitmapFont::load(kRenderFixtures + "twopage.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->pageCount(), 2u);
    // The page number stored in a glyph is the index to pass to page(); the blue pixel below
    // proves that the second image was really loaded there.
    EXPECT_EQ(font->glyph('B')->page, 1);
    EXPECT_EQ(font->page(1)->pixelAt(3, 3), kBlue);
}

// The file is relative to kRenderFixtures; the reason is a part of the expected log line.
struct BrokenFont {
    const char* file;
    const char* reason;
};

class BrokenFontTest : public BitmapFontTest, public ::testing::WithParamInterface<BrokenFont> {};

TEST_P(BrokenFontTest, GivesNoFontAndALineNamingTheProblem) {
    EXPECT_EQ(BitmapFont::load(kRenderFixtures + GetParam().file), nullptr);
    // The prefix is counted apart from the reason: there must be one bitmap font line in all, and
    // one line that names the problem.
    EXPECT_EQ(logLinesWith(std::string("BITMAP FONT: ")), 1);
    EXPECT_EQ(logLinesWith(GetParam().reason), 1)
        << (Log::recentLines().empty() ? "" : Log::recentLines().back());
}

// Where the fault sits on one line of the file, the expected reason can include its line number.
// The last case has no file to read, so its reason is just the file name.
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenFontTest,
                         ::testing::Values(BrokenFont{"font_no_common.fnt", "before the common line"},
                                           BrokenFont{"font_bad_number.fnt", "line 5: char without"},
                                           BrokenFont{"font_missing_page.fnt",
                                                      "font_gone.png cannot be loaded"},
                                           BrokenFont{"font_page_out_of_range.fnt", "page id outside"},
                                           BrokenFont{"font_unterminated_quote.fnt", "line 3: not a list"},
                                           BrokenFont{"font_binary.fnt", "binary"},
                                           BrokenFont{"no_such_font.fnt", "no_such_font.fnt"}));

// 46 is the code of '.'. The font stays usable without that glyph, and 'A' is there to prove it.
TEST_F(BitmapFontTest, AGlyphOutsideItsPageIsLeftOutWithALine) {
    BitmapFont* font = BitmapFont::load(kRenderFixtures + "font_glyph_outside.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyph('.'), nullptr);
    EXPECT_NE(font->glyph('A'), nullptr);
    EXPECT_EQ(logLinesWith("glyph 46 lies outside its page and is left out"), 1);
}

// The name becomes the test's suffix, and the placement is pasted as it stands into a char line.
struct FarGlyph {
    const char* name;
    const char* placement;
};

// Parameters print as their case name in test listings.
void PrintTo(const FarGlyph& c, std::ostream* os) { *os << c.name; }

// Sums that overflow 32 bits and wrapped round to a place inside the 32 x 16 page.
const FarGlyph kFarGlyphs[] = {
    {"XNearTheLimit", "x=2147483000 y=0 width=1000 height=2"},
    {"YNearTheLimit", "x=0 y=2147483000 width=2 height=1000"},
    {"WidestWidth", "x=1 y=0 width=2147483647 height=2"},
    {"TallestHeight", "x=0 y=1 width=2 height=2147483647"},
};

class FarGlyphTest : public BitmapFontTest, public ::testing::WithParamInterface<FarGlyph> {};

// Takes XNearTheLimit as an example: 2147483000 + 1000 is 2147484000, which is 353 above the
// largest 32-bit int. Wrapped, it becomes -2147483296, a right edge that would pass for one within
// the page's 32 pixels.
TEST_P(FarGlyphTest, IsRefusedWithoutOverflowing) {
    // Only the description is built here. The page image is a real fixture, found through the
    // directory passed to parse(). Glyph 66 is a good one placed after the bad one, to show that
    // reading goes on.
    const std::string text =
        std::string("common lineHeight=14 base=11 pages=1\npage id=0 file=\"font_0.png\"\n") + "char id=65 " +
        GetParam().placement + " xoffset=0 yoffset=0 xadvance=3\n" +
        "char id=66 x=8 y=0 width=5 height=8 xoffset=0 yoffset=4 xadvance=6\n";
    std::string error;
    BitmapFont* font = BitmapFont::parse(text, kRenderFixtures, error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->glyph('A'), nullptr);
    EXPECT_NE(font->glyph('B'), nullptr);
    EXPECT_EQ(logLinesWith("glyph 65 lies outside"), 1);
}

// gtest builds the test names from this function and accepts only letters, digits and underscores,
// each name once; new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, FarGlyphTest, ::testing::ValuesIn(kFarGlyphs),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Each text fails before a page image is needed, so the directory can be empty. The same error
// string serves all calls, and each must replace the message before it.
TEST_F(BitmapFontTest, ParsesTextWithoutPagesOfItsOwnDirectory) {
    std::string error;
    EXPECT_EQ(BitmapFont::parse("", "", error), nullptr);
    EXPECT_EQ(error, "no common line");
    EXPECT_EQ(BitmapFont::parse("common lineHeight=0 pages=1\n", "", error), nullptr);
    EXPECT_EQ(error, "line 1: no usable lineHeight");
    EXPECT_EQ(
        BitmapFont::parse("common lineHeight=10 pages=1\nchar id=65 x=0 y=0 width=-3 height=1 xoffset=0 "
                          "yoffset=0 xadvance=1\n",
                          "", error),
        nullptr);
    EXPECT_EQ(error, "line 2: negative char field");
    // A missing page line is known only once the text has ended, so this message carries no line
    // number.
    EXPECT_EQ(BitmapFont::parse("common lineHeight=10 pages=1\n", "", error), nullptr);
    EXPECT_EQ(error, "fewer page lines than pages");
}

}  // namespace
}  // namespace engine::testing
