#pragma once
// The listener of the ad network's interstitial events, one operation per event in a fixed slot
// order, each doing nothing unless the listener overrides it. Events reach it on the main thread.
// A listener that goes away first calls CoreAdNetwork::sharedObject()->clearDelegateIf(this).

class CoreAdNetworkDelegate {
public:
    virtual void onInterstitialAdDisplayed(bool displayed) { (void)displayed; }
    virtual void onInterstitialAdClicked() {}
    virtual void onInterstitialAdClosed() {}

protected:
    ~CoreAdNetworkDelegate() = default;
};
