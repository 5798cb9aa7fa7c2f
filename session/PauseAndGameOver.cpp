// The end of a game and the ways out of one: the game-over popup and its two buttons, the pause popup
// (the pause button or the back key) with resume and a confirmed exit, and the back key in each state.
// Every way out stores the game as its mode requires, and the interstitial that follows leads back to
// the menu (session/AdBreaks.cpp).
//
// The board's chain of call-backs goes on while the game is paused, so a move still cascading can
// complete the level or end a Classic game under the pause popup: the popup and its confirmation are
// removed first, so that only the level-up picture or the game-over popup shows and nothing leads
// back into play.

#include "app/Globals.h"
#include "app/SavedGame.h"
#include "app/Scenes.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "platform/CoreMultiplayer.h"
#include "platform/NativeUtils.h"
#include "session/GameSession.h"

namespace {

void playClick() {
    if (isSoundOn) NativeUtils::playEffect("click");
}

}  // namespace

void GameSession::gameOver() {
    // The player has already left: the scene is on its way out, and what was stored stands.
    if (wayOutChosen_) return;
    if (level == 1) CoreMultiplayer::sharedObject()->unlockAchievement(ACH_05);
    gameState = GAME_STATE_ENDED;
    isLevelUp = false;
    removePausePopup();
    addGameOverPopup();
    if (isSoundOn) NativeUtils::playEffect("fail");
}

void GameSession::onGameOverExitSelected() {
    if (!chooseWayOut()) return;
    afterAdAction = AFTER_AD_MENU;
    adCounter = 0;
    saveGameProgressData(SAVE_GAME_OVER);
    showPacedInterstitial();
    playClick();
}

void GameSession::onLeaderboardSelected() {
    if (!chooseWayOut()) return;
    adCounter = 0;
    afterAdAction = AFTER_AD_MENU_AND_LEADERBOARDS;
    saveGameProgressData(SAVE_GAME_OVER);
    showPacedInterstitial();
    playClick();
}

void GameSession::onPauseSelected() {
    if (gameState != GAME_STATE_PLAYING) return;
    isExitConfirmShown = false;
    gameState = GAME_STATE_PAUSED;
    addPausePopup();
    playClick();
}

void GameSession::onPauseMenuResumeSelected() {
    if (gameState != GAME_STATE_PAUSED || wayOutChosen_) return;
    removePausePopup();
    gameState = GAME_STATE_PLAYING;
    playClick();
}

void GameSession::onPauseMenuExitSelected() {
    if (gameState != GAME_STATE_PAUSED || wayOutChosen_ || isExitConfirmShown) return;
    if (pausePopup != nullptr) pausePopup->setVisible(false);
    isExitConfirmShown = true;
    addConfirmPopup();
    playClick();
}

void GameSession::onMenuCancelSelected() {
    if (!isExitConfirmShown || wayOutChosen_) return;
    isExitConfirmShown = false;
    if (confirmPopup != nullptr) confirmPopup->removeFromParentAndCleanup(true);
    confirmPopup = nullptr;
    okButton_ = nullptr;
    cancelButton_ = nullptr;
    if (pausePopup != nullptr) pausePopup->setVisible(true);
    playClick();
}

void GameSession::onMenuOKSelected() {
    if (!isExitConfirmShown || !chooseWayOut()) return;
    saveGameProgressData(SAVE_LEAVE);
    playClick();
    afterAdAction = AFTER_AD_MENU;
    // Always the cross-promotion's interstitial here: the pacing counters are neither read nor changed.
    showCrossPromotionInterstitial();
}

void GameSession::onBackKey() {
    if (gameState == GAME_STATE_PLAYING) {
        onPauseSelected();
    } else if (gameState == GAME_STATE_PAUSED) {
        if (isExitConfirmShown) {
            onMenuCancelSelected();
        } else {
            onPauseMenuResumeSelected();
        }
    }
    // Being set up or ended, the game takes no back key: a game-over popup is left by its buttons.
}

void GameSession::backToMenu() {
    engine::Scene* menu = createMenuScene();
    if (menu == nullptr) {
        engine::log("GAME: the menu could not be made; the game scene stays");
        return;
    }
    engine::Director::shared().replaceScene(menu);
}

bool GameSession::chooseWayOut() {
    if (wayOutChosen_) return false;
    wayOutChosen_ = true;
    return true;
}
