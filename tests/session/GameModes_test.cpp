// The mode table: each row is found under its own mode's number and names that mode's saved game, and a
// number outside the four is played as Endless.

#include "session/GameModes.h"

#include <gtest/gtest.h>

#include "app/Modes.h"
#include "platform/GameServiceIds.h"

namespace {

TEST(GameModes, EachRowIsFoundUnderItsModeAndStoresUnderItsModesKeys) {
    for (int mode : {MODE_CLASSIC, MODE_ARCADE, MODE_TIME_ATTACK, MODE_ENDLESS}) {
        SCOPED_TRACE(mode);
        const GameMode& row = gameModeFor(mode);
        EXPECT_EQ(row.mode, mode);
        EXPECT_EQ(row.savedGame, settingsForMode(mode));
    }
}

TEST(GameModes, ANumberOutsideTheFourPlaysAsEndless) {
    for (int number : {-1, 4, 7}) {
        SCOPED_TRACE(number);
        const GameMode& row = gameModeFor(number);
        EXPECT_EQ(&row, &gameModeFor(MODE_ENDLESS));
        EXPECT_EQ(row.newSceneAchievement, &ACH_25);
    }
}

TEST(GameModes, ArcadeDealsSevenColoursAtEveryLevelTheOthersEightFromLevelSixteen) {
    for (int level : {1, 15, 16, 40}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(coloursInPlay(gameModeFor(MODE_ARCADE), level), 7);
        for (int mode : {MODE_CLASSIC, MODE_TIME_ATTACK, MODE_ENDLESS})
            EXPECT_EQ(coloursInPlay(gameModeFor(mode), level), level <= 15 ? 7 : 8);
    }
}

}  // namespace
