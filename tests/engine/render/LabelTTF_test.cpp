/*
 * Checks labels drawn with a system typeface. The exact pixels depend on that typeface, so the
 * tests measure where lit pixels lie and compare the bounds with ranges and tolerances. The helper
 * inkIn scans a rectangle of the rendered picture for white or red text, and the tests use it
 * after each render to check wrapping, centring, cutting at the box, colour and opacity. Sizes and
 * the fallback for an unknown font are checked without rendering.
 */
#include "engine/render/LabelTTF.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

class LabelTTFTest : public RenderTest {
protected:
    // The design-space bounds of the pixels brighter than half in the given design rectangle.
    struct Ink {
        // While this is false, the four edges below mean nothing; tests check it before they use
        // them.
        bool any = false;
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    // Samples the area one unit apart, without its far edges, so a render must come first. The
    // result holds positions of lit pixels: a single pixel gives equal left and right edges.
    [[nodiscard]] Ink inkIn(Rect area, bool redOnly = false) const {
        Ink ink;
        for (float y = area.origin.y; y < area.origin.y + area.size.height; y += 1) {
            for (float x = area.origin.x; x < area.origin.x + area.size.width; x += 1) {
                const Color4B c = at(x, y);
                // White text needs red and green both bright, red text needs green dark, so
                // neither search picks up the other colour.
                const bool lit = redOnly ? (c.r > 128 && c.g < 64) : (c.r > 128 && c.g > 128);
                if (!lit) continue;
                // The first lit pixel sets all four edges. Starting from the zeros instead would
                // leave left and bottom stuck at 0, since min could never raise them.
                if (!ink.any) ink = {true, x, x, y, y};
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
            }
        }
        return ink;
    }
};

TEST_F(LabelTTFTest, WrapsAndCentresTextInItsBox) {
    RefPtr<Scene> scene(Scene::create());
    const std::string text = "Are you sure to exit? Your progress will be saved.";
    LabelTTF* label = LabelTTF::create(text, "Arial", 40, Size(510, 200), TextAlignment::Center);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), text);
    EXPECT_EQ(label->getContentSize(), Size(510, 200));
    // With the default centred anchor the box reaches 255 to each side of 320 and 100 above and
    // below 490.
    label->setPosition(320, 490);
    scene->addChild(label);
    render(*scene);

    // The scan covers more than the box on all sides, so text spilling out of it would be found
    // and fail the checks below.
    const Ink ink = inkIn(Rect(0, 300, 640, 380));
    ASSERT_TRUE(ink.any);
    // Inside the box (65..575 by 390..590), wrapped to more than one line, centred both ways.
    EXPECT_GE(ink.left, 65);
    EXPECT_LE(ink.right, 575);
    EXPECT_GE(ink.bottom, 390);
    EXPECT_LE(ink.top, 590);
    EXPECT_GT(ink.top - ink.bottom, 60) << "two lines or more";
    EXPECT_GT(ink.right - ink.left, 300);
    EXPECT_NEAR((ink.left + ink.right) / 2, 320, 6);
    // The vertical tolerance is wider because ascenders and descenders don't fill the lines
    // evenly.
    EXPECT_NEAR((ink.bottom + ink.top) / 2, 490, 12);
    // getTextRect() measures the wrapped text, while the content size stays that of the box.
    EXPECT_GT(label->getTextRect().size.width, 300);
    EXPECT_LE(label->getTextRect().size.width, 510);
}

// With no box given, the size must follow the text: more letters make it wider, and empty text
// brings it down to zero. The limits are loose to leave room for differences in font metrics.
TEST_F(LabelTTFTest, WithoutABoxTheSizeIsTheTextsOwn) {
    LabelTTF* label = LabelTTF::create("Glint", "Arial", 40);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 60);
    EXPECT_LT(size.width, 200);
    EXPECT_GT(size.height, 35);
    EXPECT_LT(size.height, 70);
    label->setString("Glintmere");
    EXPECT_GT(label->getContentSize().width, size.width);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
}

// The box spans y 460..500 round the centre 480, and ten words at size 40 need more lines than it
// can hold. The scan reaches 20 units further on each side, so lines left uncut would push the ink
// past those limits.
TEST_F(LabelTTFTest, TextThatDoesNotFitIsCutAtTheBox) {
    RefPtr<Scene> scene(Scene::create());
    LabelTTF* label = LabelTTF::create("one two three four five six seven eight nine ten", "Arial", 40,
                                       Size(200, 40), TextAlignment::Center);
    label->setPosition(320, 480);
    scene->addChild(label);
    render(*scene);
    const Ink inside = inkIn(Rect(200, 440, 240, 80));
    ASSERT_TRUE(inside.any);
    EXPECT_GE(inside.bottom, 460);
    EXPECT_LE(inside.top, 500);
}

TEST_F(LabelTTFTest, ColourAndOpacityApply) {
    RefPtr<Scene> scene(Scene::create());
    LabelTTF* label = LabelTTF::create("HHHH", "Arial", 60);
    label->setColor(Color3B{255, 0, 0});
    label->setPosition(320, 480);
    scene->addChild(label);
    render(*scene);
    EXPECT_TRUE(inkIn(Rect(200, 420, 240, 120), true).any);
    // A white search over the same area shows that the colour replaced the white and was not drawn
    // beside it.
    EXPECT_FALSE(inkIn(Rect(200, 420, 240, 120)).any) << "no white left";
    // The same label is rendered again; the search stays on red, the colour it would still have if
    // the opacity were ignored.
    label->setOpacity(0);
    render(*scene);
    EXPECT_FALSE(inkIn(Rect(200, 420, 240, 120), true).any);
}

TEST_F(LabelTTFTest, AnUnknownFontFallsBackWithOneLine) {
    // A new name every run: the fonts remember the names they have resolved.
    static int run = 0;
    const std::string name = "No Such Typeface Glintmere " + std::to_string(++run);
    LabelTTF* label = LabelTTF::create("Hello", name, 30);
    // Some width shows that the text was laid out with another typeface rather than left empty.
    EXPECT_GT(label->getContentSize().width, 20);
    EXPECT_EQ(logLinesWith(name), 1);
    // A second label with the same name must add no line, hence the count is still 1 and not 2.
    LabelTTF::create("Again", name, 30);
    EXPECT_EQ(logLinesWith(name), 1) << "once per name";
}

}  // namespace
}  // namespace engine::testing
