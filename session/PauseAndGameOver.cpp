// Pausing, leaving a game and the game-over popup.
// Not in play yet: there is no pause popup, and a game over only ends the game, without its popup.

#include "session/GameSession.h"

// Placeholder until the game-over popup is built: the game ends, and nothing more happens in it.
void GameSession::gameOver() {
    gameState = GAME_STATE_ENDED;
    isLevelUp = false;
}

void GameSession::onPauseSelected() {}

void GameSession::onPauseMenuResumeSelected() {}

void GameSession::onPauseMenuExitSelected() {}

void GameSession::onMenuOKSelected() {}

void GameSession::onMenuCancelSelected() {}

void GameSession::onGameOverExitSelected() {}

void GameSession::onLeaderboardSelected() {}

void GameSession::backToMenu() {}

void GameSession::onBackKey() {}
