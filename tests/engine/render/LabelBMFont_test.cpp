/*
 * Checks labels drawn with a bitmap font, first by the content size computed from the text and
 * then by the colour of single pixels after a render. Glyph offsets, advances and kerning of a
 * small fixture font are known, so each expected size and position can be worked out by hand. The
 * remaining tests cover glyphs from two pages, characters the font lacks and a font that does not
 * load.
 */
#include "engine/render/LabelBMFont.h"

#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

// The fixture font: 'A' a white 6 x 10 block (x offset 1, y offset 2, advance 8), 'B' a red 5 x 8
// block (y offset 4, advance 6), kerning A-B -2, '.' a green 2 x 2 block, ' ' advance 4; line height 14.
const std::string kFont = kRenderFixtures + "font.fnt";

// The shared font and texture caches are emptied before the base class tears down, so nothing
// loaded here reaches the next test.
class LabelBMFontTest : public RenderTest {
protected:
    void TearDown() override {
        BitmapFont::clearLoadedFonts();
        TextureCache::shared().removeAllTextures();
        RenderTest::TearDown();
    }
};

TEST_F(LabelBMFontTest, ContentSizeFollowsTheGlyphs) {
    // Width is the widest line's sum of advances and kerning, and height is 14 per line. "A A"
    // gives 8 + 4 + 8 = 20; "AB\nA" gives the wider 12 and 2 x 14 = 28. Empty text has no height
    // either, not that of one line.
    const struct {
        const char* text;
        Size size;
    } cases[] = {
        {"A", Size(8, 14)},    {"AB", Size(12, 14)},  // 8 - 2 + 6
        {"BA", Size(14, 14)},                         // no kerning that way round
        {"A A", Size(20, 14)}, {"AB\nA", Size(12, 28)}, {"", Size(0, 0)},
    };
    // One label takes all the texts in turn, so a size left over from the text before would show;
    // the widths both grow and shrink along the table.
    LabelBMFont* label = LabelBMFont::create("", kFont);
    ASSERT_NE(label, nullptr);
    for (const auto& c : cases) {
        label->setString(c.text);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
    }
    EXPECT_TRUE(Log::recentLines().empty());
}

TEST_F(LabelBMFontTest, DrawsEachGlyphAtItsOffsetsAroundTheAnchor) {
    RefPtr<Scene> scene(Scene::create());
    LabelBMFont* label = LabelBMFont::create("AB", kFont);
    // The glyphs are only a few pixels large; scaling them up leaves room to sample clearly inside
    // and outside their edges.
    label->setScale(4);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 100);
    scene->addChild(label);
    render(*scene);
    // In the label's own space (y up, height 14): A covers x 1..7, y 2..12; B (pen 6) x 6..11, y 2..10.
    // Four times larger from (100, 100): A x 104..128, y 108..148; B x 124..144, y 108..140.
    EXPECT_COLOR_AT(kWhite, 110, 140);
    EXPECT_COLOR_AT(kWhite, 110, 112);
    EXPECT_COLOR_AT(kRed, 138, 130);
    EXPECT_COLOR_AT(kRed, 126, 112) << "B is drawn after A where they overlap";
    // The black samples sit just past the edges: left of A in the gap its x offset leaves, above
    // A, below A, above the shorter B, and right of B.
    EXPECT_COLOR_AT(kBlack, 102, 130);
    EXPECT_COLOR_AT(kBlack, 110, 150);
    EXPECT_COLOR_AT(kBlack, 110, 105);
    EXPECT_COLOR_AT(kBlack, 138, 145);
    EXPECT_COLOR_AT(kBlack, 147, 120);
}

TEST_F(LabelBMFontTest, CentredAnchorCentresTheText) {
    RefPtr<Scene> scene(Scene::create());
    LabelBMFont* label = LabelBMFont::create("A", kFont);
    label->setScale(10);
    // No anchor is set, so this relies on the default being the centre: 320 - 80 / 2 = 280 and 480
    // - 140 / 2 = 410.
    label->setPosition(320, 480);
    scene->addChild(label);
    render(*scene);
    // 80 x 140 from (280, 410); A covers x 290..350, y 430..530.
    EXPECT_COLOR_AT(kWhite, 292, 432);
    // The samples lie 2 units inside the glyph's edges and 3 units outside them, so a shift of a
    // few units in any direction fails.
    EXPECT_COLOR_AT(kWhite, 348, 528);
    EXPECT_COLOR_AT(kBlack, 287, 480);
    EXPECT_COLOR_AT(kBlack, 353, 480);
    EXPECT_COLOR_AT(kBlack, 320, 427);
    EXPECT_COLOR_AT(kBlack, 320, 533);
}

TEST_F(LabelBMFontTest, GlyphsFromTwoPages) {
    RefPtr<Scene> scene(Scene::create());
    LabelBMFont* label = LabelBMFont::create("AB", kRenderFixtures + "twopage.fnt");
    label->setAnchorPoint(Vec2(0, 0));
    label->setScale(2);
    label->setPosition(0, 0);
    scene->addChild(label);
    render(*scene);
    // At twice the size these points are (4, 5) and (13, 5) in the label's own space: one in the
    // white A, the other in the blue B, whose picture is on the second page.
    EXPECT_COLOR_AT(kWhite, 8, 10);
    EXPECT_COLOR_AT(kBlue, 26, 10);
}

TEST_F(LabelBMFontTest, MissingCharactersAreLeftOutWithOneLine) {
    LabelBMFont* label = LabelBMFont::create("AZZB", kFont);
    // The size equals that of "AB", 8 - 2 + 6 = 12, so the kerning between A and B applies even
    // across the characters left out.
    EXPECT_EQ(label->getContentSize(), Size(12, 14)) << "as if the missing characters were not there";
    // Two characters are missing here, but they share one line.
    EXPECT_EQ(logLinesWith("lacks characters"), 1);
}

// create() still gives a label, so callers need no null check for a bad font. It keeps its text
// but has no size, and a later setString changes only the text.
TEST_F(LabelBMFontTest, AFontThatCannotLoadLeavesAnEmptyLabel) {
    LabelBMFont* label = LabelBMFont::create("123", kRenderFixtures + "font_binary.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "123");
    EXPECT_EQ(label->getContentSize(), Size());
    label->setString("456");
    EXPECT_EQ(label->getString(), "456");
    RefPtr<Scene> scene(Scene::create());
    scene->addChild(label);
    // No pixel is checked; the point is that drawing a label without a font runs through.
    render(*scene);
}

}  // namespace
}  // namespace engine::testing
