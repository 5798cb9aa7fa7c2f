/*
 * Passes ad requests straight on to CoreAdNetworkWrapper and holds the one listener pointer.
 * initAd adds the three static handlers, which look that pointer up when an event arrives, so the
 * listener may be set or changed after initAd.
 */
#include "platform/CoreAdNetwork.h"

#include "platform/CoreAdNetworkWrapper.h"

CoreAdNetwork* CoreAdNetwork::sharedObject() {
    static CoreAdNetwork instance;
    return &instance;
}

void CoreAdNetwork::initAd(const char* bannerAdUnitId, const char* interstitialAdUnitId,
                           const char* networkKey, int /*unused*/) {
    CoreAdNetworkWrapper::initAd(bannerAdUnitId, interstitialAdUnitId, networkKey,
                                 &CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback,
                                 &CoreAdNetworkHandlers::nativeInterstitialAdClickedCallback,
                                 &CoreAdNetworkHandlers::nativeInterstitialAdClosedCallback);
}

void CoreAdNetwork::showBannerAd() { CoreAdNetworkWrapper::showBannerAd(); }

void CoreAdNetwork::hideBannerAd() { CoreAdNetworkWrapper::hideBannerAd(); }

bool CoreAdNetwork::showInterstitialAd() { return CoreAdNetworkWrapper::showInterstitialAd(); }

void CoreAdNetwork::clearDelegateIf(CoreAdNetworkDelegate* delegate) {
    // A listener destroyed late must not wipe out a successor that has already registered.
    if (delegate_ == delegate) delegate_ = nullptr;
}
