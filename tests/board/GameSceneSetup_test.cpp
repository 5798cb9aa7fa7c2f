// The creation of a game scene: the level loaded from the saved game, the interface, the background,
// the listeners, achievements, music and banner, and Arcade's cell backgrounds.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "engine/core/Director.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/SoundEngine.h"
#include "platform/CoreAdNetwork.h"
#include "platform/GameServiceIds.h"
#include "platform/HostBridge.h"
#include "tests/support/BoardFixture.h"

namespace boardtest {
namespace {

// Creates game scenes from chosen saved values, modes and screen sizes, and checks how they stand
// before play begins. A typical test writes the store or a global, starts the scene, then reads
// its session, its sprites, or the records left with the host bridge and the analytics. Those
// records, the store and the background globals outlive a scene, so tests that loop over cases
// reset the director and clear or overwrite what the previous case left. Most tests do not wait
// for the deal, which keeps clocks and scores at their starting values.
class GameSceneSetupTest : public BoardFixture {
protected:
    // The ids of every achievement increase the host was asked for, in order.
    static std::vector<std::string> increasedAchievements() {
        std::vector<std::string> ids;
        for (const HostCall& call : HostBridge::journal()) {
            // The emptiness check guards the access to the first argument below.
            if (call.method != "incrementAchievement" || call.args.empty()) continue;
            // The arguments are variants, so get_if gives null when one holds another type. Such a
            // call is left out of the list instead of ending the test with an exception.
            const auto* id = std::get_if<std::optional<std::string>>(&call.args[0]);
            const auto* steps = call.args.size() > 1 ? std::get_if<std::int32_t>(&call.args[1]) : nullptr;
            // Only increases by exactly one step are listed; a call with another step count would
            // be missing from the result and make the comparison fail.
            if (id != nullptr && id->has_value() && steps != nullptr && *steps == 1) ids.push_back(**id);
        }
        return ids;
    }

    static int callsTo(const std::string& method) {
        int count = 0;
        // Counts since the journal was last cleared, so a caller that wants one scene's calls
        // clears it first.
        for (const HostCall& call : HostBridge::journal()) count += call.method == method ? 1 : 0;
        return count;
    }

    // Null counts as not showing the frame, which lets callers pass the result of a dynamic_cast
    // straight in.
    static bool showsFrame(const engine::Sprite* sprite, const std::string& frame) {
        return sprite != nullptr &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));
    }

    // Textures are compared by address. This relies on the cache handing back the texture it
    // already holds for a file, not loading a second copy.
    static bool showsPicture(const engine::Sprite* sprite, const std::string& file) {
        return sprite != nullptr && sprite->getTexture() != nullptr &&
               sprite->getTexture() == engine::TextureCache::shared().addImage(file);
    }

    // The children of `parent` that show frame `frame`.
    static std::vector<engine::Sprite*> spritesShowing(const engine::Node* parent, const std::string& frame) {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (showsFrame(sprite, frame)) found.push_back(sprite);
        }
        return found;
    }

    // The background has no field of its own here, so it is found as the first child of the scene
    // that is not the board layer. The result is null if that child is not a sprite; another child
    // placed ahead of the background would be taken for it.
    static engine::Sprite* background(const GameScene* scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (child != scene->boardLayer) return dynamic_cast<engine::Sprite*>(child);
        }
        return nullptr;
    }

    // Stored under the mode's word, as the saved-game keys are: "GLINTMERE_<WORD>_SAVED_LEVEL"...
    static void saveGame(const std::string& word, int level, int score, int progress = -1) {
        store().setInt("GLINTMERE_" + word + "_SAVED_LEVEL", level);
        store().setInt("GLINTMERE_" + word + "_SAVED_SCORES", score);
        // With -1 the key is not touched, so a progress stored earlier stays in force. 0 is a real
        // value and is written.
        if (progress >= 0) store().setInt("GLINTMERE_" + word + "_SAVED_PROGRESS", progress);
        // A failed ASSERT leaves only this helper; the calling test records the failure and
        // carries on.
        ASSERT_TRUE(store().flush());
    }
};

TEST_F(GameSceneSetupTest, AClassicGameContinuesFromItsSavedLevelScoreAndProgress) {
    saveGame("CLASSIC", 4, 950, 300);
    GameScene* scene = startGameWithoutWaiting(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->session().level, 4);
    EXPECT_EQ(scene->session().score, 950);
    EXPECT_EQ(scene->session().displayedScore, 950);
    EXPECT_EQ(scene->session().levelScore, 300);
    EXPECT_EQ(scene->session().targetScore, 10000);
    EXPECT_EQ(scene->session().numColors, 7);
    EXPECT_EQ(scene->session().levelLabel->getString(), "4");
    EXPECT_EQ(scene->session().scoreLabel->getString(), "950");
    // The bar shows the level score as a share of the target: 300 of 10000 is 3 percent.
    EXPECT_FLOAT_EQ(scene->session().progressBar->getPercentage(), 3);
    // The marker rides at the bar's front once the bar is above 2 percent.
    EXPECT_TRUE(scene->session().progressMarker->isVisible());
    // The bar is 640 wide, so one percent is 6.4 and the marker stands at 19.2.
    EXPECT_FLOAT_EQ(scene->session().progressMarker->getPositionX(), 3 * 640.0f / 100);
    EXPECT_FLOAT_EQ(scene->session().progressMarker->getPositionY(), 100);
}

TEST_F(GameSceneSetupTest, LevelRulesFollowTheModeAndTheLevel) {
    // One saved game and the rules expected from it. The word names the store keys, while the mode
    // number starts the scene.
    struct Case {
        const char* name;
        int mode;
        const char* word;
        int level;
        int progress;  // -1: none stored
        int targetScore, levelScore, numColors, drainRate, arcadeTime;
        const char* screen;
    };
    // The figures follow a few rules. Arcade time is 210 - 10 * level, so level 3 gets 180
    // seconds, level 22 gets -10 and level -2 gets 230; it is not clamped. The Time Attack drain
    // is 25 * level, so 1025 at level 41. With a stored progress of 0, Time Attack starts at half
    // its target, 3000 of 6000, while a stored 1200 is kept. An eighth colour comes at level 16
    // except in Arcade, and targets stop growing at level 40. Endless, like Arcade, ignores a
    // stored progress.
    const std::vector<Case> cases = {
        {"classic level 1", MODE_CLASSIC, "CLASSIC", 1, -1, 3000, 0, 7, 0, 0, "Game play: Classic mode"},
        // A stored level is used as it was read; one below 1 takes the first level's target.
        {"classic level 0", MODE_CLASSIC, "CLASSIC", 0, -1, 3000, 0, 7, 0, 0, "Game play: Classic mode"},
        {"arcade level -2", MODE_ARCADE, "ARCADE", -2, -1, 3000, 0, 7, 0, 230, "Game play: Arcade mode"},
        {"classic level 15", MODE_CLASSIC, "CLASSIC", 15, 20, 50000, 20, 7, 0, 0, "Game play: Classic mode"},
        {"classic level 16", MODE_CLASSIC, "CLASSIC", 16, 0, 55000, 0, 8, 0, 0, "Game play: Classic mode"},
        {"classic level 40", MODE_CLASSIC, "CLASSIC", 40, 0, 2000000, 0, 8, 0, 0, "Game play: Classic mode"},
        {"classic level 41", MODE_CLASSIC, "CLASSIC", 41, 0, 2000000, 0, 8, 0, 0, "Game play: Classic mode"},
        {"time attack fresh level 1", MODE_TIME_ATTACK, "TIME_ATTACK", 1, 0, 6000, 3000, 7, 25, 0,
         "Game play: Time Attack mode"},
        {"time attack stored progress", MODE_TIME_ATTACK, "TIME_ATTACK", 2, 1200, 10000, 1200, 7, 50, 0,
         "Game play: Time Attack mode"},
        {"time attack level 41", MODE_TIME_ATTACK, "TIME_ATTACK", 41, 0, 4000000, 2000000, 8, 1025, 0,
         "Game play: Time Attack mode"},
        // Arcade keeps no progress: a stored one is not read.
        {"arcade level 3", MODE_ARCADE, "ARCADE", 3, 500, 7500, 0, 7, 0, 180, "Game play: Arcade mode"},
        {"arcade level 20", MODE_ARCADE, "ARCADE", 20, -1, 85000, 0, 7, 0, 10, "Game play: Arcade mode"},
        {"arcade level 22", MODE_ARCADE, "ARCADE", 22, -1, 100000, 0, 7, 0, -10, "Game play: Arcade mode"},
        {"endless level 16", MODE_ENDLESS, "ENDLESS", 16, 700, 55000, 0, 8, 0, 0, "Game play: Endless mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().reset();
        // Cleared for each case, so that the single record expected below can only come from this
        // scene.
        engine::Analytics::shared().clearRecord();
        // Needed because saveGame writes no progress for -1. Without it, Arcade level 20 would run
        // with the 500 stored for level 3 still in place.
        store().setInt(std::string("GLINTMERE_") + c.word + "_SAVED_PROGRESS", 0);
        saveGame(c.word, c.level, 100, c.progress);
        GameScene* scene = startGameWithoutWaiting(c.mode);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->session().level, c.level);
        EXPECT_EQ(scene->session().score, 100);
        EXPECT_EQ(scene->session().targetScore, c.targetScore);
        EXPECT_EQ(scene->session().levelScore, c.levelScore);
        EXPECT_EQ(scene->session().numColors, c.numColors);
        EXPECT_EQ(scene->session().timeAttackDrainRate, c.drainRate);
        EXPECT_EQ(scene->session().arcadeTotalTime, c.arcadeTime);
        // Exact equality holds because the deal is not waited for, so the Arcade clock has not yet
        // taken anything off the total.
        EXPECT_EQ(scene->session().arcadeTimeLeft, static_cast<float>(c.arcadeTime));
        const std::vector<engine::AnalyticsRecord> record = engine::Analytics::shared().record();
        ASSERT_EQ(record.size(), 1u);
        EXPECT_EQ(record[0].kind, engine::AnalyticsRecord::Kind::ScreenView);
        EXPECT_EQ(record[0].name, c.screen);
        // The screen view must have left the queue by now, not just have been recorded.
        EXPECT_EQ(engine::Analytics::shared().queuedCount(), 0u);
    }
}

TEST_F(GameSceneSetupTest, TheArcadeBarShowsTheTimeLeftAndIsEmptyWhenThereIsNone) {
    // Level 22 gives 210 - 220 = -10 seconds. With a total below zero the bar must read 0, not a
    // negative or a meaningless share, and the marker hides because the bar is not above 2
    // percent.
    saveGame("ARCADE", 22, 0);
    GameScene* scene = startGameWithoutWaiting(MODE_ARCADE);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->session().progressBar->getPercentage(), 0);
    EXPECT_FALSE(scene->session().progressMarker->isVisible());

    director().reset();
    // Level 2 has 190 seconds with none used, so the bar is full and the marker reaches the right
    // end at 100 * 6.4 = 640.
    saveGame("ARCADE", 2, 0);
    scene = startGameWithoutWaiting(MODE_ARCADE);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->session().progressBar->getPercentage(), 100);
    EXPECT_TRUE(scene->session().progressMarker->isVisible());
    EXPECT_FLOAT_EQ(scene->session().progressMarker->getPositionX(), 640);
}

TEST_F(GameSceneSetupTest, TheInterfaceStandsWhereItsTableSays) {
    GameScene* scene = startGameWithoutWaiting(MODE_TIME_ATTACK);
    ASSERT_NE(scene, nullptr);
    engine::Layer* layer = scene->boardLayer;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(layer->getLocalZOrder(), 1);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(0, 0));

    // Positions and orders are those inside the board layer, which sits at (0, 0) on this screen.
    struct Frame {
        const char* name;
        engine::Vec2 position;
        int z;
        float scale;
    };
    // An icon and its active twin share one place and order, so which of them is seen depends on
    // visibility alone. The marker's x is written as 50 percent of the 640 wide bar, because Time
    // Attack begins half full.
    for (const Frame& f : std::vector<Frame>{
             {"game_top_bar.png", {320, 830}, 1, 1},
             {"game_score_bar.png", {500, 830}, 1, 1},
             {"shadow_title.png", {320, 930}, 1, 1},
             {"game_title_time_attack.png", {320, 925}, 1, 0.8f},
             {"game_time_bar.png", {320, 100}, 1, 1},
             {"anim_time_progress_1.png", {50 * 640.0f / 100, 100}, 2, 1},
             {"jewel_selected.png", {0, 0}, 3, 1},
             {"double_score.png", {110, 40}, 2, 1},
             {"double_score_active.png", {110, 40}, 2, 1},
             {"hint.png", {250, 40}, 2, 1},
             {"hint_active.png", {250, 40}, 2, 1},
             {"transform.png", {390, 40}, 2, 1},
             {"transform_active.png", {390, 40}, 2, 1},
             {"remove_color.png", {530, 40}, 2, 1},
             {"remove_color_active.png", {530, 40}, 2, 1},
         }) {
        SCOPED_TRACE(f.name);
        const std::vector<engine::Sprite*> found = spritesShowing(layer, f.name);
        // Exactly one, so that an element added twice fails here as well as a missing one.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->getPosition(), f.position);
        EXPECT_EQ(found[0]->getLocalZOrder(), f.z);
        EXPECT_FLOAT_EQ(found[0]->getScale(), f.scale);
    }
    // The table finds sprites by their frame; this ties the scene's field to that sprite. The
    // square waits hidden at (0, 0) because nothing has been selected yet.
    EXPECT_TRUE(showsFrame(scene->selectedSquare, "jewel_selected.png"));
    EXPECT_FALSE(scene->selectedSquare->isVisible());
    // The active pictures start hidden, and the plain icons checked after them start visible even
    // though the charges are still 0.
    for (engine::Sprite* active :
         {scene->session().doubleScoreActiveIcon, scene->session().hintActiveIcon,
          scene->session().transformActiveIcon, scene->session().removeColorActiveIcon}) {
        ASSERT_NE(active, nullptr);
        EXPECT_FALSE(active->isVisible());
    }
    for (engine::Sprite* icon : {scene->session().doubleScoreIcon, scene->session().hintIcon,
                                 scene->session().transformIcon, scene->session().removeColorIcon}) {
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isVisible());
    }
    // A sample from either group, to show that the session's fields point at the pictures they are
    // named for and are not swapped.
    EXPECT_TRUE(showsFrame(scene->session().hintIcon, "hint.png"));
    EXPECT_TRUE(showsFrame(scene->session().removeColorActiveIcon, "remove_color_active.png"));

    // Time Attack starts its level half full.
    EXPECT_EQ(scene->session().progressBar->getPercentage(), 50);
    EXPECT_EQ(scene->session().progressBar->getPosition(), engine::Vec2(320, 100));
    EXPECT_EQ(scene->session().progressBar->getLocalZOrder(), 1);
    // A midpoint at the left edge with a change rate of (1, 0) makes the bar grow from left to
    // right at full height. The marker's position counts from the left too, so changing one of
    // these would part the marker from the bar's front.
    EXPECT_EQ(scene->session().progressBar->getMidpoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(scene->session().progressBar->getBarChangeRate(), engine::Vec2(1, 0));
    EXPECT_TRUE(showsFrame(scene->session().progressBar->getSprite(), "game_time_progress.png"));
    EXPECT_TRUE(scene->session().progressMarker->isVisible());

    EXPECT_EQ(scene->session().levelLabel->getString(), "1");
    EXPECT_EQ(scene->session().levelLabel->getPosition(), engine::Vec2(195, 810));
    EXPECT_EQ(scene->session().levelLabel->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(scene->session().scoreLabel->getString(), "0");
    EXPECT_EQ(scene->session().scoreLabel->getPosition(), engine::Vec2(500, 815));

    EXPECT_EQ(scene->session().doubleScoreCharge, 0);
    EXPECT_EQ(scene->session().hintCharge, 0);
    EXPECT_EQ(scene->session().transformCharge, 0);
    EXPECT_EQ(scene->session().removeColorCharge, 0);
    // The hint list exists from the start and is empty, so it can be read before any hint is
    // shown. It is asserted first because the next line dereferences it.
    ASSERT_TRUE(scene->hints);
    EXPECT_TRUE(scene->hints->empty());
    EXPECT_FALSE(scene->hasCellBgs);

    const auto boards =
        std::count_if(layer->getChildren().begin(), layer->getChildren().end(), [](engine::Node* n) {
            return showsPicture(dynamic_cast<engine::Sprite*>(n), "game_board.png") &&
                   n->getPosition() == engine::Vec2(320, 440) && n->getLocalZOrder() == 0;
        });
    EXPECT_EQ(boards, 1);
}

TEST_F(GameSceneSetupTest, ThePauseButtonCallsThePauseHandler) {
    GameScene* scene = startGame(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    // The button is a menu item; a tap on it is claimed by the menu and never reaches the board.
    tap({320, 830});
    EXPECT_EQ(scene->selectedJewel, nullptr);
    // Still at its starting value, so the scene's own touch handling never saw the tap. The
    // selection alone would not prove this, as a tap at this height lies above the board's cells.
    EXPECT_EQ(scene->touchBeganLocation, engine::Vec2(0, 0));
}

TEST_F(GameSceneSetupTest, ATallScreenLiftsTheBoardLayerByHalfTheExtraHeight) {
    GameScene* scene = startGameWithoutWaiting(MODE_CLASSIC, {720, 1280});
    ASSERT_NE(scene, nullptr);
    // The width is fitted to 640, so the height becomes 640 * 1280 / 720 = 1137.8, which is 177.8
    // more than the design height of 960.
    const float extra = 640.0f * 1280 / 720 - 960;
    EXPECT_NEAR(extraSize.height, extra, 1e-3);
    // Half of the extra height, about 88.9, goes below the board, which keeps it centred. Nothing
    // is scaled in this case.
    EXPECT_EQ(scene->boardLayer->getPosition(), engine::Vec2(0, extraSize.height / 2));
    EXPECT_EQ(scene->getScale(), 1);
    // 480 + 88.9 = 568.9 is the middle of the 1137.8 high screen. The background is a child of the
    // scene, not of the board layer, so it needs the shift for itself.
    EXPECT_EQ(background(scene)->getPosition(), engine::Vec2(320, 480 + extraSize.height / 2));
}

TEST_F(GameSceneSetupTest, ATabletShrinksTheWholeSceneLayer) {
    GameScene* scene = startGameWithoutWaiting(MODE_CLASSIC, {768, 1024});
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(isIpad);
    EXPECT_FLOAT_EQ(scene->getScale(), 0.8888889f);
    // Only the scene layer carries the factor. Scaling the board layer as well would shrink the
    // jewels twice.
    EXPECT_EQ(scene->boardLayer->getScale(), 1);
    // The layer shrinks around the screen's centre, and the board with it.
    const engine::Size visible = director().getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    // boardCellCentre answers in screen coordinates, with the scene's scale already applied.
    const engine::Vec2 cell = scene->boardCellCentre(0, 0).value();
    // The centre of cell (0, 0) before scaling: 68 across and 186 up, plus the lift that the board
    // layer gets from the extra height.
    const engine::Vec2 unscaled(68, 186 + extraSize.height / 2);
    // Shrinking about the centre keeps the centre fixed and multiplies the distance from it by
    // 8/9. Multiplying the position itself would pull the board towards the lower left corner.
    EXPECT_NEAR(cell.x, centre.x + (unscaled.x - centre.x) * 0.8888889f, 1e-3);
    EXPECT_NEAR(cell.y, centre.y + (unscaled.y - centre.y) * 0.8888889f, 1e-3);
}

TEST_F(GameSceneSetupTest, TheFourthSceneOfAGameDrawsItsOwnBackground) {
    // Both globals outlive a scene, so they are set here to make the count start at a known point
    // whatever ran before.
    gameBGIdx = 2;
    gameBGCounter = 0;
    for (int scene = 1; scene <= 3; ++scene) {
        SCOPED_TRACE(scene);
        director().reset();
        GameScene* game = startGameWithoutWaiting(MODE_CLASSIC);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(gameBGCounter, scene);
        EXPECT_EQ(gameBGIdx, 2);
        // The index counts from 0 and the file names from 1, so index 2 is game_bg_3.png.
        EXPECT_TRUE(showsPicture(background(game), "game_bg_3.png"));
        EXPECT_EQ(background(game)->getLocalZOrder(), 0);
        EXPECT_EQ(background(game)->getPosition(), engine::Vec2(320, 480));
    }
    // From the fourth on every scene draws; with this seed the draws are not all the same.
    std::vector<int> drawn;
    for (int scene = 4; scene <= 12; ++scene) {
        director().reset();
        GameScene* game = startGameWithoutWaiting(MODE_CLASSIC);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(gameBGCounter, scene);
        // The index is checked before it is used to build the file name; only 0 to 2 have a
        // picture here.
        ASSERT_GE(gameBGIdx, 0);
        ASSERT_LE(gameBGIdx, 2);
        EXPECT_TRUE(showsPicture(background(game), "game_bg_" + std::to_string(gameBGIdx + 1) + ".png"));
        drawn.push_back(gameBGIdx);
    }
    // Fails only if the nine drawn indices are all equal to the first. Repeats are fine, since the
    // draw may pick the current background again.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn.front()), static_cast<long>(drawn.size()));
}

TEST_F(GameSceneSetupTest, EveryLevelStartedCountsForTheGamesAndTheModesAchievement) {
    struct Case {
        int mode;
        const GameServiceId* achievement;
    };
    // Mode 7 is none of the four named modes and must fall through to the achievement that Endless
    // uses.
    for (const Case& c : std::vector<Case>{{MODE_CLASSIC, &ACH_22},
                                           {MODE_ARCADE, &ACH_23},
                                           {MODE_TIME_ATTACK, &ACH_24},
                                           {MODE_ENDLESS, &ACH_25},
                                           {7, &ACH_25}}) {
        SCOPED_TRACE(c.mode);
        director().reset();
        // Cleared after the reset, so that anything the previous scene asked of the host while
        // being destroyed is dropped too.
        HostBridge::clearJournal();
        ASSERT_NE(startGameWithoutWaiting(c.mode), nullptr);
        // The comparison covers order and number: first the achievement for every game, then the
        // mode's, and no third.
        EXPECT_EQ(increasedAchievements(),
                  (std::vector<std::string>{ACH_26.value(), c.achievement->value()}));
        EXPECT_EQ(callsTo("showBannerAd"), 1);
    }
    // Were the two ids equal, the lists above could not tell the common achievement from the
    // mode's.
    EXPECT_NE(ACH_26.value(), ACH_22.value());
}

TEST_F(GameSceneSetupTest, WithMusicOnTheGameTuneReplacesWhatWasPlaying) {
    isMusicOn = true;
    // The menu tune is started first so that there is something to replace; the flag is set before
    // the scene because the choice is made during its creation.
    engine::SoundEngine::shared().playBackgroundMusic("menu_bg.ogg", true);
    ASSERT_NE(startGameWithoutWaiting(MODE_CLASSIC), nullptr);
    EXPECT_EQ(engine::SoundEngine::shared().currentMusic(), "game_bg.ogg");
}

TEST_F(GameSceneSetupTest, WithMusicOffTheSceneLeavesTheMusicAlone) {
    isMusicOn = false;
    // A tune is playing on purpose: the scene must neither start its own nor stop this one.
    engine::SoundEngine::shared().playBackgroundMusic("menu_bg.ogg", true);
    ASSERT_NE(startGameWithoutWaiting(MODE_CLASSIC), nullptr);
    EXPECT_EQ(engine::SoundEngine::shared().currentMusic(), "menu_bg.ogg");
}

TEST_F(GameSceneSetupTest, TheSceneListensToTheAdNetworkOnlyWhileItLives) {
    CoreAdNetwork* ads = CoreAdNetwork::sharedObject();
    GameScene* scene = startGameWithoutWaiting(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    // The cast gives the address of the scene's delegate part, which is what the network stores
    // and which may differ from the address of the scene itself.
    EXPECT_EQ(ads->getDelegate(), static_cast<CoreAdNetworkDelegate*>(scene));

    // A destroyed scene is never reached: the registration goes with it.
    director().reset();
    // The network keeps a plain pointer, so one left behind here would point at a destroyed scene.
    EXPECT_EQ(ads->getDelegate(), nullptr);

    // A scene destroyed after another listener registered leaves that listener in place.
    struct OtherListener final : CoreAdNetworkDelegate {};
    OtherListener other;
    ASSERT_NE(startGameWithoutWaiting(MODE_CLASSIC), nullptr);
    // Registered while the scene still lives, so the scene is no longer the current delegate when
    // it is destroyed. It may remove only its own registration.
    ads->setDelegate(&other);
    director().reset();
    EXPECT_EQ(ads->getDelegate(), &other);
    // The listener is a local variable and the network is shared, so the pointer is taken back
    // before the test returns and the listener ends.
    ads->setDelegate(nullptr);
}

TEST_F(GameSceneSetupTest, ASceneReplacedByTheNextLevelHandsTheAdNetworkOver) {
    ASSERT_NE(startGameWithoutWaiting(MODE_CLASSIC), nullptr);
    // The next scene is created before replaceScene is even called, so for a while both exist. If
    // the old scene cleared the delegate without checking that it was still the current one, the
    // new scene would lose its registration.
    director().replaceScene(GameScene::scene());
    step();
    GameScene* next = game();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(CoreAdNetwork::sharedObject()->getDelegate(), static_cast<CoreAdNetworkDelegate*>(next));
}

TEST_F(GameSceneSetupTest, ArcadeLevelOneHasTwentyFourSingleBackgroundsInADiamond) {
    GameScene* scene = startGameWithoutWaiting(MODE_ARCADE);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->hasCellBgs);
    nlohmann::json dump;
    scene->addToStateDump(dump);
    // One digit for each cell, 0 where there is no background and otherwise the sprite's tag. The
    // rows hold 0, 2, 4, 6, 6, 4, 2 and 0 cells, which makes the 24 counted below.
    EXPECT_EQ(dump["game"]["cellBgs"],
              nlohmann::json::array({"00000000", "00011000", "00111100", "01111110", "01111110", "00111100",
                                     "00011000", "00000000"}));
    int count = 0;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            engine::Sprite* cell =
                scene->cellBgs[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            // A cell without a background is a null pointer, not a hidden sprite.
            if (cell == nullptr) continue;
            ++count;
            EXPECT_EQ(cell->getTag(), 1);
            EXPECT_TRUE(showsFrame(cell, "cell_bg1.png"));
            EXPECT_EQ(cell->getParent(), scene->boardLayer);
            // Order 1 lies between the board picture at 0 and the jewels at 2.
            EXPECT_EQ(cell->getLocalZOrder(), 1);
            EXPECT_EQ(cell->getPosition(), engine::Vec2(cellX(col), cellY(row)));
        }
    }
    EXPECT_EQ(count, 24);

    // The level is complete once every background is gone.
    EXPECT_FALSE(scene->areCellBgsCleared());
    // Only the array is emptied; the sprites remain children of the layer. The answer must
    // therefore come from the array, so code that removes a background has to null its entry as
    // well.
    for (auto& row : scene->cellBgs) {
        for (engine::Sprite*& cell : row) cell = nullptr;
    }
    EXPECT_TRUE(scene->areCellBgsCleared());
}

TEST_F(GameSceneSetupTest, ArcadeLevelsAboveSixteenReuseTheSixteenthLayout) {
    struct Case {
        int level;
        std::vector<std::string> rows;
    };
    // Named once because levels 16 and 20 must give the same rows.
    const std::vector<std::string> sixteen = {"33333333", "33333333", "33322333", "33211233",
                                              "33211233", "33322333", "33333333", "33333333"};
    // Level 7 differs when its rows are reversed or exchanged with its columns, so a mix-up of
    // either kind shows here, which the symmetric layout of level 16 would hide.
    const std::vector<Case> cases = {
        {7, {"00011000", "00111100", "01111110", "11222211", "11222211", "11111111", "02200220", "02200220"}},
        {14,
         {"00233321", "02003332", "20003333", "30033333", "33333003", "33330002", "23330020", "12333200"}},
        {16, sixteen},
        {20, sixteen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        director().reset();
        saveGame("ARCADE", c.level, 0);
        GameScene* scene = startGameWithoutWaiting(MODE_ARCADE);
        ASSERT_NE(scene, nullptr);
        nlohmann::json dump;
        scene->addToStateDump(dump);
        EXPECT_EQ(dump["game"]["cellBgs"].get<std::vector<std::string>>(), c.rows);
        for (const auto& row : scene->cellBgs) {
            for (const engine::Sprite* cell : row) {
                if (cell == nullptr) continue;
                // The tag chooses the picture, so a cell printed as 3 must show cell_bg3.png. Tag
                // and frame have to be changed together.
                EXPECT_TRUE(showsFrame(cell, "cell_bg" + std::to_string(cell->getTag()) + ".png"));
            }
        }
    }
}

TEST_F(GameSceneSetupTest, OnlyArcadeHasCellBackgrounds) {
    for (int mode : {MODE_CLASSIC, MODE_TIME_ATTACK, MODE_ENDLESS}) {
        SCOPED_TRACE(mode);
        director().reset();
        GameScene* scene = startGameWithoutWaiting(mode);
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->hasCellBgs);
        // False even though the array holds nothing to clear. If it were true, these modes would
        // look as if their level were complete from the start.
        EXPECT_FALSE(scene->areCellBgsCleared()) << "a board without backgrounds has none to clear";
        nlohmann::json dump;
        scene->addToStateDump(dump);
        // The key is left out altogether, not written as null or as rows of zeros, so a reader of
        // the dump must test for it first.
        EXPECT_FALSE(dump["game"].contains("cellBgs"));
    }
}

}  // namespace
}  // namespace boardtest
