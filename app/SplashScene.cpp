/*
 * Runs the splash as a chain of callbacks. init shows the picture, requests the loads and sets the
 * globals later scenes start from; each finished picture then reaches timerCallback, which counts
 * it. The last one preloads the sounds and schedules update, so the waiting time starts only
 * there. update adds up frame times until the delay is reached and replaces the running scene.
 */
#include "app/SplashScene.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Resources.h"
#include "app/SceneAfterSplash.h"
#include "app/Scenes.h"
#include "app/SettingsKeys.h"
#include "app/SplashServices.h"
#include "app/SplashTwinkle.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SoundEngine.h"

engine::Scene* SplashScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) return nullptr;
    if (SplashScene* layer = SplashScene::create()) scene->addChild(layer);
    return scene;
}

SplashScene* SplashScene::create() { return engine::createAutoreleased<SplashScene>(); }

engine::Scene* createSplashScene() { return SplashScene::scene(); }

bool SplashScene::init() {
    if (!Layer::init()) return false;

    splashSprite = engine::Sprite::create("splash.png");
    if (splashSprite != nullptr) {
        // Centres the picture on the visible screen: 480 is half the design height, and with an
        // extra height of 176 the centre is 88 + 480 = 568, half of 1136.
        splashSprite->setPosition(320, extraSize.height / 2 + 480);
        addChild(splashSprite, 0);
    } else {
        engine::log("SPLASH: splash.png could not be shown");
    }

    loadedCount = 0;
    // Has to be set before loadResource, which uses it as its loop bound; left at 0, no picture
    // would be requested and timerCallback would never start the countdown.
    imageCount = kImageCount;
    // Comes before the twinkle is created, because SplashTwinkle::init fails unless its star frame
    // is already in the frame cache.
    loadResource();
    // Its stars twinkle while the splash waits; without their frame the picture stays still.
    if (splashSprite != nullptr) {
        if (SplashTwinkle* twinkle = SplashTwinkle::create()) splashSprite->addChild(twinkle);
    }

    engine::SettingsStore& store = engine::SettingsStore::shared();
    isSoundOn = store.getBool(SOUND_SETTING.key, SOUND_SETTING.defaultValue);
    isMusicOn = store.getBool(MUSIC_SETTING.key, MUSIC_SETTING.defaultValue);

    onStart = true;
    adCounter = 1;
    admobInterstitialCounter = 0;

    startCrossPromotion();
    startAdNetwork();
    return true;
}

void SplashScene::loadResource() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : {PACK_SPLIT_FILE, PACK_SPLIT_FILE2, PACK_SPLIT_PROMOTION}) {
        if (!frames.addSpriteFramesWithFile(sheet)) engine::log("SPLASH: sprite sheet %s not loaded", sheet);
    }
    // imageCount indexes pImageResources unchecked, so kImageCount must not exceed that array's
    // size; both are 19. A smaller count would leave the last pictures unrequested.
    for (int i = 0; i < imageCount; ++i) {
        // The completion keeps the splash alive: a picture that completes after the scene has gone
        // must not reach a released layer.
        engine::RefPtr<SplashScene> self(this);
        engine::TextureCache::shared().addImageAsync(
            pImageResources[static_cast<std::size_t>(i)],
            [self](engine::Texture* texture) { self->timerCallback(texture); });
    }
}

void SplashScene::timerCallback(void*) {
    loadedCount += 1;
    // Failed loads count too, so a missing picture cannot hold up the splash. Equality holds only
    // at the 19th completion, which keeps the sounds and the countdown from starting twice.
    if (loadedCount == imageCount) {
        loadedAtFrame = engine::Director::shared().getFrameCount();
        loadSoundResources();
        elapsed = 0;
        scheduleUpdate();
    }
}

void SplashScene::loadSoundResources() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    sound.preloadBackgroundMusic(MENU_MUSIC_FILE);
    sound.preloadBackgroundMusic(GAME_MUSIC_FILE);
    // The music constants already end in .ogg, while these base names still need it. The longest,
    // special_jewel_appear, takes 20 + 4 characters plus the terminator, well within the 64 bytes.
    for (const char* name : pSoundResources) {
        char file[64];
        std::snprintf(file, sizeof file, "%s.%s", name, "ogg");
        sound.preloadEffect(file);
    }
}

void SplashScene::update(float dt) {
    // The test precedes the addition, so the hand-over falls in the frame after the sum reaches 5:
    // with steps of 0.25 s, twenty updates fill it and the twenty-first hands over.
    if (elapsed >= kHandOverDelay) {
        // Stopping the updates first makes this a single attempt: if no next scene comes back, the
        // splash stays and does not try again each frame.
        unscheduleUpdate();
        handedOver = true;
        handedOverAtFrame = engine::Director::shared().getFrameCount();
        if (engine::Scene* next = createSceneAfterSplash()) {
            engine::Director::shared().replaceScene(next);
        } else {
            engine::log("SPLASH: no scene to hand over to yet; the splash stays");
        }
        return;
    }
    elapsed += dt;
}

void SplashScene::addToStateDump(nlohmann::json& dump) const {
    nlohmann::json splash = {
        {"loadedCount", loadedCount},
        {"imageCount", imageCount},
        {"elapsed", elapsed},
        {"handedOver", handedOver},
    };
    // Written as null until the event has happened, so that the initial 0 is not taken for a real
    // frame number.
    splash["loadedAtFrame"] =
        loadedCount == imageCount ? nlohmann::json(loadedAtFrame) : nlohmann::json(nullptr);
    splash["handedOverAtFrame"] = handedOver ? nlohmann::json(handedOverAtFrame) : nlohmann::json(nullptr);
    dump["splash"] = splash;
}
