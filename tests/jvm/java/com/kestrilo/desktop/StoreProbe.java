package com.kestrilo.desktop;

import java.nio.file.Paths;

/** Reads the desktop game-services records, the shared one and fresh ones in a given directory. */
public final class StoreProbe {
    private StoreProbe() {}

    public static int steps(String achievement) {
        return (int) GameServicesStore.shared().steps(achievement);
    }

    public static int bestScore(String leaderboard) {
        return (int) GameServicesStore.shared().bestScore(leaderboard);
    }

    public static void saveShared() {
        GameServicesStore.shared().save();
    }

    /** Opens the file in this directory with a new store: how many leaderboards it holds. */
    public static int leaderboardsIn(String directory) {
        return new GameServicesStore(Paths.get(directory)).leaderboardCount();
    }

    /** A new store in this directory: submits the score and saves. */
    public static void submitIn(String directory, long score) {
        GameServicesStore store = new GameServicesStore(Paths.get(directory));
        store.submitScore("board", score);
        store.save();
    }
}
