#pragma once
// The listener of the game-services events, 13 operations in a fixed slot order, each doing nothing
// unless the listener overrides it. Events reach it on the main thread; texts are valid during the
// call only (a Java null arrives as ""). A listener that goes away first calls
// CoreMultiplayer::sharedObject()->clearDelegateIf(this).

class CoreMultiplayerDelegate {
public:
    virtual void onSignInSuccessed() {}
    virtual void onSignInFailed() {}
    virtual void onConnectedToMatch() {}
    virtual void onLeftMatch() {}
    virtual void onMatchConnected() {}
    virtual void onPlayerDeclined(const char* player) { (void)player; }
    virtual void onPlayerInvitedToMatch(const char* player) { (void)player; }
    virtual void onPlayerJoined(const char* player) { (void)player; }
    virtual void onPlayerLeft(const char* player) { (void)player; }
    virtual void onInvitationReceived(const char* invitationId, const char* inviter) {
        (void)invitationId;
        (void)inviter;
    }
    virtual void onMessageReceived(const char* bytes, int length) {
        (void)bytes;
        (void)length;
    }
    virtual void onShowCustomWaitingUI() {}
    virtual void onReliableMessageSent(int statusCode, int tokenId, const char* recipientId) {
        (void)statusCode;
        (void)tokenId;
        (void)recipientId;
    }

protected:
    ~CoreMultiplayerDelegate() = default;
};
