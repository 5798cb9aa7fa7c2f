#pragma once
// Every key the game keeps in the settings store, with the default that stands in for a missing entry.
// All readers use these defaults, so this is the one place that says what a first run looks like.

#include <array>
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
// Blinks held at a steady half opacity, flashes and beams dimmed (engine/actions/ReducedFlashing.h).
inline constexpr BoolSetting REDUCED_FLASH_SETTING{"GLINTMERE_REDUCED_FLASH_SETTING_KEY", false};
// The desktop's window, in screen points, as the player last left it; 0 before the first window.
inline constexpr IntSetting WINDOW_WIDTH_SETTING{"GLINTMERE_WINDOW_WIDTH_SETTING_KEY", 0};
inline constexpr IntSetting WINDOW_HEIGHT_SETTING{"GLINTMERE_WINDOW_HEIGHT_SETTING_KEY", 0};

// Which storage rule of app/SavedGame.h a mode's game follows.
enum class SavedGameRule {
    WithProgress,  // Classic and Time Attack
    Arcade,
    Endless,
};

// The saved game and best result of one mode. Arcade and Endless keep no level progress: their games
// always continue from the start of the saved level.
struct ModeSettings {
    IntSetting savedLevel;
    IntSetting savedScores;
    std::optional<IntSetting> savedProgress;
    IntSetting bestScores;
    IntSetting bestLevel;
    SavedGameRule rule;
};

inline constexpr ModeSettings CLASSIC_SETTINGS{
    {"GLINTMERE_CLASSIC_SAVED_LEVEL", 1},
    {"GLINTMERE_CLASSIC_SAVED_SCORES", 0},
    IntSetting{"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0},
    {"GLINTMERE_CLASSIC_BEST_SCORES", 0},
    {"GLINTMERE_CLASSIC_BEST_LEVEL", 1},
    SavedGameRule::WithProgress,
};
inline constexpr ModeSettings ARCADE_SETTINGS{
    {"GLINTMERE_ARCADE_SAVED_LEVEL", 1}, {"GLINTMERE_ARCADE_SAVED_SCORES", 0}, std::nullopt,
    {"GLINTMERE_ARCADE_BEST_SCORES", 0}, {"GLINTMERE_ARCADE_BEST_LEVEL", 1},   SavedGameRule::Arcade,
};
inline constexpr ModeSettings TIME_ATTACK_SETTINGS{
    {"GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 1},
    {"GLINTMERE_TIME_ATTACK_SAVED_SCORES", 0},
    IntSetting{"GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 0},
    {"GLINTMERE_TIME_ATTACK_BEST_SCORES", 0},
    {"GLINTMERE_TIME_ATTACK_BEST_LEVEL", 1},
    SavedGameRule::WithProgress,
};
inline constexpr ModeSettings ENDLESS_SETTINGS{
    {"GLINTMERE_ENDLESS_SAVED_LEVEL", 1}, {"GLINTMERE_ENDLESS_SAVED_SCORES", 0}, std::nullopt,
    {"GLINTMERE_ENDLESS_BEST_SCORES", 0}, {"GLINTMERE_ENDLESS_BEST_LEVEL", 1},   SavedGameRule::Endless,
};

// The keys of each mode, indexed by its number (MODE_CLASSIC .. MODE_ENDLESS).
inline constexpr std::array<const ModeSettings*, 4> MODE_SETTINGS = {
    &CLASSIC_SETTINGS, &ARCADE_SETTINGS, &TIME_ATTACK_SETTINGS, &ENDLESS_SETTINGS};

// The keys of a mode; null for a number that is no mode.
[[nodiscard]] constexpr const ModeSettings* settingsForMode(int mode) {
    if (mode < 0 || mode >= static_cast<int>(MODE_SETTINGS.size())) return nullptr;
    return MODE_SETTINGS[static_cast<std::size_t>(mode)];
}
