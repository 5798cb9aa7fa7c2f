package com.kestrilo.vorezez;

import com.kestrilo.desktop.DesktopHost;

/**
 * The desktop ad network. With ads "none" every interstitial is reported as not displayed; with
 * "simulate" it is reported displayed, and closed 2 s of game time later. Banners are only a flag.
 * Events go to the game with the handler addresses it gave initAd (0 before initAd: ignored).
 */
public final class CoreAdNetwork {
    static final double SIMULATED_INTERSTITIAL_SECONDS = 2.0;

    static volatile long displayedCallback;
    static volatile long clickedCallback;
    static volatile long closedCallback;
    private static volatile boolean bannerVisible;

    private CoreAdNetwork() {}

    public static void initAd(String bannerAdUnitId, String interstitialAdUnitId, String networkKey,
            long displayed, long clicked, long closed) {
        displayedCallback = displayed;
        clickedCallback = clicked;
        closedCallback = closed;
        // The key belongs to the ad account: it is never logged.
        DesktopHost.log("ad network ready (ads: " + DesktopHost.adsMode() + ")");
    }

    public static void showBannerAd() {
        bannerVisible = true;
    }

    public static void hideBannerAd() {
        bannerVisible = false;
    }

    public static boolean isBannerVisible() {
        return bannerVisible;
    }

    public static void showInterstitialAd() {
        if ("simulate".equals(DesktopHost.adsMode())) {
            DesktopHost.schedule(0.0, () -> nativeInterstitialAdDiplayedCallback(displayedCallback, true));
            DesktopHost.schedule(SIMULATED_INTERSTITIAL_SECONDS,
                    () -> nativeInterstitialAdClosedCallback(closedCallback));
        } else {
            DesktopHost.schedule(0.0, () -> nativeInterstitialAdDiplayedCallback(displayedCallback, false));
        }
    }

    public static native void nativeInterstitialAdDiplayedCallback(long callback, boolean displayed);

    public static native void nativeInterstitialAdClickedCallback(long callback);

    public static native void nativeInterstitialAdClosedCallback(long callback);
}
