#pragma once
// The storage rules of saved games and best results. The game scene keeps `level`, `score` and
// `levelScore`; it hands them here as a SavedGame when it loads (loadGameData) and saves
// (saveGameProgressData), and takes back the values the rules change. The menus use the same rules to
// tell whether a saved game exists and to clear one.

namespace engine {
class SettingsStore;
}

struct SavedGame {
    int level = 1;
    int score = 0;
    int levelScore = 0;
    bool operator==(const SavedGame&) const = default;
};

// Why a game scene saves.
inline constexpr int SAVE_LEAVE = 0;      // the player leaves a running game from the pause popup
inline constexpr int SAVE_LEVEL_UP = 1;   // the level is won; play moves on to the next level
inline constexpr int SAVE_GAME_OVER = 2;  // the game is over

// The saved game of `mode`; missing entries read as their defaults. Arcade and Endless keep no
// progress, so theirs is always 0. Any other mode gives the defaults.
[[nodiscard]] SavedGame loadSavedGame(int mode, engine::SettingsStore& store);

// Writes the state of a game of `mode` for `reason`, changing `game` as the rules say, and flushes.
// Classic and Time Attack: best values raised; level-up moves to the next level with progress 0, game
// over resets the game to level 1; the game is stored; on game over the best values are stored.
// Arcade: level-up moves on and stores level and score; game over stores the best values and resets
// the stored game (the scene keeps its own values); leaving stores nothing.
// Endless: leaving stores the best values and resets the stored game; any other reason moves on and
// stores level and score.
// Any other mode only flushes.
void saveGameProgress(int mode, int reason, SavedGame& game, engine::SettingsStore& store);

// A saved game exists when its level is above 1, or its score or progress above 0.
[[nodiscard]] bool hasSavedGame(int mode, engine::SettingsStore& store);

// The menus' "new game": the best score and level are raised to the saved ones, then the saved game is
// reset to level 1, score 0 and (where the mode has it) progress 0; flushes.
void clearSavedGame(int mode, engine::SettingsStore& store);
