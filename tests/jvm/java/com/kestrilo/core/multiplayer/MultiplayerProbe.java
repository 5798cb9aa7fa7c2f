package com.kestrilo.core.multiplayer;

/** Reads the registered handler longs and fires the game-services events as a host thread would. */
public final class MultiplayerProbe {
    private MultiplayerProbe() {}

    public static String registered() {
        StringBuilder out = new StringBuilder();
        for (int slot = 0; slot < 13; slot++) {
            if (slot > 0) out.append(',');
            out.append(CoreMultiplayerActivity.callback(slot));
        }
        return out.toString();
    }

    private static long cb(int slot) {
        return CoreMultiplayerActivity.callback(slot);
    }

    /** Every one of the 13 events once, with the registered handlers, from a new thread. */
    public static void allFromThread() throws InterruptedException {
        Thread host = new Thread(MultiplayerProbe::all, "game-services-host");
        host.start();
        host.join();
    }

    /** Every event with a handler long of 0. */
    public static void allWithZero() {
        fire(new long[13]);
    }

    private static void all() {
        long[] handlers = new long[13];
        for (int slot = 0; slot < 13; slot++) handlers[slot] = cb(slot);
        fire(handlers);
    }

    private static void fire(long[] h) {
        CoreMultiplayerActivity.onSignInSuccessed(h[CoreMultiplayerActivity.SIGN_IN_SUCCESSED], "Ada");
        CoreMultiplayerActivity.onSignInFailed(h[CoreMultiplayerActivity.SIGN_IN_FAILED]);
        CoreMultiplayerActivity.onConnectedToMatch(h[CoreMultiplayerActivity.CONNECTED_TO_MATCH], "room", "me");
        CoreMultiplayerActivity.onLeftMatch(h[CoreMultiplayerActivity.LEFT_MATCH], 3, "room");
        CoreMultiplayerActivity.onMatchConnected(h[CoreMultiplayerActivity.MATCH_CONNECTED], 4, "room");
        CoreMultiplayerActivity.onPlayerDeclined(h[CoreMultiplayerActivity.PLAYER_DECLINED], "room", "declining");
        CoreMultiplayerActivity.onPlayerInvitedToMatch(h[CoreMultiplayerActivity.PLAYER_INVITED_TO_MATCH], "room",
                "invited");
        CoreMultiplayerActivity.onPlayerJoined(h[CoreMultiplayerActivity.PLAYER_JOINED], "room", "joining");
        CoreMultiplayerActivity.onPlayerLeft(h[CoreMultiplayerActivity.PLAYER_LEFT], "room", null);
        CoreMultiplayerActivity.onInvitationReceived(h[CoreMultiplayerActivity.INVITATION_RECEIVED], "inv-9",
                "\u00c9mile \ud83c\udfb2");
        CoreMultiplayerActivity.onMessageReceived(h[CoreMultiplayerActivity.MESSAGE_RECEIVED],
                new byte[] {1, 0, -1});
        CoreMultiplayerActivity.onShowCustomWaitingUI(h[CoreMultiplayerActivity.SHOW_CUSTOM_WAITING_UI]);
        CoreMultiplayerActivity.onRealTimeMessageSent(h[CoreMultiplayerActivity.RELIABLE_MESSAGE_SENT], 0, 12,
                "peer");
    }
}
