/*
 * Reads the ad units and network key from the account configuration, empty when missing, and
 * passes them to the ad network.
 */
#include "app/SplashServices.h"

#include <string>

#include "platform/AccountConfig.h"
#include "platform/CoreAdNetwork.h"

void startAdNetwork() {
    engine::Config& config = accountConfig();
    const std::string banner = config.getString("BANNER_AD_UNIT_ID", "");
    const std::string interstitial = config.getString("INTERSTITIAL_AD_UNIT_ID", "");
    const std::string key = config.getString("AD_NETWORK_KEY", "");
    // The pointers are valid only until these local strings go out of scope.
    CoreAdNetwork::sharedObject()->initAd(banner.c_str(), interstitial.c_str(), key.c_str(), 0);
}
