// The interstitial breaks between games in a real scene: the pacing rule (two from the ad network,
// then one from the cross-promotion), the ad network's reports scripted on the recording host
// (displayed, not displayed, closed, and a request that never reaches the host), the cross-promotion's
// reports answered by the test through a stand-in listener that takes the manager's own, and what
// follows the break. A scene replaced while a report is on its way is never reached by it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "app/Scenes.h"
#include "platform/CoreAdNetwork.h"
#include "promotion/CrossPromotionManager.h"
#include "promotion/PromotionListener.h"
#include "tests/promotion/PromotionFixture.h"
#include "tests/session/SessionSceneTest.h"

namespace sessiontest {
namespace {

using testsupport::answerInterstitials;
using testsupport::InterstitialAnswer;

constexpr const char* kShowEvent = "Cross promotion: Interstitial Ads/Show//0";
constexpr const char* kClickedEvent = "Cross promotion: Interstitial Ads/Clicked//0";

class AdBreaksTest : public SessionSceneTest {
protected:
    void TearDown() override {
        stopListeningToCrossPromotion(&standIn);
        SessionSceneTest::TearDown();
    }

    // A Classic game over whose exit button has been pressed.
    void leaveAGameOver() {
        ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
        endGame();
        clearAll();
        tapGameOverExit();
    }
    // A Classic game left through the pause popup's confirmation, the stand-in listener taking the
    // cross-promotion manager's reports in the scene's place, so that the test answers for the manager.
    void leaveFromThePauseForTheStandIn() {
        ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
        listenToCrossPromotion(&standIn);
        pause();
        tapExit();
        clearAll();
        tapOK();
    }

    promotiontest::RecordingListener standIn;
};

TEST_F(AdBreaksTest, WithEveryInterstitialDisplayedTwoInThreeComeFromTheAdNetwork) {
    answerInterstitials(*host, InterstitialAnswer::Displayed);
    const std::vector<bool> fromTheAdNetwork = {true, true, false, true, true, false};
    for (std::size_t i = 0; i < fromTheAdNetwork.size(); ++i) {
        SCOPED_TRACE(i);
        const int before = admobInterstitialCounter;
        leaveAGameOver();
        step();  // the ad network's report
        if (fromTheAdNetwork[i]) {
            EXPECT_EQ(hostMethods(), std::vector<std::string>{"showInterstitialAd"});
            EXPECT_EQ(admobInterstitialCounter, before + 1);
            EXPECT_EQ(events(), std::vector<std::string>{kShowEvent});
            EXPECT_EQ(popup(), "interstitial");
            step(120);
            EXPECT_EQ(runningScene(), "GameScene") << "the break lasts until the interstitial closes";
            testsupport::reportInterstitialClosed();
        } else {
            EXPECT_EQ(firstHostMethods(1), std::vector<std::string>{"hideBannerAd"});
            EXPECT_EQ(admobInterstitialCounter, 0);
        }
        EXPECT_GE(stepUntilScene("MenuScene"), 0);
    }
}

// An ad network that had nothing to show, a request that failed in the host, and no host at all: each
// counts nothing, the cross-promotion's interstitial follows (the banner hidden for it), and the step
// chosen before it is carried out, the menu or the next level.
TEST_F(AdBreaksTest, AnInterstitialThatCannotBeShownIsReplacedAndTheChosenStepStillRuns) {
    enum class Host { NotDisplayed, Unreachable, None };
    struct Case {
        const char* name;
        Host answer;
        bool levelUp;
    };
    const std::shared_ptr<HostBackend> recording = HostBridge::backend();
    for (const Case& c : {Case{"not displayed, after a game over", Host::NotDisplayed, false},
                          Case{"not displayed, after a level-up", Host::NotDisplayed, true},
                          Case{"a failing host call, after a game over", Host::Unreachable, false},
                          Case{"a failing host call, after a level-up", Host::Unreachable, true},
                          Case{"no host, after a game over", Host::None, false},
                          Case{"no host, after a level-up", Host::None, true}}) {
        SCOPED_TRACE(c.name);
        HostBridge::setBackend(c.answer == Host::None ? nullptr : recording);
        if (c.answer == Host::NotDisplayed) answerInterstitials(*host, InterstitialAnswer::NotDisplayed);
        if (c.answer == Host::Unreachable) answerInterstitials(*host, InterstitialAnswer::Unreachable);
        admobInterstitialCounter = 1;
        int reached = 0;
        if (c.levelUp) {
            adCounter = 2;
            ASSERT_NE(startGame(MODE_ENDLESS), nullptr);
            session().levelCompleted();
            step(110);
            ASSERT_TRUE(session().awaitsTapToContinue());
            reached = session().level + 1;
            clearAll();
            tap({320, 480});
            EXPECT_EQ(session().afterAdAction, AFTER_AD_NEXT_LEVEL);
        } else {
            leaveAGameOver();
        }
        const GameScene* left = game();
        for (int i = 0; i < 5 && game() == left; ++i) step();

        EXPECT_EQ(firstHostMethods(2), (std::vector<std::string>{"showInterstitialAd", "hideBannerAd"}));
        EXPECT_EQ(admobInterstitialCounter, 1);
        EXPECT_TRUE(events().empty());
        if (c.levelUp) {
            ASSERT_NE(game(), nullptr);
            EXPECT_NE(game(), left);
            EXPECT_EQ(session().level, reached);
        } else {
            EXPECT_EQ(runningScene(), "MenuScene");
        }
        director().reset();
    }
    HostBridge::setBackend(recording);
}

TEST_F(AdBreaksTest, TheAdNetworksReportsCountTheShowingLogItsClickAndEndTheBreakOnce) {
    answerInterstitials(*host, InterstitialAnswer::Silent);
    ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
    // A report for a request this scene never made changes nothing.
    testsupport::reportInterstitialDisplayed(true);
    testsupport::reportInterstitialClosed();
    step();
    EXPECT_EQ(admobInterstitialCounter, 0);
    EXPECT_TRUE(events().empty());

    endGame();
    tapGameOverExit();
    testsupport::reportInterstitialDisplayed(true);
    step();
    EXPECT_EQ(admobInterstitialCounter, 1);
    EXPECT_EQ(events(), std::vector<std::string>{kShowEvent});
    testsupport::reportInterstitialClicked();
    step();
    EXPECT_EQ(events(), (std::vector<std::string>{kShowEvent, kClickedEvent}));

    // Closed: the report arrives at the start of a frame, postProcessAdNetwork 0.01 s later, in the
    // next frame, and the menu runs from the frame after.
    testsupport::reportInterstitialClosed();
    testsupport::reportInterstitialClosed();
    step();
    EXPECT_EQ(runningScene(), "GameScene");
    EXPECT_EQ(director().getNextScene(), nullptr);
    step();
    EXPECT_NE(director().getNextScene(), nullptr);
    step();
    EXPECT_EQ(runningScene(), "MenuScene");
    EXPECT_EQ(admobInterstitialCounter, 1);
}

// The cross-promotion's interstitial on screen waits for the player; closing or selecting it ends the
// break, and so does a report that none could be shown. The stand-in listener takes the manager's own
// report (it has no picture here), so the test reports in its place.
TEST_F(AdBreaksTest, TheCrossPromotionsReportsEndTheBreakOnce) {
    struct Case {
        const char* name;
        bool shown;
        void (GameScene::*end)();
    };
    for (const Case& c : {Case{"closed", true, &GameScene::onCrossAdCloseSelected},
                          Case{"selected", true, &GameScene::onCrossIntersitialAdSelected},
                          Case{"none to show", false, nullptr}}) {
        SCOPED_TRACE(c.name);
        leaveFromThePauseForTheStandIn();
        EXPECT_EQ(hostMethods(), std::vector<std::string>{"hideBannerAd"});
        EXPECT_EQ(standIn.reports, std::vector<std::string>{"showCrossInterstitialAd(false)"});
        GameScene* scene = game();

        scene->showCrossInterstitialAd(c.shown);
        if (c.shown) {
            EXPECT_EQ(popup(), "interstitial");
            step(120);
            EXPECT_EQ(game(), scene) << "the player has the interstitial in front of them";
            (scene->*c.end)();
            (scene->*c.end)();
            scene->onCrossAdCloseSelected();
        }
        step();
        EXPECT_NE(director().getNextScene(), nullptr);
        step();
        EXPECT_EQ(runningScene(), "MenuScene");
        stopListeningToCrossPromotion(&standIn);
        standIn.reports.clear();
        director().reset();
    }
}

TEST_F(AdBreaksTest, AfterTheBreakTheChosenStepIsCarriedOut) {
    struct Case {
        int afterAdAction;
        const char* scene;
        bool leaderboards;
    };
    for (const Case& c :
         {Case{AFTER_AD_MENU_AND_LEADERBOARDS, "MenuScene", true}, Case{AFTER_AD_MENU, "MenuScene", false},
          Case{AFTER_AD_NEXT_LEVEL, "GameScene", false}, Case{7, "GameScene", false}}) {
        SCOPED_TRACE(c.afterAdAction);
        GameScene* scene = startGame(MODE_ENDLESS);
        ASSERT_NE(scene, nullptr);
        clearAll();
        session().afterAdAction = c.afterAdAction;

        session().postProcessAdNetwork();

        const std::vector<std::string> calls = hostMethods();
        const bool opened = std::find(calls.begin(), calls.end(), "showLeaderboards") != calls.end();
        EXPECT_EQ(opened, c.leaderboards);
        if (opened) {
            EXPECT_EQ(calls.back(), "showLeaderboards") << "after the menu has been made";
        }
        step();
        EXPECT_EQ(runningScene(), c.scene);
        EXPECT_EQ(game() != scene,
                  c.afterAdAction == AFTER_AD_NEXT_LEVEL || c.scene == std::string("MenuScene"));
        director().reset();
    }
}

// The scene that asked for an interstitial is replaced while it is open: the ad network's and the
// cross-promotion's later reports reach whoever listens now, never the scene that has gone, and a new
// game scene, which asked for nothing, ignores them.
TEST_F(AdBreaksTest, AReplacedSceneIsNeverReachedByAReportOnItsWay) {
    for (const char* next : {"MenuScene", "GameScene"}) {
        SCOPED_TRACE(next);
        answerInterstitials(*host, InterstitialAnswer::Displayed);
        leaveAGameOver();
        step();
        ASSERT_EQ(popup(), "interstitial");
        director().replaceScene(next == std::string("MenuScene") ? createMenuScene() : createGameScene());
        step();
        ASSERT_EQ(runningScene(), next);
        const GameScene* newGame = game();
        EXPECT_EQ(CoreAdNetwork::sharedObject()->getDelegate(), newGame);
        EXPECT_NE(CrossPromotionManager::getInstance()->getDelegate(), nullptr);

        testsupport::reportInterstitialClosed();
        CrossPromotionDelegate* listener = CrossPromotionManager::getInstance()->getDelegate();
        listener->onCrossAdCloseSelected();
        listener->showCrossInterstitialAd(false);
        step(5);
        EXPECT_EQ(runningScene(), next);
        EXPECT_EQ(game(), newGame);
        EXPECT_EQ(director().getNextScene(), nullptr);
        director().reset();
    }
}

}  // namespace
}  // namespace sessiontest
