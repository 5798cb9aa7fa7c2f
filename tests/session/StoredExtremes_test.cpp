// Stored numbers at the edges of int play as they were read, and the arithmetic on them stops at the
// limits instead of wrapping (the sanitizer build would stop on any overflow): the shown score, points
// gained, the level's progress, the targets, the clocks and the level after the last.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/Globals.h"
#include "app/Modes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

// Puts a number near INT_MAX, INT_MIN or below zero into the store, starts a scene that loads it
// and plays on, by a red swap worth 90 points or by a forced level change. Results are expected to
// stop at the limit where plain int arithmetic would pass it. Each round of a loop resets the
// director, so the next scene loads its own stored number.
class StoredExtremesTest : public BoardChainTest {};

TEST_F(StoredExtremesTest, TheLargestStoredScoreIsShownAndGainsNothingMore) {
    // INT_MAX has no room left at all. 2147483600 has room for 47, so the swap's 90 points must be
    // cut short instead of added whole.
    for (const int stored : {INT_MAX, 2147483600}) {
        SCOPED_TRACE(stored);
        store().setInt("GLINTMERE_CLASSIC_SAVED_SCORES", stored);
        GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"));
        ASSERT_NE(scene, nullptr);
        GameSession& session = scene->session();
        // Three frames could count up only 15 points, so the display has to begin at the stored
        // score and not at zero.
        step(3);
        EXPECT_EQ(session.displayedScore, stored);

        swapAndResolve(0, 2, 0, 3);
        EXPECT_EQ(session.score, INT_MAX);
        // From 2147483600 the display has 47 points to go: nine strides of 5 and a last one of 2,
        // well within 30 frames.
        step(30);
        EXPECT_EQ(session.displayedScore, INT_MAX);
        EXPECT_EQ(session.scoreLabel->getString(), "2147483647");
        director().reset();
    }
}

TEST_F(StoredExtremesTest, ANegativeStoredScorePlaysAsRead) {
    store().setInt("GLINTMERE_ENDLESS_SAVED_SCORES", -500);
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"), MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    step();
    EXPECT_EQ(scene->session().scoreLabel->getString(), "-500");
    swapAndResolve(0, 2, 0, 3);
    // Red swap: -500 + 90 = -410, so a negative score is neither raised to zero first nor treated
    // as missing.
    EXPECT_EQ(scene->session().score, -500 + 90);
}

TEST_F(StoredExtremesTest, ProgressNearTheLimitFillsTheBarAndCompletesTheLevel) {
    for (const int mode : {MODE_CLASSIC, MODE_TIME_ATTACK}) {
        SCOPED_TRACE(mode);
        store().setInt(mode == MODE_CLASSIC ? "GLINTMERE_CLASSIC_SAVED_PROGRESS"
                                            : "GLINTMERE_TIME_ATTACK_SAVED_PROGRESS",
                       2147483600);
        GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"), mode);
        ASSERT_NE(scene, nullptr);
        // The stored progress is far beyond the target, yet the bar must read exactly full.
        EXPECT_EQ(scene->session().progressBar->getPercentage(), 100.0f);

        swapAndResolve(0, 2, 0, 3);
        EXPECT_EQ(scene->session().levelScore, INT_MAX);
        stepUntilIdleOrEnded();
        EXPECT_TRUE(scene->session().isLevelUp);
        director().reset();
    }
}

TEST_F(StoredExtremesTest, ExtremeStoredLevelsSetUpAndPlayWithoutWrapping) {
    struct Case {
        int mode;
        int level;
        int targetScore;
        int drainRate;
        int arcadeTotalTime;
        int numColors;
        bool endsOnTheFirstFrame;
    };
    // The arcade times agree with 210 - 10 * level when the product is held to int before the
    // subtraction: level -7 gives 210 + 70 = 280, INT_MAX gives 210 - INT_MAX, and INT_MIN would
    // pass the upper limit and stops at INT_MAX. In time attack the drain rate equals the level.
    for (const Case& c : {
             Case{MODE_TIME_ATTACK, INT_MAX, 4000000, INT_MAX, 0, 8, true},
             Case{MODE_TIME_ATTACK, INT_MIN, 6000, INT_MIN, 0, 7, false},
             Case{MODE_TIME_ATTACK, 0, 6000, 0, 0, 7, false},
             Case{MODE_ARCADE, INT_MAX, 2000000, 0, 210 - INT_MAX, 7, true},
             Case{MODE_ARCADE, INT_MIN, 3000, 0, INT_MAX, 7, false},
             Case{MODE_ARCADE, -7, 3000, 0, 280, 7, false},
             Case{MODE_CLASSIC, INT_MAX, 2000000, 0, 0, 8, false},
             Case{MODE_ENDLESS, INT_MIN, 3000, 0, 0, 7, false},
         }) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        const ModeSettings* keys = settingsForMode(c.mode);
        ASSERT_NE(keys, nullptr);
        store().setInt(keys->savedLevel.key, c.level);
        GameScene* scene = startGame(c.mode);
        ASSERT_NE(scene, nullptr);
        GameSession& session = scene->session();
        EXPECT_EQ(session.level, c.level);
        EXPECT_EQ(session.targetScore, c.targetScore);
        EXPECT_EQ(session.timeAttackDrainRate, c.drainRate);
        EXPECT_EQ(session.arcadeTotalTime, c.arcadeTotalTime);
        EXPECT_EQ(session.numColors, c.numColors);

        step();
        EXPECT_EQ(session.gameState == GAME_STATE_ENDED, c.endsOnTheFirstFrame);
        step(120);
        // Called directly, these three take the session through a level change without playing for
        // it, even in the rounds whose game has already ended.
        session.levelCompleted();
        session.onLevelUpActionCompleted();
        session.onTapToContinue();
        // The last level has no successor and stays. The choice also keeps the test's own c.level
        // + 1 from overflowing.
        EXPECT_EQ(session.level, c.level == INT_MAX ? INT_MAX : c.level + 1);
        EXPECT_EQ(store().getInt(keys->savedLevel.key, 1), session.level);
        director().reset();
    }
}

}  // namespace
}  // namespace boardchain
