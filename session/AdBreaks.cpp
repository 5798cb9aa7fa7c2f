// Interstitial advertisements between games and what follows them.
// Not in play yet: no interstitial is shown, so these events change nothing.

#include "board/GameScene.h"

void GameScene::onInterstitialAdDisplayed(bool displayed) { (void)displayed; }

void GameScene::onInterstitialAdClicked() {}

void GameScene::onInterstitialAdClosed() {}

void GameScene::showCrossInterstitialAd(bool shown) { (void)shown; }

void GameScene::onCrossIntersitialAdSelected() {}

void GameScene::onCrossAdCloseSelected() {}

void GameScene::postProcessAdNetwork() {}
