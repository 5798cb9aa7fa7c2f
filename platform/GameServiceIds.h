#pragma once
// The game's leaderboards and achievements by symbolic name. Each names its key in the configuration
// file; the configured text is read at call time, so a configuration loaded after start-up counts.

#include <atomic>
#include <string>

class GameServiceId final {
public:
    constexpr explicit GameServiceId(const char* configKey) : configKey_(configKey) {}

    [[nodiscard]] const char* configKey() const { return configKey_; }
    // The configured identifier; "" (logged once) when the configuration lacks it.
    [[nodiscard]] std::string value() const;
    operator std::string() const { return value(); }  // NOLINT: call sites read as the identifier

private:
    const char* configKey_;
    mutable std::atomic<bool> reportedMissing_{false};
};

extern const GameServiceId LEADERBOARD_CLASSIC;
extern const GameServiceId LEADERBOARD_ARCADE;
extern const GameServiceId LEADERBOARD_TIME_ATTACK;
extern const GameServiceId LEADERBOARD_ENDLESS;

extern const GameServiceId ACH_05;
extern const GameServiceId ACH_06;
extern const GameServiceId ACH_07;
extern const GameServiceId ACH_08;
extern const GameServiceId ACH_09;
extern const GameServiceId ACH_10;
extern const GameServiceId ACH_11;
extern const GameServiceId ACH_12;
extern const GameServiceId ACH_13;
extern const GameServiceId ACH_14;
extern const GameServiceId ACH_15;
extern const GameServiceId ACH_16;
extern const GameServiceId ACH_17;
extern const GameServiceId ACH_18;
extern const GameServiceId ACH_19;
extern const GameServiceId ACH_20;
extern const GameServiceId ACH_21;
extern const GameServiceId ACH_22;
extern const GameServiceId ACH_23;
extern const GameServiceId ACH_24;
extern const GameServiceId ACH_25;
extern const GameServiceId ACH_26;
extern const GameServiceId ACH_27;
extern const GameServiceId ACH_28;
extern const GameServiceId ACH_29;
extern const GameServiceId ACH_30;
