#include "app/SplashServices.h"

#include <string>

#include "platform/AccountConfig.h"
#include "platform/CoreAdNetwork.h"

void startCrossPromotion() {
    // The cross-promotion manager does not exist yet; when it does, this configures it for
    // SCREEN_PORTRAIT and "com.kestrilo.game.glintmere" and asks for the promotion games.
}

void startAdNetwork() {
    engine::Config& config = accountConfig();
    const std::string banner = config.getString("BANNER_AD_UNIT_ID", "");
    const std::string interstitial = config.getString("INTERSTITIAL_AD_UNIT_ID", "");
    const std::string key = config.getString("AD_NETWORK_KEY", "");
    CoreAdNetwork::sharedObject()->initAd(banner.c_str(), interstitial.c_str(), key.c_str(), 0);
}
