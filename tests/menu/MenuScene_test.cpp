// The main menu's creation, stepped headless: what its set-up tells the services, the screen with its
// entrances on a design-size and a tall screen, the reveal of the bottom row with the run's one
// sign-in, the best scores sent to the leaderboards, and the tablet scale.

#include "menu/MenuScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/services/Analytics.h"
#include "engine/services/SoundEngine.h"
#include "platform/CoreMultiplayer.h"
#include "platform/CoreMultiplayerDelegate.h"
#include "platform/GameServiceIds.h"
#include "promotion/CrossPromotionManager.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuFixture;

// Starts menus through the shared fixture and moves time only by stepping frames, so each check
// reads a known moment. Globals such as onStart and isMusicOn, and the store's scores, are set
// before startMenu, because checks made right after it already depend on them. Results are then
// read from three places: the menu's own nodes, the service singletons, and the calls kept by the
// host. The single-screen tests use this class, while MenuScreen repeats the entrance test for
// each frame size.
class MenuSceneTest : public MenuFixture {};

// It overrides nothing, so any event sent to it falls to the base class; only its address matters
// to the test.
class SomeGameServicesListener final : public CoreMultiplayerDelegate {};

// Finds a picture by texture identity, which relies on the shared cache giving the same texture
// object for the same file name. Only direct children are searched, the first match wins, and the
// result is null when none matches.
const engine::Sprite* pictureAt(const MenuScene& menu, const std::string& file) {
    const engine::Texture* texture = engine::TextureCache::shared().addImage(file);
    for (const engine::Node* child : menu.getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        // The texture check matters: without it, a sprite that has no texture would match a file
        // that failed to load.
        if (sprite != nullptr && texture != nullptr && sprite->getTexture() == texture) return sprite;
    }
    return nullptr;
}

TEST_F(MenuSceneTest, ItsSetUpTellsTheServicesItIsOnScreen) {
    SomeGameServicesListener listener;
    // A listener is registered before the menu exists, so that the null delegate found later shows
    // that starting the menu removed it.
    CoreMultiplayer::sharedObject()->setDelegate(&listener);
    MenuScene* menu = startMenu();
    ASSERT_NE(menu, nullptr);

    const std::vector<engine::AnalyticsRecord> analytics = engine::Analytics::shared().record();
    // The assertion stops the test here when the count is wrong, because the next lines index the
    // first record.
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].kind, engine::AnalyticsRecord::Kind::ScreenView);
    EXPECT_EQ(analytics[0].name, "Menu");
    // The record keeps the view after it is sent while the queue empties: one recorded, none
    // waiting.
    EXPECT_EQ(engine::Analytics::shared().queuedCount(), 0u) << "the view is dispatched";

    EXPECT_EQ(CoreMultiplayer::sharedObject()->getDelegate(), nullptr);
    EXPECT_EQ(host->callsTo("showBannerAd").size(), 1u);
    EXPECT_EQ(CrossPromotionManager::getInstance()->getDelegate(), menu);
    EXPECT_EQ(engine::SoundEngine::shared().currentMusic(), "menu_bg.ogg");
    EXPECT_TRUE(menu->isKeypadEnabled());
    EXPECT_FALSE(menu->popupShowing());
    EXPECT_FALSE(menu->exitAdShowing());
}

TEST_F(MenuSceneTest, WithMusicOffTheMenuPlaysNone) {
    // Set before startMenu, since the menu picks its music while it is being set up.
    isMusicOn = false;
    ASSERT_NE(startMenu(), nullptr);
    EXPECT_EQ(engine::SoundEngine::shared().currentMusic(), "");
}

TEST_F(MenuSceneTest, AMenuThatHasGoneIsNoLongerTheCrossPromotionsListener) {
    ASSERT_NE(startMenu(), nullptr);
    director().replaceScene(engine::Scene::create());
    // The director changes scenes as it steps, so the old menu needs frames to go away. If it
    // stayed registered after that, the manager would hold a pointer to a destroyed scene.
    step(2);
    EXPECT_EQ(CrossPromotionManager::getInstance()->getDelegate(), nullptr);
}

// The name is both the test's suffix and the value that selects the "Tall" number check below, so
// renaming that case would silently skip the check. GoogleTest accepts only letters, digits and
// underscores in such a suffix.
struct ScreenCase {
    const char* name;
    engine::Size frame;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name in failures in
// place of the struct's raw bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

class MenuScreen : public MenuFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MenuScreen, EveryElementArrivesWhereTheDesignPlacesIt) {
    MenuScene* menu = startMenu(GetParam().frame);
    ASSERT_NE(menu, nullptr);
    // extraSize holds the height beyond 960 once the frame is scaled to a width of 640. For 720 by
    // 1280 that is 1280 * 640 / 720 = 1137.8, so 177.8 extra and a half of 88.9; for 640 by 960 it
    // is 0. It is read after startMenu, which is given the frame.
    const float half = extraSize.height / 2;
    if (std::string(GetParam().name) == "Tall") {
        EXPECT_NEAR(half, 88.9f, 0.05f);
    }

    const engine::Sprite* background = pictureAt(*menu, "game_bg_1.png");
    ASSERT_NE(background, nullptr);
    // The background stays centred: 480 is the middle of the design height, and on the tall screen
    // 480 + 88.9 = 568.9 is the middle of 1137.8.
    EXPECT_EQ(background->getPosition(), engine::Vec2(320, half + 480));
    EXPECT_EQ(background->getLocalZOrder(), 0);
    const engine::Sprite* title = pictureAt(*menu, "menu_title.png");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getLocalZOrder(), 1);

    const float modeY[] = {500, 390, 280, 170};
    // The delays are 0.15 s apart and each slide takes 0.3 s, so the last button lands at 0.9 +
    // 0.3 = 1.2 s.
    const double modeDelay[] = {0.45, 0.6, 0.75, 0.9};
    for (int mode = 0; mode < 4; ++mode) {
        // One screen width to the left of the final 320, so every mode button starts out of view.
        EXPECT_EQ(menu->modeButton(mode)->getPositionX(), -320) << mode;
    }

    // Frame by frame: each mode button waits for its delay, then slides 640 to the right in 0.3 s.
    for (int frame = 1; frame <= menutest::kSettleFrames; ++frame) {
        step();
        // Time is computed from the frame number, not summed, so rounding errors do not build up
        // over the run.
        const double t = frame * menutest::kFrame;
        for (int mode = 0; mode < 4; ++mode) {
            const engine::MenuItem* button = menu->modeButton(mode);
            // The height is checked in each frame, waiting and sliding included: the entrance is
            // purely horizontal.
            EXPECT_EQ(button->getPositionY(), half + modeY[mode]);
            // The small margin leaves a frame that falls on the boundary unchecked. With 60 frames
            // a second, the first button must hold still through frame 26, may be anywhere in
            // frames 27 to 45, and must have arrived from frame 46.
            if (t < modeDelay[mode] - 1e-6) {
                EXPECT_EQ(button->getPositionX(), -320) << mode << " at " << t;
            }
            if (t > modeDelay[mode] + 0.3 + 1e-6) {
                EXPECT_EQ(button->getPositionX(), 320) << mode << " at " << t;
            }
        }
        // Only the title's final place is checked, from the first frame after 0.4 s, which is
        // frame 25.
        if (t > 0.4 + 1e-6) {
            EXPECT_EQ(title->getPosition(), engine::Vec2(320, half + 700));
        }
    }

    // The bottom row rises by a quarter of the extra height, where the rest of the menu rises by
    // half: 50 on the design screen, 44.4 + 50 = 94.4 on the tall one.
    const float rowY = extraSize.height / 4 + 50;
    struct RowButton {
        engine::MenuItem* item;
        float x;
    };
    // The on and off buttons of a toggle share one spot, so visibility alone decides which of them
    // the player sees.
    for (const RowButton& b : std::vector<RowButton>{{menu->getMusicOnItem(), 70},
                                                     {menu->getMusicOffItem(), 70},
                                                     {menu->getSoundOnItem(), 170},
                                                     {menu->getSoundOffItem(), 170}}) {
        EXPECT_EQ(b.item->getPosition(), engine::Vec2(b.x, rowY));
    }
    std::vector<std::pair<float, std::string>> others;
    for (engine::MenuItem* item : mainMenuButtons()) {
        // An empty answer means the item shows none of these four pictures, as with the mode
        // buttons and the toggles, and it is passed over.
        const std::string frame = menutest::buttonFrame(
            *item,
            {"menu_achievement_on.png", "menu_leaderboard_on.png", "menu_help_on.png", "menu_more_on.png"});
        if (!frame.empty()) {
            EXPECT_EQ(item->getPositionY(), rowY) << frame;
            EXPECT_TRUE(item->isVisible()) << frame;
            others.emplace_back(item->getPositionX(), frame);
        }
    }
    // The whole list is compared, so a missing, doubled or reordered button fails as surely as a
    // misplaced one.
    EXPECT_EQ(others, (std::vector<std::pair<float, std::string>>{{270, "menu_achievement_on.png"},
                                                                  {370, "menu_leaderboard_on.png"},
                                                                  {470, "menu_help_on.png"},
                                                                  {570, "menu_more_on.png"}}));
}

std::string screenName(const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; }

// The design size has no extra height and pins the plain numbers; the tall one pins how they
// shift.
INSTANTIATE_TEST_SUITE_P(Screens, MenuScreen,
                         ::testing::Values(ScreenCase{"Design", {640, 960}}, ScreenCase{"Tall", {720, 1280}}),
                         screenName);

TEST_F(MenuSceneTest, TheBottomRowShowsAfterOnePointTwoSecondsAndTheRunSignsInOnceFromTheFirstMenu) {
    // onStart marks the first menu of a run; the test sets it itself because it is a global that
    // an earlier menu may have cleared.
    onStart = true;
    MenuScene* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<engine::MenuItem*> row;
    for (engine::MenuItem* item : mainMenuButtons()) {
        // The row is picked out by height, because its buttons are still hidden and visibility
        // cannot identify them.
        if (item->getPositionY() == bottomRow(0).y) row.push_back(item);
    }
    // Two buttons for each of the two toggles, plus the four others.
    ASSERT_EQ(row.size(), 8u);

    // The reveal's delay starts in the menu's first frame and ends 1.2 s (72 frames) later.
    step(70);
    for (const engine::MenuItem* item : row) EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(host->callsTo("signInGGS").empty());
    EXPECT_TRUE(onStart);
    step(2);
    EXPECT_EQ(host->callsTo("signInGGS").size(), 1u);
    // Clearing the flag together with the sign-in is what keeps later menus from asking again.
    EXPECT_FALSE(onStart);
    int shown = 0;
    for (const engine::MenuItem* item : row) shown += item->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 6) << "one button of each toggle and the four others";

    // A later menu (after a game) reveals its row the same way and asks for nothing.
    ASSERT_NE(startMenu(), nullptr);
    // The second menu must run past its own reveal, or a repeated sign-in would not have happened
    // yet. The host's record still covers both menus, so the count stays at 1.
    settle();
    EXPECT_EQ(host->callsTo("signInGGS").size(), 1u);
}

TEST_F(MenuSceneTest, ExactlyOneButtonOfEachToggleShowsTheStateItIsIn) {
    for (bool sound : {true, false}) {
        for (bool music : {true, false}) {
            SCOPED_TRACE(std::string("sound ") + (sound ? "on" : "off") + ", music " +
                         (music ? "on" : "off"));
            isSoundOn = sound;
            isMusicOn = music;
            MenuScene* menu = startMenu();
            ASSERT_NE(menu, nullptr);
            // Before the reveal both buttons of a toggle are hidden, so the comparison means
            // something only once the menu has settled.
            settle();
            EXPECT_EQ(menu->getSoundOnItem()->isVisible(), sound);
            EXPECT_EQ(menu->getSoundOffItem()->isVisible(), !sound);
            EXPECT_EQ(menu->getMusicOnItem()->isVisible(), music);
            EXPECT_EQ(menu->getMusicOffItem()->isVisible(), !music);
            // Two more seconds, in which a late action that showed the whole row would bring the
            // hidden button back.
            step(120);
            EXPECT_EQ(menu->getSoundOffItem()->isVisible(), !sound) << "the hidden one stays hidden";
            EXPECT_EQ(menu->getMusicOffItem()->isVisible(), !music);
        }
    }
}

TEST_F(MenuSceneTest, EachModesBestScoreGoesToItsLeaderboardWhenThereIsOne) {
    // Classic: the saved game beats the best; Arcade: the best beats the saved game; Time Attack has
    // nothing; Endless counts its best alone, never the saved score.
    store().setInt("GLINTMERE_CLASSIC_BEST_SCORES", 100);
    store().setInt("GLINTMERE_CLASSIC_SAVED_SCORES", 250);
    store().setInt("GLINTMERE_ARCADE_BEST_SCORES", 900);
    store().setInt("GLINTMERE_ARCADE_SAVED_SCORES", 40);
    store().setInt("GLINTMERE_ENDLESS_SAVED_SCORES", 300);
    ASSERT_NE(startMenu(), nullptr);

    std::vector<std::pair<std::string, std::int64_t>> submitted;
    for (const HostCall& call : host->callsTo("submitScore")) {
        ASSERT_EQ(call.args.size(), 2u);
        // A missing identifier becomes an empty text and fails the comparison below, while an
        // argument of another type makes std::get throw.
        submitted.emplace_back(std::get<std::optional<std::string>>(call.args[0]).value_or(""),
                               std::get<std::int64_t>(call.args[1]));
    }
    EXPECT_EQ(submitted, (std::vector<std::pair<std::string, std::int64_t>>{
                             {LEADERBOARD_CLASSIC.value(), 250}, {LEADERBOARD_ARCADE.value(), 900}}));

    // Only the recorded calls are dropped. The store keeps its scores, so Classic and Arcade are
    // submitted again by the second menu.
    host->clear();
    // Time Attack gets a saved score and no best, which is enough for a submission; Endless needs
    // the best set on the next line.
    store().setInt("GLINTMERE_TIME_ATTACK_SAVED_SCORES", 70);
    store().setInt("GLINTMERE_ENDLESS_BEST_SCORES", 500);
    ASSERT_NE(startMenu(), nullptr);
    std::vector<std::string> boards;
    for (const HostCall& call : host->callsTo("submitScore"))
        boards.push_back(std::get<std::optional<std::string>>(call.args[0]).value_or(""));
    EXPECT_EQ(boards,
              (std::vector<std::string>{LEADERBOARD_CLASSIC.value(), LEADERBOARD_ARCADE.value(),
                                        LEADERBOARD_TIME_ATTACK.value(), LEADERBOARD_ENDLESS.value()}))
        << "in the order of the modes";
}

TEST_F(MenuSceneTest, OnATabletTheWholeMenuShrinksToEightNinthsAndIsTappedWhereItIsDrawn) {
    MenuScene* menu = startMenu({768, 1024});
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(isIpad);
    // At a width of 640, a 768 by 1024 frame is 853.3 high, and 853.3 / 960 is 8/9.
    EXPECT_FLOAT_EQ(menu->getScale(), 0.8888889f);
    settle();
    // This is the design position of the fourth mode button. It arrives last, so the menu is
    // settled first, and the tap lands only if touches follow the same scale as the drawing.
    tap(at(320, 170));
    EXPECT_TRUE(director().getNextScene() != nullptr) << "the Endless button starts a game";
}

}  // namespace
