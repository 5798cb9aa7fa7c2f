// A settle that leaves no possible move, in a real scene: Classic shows its notice and ends the game a
// second later, the other modes shuffle; a completed level wins over it; the support items due in it
// fire first, and the shuffle (or the remove-colour item's refill) follows them.
//
// The neutral board of BoardLayout has no move at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

class NoMoveSettleTest : public BoardChainTest {
protected:
    void SetUp() override {
        BoardChainTest::SetUp();
        isSoundOn = true;
    }

    // A game of `mode` at rest on a board without moves.
    GameScene* startWithoutMoves(int mode) {
        GameScene* scene = startOn(BoardLayout(), mode);
        if (scene != nullptr && !scene->checkNoMoreMatch()) ADD_FAILURE() << "the neutral board has a move";
        return scene;
    }

    // The settle of a move on the board as it is, as the chain runs it.
    static void settle(GameScene& scene) {
        scene.isBusy = true;
        scene.checkBoardAfterFillCompleted();
    }

    // The frames, counted from 1, in which `effect` sounded among the next `frames`.
    std::vector<int> framesOf(const std::string& effect, int frames) {
        std::vector<int> sounded;
        for (int frame = 1; frame <= frames; ++frame) {
            engine::SoundEngine::shared().clearRecord();
            step();
            if (countOf(effectsPlayed(), effect) > 0) sounded.push_back(frame);
        }
        return sounded;
    }
};

TEST_F(NoMoveSettleTest, ClassicShowsItsNoticeAndEndsTheGameASecondLaterWithTheBoardKeptBusy) {
    GameScene* scene = startWithoutMoves(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();

    settle(*scene);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"no_more_match"});
    EXPECT_EQ(spritesShowing(*scene, {"nomore.png"}).size(), 1u);

    step(59);
    EXPECT_EQ(session.gameState, GAME_STATE_PLAYING);
    step();
    EXPECT_EQ(session.gameState, GAME_STATE_ENDED);
    EXPECT_FALSE(session.isLevelUp);
    EXPECT_TRUE(scene->isBusy);
    EXPECT_EQ(rowsOf(*scene), BoardLayout().rowsBottomFirst()) << "no shuffle in Classic";
}

TEST_F(NoMoveSettleTest, TheOtherModesShuffleAndGetTheBoardBack) {
    for (const int mode : {MODE_ARCADE, MODE_TIME_ATTACK, MODE_ENDLESS}) {
        SCOPED_TRACE(mode);
        GameScene* scene = startWithoutMoves(mode);
        ASSERT_NE(scene, nullptr);

        settle(*scene);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"no_more_match"});
        EXPECT_TRUE(scene->isBusy);
        stepUntilIdleOrEnded();
        EXPECT_EQ(scene->session().gameState, GAME_STATE_PLAYING);
        EXPECT_FALSE(scene->isBusy);
        EXPECT_FALSE(scene->checkNoMoreMatch());
        director().reset();
    }
}

TEST_F(NoMoveSettleTest, ACompletedLevelWinsOverABoardWithoutMoves) {
    store().setInt("GLINTMERE_CLASSIC_SAVED_PROGRESS", 3000);
    GameScene* scene = startWithoutMoves(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);

    settle(*scene);
    EXPECT_TRUE(scene->session().isLevelUp);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"win"});
    EXPECT_TRUE(spritesShowing(*scene, {"nomore.png"}).empty());
}

// The sound order of a settle that fires an item and starts a shuffle: "active_item2" at the settle,
// the shuffle's "no_more_match" once the item's 0.65 s are over, its "shuffle_board" 1.2 s after that.
TEST_F(NoMoveSettleTest, AnItemDueInAShuffleSettleFiresFirstAndTheShuffleWaitsForIt) {
    GameScene* scene = startWithoutMoves(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    scene->session().transformCharge = 2;

    settle(*scene);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"active_item2"});
    EXPECT_EQ(framesOf("no_more_match", 60), std::vector<int>{39});
    // 1.2 s after the shuffle began in frame 39: frame 111, the 51st of the next ones.
    EXPECT_EQ(framesOf("shuffle_board", 90), std::vector<int>{51});
    stepUntilIdleOrEnded();
    EXPECT_FALSE(scene->isBusy);
}

// The remove-colour item's jewels are refilled before any shuffle; the settle after the refill asks
// the rules again on the board the refill left.
TEST_F(NoMoveSettleTest, RemoveColourDueInAShuffleSettleRefillsFirst) {
    GameScene* scene = startWithoutMoves(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    scene->session().removeColorCharge = 2;

    settle(*scene);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"active_item2"});
    EXPECT_TRUE(framesOf("no_more_match", 33).empty()) << "no shuffle before the refill";
    stepUntilIdleOrEnded(3600);
    EXPECT_FALSE(scene->isBusy);
    EXPECT_EQ(scene->session().removeColorCharge, 0);
}

}  // namespace
}  // namespace boardchain
