// The splash's twinkling stars, headless on the generated assets: they sit on the stars painted on
// the splash picture, brighten and fade while the splash waits, leave the hand-over frame where it
// is, and are simply not made when their frame is missing.

#include "app/SplashTwinkle.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/SplashScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "tests/app/ShellTest.h"

namespace {

class SplashTwinkleTest : public apptest::ShellTest {
protected:
    SplashScene* runSplash() {
        engine::Scene* scene = SplashScene::scene();
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) return nullptr;
        director().runWithScene(scene);
        return dynamic_cast<SplashScene*>(scene->getChildren().front());
    }

    static SplashTwinkle* twinkleOf(SplashScene& splash) {
        for (engine::Node* child : splash.getChildren().front()->getChildren()) {
            if (auto* twinkle = dynamic_cast<SplashTwinkle*>(child)) return twinkle;
        }
        return nullptr;
    }

    // Frames of a quarter second from the first one, until the hand-over; the frame it happened in.
    static int handOverFrame(
        SplashScene& splash, const std::function<void()>& eachFrame = [] {}) {
        for (int frames = 1; frames < 200; ++frames) {
            frame(0.25);
            eachFrame();
            if (splash.hasHandedOver()) return frames;
        }
        return -1;
    }
};

TEST_F(SplashTwinkleTest, TheStarsBrightenAndFadeWhileTheSplashWaits) {
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    SplashTwinkle* twinkle = twinkleOf(*splash);
    ASSERT_NE(twinkle, nullptr);
    ASSERT_EQ(twinkle->getChildren().size(), SplashTwinkle::stars().size());

    std::map<std::size_t, std::pair<int, int>> range;  // star: faintest, brightest opacity seen
    handOverFrame(*splash, [&] {
        for (std::size_t i = 0; i < twinkle->getChildren().size(); ++i) {
            const int opacity = twinkle->getChildren()[i]->getOpacity();
            auto [at, fresh] = range.try_emplace(i, opacity, opacity);
            at->second = {std::min(at->second.first, opacity), std::max(at->second.second, opacity)};
        }
    });
    ASSERT_TRUE(splash->hasHandedOver());
    for (const auto& [star, seen] : range) {
        SCOPED_TRACE(star);
        // Never gone, and every star has been through its cycle in the 5 s wait.
        EXPECT_GE(seen.first, 40);
        EXPECT_LE(seen.first, 80);
        EXPECT_GE(seen.second, 200);
    }
}

TEST_F(SplashTwinkleTest, TheHandOverFrameIsTheSameWithAndWithoutTheTwinkle) {
    SplashScene* twinkling = runSplash();
    ASSERT_NE(twinkling, nullptr);
    ASSERT_NE(twinkleOf(*twinkling), nullptr);
    const int withTwinkle = handOverFrame(*twinkling);
    director().reset();

    SplashScene* still = runSplash();
    ASSERT_NE(still, nullptr);
    twinkleOf(*still)->removeFromParent();
    const int withoutTwinkle = handOverFrame(*still);

    EXPECT_GT(withTwinkle, 20);
    EXPECT_EQ(withTwinkle, withoutTwinkle);
}

TEST_F(SplashTwinkleTest, EachStarSitsOnAStarPaintedOnTheSplashPicture) {
    SDL_Surface* loaded = IMG_Load((std::string(GLINTMERE_ASSET_DIR) + "/splash.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    SDL_LockSurface(picture);
    auto brightAround = [&](int cx, int cy) {
        for (int y = cy - 1; y <= cy + 1; ++y) {
            for (int x = cx - 1; x <= cx + 1; ++x) {
                if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) continue;
                const auto* p =
                    static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
                if (p[0] > 235 && p[1] > 235 && p[2] > 235) return true;
            }
        }
        return false;
    };
    for (const SplashTwinkle::Star& star : SplashTwinkle::stars()) {
        // The picture's rows run from its top; the stars are placed from its bottom.
        EXPECT_TRUE(brightAround(static_cast<int>(star.x), picture->h - 1 - static_cast<int>(star.y)))
            << "no painted star at " << star.x << ", " << star.y;
    }
    SDL_UnlockSurface(picture);
    SDL_FreeSurface(picture);
}

TEST_F(SplashTwinkleTest, WithoutItsFrameThereIsNoTwinkle) {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    EXPECT_EQ(SplashTwinkle::create(), nullptr);
    ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("glintmere_animations.plist"));
    engine::SpriteFrameCache::shared().removeSpriteFrameByName(SplashTwinkle::kStarFrame);
    EXPECT_EQ(SplashTwinkle::create(), nullptr);
}

}  // namespace
