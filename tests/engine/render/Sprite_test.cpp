/*
 * Renders small scenes of sprites and probes the resulting colours to pin down how position,
 * anchor, scale, rotation, opacity, z-order and visibility combine. Pictures are mostly painted in
 * memory, so the expected edges follow from plain arithmetic. A test builds its nodes, adds them
 * to the fixture's scene, renders, and then reads colours in design coordinates with y growing
 * upwards; probes sit a few units inside or outside an edge, clear of rounding at the border
 * itself.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

class SpriteTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene = Scene::create();
    }
    // The scene goes first, so its sprites are gone before the shared frames and textures are
    // cleared for the next test.
    void TearDown() override {
        scene.reset();
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        RenderTest::TearDown();
    }

    // A sprite of a picture painted in memory.
    static Sprite* spriteOf(int width, int height, const Painter& paint) {
        // The texture is made straight from the surface, not looked up by file name, so sprites
        // with different pictures can share the name "test".
        return Sprite::createWithTexture(
            Texture::createWithSurface(makePicture(width, height, paint), "test"));
    }
    // Left half red, right half green.
    static Sprite* halves(int width, int height) {
        // The split uses integer division, so an even width gives equal halves: 40 wide is red for
        // x 0..19 and green for 20..39.
        return spriteOf(width, height, [width](int x, int) { return x < width / 2 ? kRed : kGreen; });
    }

    // Draws the scene as it is now; nodes added or changed later need another call before they can
    // be probed.
    void renderScene() { render(*scene); }

    RefPtr<Scene> scene;
};

TEST_F(SpriteTest, DrawsAtItsPositionAroundTheCentreAnchor) {
    Sprite* sprite = halves(40, 20);
    sprite->setPosition(320, 480);
    scene->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    renderScene();
    // With the anchor in the centre the sprite covers x 300..340 and y 470..490, and the colours
    // meet at x 320.
    EXPECT_COLOR_AT(kRed, 302, 488);
    EXPECT_COLOR_AT(kRed, 318, 472);
    EXPECT_COLOR_AT(kGreen, 322, 488);
    EXPECT_COLOR_AT(kGreen, 338, 472);
    EXPECT_COLOR_AT(kBlack, 298, 480);
    EXPECT_COLOR_AT(kBlack, 342, 480);
    EXPECT_COLOR_AT(kBlack, 320, 492);
    EXPECT_COLOR_AT(kBlack, 320, 468);
}

TEST_F(SpriteTest, RotationByNinetyDegreesTurnsClockwise) {
    Sprite* sprite = halves(40, 20);
    sprite->setPosition(320, 480);
    sprite->setRotation(90);
    scene->addChild(sprite);
    renderScene();
    // The left (red) half now points up, the right (green) one down; 20 wide, 40 tall.
    EXPECT_COLOR_AT(kRed, 320, 498);
    // The turned sprite covers x 310..330 and y 460..500. Probes near the meeting line at y 480
    // catch a wrong angle that the ones at the ends might miss.
    EXPECT_COLOR_AT(kRed, 312, 482);
    EXPECT_COLOR_AT(kGreen, 320, 462);
    EXPECT_COLOR_AT(kGreen, 328, 478);
    EXPECT_COLOR_AT(kBlack, 332, 480);
    EXPECT_COLOR_AT(kBlack, 308, 480);
    EXPECT_COLOR_AT(kBlack, 320, 502);
}

TEST_F(SpriteTest, AnchorPointFortyByFortyTwoHundredthsSitsRightAndAbove) {
    // The bomb jewel's anchor: the picture's point (0.4 w, 0.42 h) lands on the position.
    Sprite* sprite = spriteOf(100, 50, solid(kWhite));
    // The lower left corner follows from the anchor: 300 - 0.4 * 100 = 260 and 400 - 0.42 * 50 =
    // 379.
    sprite->setAnchorPoint(Vec2(0.4f, 0.42f));
    sprite->setPosition(300, 400);
    scene->addChild(sprite);
    renderScene();
    // Corners: (260, 379) to (360, 429).
    EXPECT_COLOR_AT(kWhite, 262, 381);
    EXPECT_COLOR_AT(kWhite, 358, 427);
    EXPECT_COLOR_AT(kBlack, 257, 390);
    EXPECT_COLOR_AT(kBlack, 300, 376);
    EXPECT_COLOR_AT(kBlack, 363, 420);
    EXPECT_COLOR_AT(kBlack, 300, 432);
    const Rect box = sprite->getBoundingBox();
    // Compared with a tolerance because 0.4 and 0.42 have no exact float value.
    EXPECT_NEAR(box.origin.x, 260, 1e-3);
    EXPECT_NEAR(box.origin.y, 379, 1e-3);
}

TEST_F(SpriteTest, NonUniformScaleShrinksOneAxisOnly) {
    Sprite* sprite = spriteOf(100, 100, solid(kWhite));
    sprite->setScaleX(0.2f);
    sprite->setScaleY(1.0f);
    sprite->setPosition(320, 480);
    scene->addChild(sprite);
    renderScene();
    // Only the width shrinks: x 310..330, while y keeps its full 430..530.
    EXPECT_COLOR_AT(kWhite, 328, 480);
    EXPECT_COLOR_AT(kWhite, 312, 528);
    EXPECT_COLOR_AT(kBlack, 313, 480 - 52);
    EXPECT_COLOR_AT(kBlack, 333, 480);
    EXPECT_COLOR_AT(kBlack, 307, 480);
    EXPECT_COLOR_AT(kBlack, 320, 533);
}

TEST_F(SpriteTest, NonUniformScaleThenRotationIsExact) {
    // Scale acts in the sprite's own axes, before rotation: a 100 x 100 picture squeezed to 20 wide
    // and turned by 90 degrees lies 100 wide and 20 tall, its red (left) end on top.
    Sprite* sprite = spriteOf(100, 100, [](int x, int) { return x < 50 ? kRed : kGreen; });
    sprite->setScaleX(0.2f);
    sprite->setRotation(90);
    sprite->setPosition(320, 480);
    scene->addChild(sprite);
    renderScene();
    // The result covers x 270..370 and y 470..490. Were the scale applied after the turn, the
    // picture would be 20 wide and 100 tall and these outer probes would be black.
    EXPECT_COLOR_AT(kRed, 272, 486);
    EXPECT_COLOR_AT(kRed, 368, 486);
    EXPECT_COLOR_AT(kGreen, 272, 474);
    EXPECT_COLOR_AT(kGreen, 368, 474);
    EXPECT_COLOR_AT(kBlack, 320, 493);
    EXPECT_COLOR_AT(kBlack, 320, 467);
    EXPECT_COLOR_AT(kBlack, 265, 480);
}

TEST_F(SpriteTest, ParentsTransformsCompose) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    parent->setRotation(90);
    Sprite* sprite = halves(20, 10);
    sprite->setPosition(50, 0);  // in the parent: 100 to the right once scaled, which turns to 100 down
    parent->addChild(sprite);
    scene->addChild(parent);
    renderScene();
    // Centre at (100, 100); 20 wide (height 10 scaled), 40 tall, red on top.
    EXPECT_COLOR_AT(kRed, 100, 110);
    EXPECT_COLOR_AT(kGreen, 100, 90);
    // Near the top left corner of the area x 90..110, y 80..120; it is hit only if the parent's
    // scale and rotation reach the child's picture as well as its position.
    EXPECT_COLOR_AT(kRed, 92, 118);
    EXPECT_COLOR_AT(kBlack, 100, 123);
    EXPECT_COLOR_AT(kBlack, 113, 100);
}

TEST_F(SpriteTest, OpacityBlendsAndMultipliesDownTheTree) {
    Node* parent = Node::create();
    // Opacity 128 over black turns white into about 128. A child with 128 of its own gets 128 *
    // 128 / 255, about 64.
    parent->setOpacity(128);
    Sprite* half = spriteOf(20, 20, solid(kWhite));
    half->setPosition(100, 100);
    Sprite* quarter = spriteOf(20, 20, solid(kWhite));
    quarter->setOpacity(128);
    quarter->setPosition(200, 100);
    // Here the alpha is in the picture itself, and it must darken just as the same opacity on a
    // node does.
    Sprite* translucent = spriteOf(20, 20, solid(Color4B{255, 255, 255, 128}));
    translucent->setPosition(300, 100);
    parent->addChild(half);
    parent->addChild(quarter);
    scene->addChild(parent);
    scene->addChild(translucent);
    renderScene();
    // A tolerance of 3 per channel leaves room for rounding in the blending. The frame itself
    // stays opaque, hence alpha 255.
    EXPECT_PRED3(near, at(100, 100), (Color4B{128, 128, 128, 255}), 3) << describe(at(100, 100));
    EXPECT_PRED3(near, at(200, 100), (Color4B{64, 64, 64, 255}), 3) << describe(at(200, 100));
    EXPECT_PRED3(near, at(300, 100), (Color4B{128, 128, 128, 255}), 3) << describe(at(300, 100));
}

TEST_F(SpriteTest, ZOrderDecidesWhatLiesOnTop) {
    Sprite* top = spriteOf(40, 40, solid(kRed));
    Sprite* bottom = spriteOf(60, 60, solid(kGreen));
    top->setPosition(100, 100);
    bottom->setPosition(100, 100);
    // The higher z is added first, so drawing in plain insertion order would put green on top and
    // fail.
    scene->addChild(top, 2);
    scene->addChild(bottom, 1);

    // Equal z: the later child on top. Negative z: below the parent's own picture.
    Sprite* first = spriteOf(40, 40, solid(kBlue));
    Sprite* second = spriteOf(20, 20, solid(kYellow));
    first->setPosition(300, 100);
    second->setPosition(300, 100);
    scene->addChild(first, 0);
    scene->addChild(second, 0);

    Sprite* parent = spriteOf(20, 20, solid(kWhite));
    parent->setPosition(500, 100);
    Sprite* under = spriteOf(40, 40, solid(kMagenta));
    // A child's position counts from its parent's lower left corner, so (10, 10) is the middle of
    // the 20 x 20 parent.
    under->setPosition(10, 10);
    parent->addChild(under, -1);
    scene->addChild(parent);
    renderScene();
    EXPECT_COLOR_AT(kRed, 100, 100);
    // Green reaches y 130 but red ends at 120, so this point shows the lower sprite. The probes at
    // 115 and 116 work the same way, just past a 20 x 20 picture that ends at 110.
    EXPECT_COLOR_AT(kGreen, 100, 126);
    EXPECT_COLOR_AT(kYellow, 300, 100);
    EXPECT_COLOR_AT(kBlue, 300, 115);
    EXPECT_COLOR_AT(kWhite, 500, 100);
    EXPECT_COLOR_AT(kMagenta, 500, 116);
}

TEST_F(SpriteTest, HiddenSpritesAndTheirChildrenAreNotDrawn) {
    Sprite* sprite = spriteOf(20, 20, solid(kWhite));
    Sprite* child = spriteOf(20, 20, solid(kRed));
    // The hidden parent's corner is at (90, 90), which puts the child's centre at (130, 100), the
    // second point probed. The child's own visibility is left alone.
    child->setPosition(40, 10);
    sprite->addChild(child);
    sprite->setPosition(100, 100);
    sprite->setVisible(false);
    scene->addChild(sprite);
    renderScene();
    EXPECT_COLOR_AT(kBlack, 100, 100);
    EXPECT_COLOR_AT(kBlack, 130, 100);
}

TEST_F(SpriteTest, TheViewScalesDesignSpaceOntoTheFrame) {
    // A 320 x 480 frame is half the design size: everything is drawn at half size.
    target = HeadlessTarget::create(Size(320, 480));
    ASSERT_NE(target, nullptr);
    Sprite* sprite = spriteOf(40, 40, solid(kWhite));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    renderScene();
    // pixelAt takes frame pixels with y counted from the top: design (100, 100) is pixel 50 from
    // the left and 50 from the bottom. The 40 wide sprite becomes 20 pixels, 40..60, so 58 is
    // inside and 62 outside.
    EXPECT_EQ(target->pixelAt(50, 480 - 50), kWhite);
    EXPECT_EQ(target->pixelAt(50 + 8, 480 - 50 - 8), kWhite);
    EXPECT_EQ(target->pixelAt(50 + 12, 480 - 50), kBlack);
    // The macro still takes design coordinates, so its numbers do not depend on the frame's size.
    EXPECT_COLOR_AT(kWhite, 100, 100);
}

TEST_F(SpriteTest, SetSpriteFrameChangesPictureAndSize) {
    Sprite* sprite = spriteOf(10, 10, solid(kRed));
    SpriteFrame* bigger =
        SpriteFrame::create(Texture::createWithSurface(makePicture(30, 20, solid(kGreen)), "g"));
    sprite->setSpriteFrame(bigger);
    EXPECT_TRUE(sprite->isFrameDisplayed(bigger));
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    renderScene();
    // The new picture covers x 85..115; the old 10 x 10 one would have ended at 105.
    EXPECT_COLOR_AT(kGreen, 112, 100);
}

TEST_F(SpriteTest, MissingPicturesGiveAnEmptySpriteAndOneLine) {
    Sprite* fromFile = Sprite::create("/nonexistent/glintmere/none.png");
    // A missing picture still yields a usable sprite of size zero, not null, so callers need no
    // null check for this case.
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size());
    EXPECT_EQ(fromFile->getSpriteFrame(), nullptr);
    EXPECT_EQ(Log::recentLines().size(), 1u);

    // Empties the log so that the lines of the first failure do not mix with those of the second.
    Log::clearRecent();
    Sprite* fromFrame = Sprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getContentSize(), Size());
    EXPECT_EQ(logLinesWith("no_such_frame.png"), 1);

    scene->addChild(fromFile);
    scene->addChild(fromFrame);
    // Nothing is probed afterwards: the point is that sprites without a frame can be rendered
    // without trouble.
    renderScene();
}

TEST_F(SpriteTest, CreateFromAPictureFileInTheSearchPath) {
    TempDir dir;
    savePicture(dir, "tile.png", 12, 6, solid(kCyan));
    // The search paths are shared state, so they are copied here and put back in the same order.
    const std::vector<std::string> saved = FileUtils::shared().getSearchPaths();
    FileUtils::shared().addSearchPath(dir.path());
    Sprite* sprite = Sprite::create("tile.png");
    // Restored right after the load and before the first ASSERT, which would leave the test early
    // and keep the temporary directory on the path.
    FileUtils::shared().clearSearchPaths();
    for (const std::string& path : saved) FileUtils::shared().addSearchPath(path);
    ASSERT_NE(sprite, nullptr);
    // The size is what proves the file was found, since a missing picture also gives a sprite that
    // is not null.
    EXPECT_EQ(sprite->getContentSize(), Size(12, 6));
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    renderScene();
    EXPECT_COLOR_AT(kCyan, 50, 50);
}

}  // namespace
}  // namespace engine::testing
