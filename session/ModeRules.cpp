// The rules of the four modes, by the mode's row of the table: level set-up, the score label and the
// progress bar, the clocks of Arcade and Time Attack, level completion and the end of a settle.
// Level set-up, saving the game, the score label and the progress bar are in play (the shown score's
// count is the session's per-frame hook, session/GameSession.cpp). Level-up, the clocks and the
// end-of-settle rules are not yet: a level never completes and the settle always hands the board back
// to the player.

#include <array>
#include <string>

#include "app/SavedGame.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/services/Analytics.h"
#include "engine/services/SettingsStore.h"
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
        timeAttackDrainRate = 25 * level;
        targetScore *= 2;
        // A fresh level starts half full, at the table's target.
        if (levelScore == 0) levelScore = targetScore / 2;
    }
    if (mode.clock == ModeClock::Countdown) {
        arcadeTotalTime = 210 - 10 * level;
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

bool GameSession::isLevelCompleted() const { return false; }

std::optional<SettleStep> GameSession::runEndOfSettleRules() { return std::nullopt; }

void GameSession::levelCompleted() {}

void GameSession::onLevelUpActionCompleted() { isLevelUpAnimDone = true; }

void GameSession::onTapToContinue() {}

void GameSession::toNextLevel() {}
