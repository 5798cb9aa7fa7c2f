// The main menu's buttons. Each does nothing, not even the click, while a popup or the exit
// advertisement is open, and plays the click after its action.

#include "app/Globals.h"
#include "app/Modes.h"
#include "app/SavedGame.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/render/MenuItem.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SoundEngine.h"
#include "menu/MenuClick.h"
#include "menu/MenuScene.h"
#include "platform/AccountConfig.h"
#include "platform/CoreMultiplayer.h"
#include "platform/NativeUtils.h"
#include "session/GameModes.h"

namespace {

// Writes one on/off setting and flushes at once, so the choice is on disk before the player can
// leave. A failed flush is only logged: the caller has already changed the global flag, which
// holds for the rest of the run.
void storeSwitch(const BoolSetting& setting, bool on) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setBool(setting.key, on);
    if (!store.flush()) engine::log("MENU: the settings store could not be flushed");
}

// Either pointer may be null, because addButton returns null for a button it could not make; the
// other one of the pair is still switched.
void showOne(engine::MenuItem* shown, engine::MenuItem* hidden) {
    if (shown != nullptr) shown->setVisible(true);
    if (hidden != nullptr) hidden->setVisible(false);
}

}  // namespace

void MenuScene::onMenuClassicPressed() { onModePressed(MODE_CLASSIC); }

void MenuScene::onMenuArcadePressed() { onModePressed(MODE_ARCADE); }

void MenuScene::onMenuTimeAttackPressed() { onModePressed(MODE_TIME_ATTACK); }

void MenuScene::onMenuEndlessPressed() { onModePressed(MODE_ENDLESS); }

// The shared path of the four mode buttons. selectedMode is stored before the branch, so it is
// already right when the popup opens or playGame runs. The popup check comes first, so a blocked
// tap leaves the earlier selection alone.
void MenuScene::onModePressed(int mode) {
    if (isPopupShowing) return;
    selectedMode = mode;
    if (gameModeFor(mode).menuStart == MenuStart::ContinuePopup) {
        showConfirmPopup();
    } else {
        // A mode that is never continued: what was saved counts for its best result and is cleared.
        clearSavedGame(mode, engine::SettingsStore::shared());
        playGame();
    }
    playClick();
}

// Named after the state the button shows, not after what it does: the "on" picture is tapped to
// turn the music off. onMenuMusicOff is the reverse.
void MenuScene::onMenuMusicOn() {
    if (isPopupShowing) return;
    isMusicOn = false;
    showOne(musicOffItem, musicOnItem);
    storeSwitch(MUSIC_SETTING, false);
    playClick();
    // Stops only the background music. The click just before it depends on isSoundOn, not on the
    // music switch.
    engine::SoundEngine::shared().stopBackgroundMusic(true);
}

void MenuScene::onMenuMusicOff() {
    if (isPopupShowing) return;
    isMusicOn = true;
    showOne(musicOnItem, musicOffItem);
    storeSwitch(MUSIC_SETTING, true);
    playClick();
    NativeUtils::playMusic("menu_bg");
}

// isSoundOn is cleared before playClick reads it, so switching the sound off makes no click, while
// onMenuSoundOff sets it first and is heard.
void MenuScene::onMenuSoundOn() {
    if (isPopupShowing) return;
    isSoundOn = false;
    showOne(soundOffItem, soundOnItem);
    storeSwitch(SOUND_SETTING, false);
    playClick();
}

void MenuScene::onMenuSoundOff() {
    if (isPopupShowing) return;
    isSoundOn = true;
    showOne(soundOnItem, soundOffItem);
    storeSwitch(SOUND_SETTING, true);
    playClick();
}

void MenuScene::onMenuAchievementPressed() {
    if (isPopupShowing) return;
    CoreMultiplayer::sharedObject()->showAchievements();
    playClick();
}

void MenuScene::onMenuLeaderboardPressed() {
    if (isPopupShowing) return;
    CoreMultiplayer::sharedObject()->showLeaderboards();
    playClick();
}

void MenuScene::onMenuHelpPressed() {
    if (isPopupShowing) return;
    showHelpPopup();
    playClick();
}

void MenuScene::onMenuMorePressed() {
    if (isPopupShowing) return;
    NativeUtils::openURL(accountConfig().getString("DEVELOPER_STORE_URL", "").c_str());
    playClick();
}
