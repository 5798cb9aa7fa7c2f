// The built-in player where the session has the say, frame by frame in a real scene: the game-over
// popup answered with its two buttons in turn once it has slid in, the next mode chosen for the menu,
// a game that has gone on long enough left through the pause popup, and a pause it did not ask for
// taken back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "app/ScriptableScene.h"
#include "tests/session/SessionSceneTest.h"

namespace sessiontest {
namespace {

using testsupport::answerInterstitials;
using testsupport::InterstitialAnswer;

class SessionAutoplayTest : public SessionSceneTest {
protected:
    void SetUp() override {
        SessionSceneTest::SetUp();
        answerInterstitials(*host, InterstitialAnswer::NotDisplayed);
    }

    // The player's turn before every frame, as the launcher's autoplay gives it, until `scene` runs;
    // the frames it took, or -1.
    static int autoplayUntil(const std::string& scene, int maxFrames) {
        for (int frames = 0; frames <= maxFrames; ++frames) {
            if (runningScene() == scene) return frames;
            if (GameScene* playing = gameScene()) {
                EXPECT_TRUE(playing->autoplayFrame());
            }
            step();
        }
        return -1;
    }
    static GameScene* gameScene() {
        engine::Scene* running = director().getRunningScene();
        if (running == nullptr) return nullptr;
        for (engine::Node* child : running->getChildren()) {
            if (auto* scene = dynamic_cast<GameScene*>(child)) return scene;
        }
        return nullptr;
    }
    [[nodiscard]] static bool leaderboardsOpened() {
        const std::vector<std::string> calls = hostMethods();
        return std::find(calls.begin(), calls.end(), "showLeaderboards") != calls.end();
    }
};

TEST_F(SessionAutoplayTest, GameOversAreAnsweredWithTheirTwoButtonsInTurnAndTheNextModeIsChosen) {
    struct Round {
        int mode;
        bool leaderboard;
        int nextMode;
    };
    for (const Round& r :
         {Round{MODE_CLASSIC, false, MODE_ARCADE}, Round{MODE_ARCADE, true, MODE_TIME_ATTACK},
          Round{MODE_TIME_ATTACK, false, MODE_ENDLESS}, Round{MODE_ENDLESS, true, MODE_CLASSIC}}) {
        SCOPED_TRACE(r.mode);
        ASSERT_NE(startGame(r.mode), nullptr);
        session().gameOver();
        clearAll();

        const int frames = autoplayUntil("MenuScene", 120);
        EXPECT_GE(frames, 30) << "the popup slides in for 0.5 s before its button is tapped";
        EXPECT_EQ(leaderboardsOpened(), r.leaderboard);
        EXPECT_EQ(selectedMode, r.nextMode);
        EXPECT_FALSE(autoplayMemory().gameStartedAt.has_value());
        director().reset();
    }
}

TEST_F(SessionAutoplayTest, AGameThatHasGoneOnLongEnoughIsLeftThroughThePausePopup) {
    store().setInt("GLINTMERE_ENDLESS_SAVED_SCORES", 400);
    ASSERT_NE(startGame(MODE_ENDLESS), nullptr);
    // The player began this game as long ago as it plays one.
    autoplayMemory().gameStartedAt = director().getTotalTime() - GameSession::kAutoplaySecondsPerGame;
    std::vector<std::string> popups;
    for (int i = 0; i < 120 && runningScene() == "GameScene"; ++i) {
        if (popups.empty() || popups.back() != popup()) popups.push_back(popup());
        EXPECT_TRUE(game()->autoplayFrame());
        step();
    }

    EXPECT_EQ(runningScene(), "MenuScene");
    EXPECT_EQ(popups, (std::vector<std::string>{"none", "pause", "confirm"}));
    EXPECT_EQ(onDisk("GLINTMERE_ENDLESS_BEST_SCORES", 0), 400) << "an Endless game left is over";
    EXPECT_EQ(onDisk("GLINTMERE_ENDLESS_SAVED_SCORES", -1), 0);
    EXPECT_EQ(selectedMode, MODE_CLASSIC);
    EXPECT_FALSE(autoplayMemory().gameStartedAt.has_value());
}

TEST_F(SessionAutoplayTest, APauseThePlayerDidNotAskForIsTakenBack) {
    ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
    back();
    step(kSlideFrames);
    tapExit();
    ASSERT_EQ(popup(), "confirm");
    std::vector<std::string> popups;
    for (int i = 0; i < 60 && session().gameState != GAME_STATE_PLAYING; ++i) {
        if (popups.empty() || popups.back() != popup()) popups.push_back(popup());
        EXPECT_TRUE(game()->autoplayFrame());
        step();
    }
    EXPECT_EQ(session().gameState, GAME_STATE_PLAYING);
    EXPECT_EQ(popups, (std::vector<std::string>{"confirm", "pause"}));
    EXPECT_EQ(selectedMode, MODE_CLASSIC);
}

}  // namespace
}  // namespace sessiontest
