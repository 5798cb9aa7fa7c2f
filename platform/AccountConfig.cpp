/*
 * Holds the table of account keys with their built-in values and installs it in the engine's
 * shared configuration. Callers that want to read an account value go through accountConfig(),
 * which hands the table over once per process and then returns the shared object.
 * accountConfigKeys() gives out the same table without touching the configuration. Code that
 * reaches engine::Config::shared() directly does not trigger the installation.
 */
#include "platform/AccountConfig.h"

#include <mutex>

const std::vector<engine::ConfigKey>& accountConfigKeys() {
    // A function-local static is built on the first call, even with several threads racing, and
    // lives until the program ends, so the returned reference stays valid.
    static const std::vector<engine::ConfigKey> keys = {
        // The demo catalogue server of the build tree (tools/catalogue_server); a published game names
        // its cloud-storage host here and leaves HTTP_CA_BUNDLE empty.
        {"PROMOTION_HOST", "127.0.0.1:8443"},
        {"HTTP_CA_BUNDLE", "promotion-demo-tls/ca.pem"},
        {"DEVELOPER_STORE_URL", "https://play.google.com/store/apps/developer?id=Kestrilo"},
        {"GAME_STORE_URL", "https://play.google.com/store/apps/details?id=com.kestrilo.game.glintmere"},
        {"BANNER_AD_UNIT_ID", "ca-app-pub-0000000000000000/0000000001"},
        {"INTERSTITIAL_AD_UNIT_ID", "ca-app-pub-0000000000000000/0000000002"},
        {"AD_NETWORK_KEY", "PLACEHOLDERADNETWORKKEY000000"},
        {"LEADERBOARD_CLASSIC", "PLACEHOLDER_LB_001"},
        {"LEADERBOARD_ARCADE", "PLACEHOLDER_LB_002"},
        {"LEADERBOARD_TIME_ATTACK", "PLACEHOLDER_LB_003"},
        {"LEADERBOARD_ENDLESS", "PLACEHOLDER_LB_004"},
        {"ACH_05", "PLACEHOLDER_ACH_05"},
        {"ACH_06", "PLACEHOLDER_ACH_06"},
        {"ACH_07", "PLACEHOLDER_ACH_07"},
        {"ACH_08", "PLACEHOLDER_ACH_08"},
        {"ACH_09", "PLACEHOLDER_ACH_09"},
        {"ACH_10", "PLACEHOLDER_ACH_10"},
        {"ACH_11", "PLACEHOLDER_ACH_11"},
        {"ACH_12", "PLACEHOLDER_ACH_12"},
        {"ACH_13", "PLACEHOLDER_ACH_13"},
        {"ACH_14", "PLACEHOLDER_ACH_14"},
        {"ACH_15", "PLACEHOLDER_ACH_15"},
        {"ACH_16", "PLACEHOLDER_ACH_16"},
        {"ACH_17", "PLACEHOLDER_ACH_17"},
        {"ACH_18", "PLACEHOLDER_ACH_18"},
        {"ACH_19", "PLACEHOLDER_ACH_19"},
        {"ACH_20", "PLACEHOLDER_ACH_20"},
        {"ACH_21", "PLACEHOLDER_ACH_21"},
        {"ACH_22", "PLACEHOLDER_ACH_22"},
        {"ACH_23", "PLACEHOLDER_ACH_23"},
        {"ACH_24", "PLACEHOLDER_ACH_24"},
        {"ACH_25", "PLACEHOLDER_ACH_25"},
        {"ACH_26", "PLACEHOLDER_ACH_26"},
        {"ACH_27", "PLACEHOLDER_ACH_27"},
        {"ACH_28", "PLACEHOLDER_ACH_28"},
        {"ACH_29", "PLACEHOLDER_ACH_29"},
        {"ACH_30", "PLACEHOLDER_ACH_30"},
    };
    return keys;
}

engine::Config& accountConfig() {
    static std::once_flag installed;
    // Concurrent first callers wait here until setKnownKeys has returned, so none of them gets the
    // configuration without the table. If it throws, the flag stays unset and the next call tries
    // again.
    std::call_once(installed, [] { engine::Config::shared().setKnownKeys(accountConfigKeys()); });
    return engine::Config::shared();
}
