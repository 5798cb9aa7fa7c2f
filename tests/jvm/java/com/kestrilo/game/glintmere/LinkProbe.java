package com.kestrilo.game.glintmere;

/** Asks the desktop activity which links it would hand to the system's opener. */
public final class LinkProbe {
    private LinkProbe() {}

    public static boolean isWebLink(String url) {
        return url != null && Glintmere.isWebLink(url);
    }
}
