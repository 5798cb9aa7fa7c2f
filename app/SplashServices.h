#pragma once
// The services the splash starts while its pictures load. Each is declared here and defined by the
// room that owns the service, so the splash starts them without depending on those rooms.

// Configures the cross-promotion manager for this game in portrait and starts the catalogue download
// (promotion/CrossPromotionStart.cpp).
void startCrossPromotion();

// Initialises the ad network with the configured banner and interstitial units and the network key
// (app/SplashServices.cpp).
void startAdNetwork();
