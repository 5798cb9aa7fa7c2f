// The session's part of the state dump follows its clocks and items as they run.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Modes.h"
#include "tests/support/AdNetworkAnswers.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/RecordingHost.h"

namespace boardtest {
namespace {

// Runs real games on the board fixture and compares the JSON that addToStateDump writes with the
// session behind it. A test stores a saved level where it needs one, starts a mode's scene,
// changes the session directly or through its menu handlers, and takes a fresh dump after the
// change. Frames pass only when a test calls step, so clock values can be worked out from the
// frame count.
class GameSessionDumpTest : public BoardFixture {
protected:
    // Returns a copy of the "game" object, so a dump taken earlier keeps its values while the
    // session moves on. It uses game() unchecked, so a scene must be running.
    [[nodiscard]] nlohmann::json gameDump() const {
        nlohmann::json dump;
        game()->addToStateDump(dump);
        return dump["game"];
    }
};

TEST_F(GameSessionDumpTest, TheClocksAndTheItemsTimersAreDumpedAsTheyRun) {
    store().setInt("GLINTMERE_ARCADE_SAVED_LEVEL", 20);
    GameScene* scene = startGame(MODE_ARCADE);
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();
    session.isDoubleScore = true;
    session.isHintActive = true;
    session.hintTime = 3;
    // Thirty frames at 60 a second are 0.5 s: the Arcade clock falls from 10 to 9.5, and the
    // hint's time rises from its preset 3 to 3.5.
    step(30);

    const nlohmann::json game = gameDump();
    EXPECT_EQ(game["arcadeTotalTime"], 10);
    EXPECT_FLOAT_EQ(game["arcadeTimeLeft"].get<float>(), session.arcadeTimeLeft);
    EXPECT_NEAR(game["arcadeTimeLeft"].get<float>(), 9.5f, 1e-3f);
    EXPECT_NEAR(game["warningElapsed"].get<float>(), 0.5f, 1e-3f);
    EXPECT_EQ(game["isDoubleScore"], true);
    EXPECT_NEAR(game["doubleScoreTime"].get<float>(), 0.5f, 1e-3f);
    EXPECT_EQ(game["isHintActive"], true);
    EXPECT_NEAR(game["hintTime"].get<float>(), 3.5f, 1e-3f);
    EXPECT_EQ(game["timeAttackDrainRate"], 0);
}

TEST_F(GameSessionDumpTest, TimeAttacksDrainRateAndTheLevelUpAreDumped) {
    store().setInt("GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 3);
    GameScene* scene = startGame(MODE_TIME_ATTACK);
    ASSERT_NE(scene, nullptr);
    scene->session().levelCompleted();

    const nlohmann::json game = gameDump();
    EXPECT_EQ(game["timeAttackDrainRate"], 75);
    EXPECT_EQ(game["isLevelUp"], true);
    // No frame has run since levelCompleted, so the level-up is dumped before its picture has
    // finished arriving.
    EXPECT_EQ(game["isLevelUpAnimDone"], false);
    EXPECT_EQ(game["gameState"], 3);
}

// The popup on top, through the ways out of a game: the confirmation over the pause popup, the result,
// and the interstitial over it once the ad network shows one.
TEST_F(GameSessionDumpTest, ThePopupOnTopAndTheStepAfterTheBreakAreDumped) {
    ScopedRecordingHost host;
    testsupport::answerInterstitials(*host, testsupport::InterstitialAnswer::Displayed);
    GameScene* scene = startGame(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();
    EXPECT_EQ(gameDump()["popup"], nullptr);

    struct Step {
        const char* name;
        void (GameSession::*operation)();
        nlohmann::json popup;
    };
    // The steps share one session, so their order matters: cancel has a pause popup to return to
    // because exit laid its confirmation over it.
    for (const Step& s : {Step{"pause", &GameSession::onPauseSelected, "pause"},
                          Step{"exit", &GameSession::onPauseMenuExitSelected, "confirm"},
                          Step{"cancel", &GameSession::onMenuCancelSelected, "pause"},
                          Step{"resume", &GameSession::onPauseMenuResumeSelected, nullptr},
                          Step{"game over", &GameSession::gameOver, "gameover"},
                          Step{"its exit button", &GameSession::onGameOverExitSelected, "gameover"}}) {
        SCOPED_TRACE(s.name);
        (session.*s.operation)();
        EXPECT_EQ(gameDump()["popup"], s.popup);
    }
    // The exit is remembered before the interstitial is up. Until the next step reports it
    // displayed, the result is still the popup on top.
    EXPECT_EQ(gameDump()["afterAdAction"], AFTER_AD_MENU);
    step();  // the ad network reports its interstitial displayed
    EXPECT_EQ(gameDump()["popup"], "interstitial");
}

}  // namespace
}  // namespace boardtest
