// The generated sheets and fonts read through the engine's own sprite-frame cache and bitmap-font
// loader, the way the splash scene and the game's labels use them.

#include <gtest/gtest.h>

#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "tests/support/EngineTest.h"
#include "tests/tools/assetgen/AssetTestSupport.h"
#include "tools/assetgen/SheetReader.h"

namespace assetgen {
namespace {

class EngineLoading : public engine::testing::EngineTest {
protected:
    // The search paths and the frame cache are shared by the whole process, so they are emptied
    // before use. The generated folder is then the one search path, and bare names from the
    // manifest resolve there.
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::shared().clearSearchPaths();
        engine::FileUtils::shared().addSearchPath(GLINTMERE_ASSET_DIR);
        engine::SpriteFrameCache::shared().removeSpriteFrames();
    }
    // Undoes the set-up in turn and drops the loaded fonts too, so that later tests start without
    // them; the base class resets the director last.
    void TearDown() override {
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::BitmapFont::clearLoadedFonts();
        engine::FileUtils::shared().clearSearchPaths();
        EngineTest::TearDown();
    }
};

TEST_F(EngineLoading, EveryFrameOfEverySheetReachesTheFrameCache) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    std::size_t frames = 0;
    for (const ManifestEntry* sheet : testing::realManifest().ofKind(AssetKind::Sheet)) {
        ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet->name)) << sheet->name;
        std::string error;
        // The same file is read a second time by the generator's own reader, and its values serve
        // as the expected ones for the engine's cache.
        const auto info = readSheet(testing::assetPath(sheet->name), error);
        ASSERT_TRUE(info) << error;
        for (const SheetFrameInfo& f : info->frames) {
            SCOPED_TRACE(f.name);
            ASSERT_TRUE(cache.hasSpriteFrame(f.name));
            const engine::SpriteFrame* frame = cache.getSpriteFrameByName(f.name);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->isRotated(), f.rotated);
            EXPECT_FLOAT_EQ(frame->getOriginalSize().width, static_cast<float>(f.sourceWidth));
            EXPECT_FLOAT_EQ(frame->getOriginalSize().height, static_cast<float>(f.sourceHeight));
            // The rectangle keeps the upright size even for a turned frame: one of 60 x 40 takes
            // up 40 x 60 on the page but still reports 60 x 40.
            EXPECT_FLOAT_EQ(frame->getRect().size.width, static_cast<float>(f.width));
            EXPECT_FLOAT_EQ(frame->getRect().size.height, static_cast<float>(f.height));
            EXPECT_FLOAT_EQ(frame->getOffset().x, static_cast<float>(f.offsetX));
            EXPECT_FLOAT_EQ(frame->getOffset().y, static_cast<float>(f.offsetY));
        }
        frames += info->frames.size();
    }
    // A frame name used in two sheets would be counted twice in the sum but held once in the
    // cache, so equality also shows that names are unique across sheets.
    EXPECT_EQ(cache.frameCount(), frames);
    EXPECT_EQ(frames, testing::realManifest().ofKind(AssetKind::Frame).size());
}

TEST_F(EngineLoading, EveryFontLoadsWithTheGlyphsTheGamePrints) {
    for (const ManifestEntry* entry : testing::realManifest().ofKind(AssetKind::Font)) {
        SCOPED_TRACE(entry->name);
        const engine::BitmapFont* font = engine::BitmapFont::load(entry->name);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->pageCount(), 1u);
        // The whole string is asked of all fonts, the space included; this checks that a glyph
        // exists, not that it draws something.
        for (const char c : std::string("0123456789 SCORE x2 LEVEL: BEST:")) {
            EXPECT_NE(font->glyph(static_cast<unsigned char>(c)), nullptr) << "'" << c << "'";
        }
    }
}

}  // namespace
}  // namespace assetgen
