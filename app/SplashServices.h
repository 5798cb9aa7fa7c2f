#pragma once
// The services the splash starts while its pictures load: the cross-promotion catalogue download and
// the ad network.

// Configures the cross-promotion manager for this game in portrait and starts the catalogue download.
void startCrossPromotion();

// Initialises the ad network with the configured banner and interstitial units and the network key.
void startAdNetwork();
