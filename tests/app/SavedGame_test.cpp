// The saved-game rules on a real settings store in a temporary directory. Each case starts from the
// given entries and checks the whole store afterwards, so a key written by mistake (another mode's,
// a progress key Arcade does not have, a best value written too early) shows up as a difference.

#include "app/SavedGame.h"

#include <gtest/gtest.h>

#include "app/Modes.h"
#include "tests/app/SettingsTestSupport.h"

namespace {

using apptest::StoredEntries;

// Checks how a game in progress is written to the settings store, read back, detected and cleared,
// with separate keys for each mode. saveGameProgress() takes the mode, the reason and the game,
// which it may change, and loadSavedGame() and hasSavedGame() later read what it stored.
// clearSavedGame() works on the stored game alone and moves its values into the best ones before
// resetting it. A SavedGame is listed as level, score, progress, and a fresh one is {1, 0, 0}. The
// tables hold the rules for each mode, and the parameterised tests run their rows against a newly
// created directory.
struct SaveCase {
    const char* name;
    int mode;
    int reason;
    StoredEntries before;
    SavedGame game;
    SavedGame gameAfter;
    StoredEntries after;
};

// Leaving stores a Classic game as it is, writes nothing in Arcade and ends an Endless game like a
// game over. A level up stores the next level with the score; in Classic and Time Attack the
// progress returns to 0. A game over raises best score and best level separately, so 800 points at
// level 7 against a best of 700 and 9 gives 800 and 9. It resets the stored game, but the game in
// memory only in Classic and Time Attack. A level of 2147483647 stays there, as adding one would
// overflow.
const SaveCase kSaveCases[] = {
    {"ClassicLeaveStoresTheGameAsItIs",
     MODE_CLASSIC,
     SAVE_LEAVE,
     {},
     {4, 950, 300},
     {4, 950, 300},
     {{"GLINTMERE_CLASSIC_SAVED_SCORES", 950},
      {"GLINTMERE_CLASSIC_SAVED_LEVEL", 4},
      {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 300}}},
    {"ClassicLevelUpMovesOnWithTheScore",
     MODE_CLASSIC,
     SAVE_LEVEL_UP,
     {},
     {4, 950, 300},
     {5, 950, 0},
     {{"GLINTMERE_CLASSIC_SAVED_SCORES", 950},
      {"GLINTMERE_CLASSIC_SAVED_LEVEL", 5},
      {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0}}},
    {"ClassicGameOverAfterABetterBestLevel",
     MODE_CLASSIC,
     SAVE_GAME_OVER,
     {{"GLINTMERE_CLASSIC_BEST_SCORES", 700}, {"GLINTMERE_CLASSIC_BEST_LEVEL", 9}},
     {7, 800, 120},
     {1, 0, 0},
     {{"GLINTMERE_CLASSIC_BEST_SCORES", 800},
      {"GLINTMERE_CLASSIC_BEST_LEVEL", 9},
      {"GLINTMERE_CLASSIC_SAVED_SCORES", 0},
      {"GLINTMERE_CLASSIC_SAVED_LEVEL", 1},
      {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0}}},
    {"ClassicGameOverBelowTheBestKeepsTheBest",
     MODE_CLASSIC,
     SAVE_GAME_OVER,
     {{"GLINTMERE_CLASSIC_BEST_SCORES", 700}, {"GLINTMERE_CLASSIC_BEST_LEVEL", 9}},
     {3, 100, 50},
     {1, 0, 0},
     {{"GLINTMERE_CLASSIC_BEST_SCORES", 700},
      {"GLINTMERE_CLASSIC_BEST_LEVEL", 9},
      {"GLINTMERE_CLASSIC_SAVED_SCORES", 0},
      {"GLINTMERE_CLASSIC_SAVED_LEVEL", 1},
      {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0}}},
    {"ClassicLeaveDoesNotTouchTheBest",
     MODE_CLASSIC,
     SAVE_LEAVE,
     {{"GLINTMERE_CLASSIC_BEST_SCORES", 10}},
     {2, 500, 0},
     {2, 500, 0},
     {{"GLINTMERE_CLASSIC_BEST_SCORES", 10},
      {"GLINTMERE_CLASSIC_SAVED_SCORES", 500},
      {"GLINTMERE_CLASSIC_SAVED_LEVEL", 2},
      {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0}}},
    {"TimeAttackLevelUpRestartsTheProgress",
     MODE_TIME_ATTACK,
     SAVE_LEVEL_UP,
     {},
     {2, 900, 450},
     {3, 900, 0},
     {{"GLINTMERE_TIME_ATTACK_SAVED_SCORES", 900},
      {"GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 3},
      {"GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 0}}},
    {"TimeAttackGameOverOnAFirstRun",
     MODE_TIME_ATTACK,
     SAVE_GAME_OVER,
     {},
     {5, 300, 20},
     {1, 0, 0},
     {{"GLINTMERE_TIME_ATTACK_BEST_SCORES", 300},
      {"GLINTMERE_TIME_ATTACK_BEST_LEVEL", 5},
      {"GLINTMERE_TIME_ATTACK_SAVED_SCORES", 0},
      {"GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 1},
      {"GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 0}}},
    {"ArcadeLeaveStoresNothing",
     MODE_ARCADE,
     SAVE_LEAVE,
     {{"GLINTMERE_ARCADE_SAVED_LEVEL", 3}, {"GLINTMERE_ARCADE_SAVED_SCORES", 500}},
     {4, 800, 0},
     {4, 800, 0},
     {{"GLINTMERE_ARCADE_SAVED_LEVEL", 3}, {"GLINTMERE_ARCADE_SAVED_SCORES", 500}}},
    {"ArcadeLevelUpStoresTheNextLevel",
     MODE_ARCADE,
     SAVE_LEVEL_UP,
     {},
     {3, 500, 0},
     {4, 500, 0},
     {{"GLINTMERE_ARCADE_SAVED_LEVEL", 4}, {"GLINTMERE_ARCADE_SAVED_SCORES", 500}}},
    {"ArcadeGameOverKeepsTheScenesValues",
     MODE_ARCADE,
     SAVE_GAME_OVER,
     {{"GLINTMERE_ARCADE_BEST_SCORES", 1000}, {"GLINTMERE_ARCADE_BEST_LEVEL", 8}},
     {6, 1200, 0},
     {6, 1200, 0},
     {{"GLINTMERE_ARCADE_BEST_SCORES", 1200},
      {"GLINTMERE_ARCADE_BEST_LEVEL", 8},
      {"GLINTMERE_ARCADE_SAVED_SCORES", 0},
      {"GLINTMERE_ARCADE_SAVED_LEVEL", 1}}},
    {"EndlessLeaveEndsTheGame",
     MODE_ENDLESS,
     SAVE_LEAVE,
     {{"GLINTMERE_ENDLESS_BEST_SCORES", 1500},
      {"GLINTMERE_ENDLESS_BEST_LEVEL", 7},
      {"GLINTMERE_ENDLESS_SAVED_SCORES", 1800},
      {"GLINTMERE_ENDLESS_SAVED_LEVEL", 5}},
     {5, 2000, 0},
     {5, 2000, 0},
     {{"GLINTMERE_ENDLESS_BEST_SCORES", 2000},
      {"GLINTMERE_ENDLESS_BEST_LEVEL", 7},
      {"GLINTMERE_ENDLESS_SAVED_SCORES", 0},
      {"GLINTMERE_ENDLESS_SAVED_LEVEL", 1}}},
    {"EndlessLevelUpStoresTheNextLevel",
     MODE_ENDLESS,
     SAVE_LEVEL_UP,
     {},
     {5, 2000, 0},
     {6, 2000, 0},
     {{"GLINTMERE_ENDLESS_SAVED_SCORES", 2000}, {"GLINTMERE_ENDLESS_SAVED_LEVEL", 6}}},
    {"TheLastLevelStaysTheLastInClassicAndTimeAttack",
     MODE_TIME_ATTACK,
     SAVE_LEVEL_UP,
     {},
     {2147483647, 2147483647, 2147483647},
     {2147483647, 2147483647, 0},
     {{"GLINTMERE_TIME_ATTACK_SAVED_SCORES", 2147483647},
      {"GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 2147483647},
      {"GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 0}}},
    {"TheLastLevelStaysTheLastInArcade",
     MODE_ARCADE,
     SAVE_LEVEL_UP,
     {},
     {2147483647, -5, 0},
     {2147483647, -5, 0},
     {{"GLINTMERE_ARCADE_SAVED_LEVEL", 2147483647}, {"GLINTMERE_ARCADE_SAVED_SCORES", -5}}},
    {"TheLastLevelStaysTheLastInEndless",
     MODE_ENDLESS,
     SAVE_LEVEL_UP,
     {},
     {2147483647, 10, 0},
     {2147483647, 10, 0},
     {{"GLINTMERE_ENDLESS_SAVED_SCORES", 10}, {"GLINTMERE_ENDLESS_SAVED_LEVEL", 2147483647}}},
    {"UnknownModeWritesNothing",
     7,
     SAVE_GAME_OVER,
     {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 3}},
     {4, 10, 5},
     {4, 10, 5},
     {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 3}}},
};

// The directory is a member of the fixture, so each row starts with an empty store and cannot see
// the keys of the row before.
class SaveGameProgress : public apptest::FreshSettingsStore,
                         public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveGameProgress, ChangesTheGameAndTheStoreAsTheModesRulesSay) {
    const SaveCase& c = GetParam();
    apptest::storeEntries(store(), c.before);
    // A copy, because the row is const and the call changes the game it is given; the row's own
    // value stays available as the input.
    SavedGame game = c.game;

    saveGameProgress(c.mode, c.reason, game, store());

    EXPECT_EQ(game, c.gameAfter);
    // Comparing the maps also checks the type of each entry, since an int and a bool are different
    // alternatives of the stored value.
    EXPECT_EQ(apptest::storedEntries(store()), c.after);
}

// Repeats the rows through a close and a reopen. The test calls no flush after saving, so the
// values have to reach the disk through saving and closing alone.
TEST_P(SaveGameProgress, WhatItStoresSurvivesReopeningTheStore) {
    const SaveCase& c = GetParam();
    apptest::storeEntries(store(), c.before);
    SavedGame game = c.game;

    saveGameProgress(c.mode, c.reason, game, store());
    store().close();
    ASSERT_TRUE(store().open(directory.str()));

    EXPECT_EQ(apptest::storedEntries(store()), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveGameProgress, ::testing::ValuesIn(kSaveCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class SavedGameStore : public apptest::FreshSettingsStore {};

// A missing level reads as 1 and not as 0, while score and progress read as 0. Those are also the
// values of a fresh game, so no mode reports a saved one.
TEST_F(SavedGameStore, AFirstRunReadsLevelOneAndNothingScoredInEveryMode) {
    for (int mode : {MODE_CLASSIC, MODE_ARCADE, MODE_TIME_ATTACK, MODE_ENDLESS}) {
        // The parentheses keep the commas inside the braces from being taken as separate macro
        // arguments.
        EXPECT_EQ(loadSavedGame(mode, store()), (SavedGame{1, 0, 0})) << "mode " << mode;
        EXPECT_FALSE(hasSavedGame(mode, store())) << "mode " << mode;
    }
}

// The round trip of a left game: all three values return, and hasSavedGame() agrees. Time Attack
// also keeps progress but has its own keys, so it still reads as fresh.
TEST_F(SavedGameStore, ALeftClassicGameContinuesWhereItWasLeft) {
    SavedGame game{4, 950, 300};
    saveGameProgress(MODE_CLASSIC, SAVE_LEAVE, game, store());

    EXPECT_EQ(loadSavedGame(MODE_CLASSIC, store()), (SavedGame{4, 950, 300}));
    EXPECT_TRUE(hasSavedGame(MODE_CLASSIC, store()));
    EXPECT_EQ(loadSavedGame(MODE_TIME_ATTACK, store()), (SavedGame{1, 0, 0}));
}

// The stray progress entries, 77 and 88, must not show up in the loaded games. Endless has nothing
// else stored and therefore reads as a fresh game.
TEST_F(SavedGameStore, ModesWithoutProgressNeverReadAProgressKey) {
    apptest::storeEntries(store(), {{"GLINTMERE_ARCADE_SAVED_PROGRESS", 77},
                                    {"GLINTMERE_ENDLESS_SAVED_PROGRESS", 88},
                                    {"GLINTMERE_ARCADE_SAVED_LEVEL", 2},
                                    {"GLINTMERE_ARCADE_SAVED_SCORES", 40}});

    EXPECT_EQ(loadSavedGame(MODE_ARCADE, store()), (SavedGame{2, 40, 0}));
    EXPECT_EQ(loadSavedGame(MODE_ENDLESS, store()), (SavedGame{1, 0, 0}));
}

// Loading does not clamp: a stored level of -3 comes back as -3 and is not replaced by the default
// of 1. Code that uses a loaded game cannot count on a level of at least 1.
TEST_F(SavedGameStore, StoredValuesAreUsedAsTheyWereRead) {
    apptest::storeEntries(store(), {{"GLINTMERE_TIME_ATTACK_SAVED_LEVEL", -3},
                                    {"GLINTMERE_TIME_ATTACK_SAVED_SCORES", -20},
                                    {"GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 5}});

    EXPECT_EQ(loadSavedGame(MODE_TIME_ATTACK, store()), (SavedGame{-3, -20, 5}));
}

struct ExistsCase {
    const char* name;
    int mode;
    StoredEntries entries;
    bool exists;
};

// One value above its fresh state is enough, and the first three rows use the smallest such value:
// level 2, score 1 or progress 1. The presence of keys does not count, so a stored 1, 0, 0 is no
// saved game. Progress is ignored in Arcade, even at 9.
const ExistsCase kExistsCases[] = {
    {"LevelAboveOne", MODE_CLASSIC, {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 2}}, true},
    {"ScoreAboveZero", MODE_ARCADE, {{"GLINTMERE_ARCADE_SAVED_SCORES", 1}}, true},
    {"ProgressAboveZero", MODE_TIME_ATTACK, {{"GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 1}}, true},
    {"AFreshGameStored",
     MODE_CLASSIC,
     {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 1},
      {"GLINTMERE_CLASSIC_SAVED_SCORES", 0},
      {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0}},
     false},
    {"AnotherModesGame", MODE_TIME_ATTACK, {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 5}}, false},
    {"ArcadeHasNoProgress", MODE_ARCADE, {{"GLINTMERE_ARCADE_SAVED_PROGRESS", 9}}, false},
};

class SavedGameExists : public apptest::FreshSettingsStore,
                        public ::testing::WithParamInterface<ExistsCase> {};

// The row's entries are the whole content of the store, so the answer cannot come from a value
// left by another test.
TEST_P(SavedGameExists, FollowsTheStoredLevelScoreAndProgress) {
    apptest::storeEntries(store(), GetParam().entries);
    EXPECT_EQ(hasSavedGame(GetParam().mode, store()), GetParam().exists);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedGameExists, ::testing::ValuesIn(kExistsCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct ClearCase {
    const char* name;
    int mode;
    StoredEntries before;
    StoredEntries after;
};

// Best score and best level are each raised to the larger of the best and the saved value. In the
// Classic row the score rises from 700 to 950 while level 9 stays above 4; in the Endless row it
// is the other way round, with 900 kept and the level raised from 1 to 2. On an empty store the
// defaults are written, so best values of 0 and 1 appear as entries.
const ClearCase kClearCases[] = {
    {"ClassicRaisesTheBestToTheSavedGame",
     MODE_CLASSIC,
     {{"GLINTMERE_CLASSIC_SAVED_SCORES", 950},
      {"GLINTMERE_CLASSIC_SAVED_LEVEL", 4},
      {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 300},
      {"GLINTMERE_CLASSIC_BEST_SCORES", 700},
      {"GLINTMERE_CLASSIC_BEST_LEVEL", 9}},
     {{"GLINTMERE_CLASSIC_SAVED_SCORES", 0},
      {"GLINTMERE_CLASSIC_SAVED_LEVEL", 1},
      {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0},
      {"GLINTMERE_CLASSIC_BEST_SCORES", 950},
      {"GLINTMERE_CLASSIC_BEST_LEVEL", 9}}},
    {"ArcadeWritesNoProgress",
     MODE_ARCADE,
     {{"GLINTMERE_ARCADE_SAVED_SCORES", 300}, {"GLINTMERE_ARCADE_SAVED_LEVEL", 6}},
     {{"GLINTMERE_ARCADE_SAVED_SCORES", 0},
      {"GLINTMERE_ARCADE_SAVED_LEVEL", 1},
      {"GLINTMERE_ARCADE_BEST_SCORES", 300},
      {"GLINTMERE_ARCADE_BEST_LEVEL", 6}}},
    {"TimeAttackOnAnEmptyStore",
     MODE_TIME_ATTACK,
     {},
     {{"GLINTMERE_TIME_ATTACK_SAVED_SCORES", 0},
      {"GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 1},
      {"GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 0},
      {"GLINTMERE_TIME_ATTACK_BEST_SCORES", 0},
      {"GLINTMERE_TIME_ATTACK_BEST_LEVEL", 1}}},
    {"EndlessLikeTheMenusEndlessStart",
     MODE_ENDLESS,
     {{"GLINTMERE_ENDLESS_SAVED_SCORES", 400},
      {"GLINTMERE_ENDLESS_SAVED_LEVEL", 2},
      {"GLINTMERE_ENDLESS_BEST_SCORES", 900},
      {"GLINTMERE_ENDLESS_BEST_LEVEL", 1}},
     {{"GLINTMERE_ENDLESS_SAVED_SCORES", 0},
      {"GLINTMERE_ENDLESS_SAVED_LEVEL", 1},
      {"GLINTMERE_ENDLESS_BEST_SCORES", 900},
      {"GLINTMERE_ENDLESS_BEST_LEVEL", 2}}},
};

class ClearSavedGame : public apptest::FreshSettingsStore, public ::testing::WithParamInterface<ClearCase> {};

// The saved values have to be read before they are reset, or the best would be compared with 0 and
// 1 and the saved result lost.
TEST_P(ClearSavedGame, KeepsTheBestAndResetsTheSavedGame) {
    apptest::storeEntries(store(), GetParam().before);
    clearSavedGame(GetParam().mode, store());
    // The store is reopened before the checks, so they see what reached the disk and not just the
    // values in memory.
    store().close();
    ASSERT_TRUE(store().open(directory.str()));

    EXPECT_EQ(apptest::storedEntries(store()), GetParam().after);
    // Clearing leaves the saved keys in place with level 1, score 0 and, where the mode has it,
    // progress 0, which must count as no game.
    EXPECT_FALSE(hasSavedGame(GetParam().mode, store()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearSavedGame, ::testing::ValuesIn(kClearCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
