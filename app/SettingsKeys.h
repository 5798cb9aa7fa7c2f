#pragma once
// Every key the game keeps in the settings store, with the default that stands in for a missing entry.
// All readers use these defaults, so this is the one place that says what a first run looks like.

#include <optional>

#include "app/Modes.h"

struct BoolSetting {
    const char* key;
    bool defaultValue;
};

struct IntSetting {
    const char* key;
    int defaultValue;
};

inline constexpr BoolSetting SOUND_SETTING{"GLINTMERE_SOUND_SETTING_KEY", true};
inline constexpr BoolSetting MUSIC_SETTING{"GLINTMERE_MUSIC_SETTING_KEY", true};
// Back presses in the main menu since the last rate request.
inline constexpr IntSetting RATE_SETTING{"GLINTMERE_RATE_SETTING_KEY", 0};
// Back presses before the rate request; -1 once the player has agreed to rate.
inline constexpr IntSetting RATE_PERIOD_SETTING{"GLINTMERE_RATE_PERIOD_SETTING_KEY", 3};

// The saved game and best result of one mode. Arcade and Endless keep no level progress: their games
// always continue from the start of the saved level.
struct ModeSettings {
    IntSetting savedLevel;
    IntSetting savedScores;
    std::optional<IntSetting> savedProgress;
    IntSetting bestScores;
    IntSetting bestLevel;
};

inline constexpr ModeSettings CLASSIC_SETTINGS{
    {"GLINTMERE_CLASSIC_SAVED_LEVEL", 1},
    {"GLINTMERE_CLASSIC_SAVED_SCORES", 0},
    IntSetting{"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0},
    {"GLINTMERE_CLASSIC_BEST_SCORES", 0},
    {"GLINTMERE_CLASSIC_BEST_LEVEL", 1},
};
inline constexpr ModeSettings ARCADE_SETTINGS{
    {"GLINTMERE_ARCADE_SAVED_LEVEL", 1}, {"GLINTMERE_ARCADE_SAVED_SCORES", 0}, std::nullopt,
    {"GLINTMERE_ARCADE_BEST_SCORES", 0}, {"GLINTMERE_ARCADE_BEST_LEVEL", 1},
};
inline constexpr ModeSettings TIME_ATTACK_SETTINGS{
    {"GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 1},
    {"GLINTMERE_TIME_ATTACK_SAVED_SCORES", 0},
    IntSetting{"GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 0},
    {"GLINTMERE_TIME_ATTACK_BEST_SCORES", 0},
    {"GLINTMERE_TIME_ATTACK_BEST_LEVEL", 1},
};
inline constexpr ModeSettings ENDLESS_SETTINGS{
    {"GLINTMERE_ENDLESS_SAVED_LEVEL", 1}, {"GLINTMERE_ENDLESS_SAVED_SCORES", 0}, std::nullopt,
    {"GLINTMERE_ENDLESS_BEST_SCORES", 0}, {"GLINTMERE_ENDLESS_BEST_LEVEL", 1},
};

// The keys of a mode (MODE_CLASSIC .. MODE_ENDLESS); null for any other value.
[[nodiscard]] constexpr const ModeSettings* settingsForMode(int mode) {
    switch (mode) {
        case MODE_CLASSIC:
            return &CLASSIC_SETTINGS;
        case MODE_ARCADE:
            return &ARCADE_SETTINGS;
        case MODE_TIME_ATTACK:
            return &TIME_ATTACK_SETTINGS;
        case MODE_ENDLESS:
            return &ENDLESS_SETTINGS;
        default:
            return nullptr;
    }
}
