/*
 * Translates game-service requests into HostBridge calls that name a Java method on one class, and
 * routes the events coming back to the listener. Requests go out through CoreMultiplayerWrapper
 * and hold no state here. Events come in through the static functions of CoreMultiplayerHandlers,
 * whose addresses all() collects and setupCallbackHandlers gives to the host. The handlers share
 * no data except the listener pointer kept by CoreMultiplayer, and several of them drop arguments
 * the listener does not take.
 */
#include "platform/CoreMultiplayerWrapper.h"

#include "platform/CoreMultiplayer.h"
#include "platform/HandlerAddress.h"
#include "platform/HostBridge.h"

void CoreMultiplayerWrapper::setupCallbackHandlers(const CoreMultiplayerHandlerSet& h) {
    // registerCallbacks takes nothing but handlers, so they start at position 0 and number 13. The
    // mark is set before the call it describes.
    HostBridge::markHandlersInJournal(kMultiplayerClass, "registerCallbacks", 0, 13);
    // The position tells the host which event an address belongs to. The order is not that of the
    // listener's declarations: the message and waiting-screen handlers come before the invitation
    // handler. An address in the wrong place would come back with the wrong event and meet the
    // isHandler check in the exports.
    HostBridge::jniCommonVoidCall(
        "registerCallbacks", kMultiplayerClass, handlerAddress(h.onSignInSuccessed),
        handlerAddress(h.onSignInFailed), handlerAddress(h.onConnectedToMatch), handlerAddress(h.onLeftMatch),
        handlerAddress(h.onMatchConnected), handlerAddress(h.onPlayerDeclined),
        handlerAddress(h.onPlayerInvitedToMatch), handlerAddress(h.onPlayerJoined),
        handlerAddress(h.onPlayerLeft), handlerAddress(h.onMessageReceived),
        handlerAddress(h.onShowCustomWaitingUI), handlerAddress(h.onInvitationReceived),
        handlerAddress(h.onReliableMessageSent));
}

// The Java names of the sign-in pair end in GGS, unlike the C++ ones, so a rename on either side
// has to look at the string.
void CoreMultiplayerWrapper::signIn() { HostBridge::jniCommonVoidCall("signInGGS", kMultiplayerClass); }

void CoreMultiplayerWrapper::signOut() { HostBridge::jniCommonVoidCall("signOutGGS", kMultiplayerClass); }

bool CoreMultiplayerWrapper::isSignedIn() {
    return HostBridge::jniCommonBoolCall("isSignedIn", kMultiplayerClass);
}

void CoreMultiplayerWrapper::showAchievements() {
    HostBridge::jniCommonVoidCall("showAchievements", kMultiplayerClass);
}

void CoreMultiplayerWrapper::showLeaderboards() {
    HostBridge::jniCommonVoidCall("showLeaderboards", kMultiplayerClass);
}

void CoreMultiplayerWrapper::submitScore(const char* leaderboardId, long score) {
    HostBridge::jniCommonVoidCall("submitScore", kMultiplayerClass, leaderboardId, score);
}

void CoreMultiplayerWrapper::clearAllScores() {
    HostBridge::jniCommonVoidCall("clearAllScores", kMultiplayerClass);
}

void CoreMultiplayerWrapper::unlockAchievement(const char* achievementId) {
    HostBridge::jniCommonVoidCall("unlockAchievement", kMultiplayerClass, achievementId);
}

void CoreMultiplayerWrapper::incrementAchievement(const char* achievementId, int steps) {
    HostBridge::jniCommonVoidCall("incrementAchievement", kMultiplayerClass, achievementId, steps);
}

void CoreMultiplayerWrapper::clearAllAchievements() {
    HostBridge::jniCommonVoidCall("clearAllAchievements", kMultiplayerClass);
}

void CoreMultiplayerWrapper::configRoom(int minPlayers, int maxPlayers) {
    // The conversion wraps negative numbers, -1 becoming 4294967295 with a 32-bit unsigned int, so
    // callers must pass counts of zero or more.
    HostBridge::jniCommonVoidCall("configRoom", kMultiplayerClass, static_cast<unsigned int>(minPlayers),
                                  static_cast<unsigned int>(maxPlayers));
}

void CoreMultiplayerWrapper::startQuickMatch(long variant) {
    HostBridge::jniCommonVoidCall("startQuickMatch", kMultiplayerClass, variant);
}

void CoreMultiplayerWrapper::invitePlayers() {
    HostBridge::jniCommonVoidCall("invitePlayers", kMultiplayerClass);
}

void CoreMultiplayerWrapper::invitePlayers(const char* playerId) {
    // Shares its Java method name with the version without arguments; the argument list is what
    // tells the two calls apart.
    HostBridge::jniCommonVoidCall("invitePlayers", kMultiplayerClass, playerId);
}

void CoreMultiplayerWrapper::showInvitations() {
    HostBridge::jniCommonVoidCall("showInvitations", kMultiplayerClass);
}

void CoreMultiplayerWrapper::acceptInvitation(const char* invitationId) {
    HostBridge::jniCommonVoidCall("acceptInvitation", kMultiplayerClass, invitationId);
}

void CoreMultiplayerWrapper::sendMessage(int recipient, const char* text) {
    HostBridge::jniCommonVoidCall("sendMessage", kMultiplayerClass, recipient, text);
}

void CoreMultiplayerWrapper::sendMessage(int recipient, const char* bytes, int length) {
    // Also named sendMessage on the Java side, but with an explicit length, so the bytes may
    // contain zeros that would end the text version early.
    HostBridge::jniCommonVoidCall("sendMessage", kMultiplayerClass, recipient, bytes, length);
}

void CoreMultiplayerWrapper::leaveMatch() { HostBridge::jniCommonVoidCall("leaveMatch", kMultiplayerClass); }

std::string CoreMultiplayerWrapper::getPlayerName() {
    // Asks the host at the moment of the call; the name that arrives with the sign-in event is not
    // kept by its handler.
    return HostBridge::jniCommonStringCall("getPlayerName", kMultiplayerClass);
}

namespace {

// Read afresh for each event, so a listener replaced or cleared between the host's report and the
// handler's run is not called through an old pointer. Null means nobody is listening, and the
// handlers then do nothing.
CoreMultiplayerDelegate* currentDelegate() { return CoreMultiplayer::sharedObject()->getDelegate(); }

}  // namespace

void CoreMultiplayerHandlers::onSignInSuccessed(const char* /*playerName*/) {
    if (auto* delegate = currentDelegate()) delegate->onSignInSuccessed();
}

void CoreMultiplayerHandlers::onSignInFailed() {
    if (auto* delegate = currentDelegate()) delegate->onSignInFailed();
}

void CoreMultiplayerHandlers::onConnectedToMatch(const char* /*roomId*/, const char* /*playerId*/) {
    if (auto* delegate = currentDelegate()) delegate->onConnectedToMatch();
}

// Status and room end here: the listener learns that the match was left, but not why or which one.
void CoreMultiplayerHandlers::onLeftMatch(int /*statusCode*/, const char* /*roomId*/) {
    if (auto* delegate = currentDelegate()) delegate->onLeftMatch();
}

void CoreMultiplayerHandlers::onMatchConnected(int /*statusCode*/, const char* /*roomId*/) {
    if (auto* delegate = currentDelegate()) delegate->onMatchConnected();
}

// The room is dropped and the player's text passed on as the same pointer, so it lives no longer
// than the closure that called this handler.
void CoreMultiplayerHandlers::onPlayerDeclined(const char* /*roomId*/, const char* player) {
    if (auto* delegate = currentDelegate()) delegate->onPlayerDeclined(player);
}

void CoreMultiplayerHandlers::onPlayerInvitedToMatch(const char* /*roomId*/, const char* player) {
    if (auto* delegate = currentDelegate()) delegate->onPlayerInvitedToMatch(player);
}

void CoreMultiplayerHandlers::onPlayerJoined(const char* /*roomId*/, const char* player) {
    if (auto* delegate = currentDelegate()) delegate->onPlayerJoined(player);
}

void CoreMultiplayerHandlers::onPlayerLeft(const char* /*roomId*/, const char* player) {
    if (auto* delegate = currentDelegate()) delegate->onPlayerLeft(player);
}

void CoreMultiplayerHandlers::onInvitationReceived(const char* invitationId, const char* inviter) {
    if (auto* delegate = currentDelegate()) delegate->onInvitationReceived(invitationId, inviter);
}

void CoreMultiplayerHandlers::onMessageReceived(const char* bytes, int length) {
    // The buffer belongs to the closure in the export, so a listener that needs the bytes later
    // has to copy them, using length rather than looking for a terminator.
    if (auto* delegate = currentDelegate()) delegate->onMessageReceived(bytes, length);
}

void CoreMultiplayerHandlers::onShowCustomWaitingUI() {
    if (auto* delegate = currentDelegate()) delegate->onShowCustomWaitingUI();
}

void CoreMultiplayerHandlers::onReliableMessageSent(int statusCode, int tokenId, const char* recipientId) {
    if (auto* delegate = currentDelegate()) delegate->onReliableMessageSent(statusCode, tokenId, recipientId);
}

CoreMultiplayerHandlerSet CoreMultiplayerHandlers::all() {
    // Filled by position, so the order must match the members of CoreMultiplayerHandlerSet. The
    // compiler rejects a swap between different signatures, but the four player handlers and
    // onInvitationReceived, for example, share one and could trade places unnoticed.
    return {&onSignInSuccessed,    &onSignInFailed,    &onConnectedToMatch,     &onLeftMatch,
            &onMatchConnected,     &onPlayerDeclined,  &onPlayerInvitedToMatch, &onPlayerJoined,
            &onPlayerLeft,         &onMessageReceived, &onShowCustomWaitingUI,  &onInvitationReceived,
            &onReliableMessageSent};
}
