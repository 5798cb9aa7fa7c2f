package com.kestrilo.core.multiplayer;

import com.kestrilo.desktop.DesktopHost;
import com.kestrilo.desktop.GameServicesStore;

/**
 * The desktop game services: sign-in always succeeds, scores and achievements go to the local
 * GameServicesStore, and the leaderboards and achievements screens are tables on standard output.
 * The real-time match service is not offered here.
 */
public final class CoreMultiplayerActivity {
    static final String PLAYER_NAME = "Player";

    // The game's 13 handler addresses, in the order it registered them.
    static final int SIGN_IN_SUCCESSED = 0;
    static final int SIGN_IN_FAILED = 1;
    static final int CONNECTED_TO_MATCH = 2;
    static final int LEFT_MATCH = 3;
    static final int MATCH_CONNECTED = 4;
    static final int PLAYER_DECLINED = 5;
    static final int PLAYER_INVITED_TO_MATCH = 6;
    static final int PLAYER_JOINED = 7;
    static final int PLAYER_LEFT = 8;
    static final int MESSAGE_RECEIVED = 9;
    static final int SHOW_CUSTOM_WAITING_UI = 10;
    static final int INVITATION_RECEIVED = 11;
    static final int RELIABLE_MESSAGE_SENT = 12;

    static final long[] callbacks = new long[13];
    private static volatile boolean signedIn;

    private CoreMultiplayerActivity() {}

    public static void registerCallbacks(long signInSuccessed, long signInFailed, long connectedToMatch,
            long leftMatch, long matchConnected, long playerDeclined, long playerInvitedToMatch,
            long playerJoined, long playerLeft, long messageReceived, long showCustomWaitingUI,
            long invitationReceived, long reliableMessageSent) {
        long[] given = {signInSuccessed, signInFailed, connectedToMatch, leftMatch, matchConnected,
            playerDeclined, playerInvitedToMatch, playerJoined, playerLeft, messageReceived,
            showCustomWaitingUI, invitationReceived, reliableMessageSent};
        synchronized (callbacks) {
            System.arraycopy(given, 0, callbacks, 0, callbacks.length);
        }
    }

    static long callback(int slot) {
        synchronized (callbacks) {
            return callbacks[slot];
        }
    }

    public static void signInGGS() {
        signedIn = true;
        DesktopHost.log("game services: signed in as " + PLAYER_NAME);
        DesktopHost.schedule(0.0, () -> onSignInSuccessed(callback(SIGN_IN_SUCCESSED), PLAYER_NAME));
    }

    public static void signOutGGS() {
        signedIn = false;
        DesktopHost.log("game services: signed out");
    }

    public static boolean isSignedIn() {
        return signedIn;
    }

    public static void showAchievements() {
        System.out.print(GameServicesStore.shared().achievementTable());
        System.out.flush();
    }

    public static void showLeaderboards() {
        System.out.print(GameServicesStore.shared().leaderboardTable());
        System.out.flush();
    }

    public static void submitScore(String leaderboard, long score) {
        GameServicesStore.shared().submitScore(leaderboard, score);
    }

    public static void clearAllScores() {
        GameServicesStore.shared().clearScores();
    }

    public static void unlockAchievement(String achievement) {
        GameServicesStore.shared().unlock(achievement);
    }

    public static void incrementAchievement(String achievement, int steps) {
        GameServicesStore.shared().increment(achievement, steps);
    }

    public static void clearAllAchievements() {
        GameServicesStore.shared().clearAchievements();
    }

    public static String getPlayerName() {
        return PLAYER_NAME;
    }

    public static void configRoom(int minPlayers, int maxPlayers) {
        noMatches("configRoom");
    }

    public static void startQuickMatch(long variant) {
        noMatches("startQuickMatch");
    }

    public static void invitePlayers() {
        noMatches("invitePlayers");
    }

    public static void invitePlayers(String player) {
        noMatches("invitePlayers");
    }

    public static void showInvitations() {
        noMatches("showInvitations");
    }

    public static void acceptInvitation(String invitation) {
        noMatches("acceptInvitation");
    }

    public static void sendMessage(int recipient, String message) {
        noMatches("sendMessage");
    }

    public static void sendMessage(int recipient, byte[] message, int length) {
        noMatches("sendMessage");
    }

    public static void leaveMatch() {
        noMatches("leaveMatch");
    }

    private static void noMatches(String what) {
        DesktopHost.log("game services: " + what + ": no real-time matches on the desktop");
    }

    public static native void onSignInSuccessed(long callback, String playerName);

    public static native void onSignInFailed(long callback);

    public static native void onConnectedToMatch(long callback, String roomId, String playerId);

    public static native void onLeftMatch(long callback, int statusCode, String roomId);

    public static native void onMatchConnected(long callback, int statusCode, String roomId);

    public static native void onPlayerDeclined(long callback, String roomId, String player);

    public static native void onPlayerInvitedToMatch(long callback, String roomId, String player);

    public static native void onPlayerJoined(long callback, String roomId, String player);

    public static native void onPlayerLeft(long callback, String roomId, String player);

    public static native void onInvitationReceived(long callback, String invitationId, String inviter);

    public static native void onMessageReceived(long callback, byte[] message);

    public static native void onShowCustomWaitingUI(long callback);

    public static native void onRealTimeMessageSent(long callback, int statusCode, int tokenId, String recipientId);
}
