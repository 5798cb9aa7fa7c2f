/*
 * Forwards game-service requests to CoreMultiplayerWrapper and keeps the one listener pointer that
 * the event handlers read. The first sharedObject() call registers the handlers before it returns,
 * so a request made through the instance comes after registration. The GameServiceId overloads
 * unwrap the identifier and continue in the text overloads.
 */
#include "platform/CoreMultiplayer.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/CoreMultiplayerWrapper.h"

namespace {

// The host counts whole steps. Truncates toward zero, saturating instead of overflowing.
int wholeSteps(float steps) {
    // NaN fails both comparisons below and would reach the cast, where converting it to int is
    // undefined.
    if (std::isnan(steps)) return 0;
    // The bound is 2^31, which a float holds exactly; the largest int, 2147483647, has no float of
    // its own and would round up to it.
    if (steps >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (steps <= -2147483648.0f) return std::numeric_limits<int>::min();
    // In range by now, so the cast only drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(steps);
}

}  // namespace

CoreMultiplayer* CoreMultiplayer::sharedObject() {
    static CoreMultiplayer instance;
    return &instance;
}

// Runs while the static in sharedObject() is still being initialised, so nothing on this path may
// call sharedObject() again: re-entering that initialisation is undefined behaviour.
CoreMultiplayer::CoreMultiplayer() { registerCallbackHandlers(); }

void CoreMultiplayer::clearDelegateIf(CoreMultiplayerDelegate* delegate) {
    if (delegate_ == delegate) delegate_ = nullptr;
}

void CoreMultiplayer::registerCallbackHandlers() {
    CoreMultiplayerWrapper::setupCallbackHandlers(CoreMultiplayerHandlers::all());
}

void CoreMultiplayer::signIn() { CoreMultiplayerWrapper::signIn(); }

void CoreMultiplayer::signOut() { CoreMultiplayerWrapper::signOut(); }

bool CoreMultiplayer::isSignedIn() { return CoreMultiplayerWrapper::isSignedIn(); }

void CoreMultiplayer::showAchievements() { CoreMultiplayerWrapper::showAchievements(); }

void CoreMultiplayer::showLeaderboards() { CoreMultiplayerWrapper::showLeaderboards(); }

void CoreMultiplayer::submitScore(const char* leaderboardId, int score) {
    CoreMultiplayerWrapper::submitScore(leaderboardId, static_cast<long>(score));
}

void CoreMultiplayer::submitScore(const GameServiceId& leaderboard, int score) {
    submitScore(leaderboard.value().c_str(), score);
}

void CoreMultiplayer::clearAllScores() { CoreMultiplayerWrapper::clearAllScores(); }

void CoreMultiplayer::unlockAchievement(const char* achievementId) {
    CoreMultiplayerWrapper::unlockAchievement(achievementId);
}

void CoreMultiplayer::unlockAchievement(const GameServiceId& achievement) {
    unlockAchievement(achievement.value().c_str());
}

void CoreMultiplayer::increaseAchievement(const char* achievementId, float steps) {
    CoreMultiplayerWrapper::incrementAchievement(achievementId, wholeSteps(steps));
}

void CoreMultiplayer::increaseAchievement(const GameServiceId& achievement, float steps) {
    increaseAchievement(achievement.value().c_str(), steps);
}

void CoreMultiplayer::clearAllAchievements() { CoreMultiplayerWrapper::clearAllAchievements(); }

void CoreMultiplayer::configMatch(int minPlayers, int maxPlayers) {
    CoreMultiplayerWrapper::configRoom(minPlayers, maxPlayers);
}

void CoreMultiplayer::startQuickMatch(long variant) {
    // The calls that open a match or its invitations run the hook before the host hears of the
    // request; configMatch, sendMessage and leaveMatch do not.
    reset();
    CoreMultiplayerWrapper::startQuickMatch(variant);
}

void CoreMultiplayer::invitePlayers() {
    reset();
    CoreMultiplayerWrapper::invitePlayers();
}

void CoreMultiplayer::invitePlayers(const char* playerId) {
    reset();
    CoreMultiplayerWrapper::invitePlayers(playerId);
}

void CoreMultiplayer::showInvitations() {
    reset();
    CoreMultiplayerWrapper::showInvitations();
}

void CoreMultiplayer::acceptInvitation(const char* invitationId) {
    reset();
    CoreMultiplayerWrapper::acceptInvitation(invitationId);
}

void CoreMultiplayer::sendMessage(int recipient, const char* text) {
    CoreMultiplayerWrapper::sendMessage(recipient, text);
}

void CoreMultiplayer::sendMessage(int recipient, char* bytes, int length) {
    CoreMultiplayerWrapper::sendMessage(recipient, bytes, length);
}

void CoreMultiplayer::leaveMatch() { CoreMultiplayerWrapper::leaveMatch(); }
