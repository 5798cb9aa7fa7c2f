package com.kestrilo.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.TreeMap;

/**
 * The desktop's game-services account: best scores per leaderboard and achievement progress, kept in
 * game-services.json in the writable directory. Changes are written at most once a second (jewel
 * counters change many times a move) and at shutdown, each time to a temporary file renamed over the
 * old one. A file that cannot be read is kept aside as game-services.json.corrupt, never overwritten.
 */
public final class GameServicesStore {
    static final String FILE_NAME = "game-services.json";
    private static final long SAVE_INTERVAL_NANOS = 1_000_000_000L;
    private static final GameServicesStore SHARED = new GameServicesStore(null);

    private static final class Achievement {
        boolean unlocked;
        long steps;
    }

    private final Map<String, Long> bestScores = new TreeMap<>();
    private final Map<String, Achievement> achievements = new TreeMap<>();
    private final Path directory;
    private boolean loaded;
    private boolean dirty;
    private long lastSave = System.nanoTime();

    /** A store in this directory; null for the writable directory the launcher gave. */
    GameServicesStore(Path directory) {
        this.directory = directory;
    }

    public static GameServicesStore shared() {
        return SHARED;
    }

    public synchronized void submitScore(String leaderboard, long score) {
        if (leaderboard == null) return;
        load();
        Long best = bestScores.get(leaderboard);
        if (best == null || score > best) {
            bestScores.put(leaderboard, score);
            dirty = true;
        }
    }

    public synchronized void unlock(String achievement) {
        if (achievement == null) return;
        load();
        Achievement a = achievements.computeIfAbsent(achievement, id -> new Achievement());
        if (!a.unlocked) {
            a.unlocked = true;
            dirty = true;
        }
    }

    public synchronized void increment(String achievement, int steps) {
        if (achievement == null || steps <= 0) return;
        load();
        achievements.computeIfAbsent(achievement, id -> new Achievement()).steps += steps;
        dirty = true;
    }

    public synchronized void clearScores() {
        load();
        bestScores.clear();
        dirty = true;
    }

    public synchronized void clearAchievements() {
        load();
        achievements.clear();
        dirty = true;
    }

    public synchronized String leaderboardTable() {
        load();
        StringBuilder out = new StringBuilder();
        out.append(String.format("%-24s %12s%n", "LEADERBOARD", "BEST"));
        for (Map.Entry<String, Long> entry : bestScores.entrySet()) {
            out.append(String.format("%-24s %12d%n", entry.getKey(), entry.getValue()));
        }
        if (bestScores.isEmpty()) out.append("(no scores yet)\n");
        return out.toString();
    }

    public synchronized String achievementTable() {
        load();
        StringBuilder out = new StringBuilder();
        out.append(String.format("%-24s %-8s %10s%n", "ACHIEVEMENT", "UNLOCKED", "STEPS"));
        for (Map.Entry<String, Achievement> entry : achievements.entrySet()) {
            Achievement a = entry.getValue();
            out.append(String.format("%-24s %-8s %10d%n", entry.getKey(), a.unlocked ? "yes" : "no", a.steps));
        }
        if (achievements.isEmpty()) out.append("(no achievements yet)\n");
        return out.toString();
    }

    synchronized void saveIfDue() {
        if (dirty && System.nanoTime() - lastSave >= SAVE_INTERVAL_NANOS) save();
    }

    public synchronized void save() {
        if (!dirty) return;
        Path file = file();
        if (file == null) return;
        Map<String, Object> scores = new LinkedHashMap<>(bestScores);
        Map<String, Object> progress = new LinkedHashMap<>();
        for (Map.Entry<String, Achievement> entry : achievements.entrySet()) {
            Map<String, Object> a = new LinkedHashMap<>();
            a.put("unlocked", entry.getValue().unlocked);
            a.put("steps", entry.getValue().steps);
            progress.put(entry.getKey(), a);
        }
        Map<String, Object> root = new LinkedHashMap<>();
        root.put("leaderboards", scores);
        root.put("achievements", progress);
        Path temporary = file.resolveSibling(FILE_NAME + ".tmp");
        try {
            Files.createDirectories(file.getParent());
            Files.write(temporary, Json.write(root).getBytes(StandardCharsets.UTF_8));
            Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            dirty = false;
            lastSave = System.nanoTime();
        } catch (IOException e) {
            DesktopHost.log("could not save " + file + ": " + e.getMessage());
        }
    }

    synchronized int leaderboardCount() {
        load();
        return bestScores.size();
    }

    synchronized long bestScore(String leaderboard) {
        load();
        return bestScores.getOrDefault(leaderboard, -1L);
    }

    synchronized long steps(String achievement) {
        load();
        Achievement a = achievements.get(achievement);
        return a == null ? -1 : a.steps;
    }

    private Path file() {
        if (directory != null) return directory.resolve(FILE_NAME);
        String configured = DesktopHost.dataDirectory();
        return configured.isEmpty() ? null : Paths.get(configured, FILE_NAME);
    }

    private void load() {
        if (loaded) return;
        loaded = true;
        Path file = file();
        if (file == null) {
            DesktopHost.log("no writable directory: game services are kept in memory only");
            return;
        }
        if (!Files.exists(file)) return;
        try {
            String text = new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
            read(Json.parse(text));
        } catch (IOException | RuntimeException e) {
            bestScores.clear();
            achievements.clear();
            Path aside = file.resolveSibling(FILE_NAME + ".corrupt");
            DesktopHost.log("game services file unreadable (" + e.getMessage() + "), kept as " + aside);
            try {
                Files.move(file, aside, StandardCopyOption.REPLACE_EXISTING);
            } catch (IOException moveFailure) {
                DesktopHost.log("could not keep " + file + " aside: " + moveFailure.getMessage());
            }
        }
    }

    private void read(Object root) {
        Map<?, ?> top = asMap(root, "the file");
        for (Map.Entry<?, ?> entry : asMap(top.get("leaderboards"), "leaderboards").entrySet()) {
            bestScores.put(String.valueOf(entry.getKey()), asLong(entry.getValue(), "a score"));
        }
        for (Map.Entry<?, ?> entry : asMap(top.get("achievements"), "achievements").entrySet()) {
            Map<?, ?> fields = asMap(entry.getValue(), "an achievement");
            Achievement a = new Achievement();
            a.unlocked = Boolean.TRUE.equals(fields.get("unlocked"));
            a.steps = fields.containsKey("steps") ? asLong(fields.get("steps"), "steps") : 0;
            achievements.put(String.valueOf(entry.getKey()), a);
        }
    }

    private static Map<?, ?> asMap(Object value, String what) {
        if (value == null) return Map.of();
        if (!(value instanceof Map)) throw new IllegalArgumentException(what + " is not an object");
        return (Map<?, ?>) value;
    }

    private static long asLong(Object value, String what) {
        if (!(value instanceof Long)) throw new IllegalArgumentException(what + " is not a whole number");
        return (Long) value;
    }
}
