// The built-in player of the launcher's `autoplay`, where the session has the say: between the board's
// moves it taps on from a completed level, answers the game-over popup (exit, then the leaderboards
// the next time, and so on), closes the cross-promotion's interstitial and waits out the ad network's,
// and leaves a game that has gone on for kAutoplaySecondsPerGame of game time, over all its levels,
// through the pause popup (the back key, exit, OK), so that Endless, which no rule ends, and long
// Classic games end too. Leaving for the menu, it picks the next of the four modes for the menu's
// player to start. It taps only buttons that are shown and have arrived, so a run is the same for the
// same seed.

#include "app/Globals.h"
#include "app/ScriptableScene.h"
#include "board/model/BoardConstants.h"
#include "engine/core/Director.h"
#include "engine/render/MenuItem.h"
#include "engine/scene/Layer.h"
#include "promotion/CrossPromotionManager.h"
#include "session/GameSession.h"

namespace {

constexpr int kAutoplayTouch = 7;
constexpr int kModeCount = MODE_ENDLESS + 1;

void queueTap(engine::Vec2 point) {
    engine::Director& director = engine::Director::shared();
    director.queueTouch(engine::TouchPhase::Began, kAutoplayTouch, point);
    director.queueTouch(engine::TouchPhase::Ended, kAutoplayTouch, point);
}

// Nothing in the subtree moves any more: a popup that has slid in.
bool settled(const engine::Node& node) {
    if (node.getNumberOfRunningActions() > 0) return false;
    for (const engine::Node* child : node.getChildren()) {
        if (!settled(*child)) return false;
    }
    return true;
}

// A tap at the centre of a button once its popup has arrived; false while it is not there yet.
bool tapWhenArrived(const engine::MenuItem* button, const engine::Node* popup) {
    if (button == nullptr || popup == nullptr || !button->isVisible() || !settled(*popup)) return false;
    const engine::Size size = button->getContentSize();
    queueTap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    return true;
}

// The cross-promotion's interstitial: the last popup the manager put on the scene's layer.
const engine::Node* crossPromotionPopup(const engine::Layer& sceneLayer, const engine::Node* ownPopup) {
    const engine::Node* found = nullptr;
    for (const engine::Node* child : sceneLayer.getChildren()) {
        if (child != ownPopup && child->getLocalZOrder() == zPopup) found = child;
    }
    return found;
}

}  // namespace

bool GameSession::autoplayFrame() {
    if (adBreak_ == AdBreak::CrossPromotionShown) {
        const engine::Node* popup = crossPromotionPopup(board_.sceneLayer(), popupLayer);
        if (popup != nullptr && settled(*popup))
            queueTap(popup->convertToWorldSpace(CrossPromotionManager::kInterstitialCloseButton));
        return true;
    }
    // Waiting for the break, or for the next scene.
    if (adBreak_ != AdBreak::None || wayOutChosen_) return true;
    if (awaitsTapToContinue()) {
        queueTap(board_.uiLayer().convertToWorldSpace({320, 480}));
        return true;
    }
    switch (gameState) {
        case GAME_STATE_ENDED:
            autoplayGameOver();
            return true;
        case GAME_STATE_PAUSED:
            autoplayPaused();
            return true;
        case GAME_STATE_PLAYING: {
            // The game's time counts from the player's first move in it.
            std::optional<double>& started = autoplayMemory().gameStartedAt;
            if (!started) started = engine::Director::shared().getTotalTime();
            if (!autoplayLeaving() || board_.isBoardBusy()) return false;
            engine::Director::shared().queueBackKey();
            return true;
        }
        default:
            return false;
    }
}

bool GameSession::autoplayLeaving() {
    const std::optional<double>& started = autoplayMemory().gameStartedAt;
    return started && engine::Director::shared().getTotalTime() - *started >= kAutoplaySecondsPerGame;
}

void GameSession::autoplayLeftGame() const {
    selectedMode = (mode.mode + 1) % kModeCount;
    autoplayMemory().gameStartedAt.reset();
}

void GameSession::autoplayPaused() {
    const bool leaving = autoplayLeaving();
    if (!isExitConfirmShown) {
        (void)tapWhenArrived(leaving ? exitPauseButton_ : resumeButton_, popupLayer);
    } else if (!leaving) {
        (void)tapWhenArrived(cancelButton_, popupLayer);
    } else if (tapWhenArrived(okButton_, popupLayer)) {
        autoplayLeftGame();
    }
}

void GameSession::autoplayGameOver() {
    // Until its popup has arrived; a completed level waits for its picture.
    if (isLevelUp || popupLayer == nullptr) return;
    AutoplayMemory& memory = autoplayMemory();
    const bool exit = memory.gameOversAnswered % 2 == 0;
    if (!tapWhenArrived(exit ? gameOverExitButton_ : leaderboardButton_, popupLayer)) return;
    ++memory.gameOversAnswered;
    autoplayLeftGame();
}
