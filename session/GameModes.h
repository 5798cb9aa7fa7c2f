#pragma once
// The four modes as one table. Whatever differs between Classic, Arcade, Time Attack and Endless is a
// column here; the game reads the row of `selectedMode` instead of asking which mode it is. A mode's
// new rule is a new column, filled for all four.

#include "app/SettingsKeys.h"

class GameServiceId;

// How time runs in a level.
enum class ModeClock {
    None,
    Countdown,  // Arcade: the level's seconds run down during play, busy or not
    Drain,      // Time Attack: the level's progress drains while the board is idle; the target is doubled
};

// How many colours are dealt.
enum class ModeColours {
    Seven,    // every level
    ByLevel,  // 7 up to level 15, 8 from level 16
};

// What completes a level.
enum class LevelGoal {
    Points,           // levelScore reaches targetScore
    CellBackgrounds,  // every cell background of the level's layout has been cleared
};

// What a settle that leaves no possible move means.
enum class NoMoveRule {
    GameOver,  // the "nomore.png" notice, then the game is over
    Shuffle,
};

// How the main menu starts a game of the mode.
enum class MenuStart {
    ContinuePopup,  // the continue or new-game popup, titled menuTitleFrame
    FreshGame,      // at once, the saved game cleared first: the mode is never continued
};

// Which stored score the main menu submits to the mode's leaderboard (when above 0).
enum class LeaderboardScore {
    BestOrSaved,  // the larger of the best and the saved score
    Best,         // the best score alone
};

// The best score the game-over popup shows.
enum class GameOverBest {
    StoredOrScore,  // the larger of the mode's stored best score and the game's score
    Score,          // the game's score alone
};

struct GameMode {
    int mode;                                  // the value of selectedMode (MODE_CLASSIC .. MODE_ENDLESS)
    const char* titleFrame;                    // the game scene's title in the top bar
    const char* screenName;                    // the analytics screen view of a level
    const GameServiceId* newSceneAchievement;  // grows by one with every level started
    const ModeSettings* savedGame;             // the saved game's and best result's keys
    ModeClock clock;
    ModeColours colours;
    LevelGoal goal;
    NoMoveRule noMoves;
    MenuStart menuStart;
    const char* menuTitleFrame;  // the continue popup's title; null where the menu shows no popup
    const GameServiceId* leaderboard;
    LeaderboardScore leaderboardScore;
    const char* exitConfirmText;  // the pause popup's confirmation of leaving the game
    GameOverBest gameOverBest;
};

// The row of a value of `selectedMode`. Any other value is played as Endless, the mode the design gives
// every value after the first three.
[[nodiscard]] const GameMode& gameModeFor(int modeNumber);

// The number of colours dealt at `level`.
[[nodiscard]] int coloursInPlay(const GameMode& mode, int level);
