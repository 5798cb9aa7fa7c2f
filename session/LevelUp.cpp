// A completed level: the achievements of the level reached, the "level_up.png" picture sliding in, and,
// once it has arrived, the tap that stores the advance and starts the next level in a new scene (after
// an interstitial when the ad pacing asks for one).

#include "app/Globals.h"
#include "app/SaturatingInt.h"
#include "app/SavedGame.h"
#include "app/Scenes.h"
#include "board/model/BoardConstants.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "platform/CoreMultiplayer.h"
#include "platform/NativeUtils.h"
#include "session/GameSession.h"

namespace {

// Advances up to this level go on without an interstitial while the pacing counter allows it.
constexpr int kLastLevelWithoutAds = 5;

// Only the highest achievement that the level reached earns.
void unlockLevelAchievement(int reached) {
    CoreMultiplayer* services = CoreMultiplayer::sharedObject();
    if (reached >= 20) {
        services->unlockAchievement(ACH_08);
    } else if (reached >= 10) {
        services->unlockAchievement(ACH_07);
    } else if (reached >= 5) {
        services->unlockAchievement(ACH_06);
    }
}

}  // namespace

void GameSession::levelCompleted() {
    unlockLevelAchievement(saturatingAdd(level, 1));
    gameState = GAME_STATE_ENDED;
    isLevelUp = true;
    isLevelUpAnimDone = false;
    // A move that cascaded on under the pause popup: the level-up picture alone shows.
    removePausePopup();

    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("level_up.png")) {
        picture->setPosition(-320, 480);
        picture->setScale(1.2f);
        board_.uiLayer().addChild(picture, zLevelUp);
        // The picture stays on screen until the next level's scene replaces this one.
        picture->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5), engine::MoveTo::create(0.6, {320, 480}),
             engine::Blink::create(0.6, 4),
             engine::CallFunc::create([this] { onLevelUpActionCompleted(); }, &board_.sceneLayer())}));
    }
    if (isSoundOn) NativeUtils::playEffect("win");
    adCounter = saturatingAdd(adCounter, 1);
}

void GameSession::onLevelUpActionCompleted() { isLevelUpAnimDone = true; }

void GameSession::onTapToContinue() {
    if (!chooseWayOut()) return;
    saveGameProgressData(SAVE_LEVEL_UP);
    if (adCounter <= 1 && level <= kLastLevelWithoutAds) {
        toNextLevel();
        return;
    }
    adCounter = 0;
    afterAdAction = AFTER_AD_NEXT_LEVEL;
    showPacedInterstitial();
}

void GameSession::toNextLevel() {
    // The new scene reads the advance back from the settings store.
    engine::Scene* next = createGameScene();
    if (next == nullptr) {
        engine::log("LEVEL UP: the next level's scene could not be made; this one stays");
        return;
    }
    engine::Director::shared().replaceScene(next);
}
