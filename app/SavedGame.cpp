/*
 * Moves a game's level, score and progress between memory and the settings store under the rule of
 * its mode. Loading and saving both look up the mode's key set first; saving then branches on the
 * rule in that set, and each branch writes through the small helpers at the top. Best values are
 * worked out from the game as played, so they have to be taken before the game or its stored copy
 * is reset. Public functions that write end with one flush, whose failure is only logged.
 */
#include "app/SavedGame.h"

#include <algorithm>

#include "app/SaturatingInt.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"

namespace {

int read(engine::SettingsStore& store, const IntSetting& setting) {
    return store.getInt(setting.key, setting.defaultValue);
}

void write(engine::SettingsStore& store, const IntSetting& setting, int value) {
    store.setInt(setting.key, value);
}

struct Best {
    int score;
    int level;
};

// The stored best values raised to what `game` has reached.
Best raisedBest(const ModeSettings& keys, const SavedGame& game, engine::SettingsStore& store) {
    // Score and level are raised independently, so the pair may come from two different games:
    // stored 5000 at level 4 and a game with 3000 at level 6 give 5000 and 6.
    return {std::max(read(store, keys.bestScores), game.score),
            std::max(read(store, keys.bestLevel), game.level)};
}

void writeBest(const ModeSettings& keys, const Best& best, engine::SettingsStore& store) {
    write(store, keys.bestScores, best.score);
    write(store, keys.bestLevel, best.level);
}

void writeFreshGame(const ModeSettings& keys, engine::SettingsStore& store) {
    write(store, keys.savedScores, 0);
    write(store, keys.savedLevel, 1);
    if (keys.savedProgress) write(store, *keys.savedProgress, 0);
}

// Requires keys whose savedProgress is set, as it is dereferenced without a check; the Classic and
// Time Attack sets, which carry this rule, both have it.
void saveWithProgress(const ModeSettings& keys, int reason, SavedGame& game, engine::SettingsStore& store) {
    // Taken before `game` changes: a game over at score 900 and level 3 has to compete with those
    // numbers, not with the 0 and 1 it is reset to.
    const Best best = raisedBest(keys, game, store);
    if (reason == SAVE_LEVEL_UP) {
        // Stored levels are used as read, so the level may already be at the limit of int; there
        // it stays put instead of overflowing.
        game.level = saturatingAdd(game.level, 1);
        game.levelScore = 0;
    } else if (reason == SAVE_GAME_OVER) {
        game = SavedGame{};
    }
    write(store, keys.savedScores, game.score);
    write(store, keys.savedLevel, game.level);
    write(store, *keys.savedProgress, game.levelScore);
    // A level-up leaves the stored best values alone; they catch up at game over, or in
    // clearSavedGame from the saved game.
    if (reason == SAVE_GAME_OVER) writeBest(keys, best, store);
}

void saveArcade(const ModeSettings& keys, int reason, SavedGame& game, engine::SettingsStore& store) {
    if (reason == SAVE_LEVEL_UP) {
        game.level = saturatingAdd(game.level, 1);
        write(store, keys.savedLevel, game.level);
        write(store, keys.savedScores, game.score);
    } else if (reason == SAVE_GAME_OVER) {
        writeBest(keys, raisedBest(keys, game, store), store);
        writeFreshGame(keys, store);
    }
}

// Anything but SAVE_LEAVE takes the second branch, SAVE_GAME_OVER included: a game at level 7 is
// then stored as level 8 with its score kept.
void saveEndless(const ModeSettings& keys, int reason, SavedGame& game, engine::SettingsStore& store) {
    const Best best = raisedBest(keys, game, store);
    if (reason == SAVE_LEAVE) {
        writeBest(keys, best, store);
        writeFreshGame(keys, store);
    } else {
        game.level = saturatingAdd(game.level, 1);
        write(store, keys.savedScores, game.score);
        write(store, keys.savedLevel, game.level);
    }
}

}  // namespace

SavedGame loadSavedGame(int mode, engine::SettingsStore& store) {
    const ModeSettings* keys = settingsForMode(mode);
    if (keys == nullptr) {
        engine::log("SAVED GAME: no saved game for mode %d", mode);
        return {};
    }
    SavedGame game;
    game.level = read(store, keys->savedLevel);
    game.score = read(store, keys->savedScores);
    // Modes without a progress key get 0 here, so hasSavedGame judges them by level and score
    // alone.
    game.levelScore = keys->savedProgress ? read(store, *keys->savedProgress) : 0;
    return game;
}

void saveGameProgress(int mode, int reason, SavedGame& game, engine::SettingsStore& store) {
    if (const ModeSettings* keys = settingsForMode(mode)) {
        switch (keys->rule) {
            case SavedGameRule::WithProgress:
                saveWithProgress(*keys, reason, game, store);
                break;
            case SavedGameRule::Arcade:
                saveArcade(*keys, reason, game, store);
                break;
            case SavedGameRule::Endless:
                saveEndless(*keys, reason, game, store);
                break;
        }
    }
    if (!store.flush()) engine::log("SAVED GAME: the settings store could not be flushed");
}

// An unknown mode loads as level 1, score 0 and progress 0, which fails all three tests and so
// counts as no saved game.
bool hasSavedGame(int mode, engine::SettingsStore& store) {
    const SavedGame saved = loadSavedGame(mode, store);
    return saved.level > 1 || saved.score > 0 || saved.levelScore > 0;
}

void clearSavedGame(int mode, engine::SettingsStore& store) {
    const ModeSettings* keys = settingsForMode(mode);
    if (keys == nullptr) {
        engine::log("SAVED GAME: no saved game to clear for mode %d", mode);
        return;
    }
    // Has to come before the reset, since the saved game is read back from the store here: with
    // 1200 saved and a best of 900, the best becomes 1200 and only then does the saved score drop
    // to 0.
    writeBest(*keys, raisedBest(*keys, loadSavedGame(mode, store), store), store);
    writeFreshGame(*keys, store);
    if (!store.flush()) engine::log("SAVED GAME: the settings store could not be flushed");
}
