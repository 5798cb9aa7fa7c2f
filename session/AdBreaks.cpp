// Interstitial advertisements between games and what follows them.
// Not in play yet: no interstitial is shown (showPacedInterstitial goes straight on to what follows
// it), so the ad network's events change nothing.

#include "platform/CoreMultiplayer.h"
#include "session/GameSession.h"

void GameSession::onInterstitialAdDisplayed(bool displayed) { (void)displayed; }

void GameSession::onInterstitialAdClicked() {}

void GameSession::onInterstitialAdClosed() {}

void GameSession::showCrossInterstitialAd(bool shown) { (void)shown; }

void GameSession::onCrossIntersitialAdSelected() {}

void GameSession::onCrossAdCloseSelected() {}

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

// Placeholder until the interstitials are built: the game goes on at once, as when one has closed.
void GameSession::showPacedInterstitial() { postProcessAdNetwork(); }
