// The end of a game and the ways out of one, in a real scene tapped where the popups are drawn: the
// game-over popup with the level, the score and the best score and its two buttons; the pause popup
// (the pause button or the back key), resume, the exit confirmation with the mode's own text, cancel
// and OK; what each way out stores; and a move that completes the level or ends the game while the
// pause popup is open.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "platform/GameServiceIds.h"
#include "promotion/PromotionListener.h"
#include "tests/promotion/PromotionFixture.h"
#include "tests/session/SessionSceneTest.h"

namespace sessiontest {
namespace {

using boardchain::BoardLayout;
using boardchain::effectsPlayed;
using testsupport::answerInterstitials;
using testsupport::InterstitialAnswer;

// Looks at direct children only and keeps their order, which the label checks below rely on. The
// dynamic_cast also accepts classes derived from T.
template <class T>
std::vector<T*> childrenOf(const engine::Node& node) {
    std::vector<T*> found;
    for (engine::Node* child : node.getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    }
    return found;
}

// Gathers item positions over all menus of a popup. They can be read as positions in the popup
// because each menu is checked to stand at its origin. The checks are EXPECTs since an ASSERT
// cannot be used in a function that returns a value.
std::vector<engine::Vec2> buttonPositions(const engine::Node& content) {
    std::vector<engine::Vec2> positions;
    for (const engine::Menu* menu : childrenOf<engine::Menu>(content)) {
        EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(menu->getLocalZOrder(), 2);
        for (const engine::MenuItem* item : childrenOf<engine::MenuItem>(*menu))
            positions.push_back(item->getPosition());
    }
    return positions;
}

class PauseAndGameOverTest : public SessionSceneTest {};

TEST_F(PauseAndGameOverTest, TheGameOverPopupSlidesInFromTheLeftOnTheScenesOwnLayer) {
    // Any level above 1 will do here: a game over on level 1 unlocks an achievement, and the
    // unlock list is expected to stay empty.
    store().setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 3);
    ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
    session().score = 1234;
    clearAll();

    session().gameOver();

    EXPECT_EQ(session().gameState, GAME_STATE_ENDED);
    EXPECT_FALSE(session().isLevelUp);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fail"});
    EXPECT_TRUE(unlocks().empty()) << "no achievement past level 1";
    engine::Layer* popupLayer = session().popupLayer;
    ASSERT_NE(popupLayer, nullptr);
    // The result hangs on the scene itself, while the pause popup hangs on the board layer. Code
    // that looks for or removes a popup has to keep the two parents apart.
    EXPECT_EQ(popupLayer->getParent(), game());
    EXPECT_EQ(popupLayer->getLocalZOrder(), 10);
    const std::vector<engine::Sprite*> dimming = childrenOf<engine::Sprite>(*popupLayer);
    ASSERT_EQ(dimming.size(), 1u);
    EXPECT_EQ(dimming[0]->getPosition(), engine::Vec2(320, 480));
    EXPECT_EQ(dimming[0]->getLocalZOrder(), 0);
    const std::vector<engine::Layer*> contents = childrenOf<engine::Layer>(*popupLayer);
    ASSERT_EQ(contents.size(), 1u);
    engine::Layer& content = *contents[0];
    EXPECT_EQ(content.getLocalZOrder(), 1);
    // The content starts 640 to the left, so its picture, centred at 320, is first at -320.
    // Sliding to x = 0 brings it to the middle of the dimming sprite, which does not move.
    EXPECT_EQ(content.getPosition(), engine::Vec2(-640, 0));

    const std::vector<engine::Sprite*> pictures = childrenOf<engine::Sprite>(content);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->getPosition(), engine::Vec2(320, 480));
    EXPECT_EQ(pictures[0]->getLocalZOrder(), 1);
    struct Line {
        std::string text;
        const char* font;
        engine::Vec2 position;
    };
    // Captions and values alternate in the order in which the popup adds its labels, because they
    // are compared by index. No best score is stored, so BEST shows the game's own 1234.
    const std::vector<Line> lines = {
        {"LEVEL:", "popup_level_txt.fnt", {180, 580}}, {"3", "popup_level_txt.fnt", {350, 580}},
        {"SCORE:", "popup_score_txt.fnt", {180, 520}}, {"1234", "popup_score_txt.fnt", {350, 520}},
        {"BEST:", "popup_best_txt.fnt", {180, 460}},   {"1234", "popup_best_txt.fnt", {350, 460}},
    };
    const std::vector<engine::LabelBMFont*> labels = childrenOf<engine::LabelBMFont>(content);
    ASSERT_EQ(labels.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].text);
        EXPECT_EQ(labels[i]->getString(), lines[i].text);
        EXPECT_TRUE(boardchain::usesFont(*labels[i], lines[i].font));
        EXPECT_EQ(labels[i]->getPosition(), lines[i].position);
        // Anchored at the left edge, a value starts at x = 350 however many digits it has.
        EXPECT_EQ(labels[i]->getAnchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_EQ(labels[i]->getLocalZOrder(), 2);
    }
    EXPECT_EQ(buttonPositions(content), (std::vector<engine::Vec2>{{320, 380}, {320, 300}}));
    EXPECT_EQ(popup(), "gameover");

    step(kSlideFrames);
    EXPECT_EQ(content.getPosition(), engine::Vec2(0, 0));
}

// The best score shown is the mode's stored best or the game's score, the larger (Endless: the
// game's score), before anything is stored; a game over on level 1 unlocks ACH_05.
TEST_F(PauseAndGameOverTest, TheBestScoreShownIsNeverBelowTheGamesAndLevelOneUnlocksAch05) {
    struct Case {
        int mode;
        int level;
        int score;
        int storedBest;
        const char* shown;
    };
    // The cases put the stored best above, below and level with the score, and leave it at zero.
    // Endless is given a stored 900 as well, yet is expected to show its own 500. Only the level 1
    // cases expect the unlock.
    for (const Case& c : {Case{MODE_CLASSIC, 1, 500, 900, "900"}, Case{MODE_CLASSIC, 2, 500, 100, "500"},
                          Case{MODE_ARCADE, 1, 700, 700, "700"}, Case{MODE_TIME_ATTACK, 4, 300, 0, "300"},
                          Case{MODE_ENDLESS, 1, 500, 900, "500"}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " at level " + std::to_string(c.level));
        // The keys come from the mode's own settings, so one loop covers all four modes. Both
        // values have to be stored before startGame, which loads the level.
        store().setInt(gameModeFor(c.mode).savedGame->bestScores.key, c.storedBest);
        store().setInt(gameModeFor(c.mode).savedGame->savedLevel.key, c.level);
        ASSERT_NE(startGame(c.mode), nullptr);
        session().score = c.score;
        clearAll();

        endGame();

        const std::vector<engine::Layer*> contents = childrenOf<engine::Layer>(*session().popupLayer);
        ASSERT_EQ(contents.size(), 1u);
        const std::vector<engine::LabelBMFont*> labels = childrenOf<engine::LabelBMFont>(*contents[0]);
        ASSERT_EQ(labels.size(), 6u);
        // Index 5 is the value beside BEST:, the last of the six labels in the order checked in
        // the test above.
        EXPECT_EQ(labels[5]->getString(), c.shown);
        EXPECT_EQ(unlocks(),
                  c.level == 1 ? std::vector<std::string>{ACH_05.value()} : std::vector<std::string>{});
        EXPECT_EQ(store().getInt(gameModeFor(c.mode).savedGame->bestScores.key, 0), c.storedBest)
            << "nothing is stored until a button is pressed";
        director().reset();
    }
}

TEST_F(PauseAndGameOverTest, PauseIsRefusedWhileTheBoardIsDealtAndAfterTheGameHasEnded) {
    // Returns while the board is still being dealt, the state in which the pause button and the
    // back key must both do nothing.
    ASSERT_NE(startGameWithoutWaiting(MODE_CLASSIC), nullptr);
    tapPauseButton();
    back();
    EXPECT_EQ(session().gameState, GAME_STATE_SETUP);
    EXPECT_EQ(session().popupLayer, nullptr);

    // Steps until play begins but never more than kDropFrames, so a deal that does not finish
    // fails the ASSERT below instead of hanging the test.
    for (int i = 0; i < boardtest::kDropFrames && session().gameState == GAME_STATE_SETUP; ++i) step();
    ASSERT_EQ(session().gameState, GAME_STATE_PLAYING);
    endGame();
    // Kept to compare by identity: after the two refused attempts the very same popup must still
    // be there, not a new one that looks alike.
    engine::Layer* result = session().popupLayer;
    clearAll();
    tapPauseButton();
    back();
    EXPECT_EQ(session().gameState, GAME_STATE_ENDED);
    EXPECT_EQ(session().popupLayer, result);
    EXPECT_EQ(popup(), "gameover");
    EXPECT_TRUE(effectsPlayed().empty()) << "not even the click";
}

TEST_F(PauseAndGameOverTest, ThePausePopupStopsTheClockUntilResumeTakesItAway) {
    // Arcade is used because its clock runs whether or not the board is busy, so only the pause
    // can be what stops it.
    ASSERT_NE(startGame(MODE_ARCADE), nullptr);
    clearAll();
    tapPauseButton();

    EXPECT_EQ(session().gameState, GAME_STATE_PAUSED);
    EXPECT_FALSE(session().isExitConfirmShown);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"click"});
    engine::Layer* popupLayer = session().popupLayer;
    ASSERT_NE(popupLayer, nullptr);
    EXPECT_EQ(popupLayer->getParent(), game()->boardLayer);
    EXPECT_EQ(popupLayer->getLocalZOrder(), 10);
    const std::vector<engine::Sprite*> dimming = childrenOf<engine::Sprite>(*popupLayer);
    ASSERT_EQ(dimming.size(), 1u);
    EXPECT_EQ(dimming[0]->getPosition(), engine::Vec2(320, 480));
    engine::Layer* pausePopup = session().pausePopup;
    ASSERT_NE(pausePopup, nullptr);
    EXPECT_EQ(pausePopup->getParent(), popupLayer);
    EXPECT_EQ(pausePopup->getLocalZOrder(), 1);
    // The pause popup starts 320 to the left, half the distance of the game-over content.
    EXPECT_EQ(pausePopup->getPosition(), engine::Vec2(-320, 0));
    const std::vector<engine::Sprite*> pictures = childrenOf<engine::Sprite>(*pausePopup);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->getPosition(), engine::Vec2(320, 480));
    EXPECT_EQ(buttonPositions(*pausePopup), (std::vector<engine::Vec2>{{320, 500}, {320, 390}}));
    EXPECT_EQ(popup(), "pause");

    const float timeLeft = session().arcadeTimeLeft;
    // Two seconds pass under the popup. It still slides into place, so pausing holds the session's
    // clock and board touches but not the scene's animations.
    step(120);
    EXPECT_EQ(pausePopup->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(session().arcadeTimeLeft, timeLeft);
    EXPECT_FALSE(session().mayTouchBoard());

    clearRecords();
    tapResume();
    EXPECT_EQ(session().gameState, GAME_STATE_PLAYING);
    EXPECT_EQ(session().popupLayer, nullptr);
    // Resume has to take the whole popup layer off the board, dimming included, and not merely
    // hide the pause popup inside it.
    EXPECT_TRUE(childrenOf<engine::Layer>(*game()->boardLayer).empty());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"click"});
    step(60);
    EXPECT_LT(session().arcadeTimeLeft, timeLeft);
}

TEST_F(PauseAndGameOverTest, TheBackKeyPausesResumesAndStepsBackFromTheConfirmation) {
    ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
    // The same key toggles: the first press pauses, the second resumes and the third pauses again,
    // which leaves the popup open for the confirmation part below.
    const std::vector<int> states = {GAME_STATE_PAUSED, GAME_STATE_PLAYING, GAME_STATE_PAUSED};
    for (int expected : states) {
        back();
        EXPECT_EQ(session().gameState, expected);
    }
    // The taps go to where the buttons are drawn, so the popup must have finished sliding before
    // the exit button is pressed.
    step(kSlideFrames);
    tapExit();
    ASSERT_TRUE(session().isExitConfirmShown);
    EXPECT_EQ(popup(), "confirm");

    // One press goes back one stage. With the confirmation open it removes that and shows the
    // pause popup again, and only the next press returns to play.
    back();
    EXPECT_EQ(session().gameState, GAME_STATE_PAUSED) << "back to the pause popup, not to play";
    EXPECT_FALSE(session().isExitConfirmShown);
    EXPECT_EQ(session().confirmPopup, nullptr);
    ASSERT_NE(session().pausePopup, nullptr);
    EXPECT_TRUE(session().pausePopup->isVisible());
    EXPECT_EQ(popup(), "pause");
    back();
    EXPECT_EQ(session().gameState, GAME_STATE_PLAYING);
}

// On a tall screen, where the confirmation stands half the extra height above the pause popup.
TEST_F(PauseAndGameOverTest, TheExitConfirmationSaysWhatLeavingMeansInTheMode) {
    const char* saved = "Are you sure to exit? Your progress will be saved.";
    const char* over = "Are you sure to exit? In this mode the game is over when you exit.";
    struct Case {
        int mode;
        const char* text;
    };
    for (const Case& c : {Case{MODE_CLASSIC, saved}, Case{MODE_ARCADE, saved}, Case{MODE_TIME_ATTACK, saved},
                          Case{MODE_ENDLESS, over}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_NE(startGame(c.mode, {720, 1280}), nullptr);
        // The extra height must be well above zero here, otherwise positions such as 480 + e()
        // would also match a popup that ignored it.
        ASSERT_GT(e(), 80.0f);
        pause();
        clearRecords();
        tapExit();

        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"click"});
        // The pause popup is hidden, not removed, and the confirmation is added beside it under
        // the same popup layer. That is why cancel only has to drop the one and show the other.
        EXPECT_FALSE(session().pausePopup->isVisible());
        engine::Layer* confirm = session().confirmPopup;
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getParent(), session().popupLayer);
        EXPECT_EQ(confirm->getLocalZOrder(), 1);
        const std::vector<engine::Sprite*> background = childrenOf<engine::Sprite>(*confirm);
        ASSERT_EQ(background.size(), 1u);
        EXPECT_EQ(background[0]->getPosition(), engine::Vec2(320, 480 + e()));
        EXPECT_EQ(background[0]->getScaleY(), 0.8f);
        const std::vector<engine::LabelTTF*> texts = childrenOf<engine::LabelTTF>(*confirm);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->getString(), c.text);
        EXPECT_EQ(texts[0]->getFontName(), "Arial");
        EXPECT_EQ(texts[0]->getFontSize(), 40.0f);
        EXPECT_EQ(texts[0]->getDimensions(), engine::Size(510, 200));
        EXPECT_EQ(texts[0]->getPosition(), engine::Vec2(320, 490 + e()));
        EXPECT_EQ(texts[0]->getLocalZOrder(), 2);
        // The two buttons stand side by side, 120 to either side of the centre at 320, unlike the
        // stacked buttons of the pause popup.
        EXPECT_EQ(buttonPositions(*confirm), (std::vector<engine::Vec2>{{200, 390 + e()}, {440, 390 + e()}}));

        clearRecords();
        // Cancel destroys the confirmation, so `confirm` must not be used from here on; the
        // session's own pointer is expected to be null.
        tapCancel();
        EXPECT_FALSE(session().isExitConfirmShown);
        EXPECT_EQ(session().confirmPopup, nullptr);
        EXPECT_TRUE(session().pausePopup->isVisible());
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"click"});
        director().reset();
    }
}

// What OK in the confirmation stores, by mode, and the game the menu then continues: Classic and Time
// Attack keep the level's progress, Arcade keeps what it stored when the level began, Endless is over.
TEST_F(PauseAndGameOverTest, LeavingFromThePausePopupStoresTheGameAsItsModeRequires) {
    struct Stored {
        int level;
        int score;
        int progress;
        int best;
        int bestLevel;
        // The defaulted comparison covers every field, so one EXPECT_EQ checks the whole record.
        bool operator==(const Stored&) const = default;
    };
    struct Case {
        int mode;
        Stored after;
        Stored continued;  // what the next game of the mode starts with (progress as loaded)
    };
    // Each game starts from level 4, score 950 and best 100, then reaches 1200. Classic and Time
    // Attack store 1200 and 500 but leave the best at 100, since the game is not over. Arcade
    // stays at 950. Endless moves 1200 and level 4 to the bests and goes back to level 1 with 0.
    // In `continued` the last two fields are unused and stay 0.
    for (const Case& c : {Case{MODE_CLASSIC, {4, 1200, 500, 100, 1}, {4, 1200, 500, 0, 0}},
                          Case{MODE_TIME_ATTACK, {4, 1200, 500, 100, 1}, {4, 1200, 500, 0, 0}},
                          Case{MODE_ARCADE, {4, 950, 0, 100, 1}, {4, 950, 0, 0, 0}},
                          Case{MODE_ENDLESS, {1, 0, 0, 1200, 4}, {1, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.mode);
        const ModeSettings& keys = *gameModeFor(c.mode).savedGame;
        store().setInt(keys.savedLevel.key, 4);
        store().setInt(keys.savedScores.key, 950);
        // Not every mode need have a progress key, so it is tested before use here and again when
        // the result is read.
        if (keys.savedProgress) store().setInt(keys.savedProgress->key, 300);
        store().setInt(keys.bestScores.key, 100);
        ASSERT_NE(startGame(c.mode), nullptr);
        // Arbitrary non-zero values: leaving from the pause popup must neither count towards the
        // next ad nor reset either counter, which is checked after OK.
        adCounter = 5;
        admobInterstitialCounter = 2;
        pause();
        // What the game has reached, set while no clock runs.
        session().score = 1200;
        session().levelScore = 500;
        tapExit();
        clearAll();

        tapOK();

        EXPECT_EQ(session().afterAdAction, AFTER_AD_MENU);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"click"});
        // The second argument is what a missing key reads as. A best level of 1 therefore means
        // that nothing was stored for it, as expected in every mode but Endless.
        const Stored stored{onDisk(keys.savedLevel.key, 1), onDisk(keys.savedScores.key, 0),
                            keys.savedProgress ? onDisk(keys.savedProgress->key, 0) : 0,
                            onDisk(keys.bestScores.key, 0), onDisk(keys.bestLevel.key, 1)};
        EXPECT_EQ(stored, c.after);
        // Always the cross-promotion's interstitial, which has no picture here: the menu follows.
        EXPECT_EQ(hostMethods(), std::vector<std::string>{"hideBannerAd"});
        EXPECT_EQ(adCounter, 5);
        EXPECT_EQ(admobInterstitialCounter, 2);
        EXPECT_GE(stepUntilScene("MenuScene"), 0);

        // The next game is read before its first frame of play, so Time Attack has not drained
        // anything from the 500 yet.
        ASSERT_NE(startGameWithoutWaiting(c.mode), nullptr);
        const Stored continued{
            session().level, session().score,
            c.mode == MODE_TIME_ATTACK || c.mode == MODE_CLASSIC ? session().levelScore : 0, 0, 0};
        EXPECT_EQ(continued, c.continued);
        director().reset();
    }
}

TEST_F(PauseAndGameOverTest, TheGameOverButtonsStoreTheResultOnceAndLeaveForTheMenu) {
    struct Case {
        const char* name;
        bool leaderboard;
        int afterAdAction;
    };
    for (const Case& c :
         {Case{"exit", false, AFTER_AD_MENU}, Case{"leaderboard", true, AFTER_AD_MENU_AND_LEADERBOARDS}}) {
        SCOPED_TRACE(c.name);
        // The stored bests are 700 points and level 9. The game ends with 800 on level 7, so the
        // score has to be replaced and the level kept: each best is judged by itself.
        store().setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 7);
        store().setInt("GLINTMERE_CLASSIC_BEST_SCORES", 700);
        store().setInt("GLINTMERE_CLASSIC_BEST_LEVEL", 9);
        // An ad request without an answer holds the game on its popup, which leaves time to press
        // the second button.
        answerInterstitials(*host, InterstitialAnswer::Silent);
        ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
        session().score = 800;
        // From 3 the press is expected to show the interstitial and put the counter back to 0.
        adCounter = 3;
        endGame();
        clearAll();

        c.leaderboard ? tapLeaderboard() : tapGameOverExit();
        // The other button, while the ad network has not yet answered, does nothing more.
        c.leaderboard ? tapGameOverExit() : tapLeaderboard();

        EXPECT_EQ(session().afterAdAction, c.afterAdAction);
        EXPECT_EQ(adCounter, 0);
        EXPECT_EQ(onDisk("GLINTMERE_CLASSIC_BEST_SCORES", 0), 800);
        EXPECT_EQ(onDisk("GLINTMERE_CLASSIC_BEST_LEVEL", 1), 9);
        EXPECT_EQ(onDisk("GLINTMERE_CLASSIC_SAVED_LEVEL", 0), 1);
        // The fallback of -1 tells a stored 0 apart from a key that was never written.
        EXPECT_EQ(onDisk("GLINTMERE_CLASSIC_SAVED_SCORES", -1), 0);
        EXPECT_EQ(onDisk("GLINTMERE_CLASSIC_SAVED_PROGRESS", -1), 0);
        EXPECT_EQ(session().level, 1);
        EXPECT_EQ(session().score, 0);
        // A single ad request and a single click after two presses show that the second button was
        // ignored, as does afterAdAction, which keeps the first button's choice.
        EXPECT_EQ(hostMethods(), std::vector<std::string>{"showInterstitialAd"});
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"click"});

        // The awaited answer arrives, reporting that no ad was displayed. The player must reach
        // the menu all the same.
        testsupport::reportInterstitialDisplayed(false);
        EXPECT_GE(stepUntilScene("MenuScene"), 0);
        const std::vector<std::string> calls = hostMethods();
        const auto leaderboards = std::find(calls.begin(), calls.end(), "showLeaderboards");
        EXPECT_EQ(leaderboards != calls.end(), c.leaderboard);
        if (leaderboards != calls.end()) {
            // The menu is made first (its banner), then the leaderboards are opened.
            const auto menuBanner = std::find(calls.begin(), calls.end(), "showBannerAd");
            // If no banner had been shown, menuBanner would be the end iterator and not less than
            // `leaderboards`, so a missing banner fails here too.
            EXPECT_LT(menuBanner, leaderboards);
        }
        director().reset();
        // The host outlives the scene, so its recorded calls are emptied before the next case
        // counts them.
        host->clear();
    }
}

// A move still cascading under the pause popup or the confirmation completes the level, or a Classic
// game ends: the pause popup goes first, so the level-up picture or the game-over popup shows alone,
// and neither resume nor the back key leads back into play.
TEST_F(PauseAndGameOverTest, AGameThatEndsUnderThePausePopupShowsOnlyItsOwnEnd) {
    struct Case {
        const char* name;
        bool confirmOpen;
        bool levelUp;
    };
    for (const Case& c : {Case{"level up under the pause popup", false, true},
                          Case{"level up under the confirmation", true, true},
                          Case{"game over under the pause popup", false, false},
                          Case{"game over under the confirmation", true, false}}) {
        SCOPED_TRACE(c.name);
        // Ten points short of the 3000 that complete Classic's first level, so the line made by
        // the swap is enough.
        store().setInt("GLINTMERE_CLASSIC_SAVED_PROGRESS", 2990);
        // Row 0 holds the one swap that the test plays. The spare move leaves Classic another, as
        // a board without moves would end the game by itself.
        GameScene* scene = startOn(BoardLayout().withSpareMove().row(0, 0, "R R G R"));
        ASSERT_NE(scene, nullptr);
        if (c.levelUp) {
            // The swap that completes the level, then the pause while its lines are being resolved.
            tapCell(0, 2);
            tapCell(0, 3);
            ASSERT_TRUE(scene->isBusy);
        }
        // Pausing is allowed while a move is being resolved, and the move goes on under the popup;
        // that is how a level can be completed with the game paused.
        back();
        step(kSlideFrames);
        if (c.confirmOpen) tapExit();
        ASSERT_EQ(session().gameState, GAME_STATE_PAUSED);

        if (c.levelUp) {
            stepUntilIdleOrEnded();
        } else {
            // Without a swap nothing ends the game by itself in these two cases, so the end is
            // brought about directly.
            endGame();
        }

        EXPECT_EQ(session().gameState, GAME_STATE_ENDED);
        EXPECT_EQ(session().isLevelUp, c.levelUp);
        EXPECT_EQ(session().pausePopup, nullptr);
        EXPECT_EQ(session().confirmPopup, nullptr);
        EXPECT_FALSE(session().isExitConfirmShown);
        EXPECT_TRUE(childrenOf<engine::Layer>(*scene->boardLayer).empty()) << "no pause popup left";
        EXPECT_EQ(popup(), c.levelUp ? "none" : "gameover");

        // Where resume was, and the back key: nothing leads back into play.
        tapResume();
        // Both ways back are tried after the end. The state has to stay ended, and the scene must
        // be the same object, so neither of them started or left a game.
        back();
        EXPECT_EQ(session().gameState, GAME_STATE_ENDED);
        EXPECT_EQ(game(), scene);
        director().reset();
    }
}

// Once OK has been pressed the player has left: a move still cascading under the confirmation ends
// nothing, the stored game stands and the menu follows.
TEST_F(PauseAndGameOverTest, AMoveThatCompletesTheLevelAfterOkChangesNothing) {
    store().setInt("GLINTMERE_CLASSIC_SAVED_PROGRESS", 2990);
    answerInterstitials(*host, InterstitialAnswer::Silent);
    GameScene* scene = startOn(BoardLayout().withSpareMove().row(0, 0, "R R G R"));
    ASSERT_NE(scene, nullptr);
    // The order matters: the swap comes first so that its line is still unresolved when the pause,
    // the confirmation and OK follow.
    tapCell(0, 2);
    tapCell(0, 3);
    back();
    step(kSlideFrames);
    tapExit();
    // The cross-promotion's interstitial is asked for, and answers through the stand-in listener below.
    promotiontest::RecordingListener standIn;
    // Taking the request here keeps the answer back until the test gives it, so the move has time
    // to finish between OK and the menu.
    listenToCrossPromotion(&standIn);
    tapOK();
    // Read right after OK instead of being compared with a fixed number. What counts is that the
    // rest of the move does not change it.
    const int storedProgress = onDisk("GLINTMERE_CLASSIC_SAVED_PROGRESS", -1);

    stepUntilIdleOrEnded();
    // The level's end is ignored altogether: the state stays paused, no level-up is recorded and
    // the confirmation remains on screen while the ad's answer is awaited.
    EXPECT_EQ(session().gameState, GAME_STATE_PAUSED);
    EXPECT_FALSE(session().isLevelUp);
    EXPECT_EQ(popup(), "confirm");
    EXPECT_EQ(onDisk("GLINTMERE_CLASSIC_SAVED_LEVEL", 1), 1);
    EXPECT_EQ(onDisk("GLINTMERE_CLASSIC_SAVED_PROGRESS", -1), storedProgress);

    // The held-back answer is now handed to the scene, and the exit chosen with OK goes on to the
    // menu.
    scene->showCrossInterstitialAd(false);
    EXPECT_GE(stepUntilScene("MenuScene"), 0);
    // The listener is a local object, so it has to be unregistered before the test returns. Only
    // EXPECTs stand between the two calls here, so a failed check does not skip this line.
    stopListeningToCrossPromotion(&standIn);
}

}  // namespace
}  // namespace sessiontest
