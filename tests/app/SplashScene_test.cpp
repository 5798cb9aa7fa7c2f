// The splash scene driven headless on the generated assets: loading, the sound switches and globals,
// the preloads, and the 5 s hand-over rule.

#include "app/SplashScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/ScriptableScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/app/ShellTest.h"

namespace {

// Drives the splash from creation to the main menu, one director frame at a time. Creating it
// reads the sound switches, sets the run's globals and requests the pictures; each completion
// raises a count, and the nineteenth triggers the sound preloads and starts the timer. Once a
// frame begins with at least five seconds counted, the menu scene is queued. The tests use frame()
// where the picture decoder must finish first and call the director's step() directly where
// pictures may still be outstanding.
const std::vector<std::string> kPictures = {
    "splash.png",        "game_bg_1.png",   "game_bg_2.png",        "game_bg_3.png",   "semi_trans_bg.png",
    "menu_popup_bg.png", "game_board.png",  "confirm_popup_bg.png", "pause_popup.png", "game_over_popup.png",
    "menu_title.png",    "menu_title2.png", "help_popup_bg.png",    "help_page_1.png", "help_page_2.png",
    "help_page_3.png",   "help_page_4.png", "help_page_5.png",      "help_page_6.png",
};

// Compared as a whole list, so the order counts too: the two music tracks first, then the sixteen
// effects.
const std::vector<std::string> kPreloads = {
    "menu_bg.ogg",
    "game_bg.ogg",
    "bomb.ogg",
    "bomb2.ogg",
    "click.ogg",
    "combo.ogg",
    "match_3.ogg",
    "no_more_match.ogg",
    "thunder1.ogg",
    "thunder2.ogg",
    "special_jewel_appear.ogg",
    "colors.ogg",
    "shuffle_board.ogg",
    "active_item1.ogg",
    "active_item2.ogg",
    "fail.ogg",
    "win.ogg",
    "time_warning.ogg",
};

class SplashSceneTest : public apptest::ShellTest {
protected:
    // Runs a new splash scene; returns its layer.
    SplashScene* runSplash() {
        // A null result tells the caller that set-up failed; the tests assert on it before using
        // the layer. The returned pointer owns nothing: the layer lives as long as its scene holds
        // it.
        engine::Scene* scene = SplashScene::scene();
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) return nullptr;
        EXPECT_EQ(scene->getChildren().size(), 1u);
        auto* layer = dynamic_cast<SplashScene*>(scene->getChildren().front());
        EXPECT_NE(layer, nullptr);
        director().runWithScene(scene);
        return layer;
    }

    // Frames until the last picture has completed; the frames it took.
    static int frameUntilLoaded(const SplashScene& splash) {
        int frames = 0;
        // The limit of 100 frames turns a completion that never arrives into a failed check below
        // instead of an endless loop.
        while (splash.getLoadedCount() < splash.getImageCount() && frames < 100) {
            frame();
            ++frames;
        }
        EXPECT_EQ(splash.getLoadedCount(), SplashScene::kImageCount);
        return frames;
    }
};

TEST_F(SplashSceneTest, LoadsTheNineteenPicturesAndTheThreeSheets) {
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getImageCount(), 19);
    frameUntilLoaded(*splash);

    for (const std::string& picture : kPictures) {
        EXPECT_NE(engine::TextureCache::shared().getTextureForKey(picture), nullptr) << picture;
    }
    // Sprite sheets register their frames in a cache of their own, so they are checked apart from
    // the pictures.
    EXPECT_GT(engine::SpriteFrameCache::shared().frameCount(), 0u);
}

TEST_F(SplashSceneTest, HandsOverInTheFirstFrameWithFiveSecondsCountedAfterTheLastPicture) {
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    frameUntilLoaded(*splash);
    // The frame that brings in the last picture adds none of its own time.
    EXPECT_EQ(splash->getElapsed(), 0.0f);

    // Quarter seconds add up exactly: 20 frames count 5 s, the 21st hands over.
    for (int i = 1; i <= 20; ++i) {
        frame(0.25);
        ASSERT_FALSE(splash->hasHandedOver()) << "frame " << i;
    }
    // The test against 5 s comes before the frame's time is added: frame 20 starts at 4.75 and
    // ends at 5, and frame 21 finds 5 and hands over without adding more.
    EXPECT_EQ(splash->getElapsed(), 5.0f);
    frame(0.25);
    EXPECT_TRUE(splash->hasHandedOver());
    // The main menu comes next.
    engine::Scene* next = director().getNextScene();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->getChildren().size(), 1u);
    const auto* layer = dynamic_cast<const ScriptableScene*>(next->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->sceneName(), "MenuScene");

    // The count stops with the hand-over.
    engine::RefPtr<SplashScene> keep(splash);
    // The menu takes over in this frame and the splash's scene may be released, so the reference
    // above keeps the layer readable.
    frame(0.25);
    EXPECT_EQ(splash->getElapsed(), 5.0f);
    EXPECT_EQ(director().getRunningScene(), next);
}

// At the start of the second frame 4.9 s are counted, which is below 5, so 0.2 is added and the
// sum reaches 5.1. The frame after that sees it and hands over.
TEST_F(SplashSceneTest, AFrameThatCrossesFiveSecondsHandsOverOnlyInTheNextFrame) {
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    frameUntilLoaded(*splash);

    frame(4.9);
    frame(0.2);
    EXPECT_FALSE(splash->hasHandedOver());
    EXPECT_NEAR(splash->getElapsed(), 5.1f, 1e-5);
    frame(0.2);
    EXPECT_TRUE(splash->hasHandedOver());
}

TEST_F(SplashSceneTest, CountsOnlyAfterTheLastPicture) {
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    // A long first frame before any picture has completed counts for nothing.
    director().step(10);
    EXPECT_EQ(splash->getElapsed(), 0.0f);
    frameUntilLoaded(*splash);
    frame(4);
    // Had the 10 s been counted, the limit would have been passed long ago; only 4 s are.
    EXPECT_FALSE(splash->hasHandedOver());
}

// The start depends on the count being exactly nineteen. A twentieth completion still raises the
// count, but it neither resets the elapsed time nor preloads the sounds again.
TEST_F(SplashSceneTest, OnlyTheNineteenthCompletionStartsTheCount) {
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    frameUntilLoaded(*splash);
    frame(1);
    ASSERT_EQ(splash->getElapsed(), 1.0f);

    splash->timerCallback(nullptr);

    EXPECT_EQ(splash->getLoadedCount(), 20);
    EXPECT_EQ(splash->getElapsed(), 1.0f);
    EXPECT_EQ(engine::SoundEngine::shared().preloaded().size(), kPreloads.size());
}

TEST_F(SplashSceneTest, PreloadsTheMusicAndTheSixteenEffectsOnceThePicturesAreIn) {
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(engine::SoundEngine::shared().preloaded().empty());

    frameUntilLoaded(*splash);

    EXPECT_EQ(engine::SoundEngine::shared().preloaded(), kPreloads);
    EXPECT_TRUE(engine::SoundEngine::shared().playedEffects().empty());
}

// Both counters get other values first, so the checks show that they are set, not merely left
// alone. Note that adCounter starts at 1, not 0.
TEST_F(SplashSceneTest, StartsTheRunsGlobals) {
    adCounter = 7;
    admobInterstitialCounter = 3;
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);

    EXPECT_TRUE(onStart);
    EXPECT_EQ(adCounter, 1);
    EXPECT_EQ(admobInterstitialCounter, 0);
}

struct SwitchCase {
    const char* name;
    apptest::StoredEntries stored;
    bool soundOn;
    bool musicOn;
};

// A missing key means on, and each switch follows its own key.
const SwitchCase kSwitchCases[] = {
    {"NothingStoredMeansBothOn", {}, true, true},
    {"SoundOff", {{"GLINTMERE_SOUND_SETTING_KEY", false}}, false, true},
    {"MusicOff", {{"GLINTMERE_MUSIC_SETTING_KEY", false}}, true, false},
    {"BothStoredOn",
     {{"GLINTMERE_SOUND_SETTING_KEY", true}, {"GLINTMERE_MUSIC_SETTING_KEY", true}},
     true,
     true},
};

class SplashSoundSwitches : public SplashSceneTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SplashSoundSwitches, AreReadFromTheStoreBeforeTheMenuExists) {
    apptest::storeEntries(store(), GetParam().stored);
    // Creating the layer is enough; no scene runs and no frame passes before the globals are
    // checked.
    ASSERT_NE(SplashScene::create(), nullptr);

    EXPECT_EQ(isSoundOn, GetParam().soundOn);
    EXPECT_EQ(isMusicOn, GetParam().musicOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplashSoundSwitches, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SplashSceneTest, ShowsTheSplashPictureAtTheCentreOfTheLayout) {
    // Set before the splash is created, because the layout uses it at that point. The centre is
    // then x = 640 / 2 = 320 and y = 88.89 + 480 = 568.89.
    extraSize = engine::Size(0, 177.78f);
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);

    ASSERT_FALSE(splash->getChildren().empty());
    auto* picture = dynamic_cast<engine::Sprite*>(splash->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(320, 177.78f / 2 + 480));
    EXPECT_EQ(picture->getLocalZOrder(), 0);
}

TEST_F(SplashSceneTest, AMissingOrBrokenPictureStillCountsAndTheSplashMovesOn) {
    // A private copy of the assets without one picture and with another one broken.
    namespace fs = std::filesystem;
    const fs::path assets = directory.path() / "assets";
    fs::copy(GLINTMERE_ASSET_DIR, assets, fs::copy_options::recursive);
    fs::remove(assets / "help_page_6.png");
    std::ofstream(assets / "game_board.png", std::ios::trunc) << "not a picture";
    // The original asset path has to go, or the removed picture would still be found there.
    engine::FileUtils::shared().clearSearchPaths();
    engine::FileUtils::shared().addSearchPath(assets.string() + "/");
    // Pictures cached by earlier tests under the same names would hide the missing file; the call
    // at the end does the same for later tests.
    engine::TextureCache::shared().removeAllTextures();

    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    frameUntilLoaded(*splash);
    EXPECT_EQ(engine::TextureCache::shared().getTextureForKey("help_page_6.png"), nullptr);
    // 20 frames of 0.25 s count the 5 s and the 21st hands over, so the two failed pictures delay
    // nothing.
    for (int i = 0; i < 21 && !splash->hasHandedOver(); ++i) frame(0.25);
    EXPECT_TRUE(splash->hasHandedOver());
    engine::TextureCache::shared().removeAllTextures();
}

TEST_F(SplashSceneTest, PicturesCompletingAfterTheSplashIsGoneReachNoReleasedLayer) {
    ASSERT_NE(runSplash(), nullptr);
    // A direct step, without waiting for the decoder, so that pictures can still be pending when
    // the scene is replaced.
    director().step(engine::testing::kFrame);
    // The splash is replaced before its pictures complete; the completions must still be safe.
    director().replaceScene(engine::Scene::create());
    // Each of these frames first waits for the decoder, so the remaining completions are delivered
    // after the splash was replaced.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(engine::TextureCache::shared().pendingRequests() == 0);
}

}  // namespace
