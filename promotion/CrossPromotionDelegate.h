#pragma once
// The listener of the cross-promotion manager: one operation per report, each doing nothing unless a
// listener overrides it. The slot order is fixed (the menu and the game scene override some).

class CrossPromotionDelegate {
public:
    virtual void showCrossInterstitialAd(bool shown) { (void)shown; }
    virtual void showCrossExitAd(bool usesPromotedPicture) { (void)usesPromotedPicture; }
    virtual void showCrossIconAd(bool shown) { (void)shown; }
    virtual void onCrossIntersitialAdSelected() {}
    virtual void onCrossIconAdSelected() {}
    virtual void onCrossExitAdSelected() {}
    virtual void onCrossAdCloseSelected() {}
    virtual void onCrossExitYesSelected() {}
    virtual void onCrossExitNoSelected() {}

protected:
    ~CrossPromotionDelegate() = default;
};
