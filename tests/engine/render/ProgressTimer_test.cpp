/*
 * Checks which part of a picture a progress bar shows for a percentage, both by reading rendered
 * pixels and by comparing the visible rectangle. The midpoint says where the bar grows from, and
 * the change rate says along which axes it is cut. Tests build a bar from a painted picture, set
 * these values and the percentage, and only then render or ask for the rectangle.
 */
#include "engine/render/ProgressTimer.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

class ProgressTimerTest : public RenderTest {
protected:
    static Sprite* bar(int width, int height, const Painter& paint) {
        return Sprite::createWithTexture(
            Texture::createWithSurface(makePicture(width, height, paint), "bar"));
    }
    // The midpoint at x 0 holds the left end in place, and the rate (1, 0) lets only the width
    // follow the percentage, so the full height shows at once.
    static ProgressTimer* horizontalBar(Sprite* sprite) {
        ProgressTimer* timer = ProgressTimer::create(sprite);
        timer->setType(ProgressTimer::Type::Bar);
        timer->setMidpoint(Vec2(0, 0.5f));
        timer->setBarChangeRate(Vec2(1, 0));
        return timer;
    }
};

TEST_F(ProgressTimerTest, AHorizontalBarAtThirtySevenPercentFillsFromTheLeft) {
    // The game's bar: 640 wide at (320, 100); at 37 % it shows x 0..236.8.
    RefPtr<Scene> scene(Scene::create());
    ProgressTimer* timer = horizontalBar(bar(640, 20, [](int x, int) { return x < 320 ? kWhite : kYellow; }));
    timer->setPosition(320, 100);
    timer->setPercentage(37);
    scene->addChild(timer);
    EXPECT_EQ(timer->getContentSize(), Size(640, 20));
    render(*scene);
    EXPECT_COLOR_AT(kWhite, 2, 100);
    // The bar spans x 0 to 640 and y 90 to 110. Its cut at 236.8 falls between the samples at 234
    // and 239, and y 112 lies above it.
    EXPECT_COLOR_AT(kWhite, 234, 108);
    EXPECT_COLOR_AT(kWhite, 234, 92);
    EXPECT_COLOR_AT(kBlack, 239, 100);
    EXPECT_COLOR_AT(kBlack, 400, 100);
    EXPECT_COLOR_AT(kBlack, 100, 112);

    // The picture is cut, not squeezed: at 80 % the right part shows its own colour.
    timer->setPercentage(80);
    render(*scene);
    // 80 % of 640 is 512, so x 500 shows the yellow half and x 515 is empty.
    EXPECT_COLOR_AT(kWhite, 300, 100);
    EXPECT_COLOR_AT(kYellow, 500, 100);
    EXPECT_COLOR_AT(kBlack, 515, 100);
}

TEST_F(ProgressTimerTest, ThePercentageStaysWithinZeroAndAHundred) {
    ProgressTimer* timer = horizontalBar(bar(10, 10, solid(kWhite)));
    const struct {
        float given;
        float kept;
    } cases[] = {{-5, 0},    {0, 0},     {37, 37},
                 {100, 100}, {250, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    // Values outside the range move to the nearer end. NaN has no nearer end and must become 0.
    for (const auto& c : cases) {
        timer->setPercentage(c.given);
        EXPECT_EQ(timer->getPercentage(), c.kept) << c.given;
    }
}

TEST_F(ProgressTimerTest, MidpointAndRateChooseWhatPartShows) {
    ProgressTimer* timer = ProgressTimer::create(bar(100, 50, solid(kWhite)));
    timer->setPercentage(40);
    const struct {
        Vec2 midpoint;
        Vec2 rate;
        Rect shown;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, Rect(0, 0, 40, 50)},       // from the left
        {{1, 0.5f}, {1, 0}, Rect(60, 0, 40, 50)},      // from the right
        {{0.5f, 0.5f}, {1, 0}, Rect(30, 0, 40, 50)},   // from the middle outwards
        {{0.5f, 0}, {0, 1}, Rect(0, 0, 100, 20)},      // upwards from the bottom
        {{0.5f, 0.5f}, {1, 1}, Rect(30, 15, 40, 20)},  // both ways
        {{0.9f, 0.5f}, {1, 0}, Rect(60, 0, 40, 50)},   // kept inside the picture
    };
    // At 40 % the shown part is 40 wide. The expected values fit a span centred on the midpoint
    // and then pushed back inside the picture: midpoint 0.9 gives 70 to 110, which moves to 60 to
    // 100.
    for (const auto& c : cases) {
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        const Rect shown = timer->visibleRect();
        EXPECT_NEAR(shown.origin.x, c.shown.origin.x, 1e-3);
        EXPECT_NEAR(shown.origin.y, c.shown.origin.y, 1e-3);
        EXPECT_NEAR(shown.size.width, c.shown.size.width, 1e-3);
        EXPECT_NEAR(shown.size.height, c.shown.size.height, 1e-3);
    }
}

TEST_F(ProgressTimerTest, EmptyBarDrawsNothing) {
    RefPtr<Scene> scene(Scene::create());
    ProgressTimer* timer = horizontalBar(bar(100, 20, solid(kWhite)));
    timer->setPosition(320, 100);
    scene->addChild(timer);
    render(*scene);
    // No percentage was set, so the bar must start empty. x 272 is just inside its left end at
    // 270, where even a small fill would show.
    EXPECT_COLOR_AT(kBlack, 272, 100);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

}  // namespace
}  // namespace engine::testing
