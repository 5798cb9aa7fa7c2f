// The session's fields in the `game` part of the state dump, beside the board's.

#include <nlohmann/json.hpp>

#include "session/GameSession.h"

const char* GameSession::popupShown() const {
    // An interstitial covers whatever popup it was shown over.
    if (adBreak_ == AdBreak::AdNetworkShown || adBreak_ == AdBreak::CrossPromotionShown)
        return "interstitial";
    if (isExitConfirmShown) return "confirm";
    if (pausePopup != nullptr) return "pause";
    // The popup layer after the game has ended holds the result (a completed level shows a picture).
    if (popupLayer != nullptr && gameState == GAME_STATE_ENDED && !isLevelUp) return "gameover";
    return nullptr;
}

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
    const char* popup = popupShown();
    game["popup"] = popup != nullptr ? nlohmann::json(popup) : nlohmann::json(nullptr);
}
