/*
 * Draws small painted pictures through the software renderer into a headless frame and compares
 * the pixels with values worked out from geometry and the blending rule. The pictures often give
 * each texel its own colour, so a texel taken from the wrong place shows up as a wrong number.
 * Design coordinates run upwards and frame rows run downwards, so in the 960-high frame the design
 * row starting at y is frame row 960 - y - 1. Besides single effects, the tests require the fast
 * drawing paths to match the general one bit for bit.
 */
#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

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
        // Let go here because the member would otherwise keep the scene until the fixture is
        // destroyed, after the base class has taken the engine down.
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

// The scale is the frame width over 640 and y is taken from the frame height. At 720 x 1280 the
// scale is 1.125, so design x 320 gives 360 and the top edge is at 1280 / 1.125 = 1137.78.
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
    // The sprite covered x 45 to 55 before the move, so white left at (50, 50) would come from the
    // previous frame.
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
    // With the corner as anchor and whole positions, texel edges fall on pixel edges, so column i
    // fills exactly frame column 100 + i.
    once->setAnchorPoint(Vec2(0, 0));
    once->setPosition(100, 100);
    Sprite* twice = spriteOf(16, 4, ramp);
    twice->setAnchorPoint(Vec2(0, 0));
    twice->setScale(2);
    twice->setPosition(200, 100);
    scene->addChild(once);
    scene->addChild(twice);
    render(*scene);
    // The first strip lies on frame rows 856 to 859, the doubled one on 852 to 859. Column i of
    // the doubled strip must fill both 200 + 2i and 201 + 2i.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(target->pixelAt(100 + i, 858).r, 10 * (i + 1)) << "column " << i;
        EXPECT_EQ(target->pixelAt(200 + 2 * i, 856).r, 10 * (i + 1)) << "column " << i;
        EXPECT_EQ(target->pixelAt(201 + 2 * i, 856).r, 10 * (i + 1)) << "column " << i;
    }
    // The four pixels lie just outside the first strip, to its left, right, top and bottom, so a
    // strip one pixel too large fails.
    EXPECT_EQ(target->pixelAt(99, 858), kBlack);
    EXPECT_EQ(target->pixelAt(116, 858), kBlack);
    EXPECT_EQ(target->pixelAt(108, 855), kBlack);
    EXPECT_EQ(target->pixelAt(108, 860), kBlack);
}

TEST_F(SoftwareRendererTest, ATurnedPictureShowsItsColumnsAsRowsInOrder) {
    Sprite* sprite = spriteOf(16, 4, ramp);
    sprite->setAnchorPoint(Vec2(0, 0));
    // The 16 x 4 strip then covers design x 100 to 104 and y 84 to 100. Sampling at x 102 and at
    // half rows stays clear of texel edges.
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
    // The corners are about 58 pixels from the centre, so this 200 x 200 window holds the whole
    // turned quad.
    for (int y = 380; y < 580; ++y) {
        for (int x = 220; x < 420; ++x) {
            // White at alpha 128 over black gives about 128. A pixel blended twice would come out
            // near 192, so only 0 or 128 is accepted.
            const int r = target->pixelAt(x, y).r;
            ASSERT_TRUE(r == 0 || std::abs(r - 128) <= 1) << "(" << x << ", " << y << ") = " << r;
            covered += r > 0 ? 1 : 0;
        }
    }
    // The quad's area is 100 x 60 = 6000. The allowance is for pixels along the slanted edges.
    EXPECT_NEAR(covered, 6000, 200);
}

TEST_F(SoftwareRendererTest, QuadsSharingAnEdgeNeitherOverlapNorLeaveAGap) {
    Node* parent = Node::create();
    parent->setPosition(320, 480);
    parent->setRotation(37);
    parent->setScaleX(1.3f);
    // The halves meet at the parent's x 0 and together span -50 to 50. The turn and the uneven
    // scale put their shared edge across the pixel grid.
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
            // The half steps take the pixel's centre, which the inverse transform carries back
            // into the parent's space.
            const Vec2 local =
                toParent.apply(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // Leaves out a border one unit wide, where coverage depends on rounding. The shared
            // edge at x 0 stays in, so a gap there would read 0 and an overlap about 192.
            if (std::abs(local.x) > 49 || std::abs(local.y) > 39) continue;
            ++inside;
            ASSERT_NEAR(target->pixelAt(x, y).r, 128, 1) << "(" << x << ", " << y << ")";
        }
    }
    // About 98 x 78 x 1.3 = 9937 pixels should qualify. Without this check the test would also
    // pass if the loop skipped everything.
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
            // The background is black and the frame is pure red, so any green at all must have
            // come from the neighbouring half of the page.
            ASSERT_EQ(c.g, 0) << "(" << x << ", " << y << ")";
            red += c.r == 255 ? 1 : 0;
        }
    }
    // Four texels at scale 13.3 make a side of 53.2, so the red count should be close to that
    // squared, about 2830.
    EXPECT_NEAR(red, 53.2 * 53.2, 150);
}

TEST_F(SoftwareRendererTest, TranslucentPixelsBlendByTheirAlphaTimesTheOpacity) {
    // Rows of 1 to 9 pixels cover both the four-at-a-time blending and the pixels left over.
    const std::uint8_t alphas[] = {0, 1, 64, 127, 128, 200, 254, 255, 77};
    const Color4B ground{40, 80, 120, 255};
    Sprite* backdrop = spriteOf(640, 960, solid(ground));
    backdrop->setPosition(320, 480);
    scene->addChild(backdrop);
    // Each width gets two rows, one per opacity, at design y 100 + 4 x width + 2 x o. Width 1 uses
    // 104 and 106, width 9 uses 136 and 138, so no two rows touch.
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
            // Turns the design row into the frame row: y 104 becomes 960 - 104 - 1 = 855.
            const int y = 960 - (100 + width * 4 + o * 2) - 1;
            for (int x = 0; x < width; ++x) {
                // For example, alpha 128 at opacity 100 gives about 0.197, so red goes from 40 to
                // about 82.3. A difference of one step is allowed for rounding.
                const double a = alphas[x] / 255.0 * opacity;
                const Color4B got = target->pixelAt(100 + x, y);
                EXPECT_NEAR(got.r, 40 + (255 - 40) * a, 1.0)
                    << "width " << width << " pixel " << x << " opacity " << o;
                EXPECT_NEAR(got.b, 120 + (255 - 120) * a, 1.0)
                    << "width " << width << " pixel " << x << " opacity " << o;
                EXPECT_EQ(got.a, 255);
            }
            // The pixel just past the end must be untouched ground, which catches a group of four
            // written beyond a short row.
            EXPECT_EQ(target->pixelAt(100 + width, y), ground);
        }
    }
}

// Every texel its own colour, with clear, translucent and solid texels mixed, so that a texel read from
// the wrong place or blended the wrong way shows.
Color4B mottled(int x, int y) {
    // The products wrap, which is well defined for unsigned numbers. The hash supplies the blue
    // value and picks the alpha, so neither follows a simple pattern along a row.
    const std::uint32_t hash =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    const std::uint8_t alphas[] = {0, 255, 255, 128, 255, 40, 255, 200};
    // Red and green wrap past 255, yet stay distinct because 7 and 5 are odd: x 37 gives 259,
    // stored as 3. Together they identify any texel of a page up to 256 x 256.
    return Color4B{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                   static_cast<std::uint8_t>(hash >> 8), alphas[hash % 8]};
}

// Copies the frame row by row from the top left, so the result survives the next render into the
// same target and index i means the same pixel in two copies.
std::vector<Color4B> framePixels(const HeadlessTarget& target) {
    const Size size = target.getFrameSize();
    std::vector<Color4B> pixels;
    for (int y = 0; y < static_cast<int>(size.height); ++y) {
        for (int x = 0; x < static_cast<int>(size.width); ++x) pixels.push_back(target.pixelAt(x, y));
    }
    return pixels;
}

// Shears its children along the rows (x' = x + y / 20): rows a little apart start at other texel columns.
class ShearedNode final : public Node {
public:
    static ShearedNode* create() { return createAutoreleased<ShearedNode>(); }
    // The shear is put between the parent's transform and this node's own, so the children inherit
    // it. The shift of -20 cancels the shear at y 400, where 400 / 20 = 20, so sprites placed at
    // that height keep their x.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) override {
        Node::visit(renderer, parentTransform.concat(AffineTransform{1, 0, 0.05f, 1, -20, 0}), parentOpacity);
    }
};

// The row-wise paths (straight runs, gathered rows and columns, reused rows, four-row column blocks)
// against the general path that looks every texel up, for the transforms the game uses: frames stored
// turned in a sheet, quarter turns of the node, uniform and uneven scales, mirrored, at whole and
// fractional positions, translucent and opaque, on the design frame and on larger ones.
TEST_F(SoftwareRendererTest, FastPathsDrawExactlyWhatTheGeneralPathDraws) {
    struct Case {
        const char* name;
        Size frame;
        bool turnedInSheet;
        bool opaque;
        bool sheared;
        float rotation, scaleX, scaleY;
        Vec2 position;
        std::uint8_t opacity;
    };
    const Case cases[] = {
        {"turned frame 1:1", Size(640, 960), true, false, false, 0, 1, 1, Vec2(200, 300), 255},
        {"turned frame at a fraction", Size(640, 960), true, false, false, 0, 1, 1, Vec2(200.3f, 300.6f),
         255},
        {"turned frame, half opacity", Size(640, 960), true, false, false, 0, 1, 1, Vec2(201, 299), 128},
        {"turned frame, opaque", Size(640, 960), true, true, false, 0, 1, 1, Vec2(200, 300), 255},
        {"turned frame scaled 2", Size(640, 960), true, false, false, 0, 2, 2, Vec2(320, 480), 255},
        {"turned frame scaled 0.7", Size(640, 960), true, false, false, 0, 0.7f, 0.7f, Vec2(320.5f, 480),
         255},
        {"turned frame on a tablet", Size(1536, 2048), true, false, false, 0, 1, 1, Vec2(300, 400), 255},
        {"turned frame, opaque, on a tall screen", Size(720, 1280), true, true, false, 0, 1, 1,
         Vec2(300.25f, 400), 255},
        {"node turned 90", Size(640, 960), false, false, false, 90, 1, 1, Vec2(200, 300), 255},
        {"node turned 270, scaled", Size(640, 960), false, false, false, 270, 1.5f, 1.5f, Vec2(200, 300),
         200},
        {"turned frame, node turned 90", Size(640, 960), true, false, false, 90, 1, 1, Vec2(200, 300), 255},
        {"turned 180", Size(640, 960), false, false, false, 180, 1, 1, Vec2(200, 300), 255},
        {"mirrored", Size(640, 960), false, false, false, 0, -1, 1, Vec2(200, 300), 255},
        {"turned frame, mirrored", Size(640, 960), true, false, false, 0, 1, -1, Vec2(200, 300), 255},
        {"uneven scale", Size(640, 960), false, false, false, 0, 2.5f, 0.8f, Vec2(250, 310), 255},
        {"scaled up, opaque", Size(640, 960), false, true, false, 0, 3, 3, Vec2(320, 480), 255},
        {"scaled on a tablet", Size(1536, 2048), false, false, false, 0, 1.3f, 1.3f, Vec2(320, 400), 255},
        {"rotated 30", Size(640, 960), false, false, false, 30, 1, 1, Vec2(320, 480), 255},
        {"turned frame rotated 17, scaled", Size(640, 960), true, false, false, 17, 1.7f, 1.7f,
         Vec2(320, 480), 230},
        {"sheared along the rows, scaled", Size(640, 960), false, false, true, 0, 2.7f, 2.7f, Vec2(300, 400),
         255},
        {"turned frame, sheared along the rows", Size(640, 960), true, false, true, 0, 1, 1, Vec2(300, 400),
         255},
    };
    // A 41 x 23 picture (rows and columns not in fours) stored in an 80 x 64 page, turned (23 x 41
    // there) or upright, beside other frames' texels that must never show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The director must know the same frame size as the target, because `designToFrame` is
        // used below to find the sprite's centre.
        director().setFrameSize(c.frame);
        auto frame = HeadlessTarget::create(c.frame);
        ASSERT_NE(frame, nullptr);
        RefPtr<Scene> root(Scene::create());
        Texture* texture = Texture::createWithSurface(
            makePicture(80, 64, c.opaque ? [](int x, int y) {
                // The same colours with alpha forced to 255, so the texture counts as opaque and
                // an opaque case differs from the others in nothing else.
                Color4B color = mottled(x, y);
                color.a = 255;
                return color;
            } : Painter(mottled)),
            "page");
        ASSERT_EQ(texture->isOpaque(), c.opaque);
        // The size is that of the upright picture in both cases. When turned it takes up columns
        // 13 to 35 and rows 9 to 49 of the page, which still leaves other texels on all sides.
        const Rect stored = c.turnedInSheet ? Rect(13, 9, 41, 23) : Rect(11, 17, 41, 23);
        Sprite* sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::create(texture, stored, c.turnedInSheet, Vec2(), Size(41, 23)));
        sprite->setPosition(c.position);
        sprite->setRotation(c.rotation);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        sprite->setOpacity(c.opacity);
        // Drawn over a picture, so that blending shows.
        Sprite* ground = Sprite::createWithTexture(
            Texture::createWithSurface(makePicture(64, 64,
                                                   [](int x, int y) {
                                                       return Color4B{static_cast<std::uint8_t>(x * 4), 90,
                                                                      static_cast<std::uint8_t>(y * 4), 255};
                                                   }),
                                       "ground"));
        ground->setPosition(c.position);
        // The ground becomes 192 units wide and high. The largest sprite is 123 x 69, at scale 3,
        // so it blends over the ground everywhere.
        ground->setScale(3);
        root->addChild(ground);
        if (c.sheared) {
            Node* shear = ShearedNode::create();
            shear->addChild(sprite);
            root->addChild(shear);
        } else {
            root->addChild(sprite);
        }

        frame->softwareRenderer().renderFrame(*root);
        // The pixels have to be copied before the second render, which draws into the same frame.
        const std::vector<Color4B> fast = framePixels(*frame);
        // The switch stays on for this renderer. The next case makes a new target, so its first
        // render uses the fast paths again.
        frame->softwareRenderer().setGeneralPathOnly(true);
        frame->softwareRenderer().renderFrame(*root);
        const std::vector<Color4B> general = framePixels(*frame);

        ASSERT_EQ(fast.size(), general.size());
        int differing = 0;
        for (std::size_t i = 0; i < fast.size(); ++i) differing += fast[i] == general[i] ? 0 : 1;
        // No tolerance is given: one pixel that differs by one step in one channel fails the case.
        EXPECT_EQ(differing, 0);
        const Vec2 centre = director().designToFrame(c.position);
        // Two blank frames would also be equal, so the centre must show something other than the
        // clear colour.
        EXPECT_NE(frame->pixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)), kBlack)
            << "the case draws something";
    }
}

TEST_F(SoftwareRendererTest, AFrameStoredTurnedShowsEachTexelWhereThePictureHadIt) {
    // Picture pixel (x, y) of a 6 x 4 picture is page texel (2 + 3 - y, 1 + x) of a page that holds
    // it turned clockwise.
    Texture* page = Texture::createWithSurface(
        makePicture(
            8, 8,
            [](int x, int y) {
                // Red holds the page column and green the page row, each times 30, so a pixel
                // tells which texel it came from. The largest value is 7 x 30 = 210, which fits a
                // byte.
                return Color4B{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 30), 0, 255};
            }),
        "page");
    for (const float scale : {1.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        RefPtr<Scene> root(Scene::create());
        Sprite* sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::create(page, Rect(2, 1, 6, 4), true, Vec2(), Size(6, 4)));
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(100, 100);
        sprite->setScale(scale);
        root->addChild(sprite);
        render(*root);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                // The first frame column that texel x covers: at scale 3, x 2 starts at 106.
                const int frameX = 100 + static_cast<int>(static_cast<float>(x) * scale);
                // Picture rows count from the top, and the picture's top edge lies 4 x scale above
                // y 100. At scale 3, row 0 starts at frame row 960 - 100 - 12 = 848.
                const int frameY = 960 - 100 - static_cast<int>(static_cast<float>(4 - y) * scale);
                const Color4B shown = target->pixelAt(frameX, frameY);
                // Picture pixel (0, 0) must come from page column 5 and row 1, so it shows red 150
                // and green 30.
                EXPECT_EQ(shown.r, (2 + 3 - y) * 30) << "picture pixel (" << x << ", " << y << ")";
                EXPECT_EQ(shown.g, (1 + x) * 30) << "picture pixel (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(SoftwareRendererTest, AFrameIsClearedUnlessAnOpaquePictureCoversAllOfIt) {
    // The frame before is all red; each case then draws one full-screen picture first. Whatever it
    // leaves uncovered shows the clear colour, never the red of the frame before.
    struct Case {
        const char* name;
        Color4B colour;
        std::uint8_t opacity;
        Vec2 position;
        int uncoveredX, uncoveredY;  // -1: the picture covers every pixel
    };
    // At x 320.6 the picture starts at 0.6, past the centre of column 0, so that column stays
    // uncovered. At y 481 the bottom row, 959, does. The last two cases cover every pixel but
    // aren't fully opaque.
    const Case cases[] = {
        {"opaque, covering", kGreen, 255, Vec2(320, 480), -1, -1},
        {"opaque, half a pixel to the right", kGreen, 255, Vec2(320.6f, 480), 0, 500},
        {"opaque, a row up", kGreen, 255, Vec2(320, 481), 300, 959},
        {"translucent, covering", Color4B{0, 255, 0, 254}, 255, Vec2(320, 480), -1, -1},
        {"opaque at less than full opacity", kGreen, 254, Vec2(320, 480), -1, -1},
    };
    RefPtr<Scene> before(Scene::create());
    Sprite* red = spriteOf(640, 960, solid(kRed));
    red->setPosition(320, 480);
    before->addChild(red);
    // Blue is used by none of the pictures, so a blue pixel can only be the clear colour.
    target->softwareRenderer().setClearColor(kBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a red frame to start from, since the one before it left its own picture
        // in the target.
        render(*before);
        ASSERT_EQ(target->pixelAt(0, 0), kRed);
        RefPtr<Scene> after(Scene::create());
        Sprite* cover = spriteOf(640, 960, solid(c.colour));
        cover->setPosition(c.position);
        cover->setOpacity(c.opacity);
        after->addChild(cover);
        render(*after);
        int stale = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 640; ++x) stale += target->pixelAt(x, y) == kRed ? 1 : 0;
        }
        EXPECT_EQ(stale, 0);
        if (c.uncoveredX >= 0) {
            EXPECT_EQ(target->pixelAt(c.uncoveredX, c.uncoveredY), kBlue);
        }
    }
}

// The expected value is worked out here one pixel at a time and compared exactly, so a wider step
// that rounds differently is caught. A row of 37 leaves pixels over after groups of eight and of
// four: 32, then 4, then 1.
TEST_F(SoftwareRendererTest, EveryPixelOfARowBlendsByTheSameArithmetic) {
    // Eight, four and one pixels at a time must agree to the last bit: a row of 37 pixels of every
    // alpha over a ground of varied colours, at full and at reduced opacity, against the rule itself:
    // a = alpha (times the opacity, rounded), weight w = a + a / 128, channel = (s w + d (256 - w) + 128) /
    // 256.
    const auto source = [](int x, int) {
        const auto n = static_cast<std::uint32_t>(x) * 2654435761u;
        const std::uint8_t alphas[] = {0, 255, 1, 254, 128, 127, 64, 200};
        // The first eight alphas are the ends of the range and values around the middle, where the
        // weight changes its rule. The rest are scattered by the wrapping product.
        return Color4B{static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                       static_cast<std::uint8_t>(n >> 8),
                       x < 8 ? alphas[x] : static_cast<std::uint8_t>(n >> 3)};
    };
    const auto ground = [](int x, int y) {
        return Color4B{static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(200 - x * 3),
                       static_cast<std::uint8_t>(x * 11), 255};
    };
    Sprite* backdrop = spriteOf(640, 960, ground);
    backdrop->setPosition(320, 480);
    scene->addChild(backdrop);
    for (const std::uint8_t opacity : {std::uint8_t{255}, std::uint8_t{180}}) {
        SCOPED_TRACE(static_cast<int>(opacity));
        Sprite* row = spriteOf(37, 1, source);
        row->setAnchorPoint(Vec2(0, 0));
        // Design y 959 is frame row 0, so the ground under the row is `ground(x, 0)` and the
        // result is read at `pixelAt(x, 0)`.
        row->setPosition(0, 959);
        row->setOpacity(opacity);
        scene->addChild(row);
        render(*scene);
        for (int x = 0; x < 37; ++x) {
            const Color4B s = source(x, 0);
            const Color4B d = ground(x, 0);
            const std::uint32_t t = std::uint32_t{s.a} * opacity + 128;
            // Divides by 255 with rounding, using shifts only. For alpha 200 and opacity 180, t is
            // 36128, t >> 8 is 141, and (36128 + 141) >> 8 gives 141, as 36000 / 255 = 141.2 does.
            const std::uint32_t a = opacity == 255 ? s.a : (t + (t >> 8)) >> 8;
            // Stretches 0..255 to 0..256 so that full alpha weighs a whole 256: 127 stays 127, 128
            // becomes 129 and 255 becomes 256.
            const std::uint32_t w = a + (a >> 7);
            const auto channel = [&](std::uint8_t sc, std::uint8_t dc) {
                // Both ends agree with the formula below: weight 0 gives back the ground and
                // weight 256 the source, because the added 128 is lost in the shift.
                if (a == 0) return dc;
                if (a == 255) return sc;
                // For example, source 255 over ground 0 at weight 129 gives (32895 + 128) >> 8 =
                // 128.
                return static_cast<std::uint8_t>((sc * w + dc * (256 - w) + 128) >> 8);
            };
            const Color4B expected{channel(s.r, d.r), channel(s.g, d.g), channel(s.b, d.b), 255};
            EXPECT_EQ(target->pixelAt(x, 0), expected) << "pixel " << x;
        }
        // Without this the second opacity would be blended over the first row and not over the
        // bare ground the expected value assumes.
        row->removeFromParent();
    }
}

TEST_F(SoftwareRendererTest, DrawingOutsideTheFrameIsCut) {
    // Each 100 x 100 square crosses an edge and leaves a strip inside: the one at x -30 shows x 0
    // to 20, the one at y 990 shows y 940 to 960. The last sits on a corner and is cut on two
    // sides.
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
