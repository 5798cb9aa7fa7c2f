// The rules of the four modes: level set-up, the score display and progress bar, the clocks of Arcade
// and Time Attack, level completion and the end of a settle.
// Level-up, the clocks and the end-of-settle rules are not in play yet: a level never completes and
// the settle always hands the board back to the player.

#include "board/GameScene.h"

void GameScene::loadGameData() {}

void GameScene::saveGameProgressData(int reason) { (void)reason; }

void GameScene::update(float dt) { (void)dt; }

void GameScene::updateScoreText(int value) { (void)value; }

void GameScene::updateProgressBar() {}

bool GameScene::isLevelCompleted() const { return false; }

bool GameScene::runEndOfSettleRules() { return false; }

void GameScene::levelCompleted() {}

void GameScene::onLevelUpActionCompleted() { isLevelUpAnimDone = true; }

void GameScene::onTapToContinue() {}

void GameScene::toNextLevel() {}
