/*
 * Turns the raw frame size into the game's design coordinates at launch, then hands the screen to
 * the splash. The results go into the globals isIpad and extraSize, and they have to be there
 * before the splash scene is built, because its init already places the picture with extraSize.
 * The two background callbacks mirror each other: what one stops, the other starts again in
 * reverse order, except that music comes back only under a condition.
 */
#include "app/GameApplication.h"

#include "app/Globals.h"
#include "app/Scenes.h"
#include "app/SettingsKeys.h"
#include "engine/actions/ReducedFlashing.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/Analytics.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SoundEngine.h"

namespace {
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;
}  // namespace

// The exact comparison works because 0.75 has an exact binary form: 768 x 1024 gives 0.75 and
// matches, while 1668 x 2388 gives about 0.70 and does not.
bool isTabletFrame(engine::Size frame) {
    const float ratio = frame.width / frame.height;
    return ratio == 0.75f;
}

// Takes the height left over beyond a 2:3 screen of the same width and scales it from frame pixels
// to design units. For 1080 x 1920 that is (1920 - 1620) * 640 / 1080, about 177.8; for 768 x 1024
// it is (1024 - 1152) * 640 / 768, about -106.7.
float extraDesignHeight(engine::Size frame) {
    const float w = frame.width;
    const float h = frame.height;
    return (h - w * kDesignHeight / kDesignWidth) * (kDesignWidth / w);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Analytics::shared().startSession();

    engine::Director& director = engine::Director::shared();
    const engine::Size frame = director.getFrameSize();
    isIpad = isTabletFrame(frame);
    engine::log("SCREEN SIZE: %f - %f", static_cast<double>(frame.width), static_cast<double>(frame.height));

    director.setDesignResolutionFixedWidth(engine::Size(kDesignWidth, kDesignHeight));
    director.setContentScaleFactor(1);
    extraSize = engine::Size(0, extraDesignHeight(frame));
    director.setAnimationInterval(1.0 / 60);
    // Turned on by the player's setting, or already by the platform (the launcher's --reduced-flash).
    if (engine::SettingsStore::shared().getBool(REDUCED_FLASH_SETTING.key,
                                                REDUCED_FLASH_SETTING.defaultValue))
        engine::setReducedFlashing(true);

    director.runWithScene(createSplashScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director& director = engine::Director::shared();
    director.stopAnimation();
    director.pause();
    engine::SoundEngine::shared().pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director& director = engine::Director::shared();
    director.resume();
    director.startAnimation();
    // The stored setting decides, not isMusicOn: the menu writes the store whenever the player switches.
    if (engine::SettingsStore::shared().getBool(MUSIC_SETTING.key, MUSIC_SETTING.defaultValue)) {
        engine::SoundEngine::shared().resumeBackgroundMusic();
    }
}
