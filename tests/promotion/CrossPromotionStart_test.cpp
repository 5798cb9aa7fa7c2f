// The splash's start of the run's cross-promotion: the manager configured as this game in portrait,
// the catalogue asked for, and a catalogue server that never answers holding nothing up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/SplashScene.h"
#include "app/StateDumpSections.h"
#include "engine/scene/Scene.h"
#include "engine/services/HttpClient.h"
#include "platform/AccountConfig.h"
#include "promotion/CrossPromotionManager.h"
#include "promotion/PromotionListener.h"
#include "tests/app/ShellTest.h"
#include "tests/promotion/PromotionFixture.h"
#include "tests/support/SilentServer.h"

namespace {

// The account configuration is shared by the whole process, so the host that a test loads from its
// own file would still be set for the next test unless it is reset here.
class CrossPromotionStartTest : public apptest::ShellTest {
protected:
    void TearDown() override {
        ShellTest::TearDown();
        accountConfig().resetToDefaults();
    }
};

TEST_F(CrossPromotionStartTest, TheSplashHandsOverOnTimeWhileTheCatalogueServerNeverAnswers) {
    testsupport::SilentServer silent;
    const std::string config = directory.str() + "accounts.json";
    std::ofstream(config) << R"({"PROMOTION_HOST": "127.0.0.1:)" << silent.port() << R"("})";
    ASSERT_TRUE(accountConfig().loadFile(config));
    // The client is shared too, so the test compares with this count instead of expecting exactly
    // one pending request.
    const std::size_t pendingBefore = engine::HttpClient::shared().pendingCount();

    engine::Scene* scene = SplashScene::scene();
    ASSERT_NE(scene, nullptr);
    auto* splash = dynamic_cast<SplashScene*>(scene->getChildren().front());
    // This reference keeps the splash alive once its scene has been replaced, as hasHandedOver()
    // is still read after the last frame.
    engine::RefPtr<SplashScene> keep(splash);
    director().runWithScene(scene);

    CrossPromotionManager* manager = CrossPromotionManager::getInstance();
    EXPECT_EQ(manager->getScreenType(), SCREEN_PORTRAIT);
    EXPECT_EQ(manager->getPackageName(), "com.kestrilo.game.glintmere");
    EXPECT_EQ(engine::HttpClient::shared().pendingCount(), pendingBefore + 1) << "the catalogue is asked for";

    int frames = 0;
    // The images are loaded before any time is counted. The limit of 100 frames ends the loop if
    // loading stalls.
    while (splash->getLoadedCount() < splash->getImageCount() && frames < 100) {
        frame();
        ++frames;
    }
    // Quarter seconds add up exactly: 20 frames count 5 s, the 21st hands over.
    for (int i = 0; i < 20; ++i) {
        frame(0.25);
        ASSERT_FALSE(splash->hasHandedOver());
    }
    frame(0.25);
    EXPECT_TRUE(splash->hasHandedOver());
    EXPECT_EQ(engine::HttpClient::shared().pendingCount(), pendingBefore + 1)
        << "the server has still said nothing";
    EXPECT_EQ(manager->getCurrentGame(), nullptr);
}

TEST_F(CrossPromotionStartTest, TheRunsManagerAddsItsSectionToTheDumpAndHearsOneListenerAtATime) {
    CrossPromotionManager* manager = CrossPromotionManager::getInstance();
    EXPECT_EQ(manager, CrossPromotionManager::getInstance());
    nlohmann::json dump = nlohmann::json::object();
    writeStateDumpSections(dump);
    ASSERT_TRUE(dump.contains("promotion"));
    for (const char* field : {"currentGame", "version", "isInterstitialAdReady", "isExitAdReady",
                              "isIconAdReady", "intersAdPath", "exitAdPath", "iconAdPath"}) {
        EXPECT_TRUE(dump["promotion"].contains(field)) << field;
    }

    promotiontest::RecordingListener first;
    promotiontest::RecordingListener second;
    listenToCrossPromotion(&first);
    listenToCrossPromotion(&second);
    // The first listener leaves after the second has taken its place, so this call must not clear
    // the manager's delegate.
    stopListeningToCrossPromotion(&first);
    EXPECT_EQ(manager->getDelegate(), &second) << "only a listener's own registration is taken back";
    // The manager outlives both local listeners, so the remaining one has to be taken back before
    // the test returns, or the delegate would point at a destroyed object.
    stopListeningToCrossPromotion(&second);
    EXPECT_EQ(manager->getDelegate(), nullptr);
}

}  // namespace
