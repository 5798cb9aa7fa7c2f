// The rules of the four modes, by the mode's row of the table: level set-up and saving, the score
// label and the progress bar, what completes a level, and the end of a settle. The clocks that run
// every frame are in session/ModeClocks.cpp (the shown score's count is the per-frame hook,
// session/GameSession.cpp); the level-up that follows a completed level in session/LevelUp.cpp.

#include <array>
#include <string>

#include "app/Globals.h"
#include "app/SaturatingInt.h"
#include "app/SavedGame.h"
#include "board/model/BoardConstants.h"
#include "engine/actions/Actions.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/services/Analytics.h"
#include "engine/services/SettingsStore.h"
#include "platform/NativeUtils.h"
#include "session/GameSession.h"

namespace {

// Level progress that completes levels 1 to 40; every later level needs kLateLevelTarget.
constexpr std::array<int, 40> kLevelTargets = {
    3000,   5000,   7500,   10000,  12500,  15000,  18000,   20000,   23000,   27000,
    30000,  35000,  39000,  44000,  50000,  55000,  62000,   69000,   77000,   85000,
    95000,  100000, 120000, 140000, 160000, 180000, 200000,  250000,  300000,  350000,
    400000, 500000, 600000, 700000, 800000, 900000, 1000000, 1300000, 1500000, 2000000,
};
constexpr int kLateLevelTarget = 2000000;

int levelTarget(int level) {
    if (level > static_cast<int>(kLevelTargets.size())) return kLateLevelTarget;
    // A stored level below 1 is played as it was read; it takes the first level's target.
    if (level < 1) return kLevelTargets.front();
    return kLevelTargets[static_cast<std::size_t>(level - 1)];
}

}  // namespace

void GameSession::loadGameData() {
    const SavedGame saved = loadSavedGame(mode.mode, engine::SettingsStore::shared());
    level = saved.level;
    score = saved.score;
    // Only the modes that keep progress have any stored: the others start every level at 0.
    levelScore = saved.levelScore;

    engine::Analytics& analytics = engine::Analytics::shared();
    analytics.logScreenView(mode.screenName);
    analytics.dispatch();

    displayedScore = score;
    targetScore = levelTarget(level);

    if (mode.clock == ModeClock::Drain) {
        timeAttackDrainRate = saturatingMul(25, level);
        targetScore = saturatingMul(targetScore, 2);
        // A fresh level starts half full, at the table's target.
        if (levelScore == 0) levelScore = targetScore / 2;
    }
    if (mode.clock == ModeClock::Countdown) {
        arcadeTotalTime = saturatingSub(210, saturatingMul(10, level));
        arcadeTimeLeft = static_cast<float>(arcadeTotalTime);
    }
    numColors = coloursInPlay(mode, level);
}

void GameSession::saveGameProgressData(int reason) {
    SavedGame game{level, score, levelScore};
    saveGameProgress(mode.mode, reason, game, engine::SettingsStore::shared());
    level = game.level;
    score = game.score;
    levelScore = game.levelScore;
}

void GameSession::updateScoreText(int value) {
    if (scoreLabel != nullptr) scoreLabel->setString(std::to_string(value));
}

void GameSession::updateProgressBar() {
    if (progressBar == nullptr) return;
    double percent = 0;
    if (mode.clock == ModeClock::Countdown) {
        if (arcadeTotalTime > 0) percent = static_cast<double>(arcadeTimeLeft) / arcadeTotalTime * 100;
        if (percent < 0) percent = 0;
    } else if (targetScore > 0) {
        percent = static_cast<double>(levelScore) / targetScore * 100;
    }
    progressBar->setPercentage(static_cast<float>(percent));
    if (progressMarker == nullptr) return;
    const float shown = progressBar->getPercentage();
    progressMarker->setPosition(shown * 640 / 100, 100);
    progressMarker->setVisible(shown > 2);
}

bool GameSession::isLevelCompleted() const {
    if (mode.goal == LevelGoal::CellBackgrounds) return board_.areCellBgsCleared();
    return levelScore >= targetScore;
}

std::optional<SettleStep> GameSession::runEndOfSettleRules() {
    // In this order: a completed level wins over a time-out and over a board without moves.
    if (isLevelCompleted()) {
        levelCompleted();
        return SettleStep::LevelUp;
    }
    if (mode.clock == ModeClock::Countdown && arcadeTimeLeft <= 0) {
        gameOver();
        return SettleStep::GameOver;
    }
    if (board_.hasPossibleMove()) return std::nullopt;
    if (mode.noMoves == NoMoveRule::Shuffle) return SettleStep::Shuffle;
    showNoMoreMatch();
    board_.runAfter(1.0, [this] { gameOver(); });
    return SettleStep::GameOver;
}

void GameSession::showNoMoreMatch() {
    if (isSoundOn) NativeUtils::playEffect("no_more_match");
    engine::Sprite* notice = engine::Sprite::createWithSpriteFrameName("nomore.png");
    if (notice == nullptr) return;
    notice->setPosition(kNoticeX, kNoticeY);
    board_.uiLayer().addChild(notice, zNotice);
    notice->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2), engine::ScaleTo::create(0.15, 1.2f),
         engine::MoveBy::create(0.5, {0, 20}), engine::FadeOut::create(0.3),
         engine::CallFuncN::create([](engine::Node* node) { node->removeFromParentAndCleanup(true); })}));
}
