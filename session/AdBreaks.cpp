// Interstitial advertisements between games and what follows them.
// Not in play yet: no interstitial is shown, so these events change nothing.

#include "session/GameSession.h"

void GameSession::onInterstitialAdDisplayed(bool displayed) { (void)displayed; }

void GameSession::onInterstitialAdClicked() {}

void GameSession::onInterstitialAdClosed() {}

void GameSession::showCrossInterstitialAd(bool shown) { (void)shown; }

void GameSession::onCrossIntersitialAdSelected() {}

void GameSession::onCrossAdCloseSelected() {}

void GameSession::postProcessAdNetwork() {}
