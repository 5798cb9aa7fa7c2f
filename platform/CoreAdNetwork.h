#pragma once
// The game's single entry to the ad network that lives in the host: banners and interstitials, and
// the listener that hears about interstitials. Main thread only.

#include "platform/CoreAdNetworkDelegate.h"

class CoreAdNetwork final {
public:
    // Made on first use, kept for the whole run.
    static CoreAdNetwork* sharedObject();

    // The two ad-unit identifiers and the network key go to the host with the three event handlers;
    // `unused` is not passed on.
    void initAd(const char* bannerAdUnitId, const char* interstitialAdUnitId, const char* networkKey,
                int unused);
    void showBannerAd();
    void hideBannerAd();
    // Asks the ad network for an interstitial; it reports whether one was displayed, and later that it
    // closed, to the delegate. False when the request did not reach the host (none attached, no such
    // class or method, a Java exception): no report will come.
    [[nodiscard]] bool showInterstitialAd();

    void setDelegate(CoreAdNetworkDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] CoreAdNetworkDelegate* getDelegate() const { return delegate_; }
    // For a listener's destructor: forgets it only when it is still the current one.
    void clearDelegateIf(CoreAdNetworkDelegate* delegate);

    CoreAdNetwork(const CoreAdNetwork&) = delete;
    CoreAdNetwork& operator=(const CoreAdNetwork&) = delete;

private:
    CoreAdNetwork() = default;
    CoreAdNetworkDelegate* delegate_ = nullptr;
};
