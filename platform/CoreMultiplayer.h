#pragma once
// The game's single entry to the game services that live in the host: sign-in, leaderboards,
// achievements, and a real-time match service this game does not use. Unlocking, incrementing and
// submitting are fire-and-forget. Main thread only.

#include "platform/CoreMultiplayerDelegate.h"
#include "platform/GameServiceIds.h"

class CoreMultiplayer final {
public:
    // Made on first use, which registers the 13 event handlers with the host; kept for the whole run.
    static CoreMultiplayer* sharedObject();

    void setDelegate(CoreMultiplayerDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] CoreMultiplayerDelegate* getDelegate() const { return delegate_; }
    // For a listener's destructor: forgets it only when it is still the current one.
    void clearDelegateIf(CoreMultiplayerDelegate* delegate);

    // Hands the 13 handler addresses to the host; the constructor does it once.
    void registerCallbackHandlers();

    void signIn();
    void signOut();
    [[nodiscard]] bool isSignedIn();
    void showAchievements();
    void showLeaderboards();

    void submitScore(const char* leaderboardId, int score);
    void submitScore(const GameServiceId& leaderboard, int score);
    void clearAllScores();
    void unlockAchievement(const char* achievementId);
    void unlockAchievement(const GameServiceId& achievement);
    // The steps go to the host truncated to a whole number.
    void increaseAchievement(const char* achievementId, float steps);
    void increaseAchievement(const GameServiceId& achievement, float steps);
    void clearAllAchievements();

    void configMatch(int minPlayers, int maxPlayers);
    void startQuickMatch(long variant);
    void invitePlayers();
    void invitePlayers(const char* playerId);
    void showInvitations();
    void acceptInvitation(const char* invitationId);
    void sendMessage(int recipient, const char* text);
    void sendMessage(int recipient, char* bytes, int length);
    void leaveMatch();

    CoreMultiplayer(const CoreMultiplayer&) = delete;
    CoreMultiplayer& operator=(const CoreMultiplayer&) = delete;

private:
    CoreMultiplayer();
    // A hook run before a match is started or joined.
    void reset() {}

    CoreMultiplayerDelegate* delegate_ = nullptr;
};
