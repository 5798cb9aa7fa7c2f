package com.kestrilo.vorezez;

/** Reads what the desktop ad network was given, and reports events the way a host thread would. */
public final class AdNetworkProbe {
    private AdNetworkProbe() {}

    public static String registered() {
        return CoreAdNetwork.displayedCallback + "," + CoreAdNetwork.clickedCallback + ","
                + CoreAdNetwork.closedCallback;
    }

    public static boolean bannerVisible() {
        return CoreAdNetwork.isBannerVisible();
    }

    /** Reports "displayed" with this handler long, on the calling thread. */
    public static void displayed(long callback) {
        CoreAdNetwork.nativeInterstitialAdDiplayedCallback(callback, true);
    }

    /** Reports "displayed" with the registered handler, then "clicked" and "closed", from a new thread. */
    public static void allFromThread() throws InterruptedException {
        Thread host = new Thread(() -> {
            CoreAdNetwork.nativeInterstitialAdDiplayedCallback(CoreAdNetwork.displayedCallback, true);
            CoreAdNetwork.nativeInterstitialAdClickedCallback(CoreAdNetwork.clickedCallback);
            CoreAdNetwork.nativeInterstitialAdClosedCallback(CoreAdNetwork.closedCallback);
        }, "ad-network-host");
        host.start();
        host.join();
    }

    /** The same three events, each with a handler long of 0. */
    public static void allWithZero() {
        CoreAdNetwork.nativeInterstitialAdDiplayedCallback(0L, true);
        CoreAdNetwork.nativeInterstitialAdClickedCallback(0L);
        CoreAdNetwork.nativeInterstitialAdClosedCallback(0L);
    }

    /** "closed" with the displayed handler's long: a long that is not the closed handler's. */
    public static void closedWithWrongHandler() {
        CoreAdNetwork.nativeInterstitialAdClosedCallback(CoreAdNetwork.displayedCallback);
    }
}
