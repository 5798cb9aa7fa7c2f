#pragma once
// The host calls behind CoreAdNetwork, on the class kAdNetworkClass, and the native handlers whose
// addresses the host gets with initAd. The host reports an event by calling the exported native
// method with the stored address of its handler (platform/CoreAdNetworkExports.cpp); the export moves
// the event to the main thread and then runs the handler, which tells the current delegate.

class CoreAdNetworkWrapper final {
public:
    using DisplayedHandler = void (*)(bool displayed);
    using EventHandler = void (*)();

    static void initAd(const char* bannerAdUnitId, const char* interstitialAdUnitId, const char* networkKey,
                       DisplayedHandler displayed, EventHandler clicked, EventHandler closed);
    static void showBannerAd();
    static void hideBannerAd();
    // True when the request reached the host, which then reports whether it displayed one.
    [[nodiscard]] static bool showInterstitialAd();

    static constexpr const char* kAdNetworkClass = "com/kestrilo/vorezez/CoreAdNetwork";
};

// The three handlers, passed to initAd in this order. Main thread.
class CoreAdNetworkHandlers final {
public:
    static void nativeInterstitialAdDisplayedCallback(bool displayed);
    static void nativeInterstitialAdClickedCallback();
    static void nativeInterstitialAdClosedCallback();
};
