/*
 * Turns ad requests into HostBridge calls on one Java class, and carries interstitial events the
 * other way, from the static handlers to the listener held by CoreAdNetwork. The two directions
 * meet in initAd, which gives the host the handler addresses.
 */
#include "platform/CoreAdNetworkWrapper.h"

#include "platform/CoreAdNetwork.h"
#include "platform/HandlerAddress.h"
#include "platform/HostBridge.h"

void CoreAdNetworkWrapper::initAd(const char* bannerAdUnitId, const char* interstitialAdUnitId,
                                  const char* networkKey, DisplayedHandler displayed, EventHandler clicked,
                                  EventHandler closed) {
    // The network key belongs to the ad account: state dumps leave it out.
    HostBridge::redactInJournal(kAdNetworkClass, "initAd", 2);
    // Argument positions count from zero: the unit identifiers are 0 and 1, the key is 2, and the
    // three handlers start at 3. Reordering the call below means changing these numbers too.
    HostBridge::markHandlersInJournal(kAdNetworkClass, "initAd", 3, 3);
    HostBridge::jniCommonVoidCall("initAd", kAdNetworkClass, bannerAdUnitId, interstitialAdUnitId, networkKey,
                                  handlerAddress(displayed), handlerAddress(clicked), handlerAddress(closed));
}

void CoreAdNetworkWrapper::showBannerAd() { HostBridge::jniCommonVoidCall("showBannerAd", kAdNetworkClass); }

void CoreAdNetworkWrapper::hideBannerAd() { HostBridge::jniCommonVoidCall("hideBannerAd", kAdNetworkClass); }

bool CoreAdNetworkWrapper::showInterstitialAd() {
    return HostBridge::jniCommonVoidCall("showInterstitialAd", kAdNetworkClass);
}

void CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback(bool displayed) {
    // The listener is looked up when the event runs, so one cleared in the meantime simply misses
    // it.
    if (CoreAdNetworkDelegate* delegate = CoreAdNetwork::sharedObject()->getDelegate()) {
        delegate->onInterstitialAdDisplayed(displayed);
    }
}

void CoreAdNetworkHandlers::nativeInterstitialAdClickedCallback() {
    if (CoreAdNetworkDelegate* delegate = CoreAdNetwork::sharedObject()->getDelegate()) {
        delegate->onInterstitialAdClicked();
    }
}

void CoreAdNetworkHandlers::nativeInterstitialAdClosedCallback() {
    if (CoreAdNetworkDelegate* delegate = CoreAdNetwork::sharedObject()->getDelegate()) {
        delegate->onInterstitialAdClosed();
    }
}
