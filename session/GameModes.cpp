/*
 * Holds the rules of the four modes as one constant table and answers lookups against it. A caller
 * turns a mode number into a row with gameModeFor, then passes that row to coloursInPlay with the
 * level. The rows point at the settings and service ids rather than copying them.
 */
#include "session/GameModes.h"

#include <array>

#include "app/Modes.h"
#include "platform/GameServiceIds.h"

namespace {

constexpr int kLastLevelWithSevenColours = 15;
// Belongs with MenuStart::ContinuePopup: a row that uses this text must also let the menu resume
// the game.
constexpr const char* kProgressSavedText = "Are you sure to exit? Your progress will be saved.";
constexpr const char* kGameEndsText = "Are you sure to exit? In this mode the game is over when you exit.";

// Indexed by the mode's number.
const std::array<GameMode, 4> GAME_MODES = {{
    {MODE_CLASSIC, "game_title_classic.png", "Game play: Classic mode", &ACH_22, &CLASSIC_SETTINGS,
     ModeClock::None, ModeColours::ByLevel, LevelGoal::Points, NoMoveRule::GameOver, MenuStart::ContinuePopup,
     "menu_title_classic.png", &LEADERBOARD_CLASSIC, LeaderboardScore::BestOrSaved, kProgressSavedText,
     GameOverBest::StoredOrScore},
    {MODE_ARCADE, "game_title_arcade.png", "Game play: Arcade mode", &ACH_23, &ARCADE_SETTINGS,
     ModeClock::Countdown, ModeColours::Seven, LevelGoal::CellBackgrounds, NoMoveRule::Shuffle,
     MenuStart::ContinuePopup, "menu_title_arcade.png", &LEADERBOARD_ARCADE, LeaderboardScore::BestOrSaved,
     kProgressSavedText, GameOverBest::StoredOrScore},
    {MODE_TIME_ATTACK, "game_title_time_attack.png", "Game play: Time Attack mode", &ACH_24,
     &TIME_ATTACK_SETTINGS, ModeClock::Drain, ModeColours::ByLevel, LevelGoal::Points, NoMoveRule::Shuffle,
     MenuStart::ContinuePopup, "menu_title_time_attack.png", &LEADERBOARD_TIME_ATTACK,
     LeaderboardScore::BestOrSaved, kProgressSavedText, GameOverBest::StoredOrScore},
    {MODE_ENDLESS, "game_title_endless.png", "Game play: Endless mode", &ACH_25, &ENDLESS_SETTINGS,
     ModeClock::None, ModeColours::ByLevel, LevelGoal::Points, NoMoveRule::Shuffle, MenuStart::FreshGame,
     nullptr, &LEADERBOARD_ENDLESS, LeaderboardScore::Best, kGameEndsText, GameOverBest::Score},
}};

}  // namespace

// The reference is to a table that lasts as long as the program, so GameSession can keep it as a
// member.
const GameMode& gameModeFor(int modeNumber) {
    // Checked before the cast, since -1 would become a huge index and operator[] checks no bounds;
    // -1 and 4 both give Endless.
    if (modeNumber < 0 || modeNumber >= static_cast<int>(GAME_MODES.size()))
        return GAME_MODES[static_cast<std::size_t>(MODE_ENDLESS)];
    return GAME_MODES[static_cast<std::size_t>(modeNumber)];
}

// At level 20 Arcade still deals 7 while Classic deals 8; a level of zero or below gives 7.
int coloursInPlay(const GameMode& mode, int level) {
    if (mode.colours == ModeColours::Seven) return 7;
    return level <= kLastLevelWithSevenColours ? 7 : 8;
}
