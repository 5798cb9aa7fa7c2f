// A completed level in a real scene: the level-up picture and sound, the achievements of the level
// reached, the tap that stores the advance, the ad pacing between levels, and the next level's scene
// set up from what was stored.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "tests/support/AdNetworkAnswers.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

class LevelUpTest : public BoardChainTest {
protected:
    void SetUp() override {
        BoardChainTest::SetUp();
        isSoundOn = true;
    }

    // The level-up picture on the board layer, or null.
    static engine::Sprite* levelUpPicture(const GameScene& scene) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName("level_up.png");
        for (engine::Node* node : scene.boardLayer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (sprite != nullptr && sprite->isFrameDisplayed(frame)) return sprite;
        }
        return nullptr;
    }

    // Completes the level of the running scene and lets its picture arrive.
    void completeLevel() {
        GameScene* scene = game();
        ASSERT_NE(scene, nullptr);
        scene->session().levelCompleted();
        for (int i = 0; i < 200 && !scene->session().isLevelUpAnimDone; ++i) step();
        ASSERT_TRUE(scene->session().awaitsTapToContinue());
    }

    // Taps the screen and steps until the next level's scene has landed its board (after its
    // interstitial, when one is shown).
    GameScene* tapToNextLevel() {
        const GameScene* before = game();
        tap({320, 480});
        for (int i = 0; i < 10 && game() == before; ++i) step();
        GameScene* next = game();
        if (next == nullptr || next == before) {
            ADD_FAILURE() << "no new scene";
            return nullptr;
        }
        for (int i = 0; i < boardtest::kDropFrames && next->session().gameState == GAME_STATE_SETUP; ++i)
            step();
        return next;
    }

    // An entry as the settings file on disk holds it, read by a store of its own.
    int storedOnDisk(const std::string& key, int defaultValue) {
        engine::SettingsStore disk;
        EXPECT_TRUE(disk.open(directory().str()));
        const int value = disk.getInt(key, defaultValue);
        disk.close();
        return value;
    }
};

TEST_F(LevelUpTest, AMoveThatReachesTheTargetCompletesTheLevelAndTheTapStartsTheNext) {
    store().setInt("GLINTMERE_CLASSIC_SAVED_SCORES", 5000);
    store().setInt("GLINTMERE_CLASSIC_SAVED_PROGRESS", 2950);
    adCounter = 0;
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"));
    ASSERT_NE(scene, nullptr);
    GameSession& session = scene->session();

    swapAndResolve(0, 2, 0, 3);
    stepUntilIdleOrEnded();

    EXPECT_EQ(session.gameState, GAME_STATE_ENDED);
    EXPECT_TRUE(session.isLevelUp);
    EXPECT_FALSE(session.isLevelUpAnimDone);
    EXPECT_TRUE(scene->isBusy) << "the board stays busy";
    EXPECT_EQ(adCounter, 1);
    EXPECT_EQ(countOf(effectsPlayed(), "win"), 1);
    engine::Sprite* picture = levelUpPicture(*scene);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(-320, 480));
    EXPECT_EQ(picture->getScale(), 1.2f);
    EXPECT_EQ(picture->getLocalZOrder(), 5);

    // 0.5 s waiting, 0.6 s sliding in, 0.6 s blinking; a tap before the end does nothing.
    step(60);
    tap({320, 480});
    EXPECT_EQ(game(), scene);
    int frames = 62;
    for (; frames < 200 && !session.isLevelUpAnimDone; ++frames) step();
    EXPECT_GE(frames, 102);
    EXPECT_LE(frames, 104);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(320, 480));
    EXPECT_TRUE(picture->isVisible());
    const int score = session.score;

    GameScene* next = tapToNextLevel();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->session().level, 2);
    EXPECT_EQ(next->session().score, score);
    EXPECT_EQ(next->session().levelScore, 0);
    EXPECT_EQ(next->session().targetScore, 5000);
    EXPECT_EQ(next->session().gameState, GAME_STATE_PLAYING);
    EXPECT_EQ(storedOnDisk("GLINTMERE_CLASSIC_SAVED_LEVEL", 1), 2);
    EXPECT_EQ(storedOnDisk("GLINTMERE_CLASSIC_SAVED_SCORES", 0), score);
    EXPECT_EQ(storedOnDisk("GLINTMERE_CLASSIC_SAVED_PROGRESS", -1), 0);
}

TEST_F(LevelUpTest, TheLevelReachedUnlocksOnlyItsHighestAchievement) {
    struct Case {
        int level;
        const GameServiceId* unlocked;
    };
    for (const Case& c : {Case{1, nullptr}, Case{3, nullptr}, Case{4, &ACH_06}, Case{8, &ACH_06},
                          Case{9, &ACH_07}, Case{18, &ACH_07}, Case{19, &ACH_08}, Case{40, &ACH_08},
                          Case{INT_MAX, &ACH_08}, Case{INT_MIN, nullptr}}) {
        SCOPED_TRACE(c.level);
        GameScene* scene = startGame(MODE_ENDLESS);
        ASSERT_NE(scene, nullptr);
        scene->session().level = c.level;
        clearRecords();

        scene->session().levelCompleted();

        EXPECT_EQ(unlocks(), c.unlocked != nullptr ? std::vector<std::string>{c.unlocked->value()}
                                                   : std::vector<std::string>{});
        director().reset();
    }
}

// From the splash's count of 1: the first advance shows an interstitial, the next does not, and so on
// every second level-up up to level 5; every advance to level 6 or more shows one. The ad network has
// none to show, nor has the cross-promotion, so the next level follows each at once.
TEST_F(LevelUpTest, AdvancesToLevelsUpToFiveShowAnInterstitialEverySecondTimeAndLaterOnesEveryTime) {
    adCounter = 1;
    testsupport::answerInterstitials(*host, testsupport::InterstitialAnswer::NotDisplayed);
    GameScene* scene = startGame(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    const std::vector<bool> interstitial = {true, false, true, false, true, true, true};
    for (std::size_t i = 0; i < interstitial.size(); ++i) {
        const int newLevel = static_cast<int>(i) + 2;
        SCOPED_TRACE(newLevel);
        completeLevel();
        const engine::RefPtr<GameScene> leaving(game());
        const int counter = adCounter;

        GameScene* next = tapToNextLevel();
        ASSERT_NE(next, nullptr);

        EXPECT_EQ(next->session().level, newLevel);
        EXPECT_EQ(adCounter, interstitial[i] ? 0 : counter);
        EXPECT_EQ(leaving->session().afterAdAction, interstitial[i] ? AFTER_AD_NEXT_LEVEL : 0);
        EXPECT_EQ(host->callsTo("showInterstitialAd").size(), interstitial[i] ? 1u : 0u);
        host->clear();
    }
}

TEST_F(LevelUpTest, AWonTimeAttackLevelStartsTheNextHalfFullOfItsDoubledTarget) {
    store().setInt("GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 2);
    store().setInt("GLINTMERE_TIME_ATTACK_SAVED_SCORES", 900);
    store().setInt("GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", 4000);
    ASSERT_NE(startGame(MODE_TIME_ATTACK), nullptr);
    completeLevel();

    GameScene* next = tapToNextLevel();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(storedOnDisk("GLINTMERE_TIME_ATTACK_SAVED_LEVEL", 1), 3);
    EXPECT_EQ(storedOnDisk("GLINTMERE_TIME_ATTACK_SAVED_SCORES", 0), 900);
    EXPECT_EQ(storedOnDisk("GLINTMERE_TIME_ATTACK_SAVED_PROGRESS", -1), 0);
    EXPECT_EQ(next->session().level, 3);
    EXPECT_EQ(next->session().targetScore, 15000);
    EXPECT_EQ(next->session().levelScore, 7500);
    EXPECT_EQ(next->session().timeAttackDrainRate, 75);
}

TEST_F(LevelUpTest, AWonArcadeLevelGivesTheNextItsOwnTimeAndCells) {
    store().setInt("GLINTMERE_ARCADE_SAVED_LEVEL", 4);
    store().setInt("GLINTMERE_ARCADE_SAVED_SCORES", 640);
    ASSERT_NE(startGame(MODE_ARCADE), nullptr);
    completeLevel();

    GameScene* next = tapToNextLevel();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(storedOnDisk("GLINTMERE_ARCADE_SAVED_LEVEL", 1), 5);
    EXPECT_EQ(next->session().score, 640);
    EXPECT_EQ(next->session().arcadeTotalTime, 160);
    EXPECT_TRUE(next->hasCellBgs);
}

TEST_F(LevelUpTest, AnEndedGameTakesNoTapToContinue) {
    GameScene* scene = startGame(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    scene->session().gameOver();
    EXPECT_FALSE(scene->session().awaitsTapToContinue());
    tap({320, 480});
    EXPECT_EQ(game(), scene);
    EXPECT_EQ(store().getInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 1), 1);
}

TEST_F(LevelUpTest, TheBuiltInPlayerTapsOnToTheNextLevel) {
    GameScene* scene = startGame(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    completeLevel();

    EXPECT_TRUE(scene->autoplayFrame());
    step(2);  // the tap, then the scene change at the next frame's start
    GameScene* next = game();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, scene);
    EXPECT_EQ(next->session().level, 2);
}

}  // namespace
}  // namespace boardchain
