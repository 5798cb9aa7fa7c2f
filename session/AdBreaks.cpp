// The interstitial breaks between games and what follows them. After a level-up and a game over the
// pacing rule picks the ad network's interstitial twice, then the cross-promotion's once; leaving from
// the pause popup always shows the cross-promotion's. An ad network that had nothing to show is
// replaced by the cross-promotion's; the break ends when the interstitial closes (or none could be
// shown), and 0.01 s later afterAdAction is carried out: the menu (and the leaderboards), or the next
// level.
//
// A break waits only for a report that can come: a request that never reached the ad network (no
// host, no such class or method, a Java exception) counts as not displayed at once. Reports that do
// not belong to the break in progress (a late event, one meant for an earlier scene) change nothing.

#include "app/Globals.h"
#include "app/SaturatingInt.h"
#include "engine/scene/Layer.h"
#include "engine/services/Analytics.h"
#include "platform/CoreAdNetwork.h"
#include "platform/CoreMultiplayer.h"
#include "promotion/CrossPromotionManager.h"
#include "session/GameSession.h"

namespace {

constexpr double kAfterAdDelay = 0.01;
// Ad-network interstitials displayed before the cross-promotion's turn comes.
constexpr int kAdNetworkInterstitialsInARow = 2;

void logInterstitialEvent(const char* action) {
    const CrossPromotionManager* manager = CrossPromotionManager::getInstance();
    engine::Analytics& analytics = engine::Analytics::shared();
    analytics.logEvent("Cross promotion: Interstitial Ads", action, manager->promotedPackage(),
                       manager->promotedVersion());
    analytics.dispatch();
}

}  // namespace

void GameSession::showPacedInterstitial() {
    if (admobInterstitialCounter < kAdNetworkInterstitialsInARow) {
        showAdNetworkInterstitial();
        return;
    }
    admobInterstitialCounter = 0;
    showCrossPromotionInterstitial();
}

void GameSession::showAdNetworkInterstitial() {
    adBreak_ = AdBreak::AdNetworkAsked;
    // No report will come for a request the host never got.
    if (!CoreAdNetwork::sharedObject()->showInterstitialAd()) onInterstitialAdDisplayed(false);
}

void GameSession::showCrossPromotionInterstitial() {
    adBreak_ = AdBreak::CrossPromotionAsked;
    CoreAdNetwork::sharedObject()->hideBannerAd();
    // The manager reports at once whether it showed the interstitial (showCrossInterstitialAd).
    CrossPromotionManager::getInstance()->showInterstitialAd(&board_.sceneLayer(), 0, extraSize.height / 2);
}

void GameSession::onInterstitialAdDisplayed(bool displayed) {
    if (adBreak_ != AdBreak::AdNetworkAsked) return;
    if (!displayed) {
        showCrossPromotionInterstitial();
        return;
    }
    adBreak_ = AdBreak::AdNetworkShown;
    admobInterstitialCounter = saturatingAdd(admobInterstitialCounter, 1);
    logInterstitialEvent("Show");
}

void GameSession::onInterstitialAdClicked() {
    if (adBreak_ != AdBreak::AdNetworkShown) return;
    logInterstitialEvent("Clicked");
}

void GameSession::onInterstitialAdClosed() {
    if (adBreak_ == AdBreak::AdNetworkShown) endAdBreak();
}

void GameSession::showCrossInterstitialAd(bool shown) {
    if (adBreak_ != AdBreak::CrossPromotionAsked) return;
    if (shown) {
        adBreak_ = AdBreak::CrossPromotionShown;
    } else {
        endAdBreak();
    }
}

void GameSession::onCrossIntersitialAdSelected() {
    if (adBreak_ == AdBreak::CrossPromotionShown) endAdBreak();
}

void GameSession::onCrossAdCloseSelected() {
    if (adBreak_ == AdBreak::CrossPromotionShown) endAdBreak();
}

void GameSession::endAdBreak() {
    adBreak_ = AdBreak::Over;
    board_.runAfter(kAfterAdDelay, [this] { postProcessAdNetwork(); });
}

void GameSession::postProcessAdNetwork() {
    switch (afterAdAction) {
        case AFTER_AD_MENU_AND_LEADERBOARDS:
            backToMenu();
            CoreMultiplayer::sharedObject()->showLeaderboards();
            break;
        case AFTER_AD_MENU:
            backToMenu();
            break;
        case AFTER_AD_NEXT_LEVEL:
            toNextLevel();
            break;
        default:
            break;
    }
}
