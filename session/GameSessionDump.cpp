// The session's fields in the `game` part of the state dump, beside the board's.

#include <nlohmann/json.hpp>

#include "engine/scene/Layer.h"
#include "session/GameSession.h"

namespace {

// The popup on screen, by what the session shows: the exit confirmation over the pause popup, the pause
// popup, or the result after the game has ended.
nlohmann::json popupShown(const GameSession& session) {
    if (session.isExitConfirmShown) return "confirm";
    if (session.pausePopup != nullptr && session.pausePopup->isVisible()) return "pause";
    if (session.popupLayer != nullptr && session.popupLayer->isVisible() &&
        session.gameState == GAME_STATE_ENDED) {
        return "gameover";
    }
    return nullptr;
}

}  // namespace

void GameSession::addToStateDump(nlohmann::json& game) const {
    game["level"] = level;
    game["score"] = score;
    game["displayedScore"] = displayedScore;
    game["levelScore"] = levelScore;
    game["targetScore"] = targetScore;
    game["gameState"] = gameState;
    game["numColors"] = numColors;
    game["arcadeTimeLeft"] = arcadeTimeLeft;
    game["arcadeTotalTime"] = arcadeTotalTime;
    game["timeAttackDrainRate"] = timeAttackDrainRate;
    game["charges"] = {{"doubleScore", doubleScoreCharge},
                       {"hint", hintCharge},
                       {"transform", transformCharge},
                       {"removeColor", removeColorCharge}};
    game["isDoubleScore"] = isDoubleScore;
    game["doubleScoreTime"] = doubleScoreTime;
    game["isHintActive"] = isHintActive;
    game["hintTime"] = hintTime;
    game["warningElapsed"] = warningElapsed;
    game["isLevelUp"] = isLevelUp;
    game["isLevelUpAnimDone"] = isLevelUpAnimDone;
    game["afterAdAction"] = afterAdAction;
    game["popup"] = popupShown(*this);
}
