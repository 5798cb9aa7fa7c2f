// Pausing, leaving a game and the game-over popup.
// Not in play yet: there is no pause popup and no game over.

#include "board/GameScene.h"

void GameScene::gameOver() {}

void GameScene::onPauseSelected() {}

void GameScene::onPauseMenuResumeSelected() {}

void GameScene::onPauseMenuExitSelected() {}

void GameScene::onMenuOKSelected() {}

void GameScene::onMenuCancelSelected() {}

void GameScene::onGameOverExitSelected() {}

void GameScene::onLeaderboardSelected() {}

void GameScene::backToMenu() {}

void GameScene::onBackKey() {}
