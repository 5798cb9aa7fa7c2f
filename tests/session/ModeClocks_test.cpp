// The timed modes' clocks in a real scene, frame by frame from the first frame of play: Time Attack's
// progress drains in whole points while the board is idle, Arcade's seconds run down busy or not, and
// both warn as the end nears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

class ModeClocksTest : public BoardChainTest {
protected:
    // The base class is set up first, then sound is switched on, because the warning tests read
    // "time_warning" back from the effects the engine has recorded.
    void SetUp() override {
        BoardChainTest::SetUp();
        isSoundOn = true;
    }

    // A game of `mode` stored at `level`, from its first frame of play on, with the records empty.
    GameScene* startAtLevel(int mode, int level) {
        const char* key =
            mode == MODE_ARCADE ? "GLINTMERE_ARCADE_SAVED_LEVEL" : "GLINTMERE_TIME_ATTACK_SAVED_LEVEL";
        // The level must be in the store before startGame, since the new game takes it from there.
        // Every mode other than Arcade would write Time Attack's key here, so the helper serves
        // just those two.
        store().setInt(key, level);
        GameScene* scene = startGame(mode);
        clearRecords();
        return scene;
    }

    // The frames, counted from 1, in which "time_warning" sounded among the next `frames`.
    std::vector<int> warningFrames(int frames) {
        std::vector<int> sounded;
        for (int frame = 1; frame <= frames; ++frame) {
            // Emptying the record before each step ties a sound to one frame. Two warnings in the
            // same frame would still add that frame once.
            engine::SoundEngine::shared().clearRecord();
            step();
            if (countOf(effectsPlayed(), "time_warning") > 0) sounded.push_back(frame);
        }
        return sounded;
    }

    // The multiples of `period` up to and including `last`: every(60, 180) gives 60, 120, 180. The
    // period must be above zero, or the loop would not end.
    static std::vector<int> every(int period, int last) {
        std::vector<int> frames;
        for (int frame = period; frame <= last; frame += period) frames.push_back(frame);
        return frames;
    }
};

// The rate is 25 points a second per level, but a step takes whole points and forgets the rest.
// Level 1 gathers 25/60 a frame, reaches 1.25 in the third, drains 1 and starts over: 20 points in
// 60 frames, not 25. Level 2 drains 1 every second frame (30), level 4 drains 1 of 1.67 each frame
// (60), and level 8 drains 3 of 3.33 (180).
TEST_F(ModeClocksTest, TimeAttackDrainsWholePointsAndDropsTheFractionAtEveryStep) {
    struct Case {
        int level;
        int target;
        int drainedInASecond;  // at 60 frames a second
    };
    for (const Case& c : {Case{1, 6000, 20}, Case{2, 10000, 30}, Case{4, 20000, 60}, Case{8, 40000, 180}}) {
        SCOPED_TRACE(c.level);
        GameScene* scene = startAtLevel(MODE_TIME_ATTACK, c.level);
        ASSERT_NE(scene, nullptr);
        GameSession& session = scene->session();
        EXPECT_EQ(session.targetScore, c.target);
        EXPECT_EQ(session.timeAttackDrainRate, 25 * c.level);
        ASSERT_EQ(session.levelScore, c.target / 2) << "a fresh level starts half full";

        step(60);
        EXPECT_EQ(session.levelScore, c.target / 2 - c.drainedInASecond);
        EXPECT_FLOAT_EQ(session.progressBar->getPercentage(),
                        100.0f * static_cast<float>(session.levelScore) / static_cast<float>(c.target));
        // Each case needs its own scene, so the director is emptied before the next level is
        // stored and started. `scene` and `session` must not be used after this.
        director().reset();
    }
}

TEST_F(ModeClocksTest, TimeAttackDrainsOnlyWhileTheBoardIsIdle) {
    GameScene* scene = startAtLevel(MODE_TIME_ATTACK, 1);
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();
    // Two frames at level 1 gather 50/60 of a point, one frame short of a drain, so a single
    // further idle frame can show whether the gathered time survived the busy stretch.
    step(2);
    const float gathered = session.timeAttackElapsed;
    const int progress = session.levelScore;

    // The flag is set by hand, without a move, so nothing but the clock could change the progress
    // in these 120 frames. On an idle board they would cost 40 points.
    scene->isBusy = true;
    step(120);
    EXPECT_EQ(session.levelScore, progress);
    EXPECT_EQ(session.timeAttackElapsed, gathered) << "busy frames gather no time";

    scene->isBusy = false;
    step(1);
    EXPECT_EQ(session.levelScore, progress - 1) << "the third idle frame drains";
}

TEST_F(ModeClocksTest, AStoredTimeAttackProgressIsKeptAndAStoredZeroStartsHalfFull) {
    store().setInt("GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 1234);
    GameScene* scene = startAtLevel(MODE_TIME_ATTACK, 3);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->session().levelScore, 1234);
    director().reset();

    store().setInt("GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 0);
    scene = startAtLevel(MODE_TIME_ATTACK, 3);
    ASSERT_NE(scene, nullptr);
    // Half of level 3's target of 15000. Zero cannot be resumed as it is, because a Time Attack
    // game with no progress left is over.
    EXPECT_EQ(scene->session().levelScore, 7500);
}

TEST_F(ModeClocksTest, DrainedToNothingTheGameIsOverAndTheFrameEndsThere) {
    GameScene* scene = startAtLevel(MODE_TIME_ATTACK, 4);
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();
    // Level 4 loses one point a frame, so the first step leaves 1 and play goes on, and the second
    // reaches 0 and ends the game.
    session.levelScore = 2;
    session.isDoubleScore = true;
    session.doubleScoreTime = 5;

    step();
    EXPECT_EQ(session.gameState, GAME_STATE_PLAYING);
    step();
    EXPECT_EQ(session.levelScore, 0);
    EXPECT_EQ(session.gameState, GAME_STATE_ENDED);
    EXPECT_FALSE(session.isLevelUp);
    // The item's time counts upwards from 5 and gains one frame, not two: the first step adds
    // 1/60, and the second ends the game before the item timers are reached.
    EXPECT_NEAR(session.doubleScoreTime, 5 + 1.0f / 60, 1e-4f) << "the items' timers skip the last frame";
    step(60);
    EXPECT_EQ(session.levelScore, 0) << "nothing drains after the end";
}

TEST_F(ModeClocksTest, TimeAttackWarnsOnceASecondFromAQuarterAndTwiceASecondFromAnEighth) {
    struct Case {
        int level;
        double share;
        std::vector<int> frames;
    };
    // The shares become progress: at level 4 a quarter is 5000 and an eighth 2500, at level 1 they
    // are 1500 and 750. From 0.3, which is 6000, 180 frames at level 4 drain to about 5820, still
    // above the quarter, so no sound is expected.
    for (const Case& c : {Case{4, 0.25, every(60, 180)}, Case{4, 0.125, every(30, 180)},
                          Case{1, 0.25, every(60, 180)}, Case{1, 0.125, every(30, 180)}, Case{4, 0.3, {}}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.share);
        GameScene* scene = startAtLevel(MODE_TIME_ATTACK, c.level);
        ASSERT_NE(scene, nullptr);
        GameSession& session = scene->session();
        session.levelScore = static_cast<int>(c.share * session.targetScore);

        EXPECT_EQ(warningFrames(180), c.frames);
        director().reset();
    }
}

TEST_F(ModeClocksTest, ArcadeLevelTwentyGivesTenSecondsAndLevelTwentyOneEndsOnTheFirstFrame) {
    GameScene* scene = startAtLevel(MODE_ARCADE, 20);
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();
    EXPECT_EQ(session.arcadeTotalTime, 10);
    // 599 frames are 9.983 s, which leaves one frame of the ten seconds; the 600th ends the game.
    // The float subtractions add up small errors, hence the tolerance here.
    step(599);
    EXPECT_EQ(session.gameState, GAME_STATE_PLAYING);
    EXPECT_NEAR(session.arcadeTimeLeft, 1.0f / 60, 1e-3f);
    step();
    EXPECT_EQ(session.gameState, GAME_STATE_ENDED);
    EXPECT_EQ(session.arcadeTimeLeft, 0.0f);
    EXPECT_EQ(session.progressBar->getPercentage(), 0.0f);
    director().reset();

    scene = startAtLevel(MODE_ARCADE, 21);
    ASSERT_NE(scene, nullptr);
    // With a total of 0 s the share of time left would be a division by zero, so the bar is
    // checked for a plain 0 after the first frame. The game still starts in the playing state and
    // ends only when a frame runs.
    EXPECT_EQ(scene->session().arcadeTotalTime, 0);
    EXPECT_EQ(scene->session().gameState, GAME_STATE_PLAYING);
    step();
    EXPECT_EQ(scene->session().gameState, GAME_STATE_ENDED);
    EXPECT_EQ(scene->session().progressBar->getPercentage(), 0.0f);
    EXPECT_FALSE(scene->session().progressMarker->isVisible()) << "an empty bar shows no marker";
}

TEST_F(ModeClocksTest, ArcadeTimeShowsOnTheBar) {
    GameScene* scene = startAtLevel(MODE_ARCADE, 1);
    ASSERT_NE(scene, nullptr);
    step(60);
    EXPECT_NEAR(scene->session().arcadeTimeLeft, 199.0f, 1e-3f);
    // Level 1 has 200 s, and 199 / 200 is 99.5 percent.
    EXPECT_NEAR(scene->session().progressBar->getPercentage(), 99.5f, 1e-3f);
    EXPECT_TRUE(scene->session().progressMarker->isVisible());
}

TEST_F(ModeClocksTest, ArcadeWarnsOnceASecondUnderTenSecondsAndTwiceASecondUnderFive) {
    GameScene* scene = startAtLevel(MODE_ARCADE, 1);
    ASSERT_NE(scene, nullptr);
    // Frame 15 brings the clock to 10 s, and the sixtieth frame after it, 75, gives the first
    // sound. Frame 315 is 5.25 s in, with about 5 s left, so from there the sounds come 30 frames
    // apart: 345, 375, 405.
    scene->session().arcadeTimeLeft = 10.25f;
    // Under 10 s from frame 16 on; 5.25 s left after frame 315, under 5 from frame 331.
    EXPECT_EQ(warningFrames(405), (std::vector<int>{75, 135, 195, 255, 315, 345, 375, 405}));
}

TEST_F(ModeClocksTest, ArcadesClockRunsDuringAMoveAndTheGameEndsWhenItSettles) {
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"), MODE_ARCADE);
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();
    session.arcadeTimeLeft = 0.2f;

    // Swapping columns 2 and 3 turns R R G R into R R R G, a line of three. The 0.2 s left are 12
    // frames, so they run out within the 20 steps below while the move is still being resolved.
    tapCell(0, 2);
    tapCell(0, 3);
    step(20);
    ASSERT_TRUE(scene->isBusy);
    EXPECT_EQ(session.arcadeTimeLeft, 0.0f);
    EXPECT_EQ(session.gameState, GAME_STATE_PLAYING) << "the move is let to finish";

    stepUntilIdleOrEnded();
    EXPECT_EQ(session.gameState, GAME_STATE_ENDED);
    EXPECT_FALSE(session.isLevelUp);
    EXPECT_TRUE(scene->isBusy) << "the board stays busy after the game";
}

TEST_F(ModeClocksTest, ArcadeTimeRunningOutOnAnIdleBoardEndsTheGameInThatFrame) {
    GameScene* scene = startAtLevel(MODE_ARCADE, 1);
    ASSERT_NE(scene, nullptr);
    // Less than one frame of 1/60 s, so a single step uses it up.
    scene->session().arcadeTimeLeft = 0.01f;
    step();
    EXPECT_EQ(scene->session().gameState, GAME_STATE_ENDED);
}

TEST_F(ModeClocksTest, AnArcadeLevelClearedInTheMoveThatRanOutItsTimeIsComplete) {
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"), MODE_ARCADE);
    ASSERT_NE(scene, nullptr);
    // One cell background of one layer is left, under the line the swap makes.
    for (auto& row : scene->cellBgs) {
        // The slot is taken by reference so that the null reaches the scene's grid; a plain copy
        // would leave pointers to removed sprites behind.
        for (engine::Sprite*& cell : row) {
            if (cell != nullptr) cell->removeFromParentAndCleanup(true);
            cell = nullptr;
        }
    }
    engine::Sprite* last = engine::Sprite::createWithSpriteFrameName("cell_bg1.png");
    last->setTag(1);
    scene->boardLayer->addChild(last, 1);
    // Column 1 is the middle of the line that the swap makes in columns 0 to 2, so that line
    // clears the last background while the 0.2 s run out.
    scene->cellBgs[0][1] = last;
    scene->session().arcadeTimeLeft = 0.2f;

    tapCell(0, 2);
    tapCell(0, 3);
    stepUntilIdleOrEnded();

    EXPECT_EQ(scene->session().arcadeTimeLeft, 0.0f);
    EXPECT_EQ(scene->session().gameState, GAME_STATE_ENDED);
    EXPECT_TRUE(scene->session().isLevelUp);
}

TEST_F(ModeClocksTest, NoClockRunsWhilePaused) {
    for (const int mode : {MODE_ARCADE, MODE_TIME_ATTACK}) {
        SCOPED_TRACE(mode);
        GameScene* scene = startAtLevel(mode, 4);
        ASSERT_NE(scene, nullptr);
        GameSession& session = scene->session();
        // The state is set directly, without a popup. Running clocks would take 2 s from Arcade,
        // or 120 points from Time Attack at level 4, in the 120 frames that follow.
        session.gameState = GAME_STATE_PAUSED;
        const float timeLeft = session.arcadeTimeLeft;
        const int progress = session.levelScore;
        step(120);
        EXPECT_EQ(session.arcadeTimeLeft, timeLeft);
        EXPECT_EQ(session.levelScore, progress);
        director().reset();
    }
}

}  // namespace
}  // namespace boardchain
