// The session on its own, on a stand-in board that records what the session asks of it: the hooks'
// answers do not depend on any jewel.

#include "session/GameSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Modes.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineTest.h"

namespace {

class StandInBoard final : public PlayBoard {
public:
    StandInBoard() : layer_(engine::Layer::create()) {}

    engine::Layer& uiLayer() override { return *layer_; }
    engine::Layer& sceneLayer() override { return *layer_; }
    void runAfter(double seconds, std::function<void()> then) override {
        (void)then;
        calls.push_back("runAfter " + std::to_string(seconds));
    }
    bool isBoardBusy() const override { return busy; }
    bool hasPossibleMove() const override { return true; }
    bool areCellBgsCleared() const override { return false; }
    void showHints() override { calls.push_back("showHints"); }
    void removeHints() override { calls.push_back("removeHints"); }
    std::vector<Cell> pickJewels(int count, JewelPick pick) override {
        (void)pick;
        calls.push_back("pickJewels " + std::to_string(count));
        return {};
    }
    void transformJewel(Cell cell) override { (void)cell; }
    void removeJewel(Cell cell, int points) override {
        (void)cell;
        (void)points;
    }

    bool busy = false;
    std::vector<std::string> calls;

private:
    engine::RefPtr<engine::Layer> layer_;
};

class GameSessionTest : public engine::testing::EngineTest {
protected:
    StandInBoard board;
    GameSession session{board, gameModeFor(MODE_CLASSIC)};
};

TEST_F(GameSessionTest, OnlyPlayLetsTheBoardHaveTheTouches) {
    struct Case {
        int gameState;
        bool boardsTouch;
    };
    for (const Case& c : {Case{GAME_STATE_SETUP, false}, Case{GAME_STATE_PLAYING, true},
                          Case{GAME_STATE_PAUSED, false}, Case{GAME_STATE_ENDED, false}}) {
        SCOPED_TRACE(c.gameState);
        session.gameState = c.gameState;
        EXPECT_EQ(session.mayTouchBoard(), c.boardsTouch);
        EXPECT_EQ(session.onTouchBegan(), c.boardsTouch);
    }
}

TEST_F(GameSessionTest, TheLandedBoardStartsPlay) {
    EXPECT_EQ(session.gameState, GAME_STATE_SETUP);
    session.onBoardDealt();
    EXPECT_EQ(session.gameState, GAME_STATE_PLAYING);
}

TEST_F(GameSessionTest, PointsReachTheScoreAndTheLevelDoubledUnderDoubleScore) {
    session.score = 100;
    session.levelScore = 10;
    EXPECT_EQ(session.onPointsScored(60), 60);
    EXPECT_EQ(session.score, 160);
    EXPECT_EQ(session.levelScore, 70);

    session.isDoubleScore = true;
    EXPECT_EQ(session.onPointsScored(60), 120);
    EXPECT_EQ(session.score, 280);
    EXPECT_EQ(session.levelScore, 190);
}

TEST_F(GameSessionTest, ASettleHandsTheBoardBackOrRefillsItWhenTheRemovalIsDue) {
    session.gameState = GAME_STATE_PLAYING;
    EXPECT_EQ(session.onBoardSettled(), (SettleAnswer{SettleStep::Continue, 0}));

    session.removeColorCharge = 2;
    EXPECT_EQ(session.onBoardSettled(), (SettleAnswer{SettleStep::Refill, 0}));
    // The session schedules nothing itself: the board carries the answer out.
    EXPECT_TRUE(board.calls.empty());
}

TEST_F(GameSessionTest, ASettleShowsTheHintsWhileTheHintItemRuns) {
    session.gameState = GAME_STATE_PLAYING;
    session.isHintActive = true;
    EXPECT_EQ(session.onBoardSettled().step, SettleStep::Continue);
    EXPECT_EQ(board.calls, std::vector<std::string>{"showHints"});
}

}  // namespace
