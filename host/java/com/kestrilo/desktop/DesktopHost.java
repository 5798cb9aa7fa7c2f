package com.kestrilo.desktop;

import java.util.PriorityQueue;

/**
 * The desktop stand-in for the phone's host application. The launcher starts it in its own JVM; it
 * loads the game's library (already in the process, so this binds the native methods and runs the
 * library's load hook) and keeps the host's pending events with the game time they fall due. The
 * launcher ticks it once a frame with the game time, so headless runs, whose game time runs far ahead
 * of wall time, see the same events at the same frames on every run.
 */
public final class DesktopHost {
    private static final class Pending implements Comparable<Pending> {
        final double due;
        final long order;
        final Runnable event;

        Pending(double due, long order, Runnable event) {
            this.due = due;
            this.order = order;
            this.event = event;
        }

        @Override
        public int compareTo(Pending other) {
            int byTime = Double.compare(due, other.due);
            return byTime != 0 ? byTime : Long.compare(order, other.order);
        }
    }

    private static final Object lock = new Object();
    private static final PriorityQueue<Pending> pending = new PriorityQueue<>();
    private static long nextOrder;
    private static double now;

    private DesktopHost() {}

    /** Loads the game's library named by the system property glintmere.library. */
    public static void start() {
        String library = System.getProperty("glintmere.library");
        if (library == null || library.isEmpty()) {
            throw new IllegalStateException("glintmere.library is not set");
        }
        System.load(library);
        log("desktop host started (ads: " + adsMode() + ")");
    }

    /** Fires, in order, every event due by this game time, including those they schedule for now. */
    public static void tick(double gameTime) {
        synchronized (lock) {
            if (gameTime > now) now = gameTime;
        }
        while (true) {
            Pending next;
            synchronized (lock) {
                next = pending.peek();
                if (next == null || next.due > now) break;
                pending.poll();
            }
            try {
                next.event.run();
            } catch (RuntimeException e) {
                log("a host event failed: " + e);
            }
        }
        GameServicesStore.shared().saveIfDue();
    }

    public static void shutdown() {
        GameServicesStore.shared().save();
        synchronized (lock) {
            pending.clear();
        }
    }

    /** Runs the event at the first tick at least delaySeconds of game time from the last tick. */
    public static void schedule(double delaySeconds, Runnable event) {
        synchronized (lock) {
            pending.add(new Pending(now + Math.max(0.0, delaySeconds), nextOrder++, event));
        }
    }

    public static String adsMode() {
        return System.getProperty("glintmere.ads", "none");
    }

    public static boolean opensLinks() {
        return Boolean.parseBoolean(System.getProperty("glintmere.openLinks", "false"));
    }

    public static String dataDirectory() {
        return System.getProperty("glintmere.dataDir", "");
    }

    /** One line in the game's log. */
    public static void log(String line) {
        nativeLog(line);
    }

    public static void requestExit() {
        nativeRequestExit();
    }

    private static native void nativeLog(String line);

    private static native void nativeRequestExit();
}
