/*
 * Checks the render target that needs no display: its creation, its screenshots, and polling and
 * presenting. The fixture supplies a target of 640 x 960, which the screenshot test replaces with
 * a larger one so that design units and frame pixels differ.
 */
#include "engine/render/backends/headless/HeadlessTarget.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

class HeadlessTargetTest : public RenderTest {};

TEST_F(HeadlessTargetTest, ScreenshotIsAPngOfTheFrameSize) {
    target = HeadlessTarget::create(Size(720, 1280));
    ASSERT_NE(target, nullptr);
    RefPtr<Scene> scene(Scene::create());
    Sprite* sprite =
        Sprite::createWithTexture(Texture::createWithSurface(makePicture(64, 64, solid(kRed)), "r"));
    // Anchored by its top-left corner, the sprite hangs down and to the right from its position,
    // as design y points up.
    sprite->setAnchorPoint(Vec2(0, 1));
    sprite->setPosition(0, 1280 * 640 / 720.0f);  // the top-left corner of the visible design space
    scene->addChild(sprite);
    render(*scene);

    TempDir dir;
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(target->saveScreenshot(path));
    const RefPtr<Texture> shot(Texture::createWithFile(path));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getContentSize(), Size(720, 1280));
    EXPECT_EQ(shot->pixelAt(10, 10), kRed);
    // The scale is 720 / 640 = 1.125, so the sprite covers 64 * 1.125 = 72 pixels each way: 70 is
    // inside and 74 outside.
    EXPECT_EQ(shot->pixelAt(70, 10), kRed) << "64 design pixels are 72 frame pixels";
    EXPECT_EQ(shot->pixelAt(74, 10), kBlack);
    EXPECT_EQ(shot->pixelAt(10, 74), kBlack);
    EXPECT_EQ(shot->pixelAt(700, 1200), kBlack);
}

TEST_F(HeadlessTargetTest, AScreenshotThatCannotBeWrittenFailsWithOneLine) {
    EXPECT_FALSE(target->saveScreenshot("/nonexistent/glintmere/dir/shot.png"));
    EXPECT_EQ(logLinesWith("screenshot"), 1);
}

TEST_F(HeadlessTargetTest, AnEmptyFrameIsRefused) {
    // One side of zero is enough for a refusal.
    EXPECT_EQ(HeadlessTarget::create(Size(0, 100)), nullptr);
    EXPECT_EQ(Log::recentLines().size(), 1u);
}

TEST_F(HeadlessTargetTest, PollsAndPresentsWithoutADisplay) {
    // True means that the run goes on.
    EXPECT_TRUE(target->pollEvents());
    target->present();
    EXPECT_EQ(target->getFrameSize(), Size(640, 960));
}

}  // namespace
}  // namespace engine::testing
