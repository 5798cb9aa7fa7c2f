#pragma once
// The host calls behind CoreMultiplayer, on the class kMultiplayerClass, and the 13 native handlers
// whose addresses the host keeps. The host reports an event by calling the exported native method
// with the stored address of its handler (platform/CoreMultiplayerExports.cpp); the export moves the
// event to the main thread and then runs the handler, which tells the current delegate.

#include <string>

struct CoreMultiplayerHandlerSet final {
    void (*onSignInSuccessed)(const char* playerName);
    void (*onSignInFailed)();
    void (*onConnectedToMatch)(const char* roomId, const char* playerId);
    void (*onLeftMatch)(int statusCode, const char* roomId);
    void (*onMatchConnected)(int statusCode, const char* roomId);
    void (*onPlayerDeclined)(const char* roomId, const char* player);
    void (*onPlayerInvitedToMatch)(const char* roomId, const char* player);
    void (*onPlayerJoined)(const char* roomId, const char* player);
    void (*onPlayerLeft)(const char* roomId, const char* player);
    void (*onMessageReceived)(const char* bytes, int length);
    void (*onShowCustomWaitingUI)();
    void (*onInvitationReceived)(const char* invitationId, const char* inviter);
    void (*onReliableMessageSent)(int statusCode, int tokenId, const char* recipientId);
};

class CoreMultiplayerWrapper final {
public:
    // "registerCallbacks" with the 13 addresses as Java longs, in the order of the set's fields.
    static void setupCallbackHandlers(const CoreMultiplayerHandlerSet& handlers);

    static void signIn();
    static void signOut();
    [[nodiscard]] static bool isSignedIn();
    static void showAchievements();
    static void showLeaderboards();
    static void submitScore(const char* leaderboardId, long score);
    static void clearAllScores();
    static void unlockAchievement(const char* achievementId);
    static void incrementAchievement(const char* achievementId, int steps);
    static void clearAllAchievements();
    static void configRoom(int minPlayers, int maxPlayers);
    static void startQuickMatch(long variant);
    static void invitePlayers();
    static void invitePlayers(const char* playerId);
    static void showInvitations();
    static void acceptInvitation(const char* invitationId);
    static void sendMessage(int recipient, const char* text);
    static void sendMessage(int recipient, const char* bytes, int length);
    static void leaveMatch();
    [[nodiscard]] static std::string getPlayerName();

    static constexpr const char* kMultiplayerClass = "com/kestrilo/core/multiplayer/CoreMultiplayerActivity";
};

// The 13 handlers. Each asks CoreMultiplayer::sharedObject() for its delegate and, when there is one,
// forwards what its slot takes. Main thread.
class CoreMultiplayerHandlers final {
public:
    static void onSignInSuccessed(const char* playerName);
    static void onSignInFailed();
    static void onConnectedToMatch(const char* roomId, const char* playerId);
    static void onLeftMatch(int statusCode, const char* roomId);
    static void onMatchConnected(int statusCode, const char* roomId);
    static void onPlayerDeclined(const char* roomId, const char* player);
    static void onPlayerInvitedToMatch(const char* roomId, const char* player);
    static void onPlayerJoined(const char* roomId, const char* player);
    static void onPlayerLeft(const char* roomId, const char* player);
    static void onInvitationReceived(const char* invitationId, const char* inviter);
    static void onMessageReceived(const char* bytes, int length);
    static void onShowCustomWaitingUI();
    static void onReliableMessageSent(int statusCode, int tokenId, const char* recipientId);

    // All 13 in registration order.
    [[nodiscard]] static CoreMultiplayerHandlerSet all();
};
