/*
 * Checks that loading a sprite sheet gives frames with the right geometry, that broken input is
 * refused or dropped with a log line, and that drawn frames land on the right pixels. The base
 * fixture loads sheets into the shared cache and empties it again after a test, so exact frame
 * counts hold whatever ran before. One derived fixture writes a one-frame sheet to a temporary
 * directory; another renders a frame in a scene and probes colours around its expected edges, with
 * y growing upwards.
 */
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

class SpriteFrameCacheTest : public RenderTest {
protected:
    // Both caches are reached through shared(), so what one test loads would still be there for
    // the next and upset exact counts such as the 0 expected after a broken sheet.
    void TearDown() override {
        cache().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        RenderTest::TearDown();
    }
    static SpriteFrameCache& cache() { return SpriteFrameCache::shared(); }
    // The name is appended to the fixture path as it stands, without a separator. The loader's
    // result is passed on, so the caller decides whether a failed load is an error.
    static bool addFixture(const std::string& name) {
        return cache().addSpriteFramesWithFile(kRenderFixtures + name);
    }
};

TEST_F(SpriteFrameCacheTest, ReadsFramesOfAFormatTwoSheet) {
    ASSERT_TRUE(addFixture("sheet.plist"));
    EXPECT_EQ(cache().frameCount(), 4u);

    const SpriteFrame* plain = cache().getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 16, 8));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getOriginalSize(), Size(16, 8));
    // The texture is the whole 64 x 32 page, not the 16 x 8 cut-out; the frame's rectangle picks
    // its part of it.
    EXPECT_EQ(plain->getTexture()->getContentSize(), Size(64, 32));

    const SpriteFrame* rotated = cache().getSpriteFrameByName("rotated.png");
    ASSERT_NE(rotated, nullptr);
    EXPECT_TRUE(rotated->isRotated());
    // The rectangle carries the upright size, 16 x 8, although the frame is marked as rotated.
    EXPECT_EQ(rotated->getRect(), Rect(20, 0, 16, 8));
    // Comparing pointers shows that frames of one sheet share a single page texture.
    EXPECT_EQ(rotated->getTexture(), plain->getTexture());

    const SpriteFrame* trimmed = cache().getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    // The offset runs from the centre of the original to the centre of the trimmed part: 32 / 2 +
    // 8 = 24 is the part's centre, and 24 - 8 / 2 = 20 its lower left corner on both axes.
    EXPECT_EQ(trimmed->getOffset(), Vec2(8, 8));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(32, 32));
    // Source rectangle {{20,4},{8,8}} from the top left is (20, 20) from the bottom left.
    EXPECT_EQ(trimmed->trimmedRect(), Rect(20, 20, 8, 8));
    EXPECT_EQ(Log::recentLines().size(), 0u);
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsNullWithOneLine) {
    ASSERT_TRUE(addFixture("sheet.plist"));
    EXPECT_EQ(cache().getSpriteFrameByName("jewel_nowhere.png"), nullptr);
    EXPECT_EQ(logLinesWith("jewel_nowhere.png"), 1);
    // The total is checked as well, so neither loading the sheet nor the failed lookup may log
    // anything further.
    EXPECT_EQ(Log::recentLines().size(), 1u);
}

struct BrokenSheet {
    const char* file;
    const char* logFragment;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one this fixture already has.
class BrokenSheetTest : public SpriteFrameCacheTest, public ::testing::WithParamInterface<BrokenSheet> {};

TEST_P(BrokenSheetTest, AddsNothingAndSaysWhy) {
    EXPECT_FALSE(addFixture(GetParam().file));
    EXPECT_EQ(cache().frameCount(), 0u);
    // At least one line has to name the cause; further lines about the same sheet are allowed.
    EXPECT_GE(logLinesWith(GetParam().logFragment), 1);
}

// The second value is a piece of text to look for in the log. For the file that does not exist it
// is the file's own name, and two different unreadable inputs share the fragment "PLIST".
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenSheetTest,
                         ::testing::Values(BrokenSheet{"sheet_no_frames.plist", "no frames"},
                                           BrokenSheet{"sheet_format3.plist", "format 3"},
                                           BrokenSheet{"sheet_missing_page.plist", "has no page"},
                                           BrokenSheet{"sheet_truncated.plist", "PLIST"},
                                           BrokenSheet{"no_such_sheet.plist", "no_such_sheet.plist"},
                                           BrokenSheet{"font.fnt", "PLIST"}));

TEST_F(SpriteFrameCacheTest, BrokenFramesAreLeftOutAndTheRestKept) {
    // Bad frames do not fail the load: the call still returns true, and the three dropped frames
    // log one line each.
    EXPECT_TRUE(addFixture("sheet_some_bad_frames.plist"));
    EXPECT_EQ(cache().frameCount(), 4u);
    EXPECT_TRUE(cache().hasSpriteFrame("plain.png"));
    EXPECT_FALSE(cache().hasSpriteFrame("bad_rect.png"));
    EXPECT_FALSE(cache().hasSpriteFrame("outside_page.png"));
    EXPECT_FALSE(cache().hasSpriteFrame("no_offset.png"));
    EXPECT_EQ(logLinesWith("left out"), 3);
}

struct FrameNumbers {
    // Also becomes the test's name suffix, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Offset and source size are pasted into the sheet as raw text. With a 16 x 8 frame in a 30 x
    // 14 source, {-7,3} puts the left edge at (30 - 16) / 2 - 7 = 0 and the top at 3 + 3 + 8 = 14,
    // just inside; {9,0} puts the right edge at 7 + 9 + 16 = 32, past 30.
    const char* offset;
    // The limit lies between the cases: 16384 on a side is kept, 16385 is not.
    const char* sourceSize;
    bool kept;
};

// Parameters print as their case name in test listings.
void PrintTo(const FrameNumbers& c, std::ostream* os) { *os << c.name; }

// A 16 x 8 rectangle at the page's corner with these numbers around it.
const FrameNumbers kFrameNumbers[] = {
    {"Untrimmed", "{0,0}", "{16,8}", true},
    {"TrimmedAtTheSourcesEdge", "{-7,3}", "{30,14}", true},
    {"OffsetOutOfTheSource", "{9,0}", "{30,14}", false},
    {"OffsetFarAway", "{0,-3000000000}", "{16,8}", false},
    {"SourceSizeBeyondThePage", "{0,0}", "{16385,8}", false},
    {"SourceSizeHuge", "{0,0}", "{16,1e30}", false},
    {"LargestSourceSize", "{0,0}", "{16384,16384}", true},
};

class SpriteFrameNumbers : public SpriteFrameCacheTest, public ::testing::WithParamInterface<FrameNumbers> {
protected:
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing a filesystem error,
        // so the base class still gets to clear the caches.
        std::filesystem::remove_all(directory_, ignored);
        SpriteFrameCacheTest::TearDown();
    }

    std::string writeSheet(const FrameNumbers& c) {
        // mkdtemp overwrites the X characters in place, hence a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/glintmere-sheet-XXXXXX";
        directory_ = mkdtemp(pattern);
        // The page goes next to the sheet, which names it without a directory.
        std::filesystem::copy_file(kRenderFixtures + "sheet.png", directory_ + "/sheet.png");
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path is handed to the loader.
        std::ofstream(directory_ + "/sheet.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>frames</key><dict><key>f.png</key><dict>"
               "<key>frame</key><string>{{0,0},{16,8}}</string>"
               "<key>offset</key><string>"
            << c.offset << "</string><key>rotated</key><false/><key>sourceSize</key><string>" << c.sourceSize
            << "</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n";
        return directory_ + "/sheet.plist";
    }

    std::string directory_;
};

TEST_P(SpriteFrameNumbers, AFrameIsKeptOnlyWhenItsPictureFitsItsSource) {
    // Loading succeeds even in the cases where the sheet's only frame is dropped; the difference
    // shows in the lookup and the log.
    ASSERT_TRUE(cache().addSpriteFramesWithFile(writeSheet(GetParam())));
    EXPECT_EQ(cache().hasSpriteFrame("f.png"), GetParam().kept);
    EXPECT_EQ(logLinesWith("frame f.png is broken and left out"), GetParam().kept ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteFrameNumbers, ::testing::ValuesIn(kFrameNumbers),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SpriteFrameCacheTest, ParsesPointsAndRectanglesAsSheetsWriteThem) {
    struct Case {
        const char* text;
        bool ok;
        Rect rect;
    };
    // Spaces, signs and fractions are accepted. A missing number, a missing closing brace, a
    // non-number, flat instead of nested braces and empty text are refused.
    const Case rects[] = {
        {"{{1,2},{3,4}}", true, Rect(1, 2, 3, 4)},
        {"{ { 10 , 20 } , { 30 , 40 } }", true, Rect(10, 20, 30, 40)},
        {"{{-1.5,2},{3,4.25}}", true, Rect(-1.5f, 2, 3, 4.25f)},
        {"{{1,2},{3}}", false, {}},
        {"{{1,2},{3,4}", false, {}},
        {"{{1,2},{3,x}}", false, {}},
        {"{1,2,3,4}", false, {}},
        {"", false, {}},
    };
    for (const Case& c : rects) {
        Rect rect;
        EXPECT_EQ(SpriteFrameCache::parseRect(c.text, rect), c.ok) << c.text;
        // What a failed parse leaves in the output is not checked.
        if (c.ok) {
            EXPECT_EQ(rect, c.rect) << c.text;
        }
    }
    Vec2 point;
    EXPECT_TRUE(SpriteFrameCache::parsePoint("{-4,2}", point));
    EXPECT_EQ(point, Vec2(-4, 2));
    EXPECT_FALSE(SpriteFrameCache::parsePoint("{4}", point));
    EXPECT_FALSE(SpriteFrameCache::parsePoint("{{4,2}}", point));
    // C number parsing such as strtod accepts "nan", so the parser has to refuse it explicitly or
    // by its own rules.
    EXPECT_FALSE(SpriteFrameCache::parsePoint("{nan,2}", point));
}

// Frames drawn: each fixture frame is blown up four times at the middle of the screen.
class SheetDrawingTest : public SpriteFrameCacheTest {
protected:
    void SetUp() override {
        SpriteFrameCacheTest::SetUp();
        // A fatal failure here leaves SetUp early, and GoogleTest then skips the test body.
        ASSERT_TRUE(addFixture("sheet.plist"));
        scene = Scene::create();
    }
    void TearDown() override {
        // The scene and its sprites are let go before the base class empties the caches their
        // pictures came from.
        scene.reset();
        SpriteFrameCacheTest::TearDown();
    }
    // Renders at once, so changes made to the returned sprite afterwards are not in the picture
    // being probed. The content size stays unscaled: 16 x 8 even at scale 4.
    Sprite* show(const std::string& frame) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
        sprite->setPosition(320, 480);
        sprite->setScale(4);
        scene->addChild(sprite);
        render(*scene);
        return sprite;
    }
    // The quadrant picture of plain.png: 64 x 32 on screen, centred at (320, 480).
    void expectQuadrants() {
        EXPECT_COLOR_AT(kRed, 296, 490);
        EXPECT_COLOR_AT(kGreen, 344, 490);
        EXPECT_COLOR_AT(kBlue, 296, 470);
        EXPECT_COLOR_AT(kYellow, 344, 470);
        // The picture covers x 288..352 and y 464..496. These two probes sit 2 inside opposite
        // corners, the four black ones 3 outside the edges.
        EXPECT_COLOR_AT(kRed, 290, 494);
        EXPECT_COLOR_AT(kYellow, 350, 466);
        EXPECT_COLOR_AT(kBlack, 285, 480);
        EXPECT_COLOR_AT(kBlack, 355, 480);
        EXPECT_COLOR_AT(kBlack, 320, 499);
        EXPECT_COLOR_AT(kBlack, 320, 461);
    }
    RefPtr<Scene> scene;
};

TEST_F(SheetDrawingTest, PlainFrameShowsItsRectangle) {
    const Sprite* sprite = show("plain.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    expectQuadrants();
}

TEST_F(SheetDrawingTest, RotatedFrameDrawsUpright) {
    const Sprite* sprite = show("rotated.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    // The same probes as for the plain frame: drawing has to undo the turn the picture has on the
    // page.
    expectQuadrants();
}

TEST_F(SheetDrawingTest, TrimmedFrameKeepsItsPlaceInTheOriginal) {
    const Sprite* sprite = show("trimmed.png");
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
    // The 128 x 128 original spans (256, 416) to (384, 544); the magenta part is its (20..28, 20..28).
    EXPECT_COLOR_AT(kMagenta, 352, 512);
    // The part covers x 336..368 and y 496..528, from 256 + 20 * 4 and 416 + 20 * 4.
    EXPECT_COLOR_AT(kMagenta, 338, 498);
    EXPECT_COLOR_AT(kMagenta, 366, 526);
    EXPECT_COLOR_AT(kBlack, 333, 512);
    EXPECT_COLOR_AT(kBlack, 371, 512);
    EXPECT_COLOR_AT(kBlack, 352, 493);
    EXPECT_COLOR_AT(kBlack, 352, 531);
    // The middle of the original was trimmed away, so a part wrongly centred on the sprite would
    // show up here.
    EXPECT_COLOR_AT(kBlack, 320, 480);
}

TEST_F(SheetDrawingTest, TrimmedAndRotatedFrame) {
    const Sprite* sprite = show("trimmed_rotated.png");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    // Original 80 x 40 on screen from (280, 460); the stored 8 x 4 part is at (2, 5) from its bottom
    // left: cyan (left half) over x 288..304, white over 304..320, y 480..496.
    EXPECT_COLOR_AT(kCyan, 292, 488);
    EXPECT_COLOR_AT(kWhite, 316, 488);
    // The four black probes lie inside the 80 x 40 original but outside the stored part, so they
    // catch a part that is stretched over the whole or misplaced.
    EXPECT_COLOR_AT(kBlack, 284, 488);
    EXPECT_COLOR_AT(kBlack, 324, 488);
    EXPECT_COLOR_AT(kBlack, 300, 477);
    EXPECT_COLOR_AT(kBlack, 300, 499);
}

}  // namespace
}  // namespace engine::testing
