// Pausing, leaving a game and the game-over popup.
// Not in play yet: there is no pause popup and no game over.

#include "session/GameSession.h"

void GameSession::gameOver() {}

void GameSession::onPauseSelected() {}

void GameSession::onPauseMenuResumeSelected() {}

void GameSession::onPauseMenuExitSelected() {}

void GameSession::onMenuOKSelected() {}

void GameSession::onMenuCancelSelected() {}

void GameSession::onGameOverExitSelected() {}

void GameSession::onLeaderboardSelected() {}

void GameSession::backToMenu() {}

void GameSession::onBackKey() {}
