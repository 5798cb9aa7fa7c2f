// Pictures of the advertisements over a game background for a person to look at, written to
// <build>/artifacts/: the interstitial halfway through its slide and at rest, and the exit
// advertisement with the promoted game's picture and with the built-in banner. The checks are only that
// the frames were drawn and saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/FrameSurface.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/promotion/PromotionFixture.h"

namespace {

using promotiontest::entry;

class CrossPromotionScreenshotsTest : public promotiontest::PromotionFixture {
protected:
    void SetUp() override {
        PromotionFixture::SetUp();
        surface = engine::FrameSurface::create({640, 960});
        ASSERT_NE(surface, nullptr);
        director().setRenderer(&surface->renderer());
        engine::Scene* scene = runNewScene();
        layer = engine::Layer::create();
        scene->addChild(layer);
        if (engine::Sprite* background = engine::Sprite::create("game_bg_1.png")) {
            background->setPosition(320, 480);
            layer->addChild(background, 0);
        }
    }

    void TearDown() override {
        director().setRenderer(nullptr);
        PromotionFixture::TearDown();
    }

    void promoteDemoGame() {
        std::filesystem::copy(GLINTMERE_PROMOTION_DEMO_DIR, site(), std::filesystem::copy_options::recursive);
        startServer();
        fetchCatalogue();
        ASSERT_TRUE(manager->exitAdReady());
    }

    void save(const std::string& name) {
        stepFrames(1);
        const std::filesystem::path artifacts = std::filesystem::path(GLINTMERE_BUILD_DIR) / "artifacts";
        std::filesystem::create_directories(artifacts);
        const std::filesystem::path file = artifacts / name;
        std::filesystem::remove(file);
        ASSERT_TRUE(surface->saveScreenshot(file.string()));
        EXPECT_NE(surface->pixelAt(320, 480).a, 0);
    }

    std::unique_ptr<engine::FrameSurface> surface;
    engine::Layer* layer = nullptr;
};

TEST_F(CrossPromotionScreenshotsTest, TheInterstitialSlidingInAndAtRest) {
    promoteDemoGame();
    manager->showInterstitialAd(layer, 0, 0);
    stepFrames(14);
    save("promotion-interstitial-sliding-640x960.png");
    stepFrames(20);
    save("promotion-interstitial-640x960.png");
}

TEST_F(CrossPromotionScreenshotsTest, TheExitAdvertisementWithThePromotedGameAndWithTheBuiltInBanner) {
    manager->showExitAd(layer, 0, 0);
    stepFrames(35);
    save("promotion-exit-banner-640x960.png");
    layer->removeChild(layer->getChildren().back());

    promoteDemoGame();
    manager->showExitAd(layer, 0, 0);
    stepFrames(35);
    save("promotion-exit-640x960.png");
}

}  // namespace
