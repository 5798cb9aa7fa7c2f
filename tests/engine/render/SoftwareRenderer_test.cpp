#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

class SoftwareRendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene = Scene::create();
    }
    void TearDown() override {
        scene.reset();
        RenderTest::TearDown();
    }
    static Sprite* spriteOf(int width, int height, const Painter& paint) {
        return Sprite::createWithTexture(
            Texture::createWithSurface(makePicture(width, height, paint), "test"));
    }
    // Column x of the picture has red 10 x (x + 1): every texel can be told apart.
    static Color4B ramp(int x, int) { return Color4B{static_cast<std::uint8_t>(10 * (x + 1)), 0, 0, 255}; }

    RefPtr<Scene> scene;
};

TEST_F(SoftwareRendererTest, TheViewMapsDesignSpaceOntoTheFrameWithYFlipped) {
    const struct {
        Size frame;
        Vec2 design;
        Vec2 pixel;
    } cases[] = {
        {Size(640, 960), Vec2(0, 0), Vec2(0, 960)},
        {Size(640, 960), Vec2(640, 960), Vec2(640, 0)},
        {Size(720, 1280), Vec2(320, 0), Vec2(360, 1280)},
        {Size(720, 1280), Vec2(0, 1137.7778f), Vec2(0, 0)},
        {Size(1536, 2048), Vec2(640, 853.3333f), Vec2(1536, 0)},
    };
    for (const auto& c : cases) {
        const Vec2 p = Renderer::viewTransform(c.frame, 640).apply(c.design);
        EXPECT_NEAR(p.x, c.pixel.x, 1e-2);
        EXPECT_NEAR(p.y, c.pixel.y, 1e-2);
    }
}

TEST_F(SoftwareRendererTest, EachFrameStartsClearAndShowsOnlyTheCurrentTree) {
    Sprite* sprite = spriteOf(10, 10, solid(kWhite));
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    render(*scene);
    EXPECT_COLOR_AT(kWhite, 50, 50);
    sprite->setPosition(150, 50);
    render(*scene);
    EXPECT_COLOR_AT(kBlack, 50, 50);
    EXPECT_COLOR_AT(kWhite, 150, 50);
    target->softwareRenderer().setClearColor(Color4B{0, 0, 80, 255});
    render(*scene);
    EXPECT_COLOR_AT((Color4B{0, 0, 80, 255}), 50, 50);
}

TEST_F(SoftwareRendererTest, EveryTexelShowsOnceAtScaleOneAndTwiceAtScaleTwo) {
    Sprite* once = spriteOf(16, 4, ramp);
    once->setAnchorPoint(Vec2(0, 0));
    once->setPosition(100, 100);
    Sprite* twice = spriteOf(16, 4, ramp);
    twice->setAnchorPoint(Vec2(0, 0));
    twice->setScale(2);
    twice->setPosition(200, 100);
    scene->addChild(once);
    scene->addChild(twice);
    render(*scene);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(target->pixelAt(100 + i, 858).r, 10 * (i + 1)) << "column " << i;
        EXPECT_EQ(target->pixelAt(200 + 2 * i, 856).r, 10 * (i + 1)) << "column " << i;
        EXPECT_EQ(target->pixelAt(201 + 2 * i, 856).r, 10 * (i + 1)) << "column " << i;
    }
    EXPECT_EQ(target->pixelAt(99, 858), kBlack);
    EXPECT_EQ(target->pixelAt(116, 858), kBlack);
    EXPECT_EQ(target->pixelAt(108, 855), kBlack);
    EXPECT_EQ(target->pixelAt(108, 860), kBlack);
}

TEST_F(SoftwareRendererTest, ATurnedPictureShowsItsColumnsAsRowsInOrder) {
    Sprite* sprite = spriteOf(16, 4, ramp);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setRotation(90);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    render(*scene);
    // Turned clockwise about its bottom-left corner: column i now runs along design row 100 - i - 1.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(at(102, 99.5f - static_cast<float>(i)).r, 10 * (i + 1)) << "column " << i;
}

TEST_F(SoftwareRendererTest, ATranslucentTurnedQuadIsBlendedOnceEverywhere) {
    // Drawing a quad as two triangles would blend the pixels of their shared diagonal twice.
    Sprite* sprite = spriteOf(100, 60, solid(Color4B{255, 255, 255, 128}));
    sprite->setRotation(30);
    sprite->setPosition(320, 480);
    scene->addChild(sprite);
    render(*scene);
    int covered = 0;
    for (int y = 380; y < 580; ++y) {
        for (int x = 220; x < 420; ++x) {
            const int r = target->pixelAt(x, y).r;
            ASSERT_TRUE(r == 0 || std::abs(r - 128) <= 1) << "(" << x << ", " << y << ") = " << r;
            covered += r > 0 ? 1 : 0;
        }
    }
    EXPECT_NEAR(covered, 6000, 200);
}

TEST_F(SoftwareRendererTest, QuadsSharingAnEdgeNeitherOverlapNorLeaveAGap) {
    Node* parent = Node::create();
    parent->setPosition(320, 480);
    parent->setRotation(37);
    parent->setScaleX(1.3f);
    for (float x : {-25.0f, 25.0f}) {
        Sprite* half = spriteOf(50, 80, solid(Color4B{255, 255, 255, 128}));
        half->setPosition(x, 0);
        parent->addChild(half);
    }
    scene->addChild(parent);
    render(*scene);
    // Every pixel whose centre lies well inside the 100 x 80 pair shows one layer of white at half.
    const AffineTransform toParent =
        Renderer::viewTransform(Size(640, 960), 640).concat(parent->nodeToParentTransform()).inverse();
    int inside = 0;
    for (int y = 380; y < 580; ++y) {
        for (int x = 220; x < 420; ++x) {
            const Vec2 local =
                toParent.apply(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (std::abs(local.x) > 49 || std::abs(local.y) > 39) continue;
            ++inside;
            ASSERT_NEAR(target->pixelAt(x, y).r, 128, 1) << "(" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(inside, 9000);
}

TEST_F(SoftwareRendererTest, AFrameNeverShowsItsNeighboursTexels) {
    // Left half red (the frame), right half green (the next frame of a sheet), drawn scaled and turned.
    Texture* page = Texture::createWithSurface(
        makePicture(8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; }), "page");
    Sprite* sprite =
        Sprite::createWithSpriteFrame(SpriteFrame::create(page, Rect(0, 0, 4, 4), false, Vec2(), Size(4, 4)));
    sprite->setScale(13.3f);
    sprite->setRotation(17);
    sprite->setPosition(320, 480);
    scene->addChild(sprite);
    render(*scene);
    int red = 0;
    for (int y = 400; y < 560; ++y) {
        for (int x = 240; x < 400; ++x) {
            const Color4B c = target->pixelAt(x, y);
            ASSERT_EQ(c.g, 0) << "(" << x << ", " << y << ")";
            red += c.r == 255 ? 1 : 0;
        }
    }
    EXPECT_NEAR(red, 53.2 * 53.2, 150);
}

TEST_F(SoftwareRendererTest, TranslucentPixelsBlendByTheirAlphaTimesTheOpacity) {
    // Rows of 1 to 9 pixels cover both the four-at-a-time blending and the pixels left over.
    const std::uint8_t alphas[] = {0, 1, 64, 127, 128, 200, 254, 255, 77};
    const Color4B ground{40, 80, 120, 255};
    Sprite* backdrop = spriteOf(640, 960, solid(ground));
    backdrop->setPosition(320, 480);
    scene->addChild(backdrop);
    for (int width = 1; width <= 9; ++width) {
        for (int o = 0; o < 2; ++o) {
            Sprite* row = spriteOf(width, 1, [&](int x, int) { return Color4B{255, 255, 255, alphas[x]}; });
            row->setAnchorPoint(Vec2(0, 0));
            row->setPosition(100, static_cast<float>(100 + width * 4 + o * 2));
            row->setOpacity(o == 0 ? 255 : 100);
            scene->addChild(row);
        }
    }
    render(*scene);
    for (int width = 1; width <= 9; ++width) {
        for (int o = 0; o < 2; ++o) {
            const double opacity = o == 0 ? 1.0 : 100 / 255.0;
            const int y = 960 - (100 + width * 4 + o * 2) - 1;
            for (int x = 0; x < width; ++x) {
                const double a = alphas[x] / 255.0 * opacity;
                const Color4B got = target->pixelAt(100 + x, y);
                EXPECT_NEAR(got.r, 40 + (255 - 40) * a, 1.0)
                    << "width " << width << " pixel " << x << " opacity " << o;
                EXPECT_NEAR(got.b, 120 + (255 - 120) * a, 1.0)
                    << "width " << width << " pixel " << x << " opacity " << o;
                EXPECT_EQ(got.a, 255);
            }
            EXPECT_EQ(target->pixelAt(100 + width, y), ground);
        }
    }
}

TEST_F(SoftwareRendererTest, DrawingOutsideTheFrameIsCut) {
    for (Vec2 position : {Vec2(-30, 480), Vec2(660, 480), Vec2(320, -30), Vec2(320, 990), Vec2(0, 0)}) {
        Sprite* sprite = spriteOf(100, 100, solid(kWhite));
        sprite->setPosition(position);
        scene->addChild(sprite);
    }
    render(*scene);
    EXPECT_COLOR_AT(kWhite, 2, 480);
    EXPECT_COLOR_AT(kWhite, 638, 480);
    EXPECT_COLOR_AT(kWhite, 320, 2);
    EXPECT_COLOR_AT(kWhite, 320, 958);
    EXPECT_COLOR_AT(kWhite, 1, 1);
}

}  // namespace
}  // namespace engine::testing
