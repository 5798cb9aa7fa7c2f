/*
 * Defines the shared leaderboard and achievement objects, each built with a configuration key
 * equal to its own name. Reading one as text goes through value(), which asks the account
 * configuration afresh each time and logs an absent identifier once per object.
 */
#include "platform/GameServiceIds.h"

#include "engine/base/Log.h"
#include "platform/AccountConfig.h"

std::string GameServiceId::value() const {
    std::string configured = accountConfig().getString(configKey_, "");
    // Emptiness is tested first, so a filled key never sets the flag. exchange(true) returns the
    // old value, so if two threads meet the first miss together, one gets false and logs; later
    // misses return the empty text silently.
    if (configured.empty() && !reportedMissing_.exchange(true)) {
        engine::log("GAME SERVICES: no identifier configured for %s", configKey_);
    }
    return configured;
}

const GameServiceId LEADERBOARD_CLASSIC{"LEADERBOARD_CLASSIC"};
const GameServiceId LEADERBOARD_ARCADE{"LEADERBOARD_ARCADE"};
const GameServiceId LEADERBOARD_TIME_ATTACK{"LEADERBOARD_TIME_ATTACK"};
const GameServiceId LEADERBOARD_ENDLESS{"LEADERBOARD_ENDLESS"};

const GameServiceId ACH_05{"ACH_05"};
const GameServiceId ACH_06{"ACH_06"};
const GameServiceId ACH_07{"ACH_07"};
const GameServiceId ACH_08{"ACH_08"};
const GameServiceId ACH_09{"ACH_09"};
const GameServiceId ACH_10{"ACH_10"};
const GameServiceId ACH_11{"ACH_11"};
const GameServiceId ACH_12{"ACH_12"};
const GameServiceId ACH_13{"ACH_13"};
const GameServiceId ACH_14{"ACH_14"};
const GameServiceId ACH_15{"ACH_15"};
const GameServiceId ACH_16{"ACH_16"};
const GameServiceId ACH_17{"ACH_17"};
const GameServiceId ACH_18{"ACH_18"};
const GameServiceId ACH_19{"ACH_19"};
const GameServiceId ACH_20{"ACH_20"};
const GameServiceId ACH_21{"ACH_21"};
const GameServiceId ACH_22{"ACH_22"};
const GameServiceId ACH_23{"ACH_23"};
const GameServiceId ACH_24{"ACH_24"};
const GameServiceId ACH_25{"ACH_25"};
const GameServiceId ACH_26{"ACH_26"};
const GameServiceId ACH_27{"ACH_27"};
const GameServiceId ACH_28{"ACH_28"};
const GameServiceId ACH_29{"ACH_29"};
const GameServiceId ACH_30{"ACH_30"};
