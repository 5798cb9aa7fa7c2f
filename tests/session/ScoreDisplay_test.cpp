// The score label counts up towards the score, 5 points a frame, in every state of the game.

#include <string>

#include "app/Modes.h"
#include "engine/render/LabelBMFont.h"
#include "tests/support/BoardFixture.h"

namespace boardtest {
namespace {

// Raises the score of a running classic game directly, then steps frame by frame and compares the
// shown number and the label's text with what the count should have reached. Tests that loop reset
// the director after each round, so the next one begins with a scene of its own.
class ScoreDisplayTest : public BoardFixture {
protected:
    GameScene* startWithScore(int gain) {
        GameScene* scene = startGame(MODE_CLASSIC);
        if (scene == nullptr) return nullptr;
        step();  // the update, scheduled when the drop-in ended, has run once
        // Set relative to what is shown, so the distance left to count is exactly the gain,
        // whatever score the scene began with.
        scene->session().score = scene->session().displayedScore + gain;
        return scene;
    }
};

TEST_F(ScoreDisplayTest, AGainOfAThousandReachesTheLabelAfterTwoHundredFrames) {
    GameScene* scene = startWithScore(1000);
    ASSERT_NE(scene, nullptr);
    const int start = scene->session().displayedScore;

    step();
    EXPECT_EQ(scene->session().displayedScore, start + 5);
    EXPECT_EQ(scene->session().scoreLabel->getString(), std::to_string(start + 5));

    // One frame has gone, so 198 more make 199, and 199 * 5 = 995. The next frame reaches 1000,
    // and the five after it must not overshoot.
    step(198);
    EXPECT_EQ(scene->session().displayedScore, start + 995);
    EXPECT_EQ(scene->session().scoreLabel->getString(), std::to_string(start + 995));

    step();
    EXPECT_EQ(scene->session().displayedScore, start + 1000);
    EXPECT_EQ(scene->session().scoreLabel->getString(), std::to_string(start + 1000));
    step(5);
    EXPECT_EQ(scene->session().displayedScore, start + 1000);
}

TEST_F(ScoreDisplayTest, AGainOfFiveOrLessIsShownAtOnce) {
    // 5 is exactly one frame's stride; 3 is less, and a full stride would show 2 too many.
    for (const int gain : {5, 3}) {
        SCOPED_TRACE(gain);
        GameScene* scene = startWithScore(gain);
        ASSERT_NE(scene, nullptr);
        step();
        EXPECT_EQ(scene->session().displayedScore, scene->session().score);
        EXPECT_EQ(scene->session().scoreLabel->getString(), std::to_string(scene->session().score));
        director().reset();
    }
}

TEST_F(ScoreDisplayTest, TheLabelCountsOnWhilePausedAndAfterTheGameHasEnded) {
    for (const int state : {2, 3}) {
        SCOPED_TRACE(state);
        GameScene* scene = startWithScore(20);
        ASSERT_NE(scene, nullptr);
        scene->session().gameState = state;
        step(2);
        // Two frames cover 10 of the 20 points, so the count is caught midway and a label that
        // jumped or stood still would fail.
        EXPECT_EQ(scene->session().displayedScore, scene->session().score - 10);
        EXPECT_EQ(scene->session().scoreLabel->getString(), std::to_string(scene->session().score - 10));
        director().reset();
    }
}

}  // namespace
}  // namespace boardtest
