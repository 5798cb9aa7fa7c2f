// The main menu's buttons, tapped where they are drawn: none works under a popup or the exit
// advertisement; the modes open their popup or start Endless; the toggles store their switch; the
// game services and the developer's page are reached through the host.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Modes.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/services/SoundEngine.h"
#include "platform/AccountConfig.h"
#include "platform/NativeUtils.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuFixture;
using menutest::StoredEntries;
using menutest::StoredValue;

// The class name is written with slashes, as JNI expects it. Host calls are compared whole, so it
// must match the menu's own call exactly.
constexpr const char* kServicesClass = "com/kestrilo/core/multiplayer/CoreMultiplayerActivity";

class MenuButtonsTest : public MenuFixture {};

// A point of the screen on `button` and on no other button shown, or nothing when it is covered.
std::optional<engine::Vec2> uncoveredPointOf(const engine::MenuItem& button,
                                             const std::vector<engine::MenuItem*>& others) {
    // Tries up to 15 points inside the button, its centre first, and returns the first free one.
    // Points are fractions of the content size turned into world space, so the position and scale
    // of the button's parents are taken into account.
    const engine::Size size = button.getContentSize();
    for (float fx : {0.5f, 0.15f, 0.85f, 0.3f, 0.7f}) {
        for (float fy : {0.5f, 0.2f, 0.8f}) {
            const engine::Vec2 point = button.convertToWorldSpace({size.width * fx, size.height * fy});
            bool covered = false;
            for (const engine::MenuItem* other : others) {
                // A hidden button, or one whose direct parent is hidden, covers nothing. The point
                // goes into the other button's own space, where its rect is tested.
                const bool shown = other->isVisible() && other->getParent()->isVisible();
                covered = covered || (shown && other->rect().containsPoint(other->convertToNodeSpace(point)));
            }
            if (!covered) return point;
        }
    }
    return std::nullopt;
}

// Declared ahead because the table entry takes the fixture as an argument while the fixture is
// itself parameterised by the entry.
class UnderAPopup;

// One way to bring up a popup over a running, settled menu. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct OpenPopup {
    const char* name;
    std::function<void(UnderAPopup&)> open;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the bytes of the struct.
void PrintTo(const OpenPopup& popup, std::ostream* out) { *out << popup.name; }

// The openers are lambdas outside the class and could not reach the fixture's protected members,
// so the using-declarations below make the needed ones public.
class UnderAPopup : public MenuFixture, public ::testing::WithParamInterface<OpenPopup> {
public:
    void open() { GetParam().open(*this); }
    // For the openers of the table.
    using MenuFixture::at;
    using MenuFixture::back;
    using MenuFixture::bottomRow;
    using MenuFixture::openExitAd;
    using MenuFixture::step;
    using MenuFixture::store;
    using MenuFixture::tap;
};

TEST_P(UnderAPopup, NoButtonOfTheMainMenuDoesAnythingNotEvenTheClick) {
    // Gives the popup opened at (320, 500) a Classic game to continue, and the NewGameConfirmation
    // opener a game to be asked about.
    store().setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 3);
    MenuScene* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    settle();
    open();
    // The popup's buttons must be at full size, otherwise the search for uncovered points would
    // work with smaller ones and pick points that are covered later.
    step(menutest::kScaleInFrames);
    ASSERT_TRUE(menu->popupShowing());
    const MenuPopup popup = menu->shownPopup();
    const bool exitAd = menu->exitAdShowing();
    // The state is noted only after the popup is open, because opening it may itself change the
    // mode or the stored entries. The records are cleared last, which drops the opening click.
    const StoredEntries stored = onDisk();
    const int mode = selectedMode;
    clearRecords();

    int tapped = 0;
    for (engine::MenuItem* button : mainMenuButtons()) {
        if (!button->isVisible()) continue;
        const std::optional<engine::Vec2> point = uncoveredPointOf(*button, otherButtons());
        // A button wholly under the popup's buttons is skipped, since a tap there would rightly
        // reach the popup.
        if (!point) continue;
        ++tapped;
        const bool shown = button->isVisible();
        // The point is already in world space, so tapScreen is used; tap would convert it a second
        // time. The visibility check afterwards would notice a music or sound toggle that had
        // swapped its pictures.
        tapScreen(*point);
        EXPECT_EQ(button->isVisible(), shown);
    }
    // Guards against a test that passes because hardly anything was tapped.
    EXPECT_GE(tapped, 6) << "most of the main menu lies outside the popup's buttons";
    EXPECT_EQ(menu->shownPopup(), popup);
    EXPECT_EQ(menu->exitAdShowing(), exitAd);
    EXPECT_TRUE(menu->popupShowing());
    EXPECT_EQ(selectedMode, mode);
    EXPECT_EQ(onDisk(), stored);
    EXPECT_EQ(effects(), std::vector<std::string>{});
    EXPECT_EQ(host->calls(), std::vector<HostCall>{});
    // A started game would show here as a scene waiting to replace the menu.
    EXPECT_EQ(director().getNextScene(), nullptr);
    EXPECT_TRUE(isSoundOn && isMusicOn);
}

std::string popupName(const ::testing::TestParamInfo<OpenPopup>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Popups, UnderAPopup,
    ::testing::Values(
        OpenPopup{"Continue", [](UnderAPopup& fixture) { fixture.tap(UnderAPopup::at(320, 500)); }},
        OpenPopup{"NewGameConfirmation",
                  [](UnderAPopup& fixture) {
                      fixture.tap(UnderAPopup::at(320, 500));
                      // New Game can be hit at its final place only after the first popup has
                      // scaled in.
                      UnderAPopup::step(menutest::kScaleInFrames);
                      fixture.tap(UnderAPopup::at(320, 450));
                  }},
        OpenPopup{"Rate",
                  [](UnderAPopup&) {
                      // The last entry of the table uses the same back key for the advertisement;
                      // here the stored value goes in just before the key is pressed.
                      UnderAPopup::store().setInt("GLINTMERE_RATE_SETTING_KEY", 3);
                      UnderAPopup::back();
                  }},
        OpenPopup{"Help", [](UnderAPopup& fixture) { fixture.tap(UnderAPopup::bottomRow(470)); }},
        OpenPopup{"ExitAdvertisement", [](UnderAPopup& fixture) { fixture.openExitAd(); }}),
    popupName);

TEST_F(MenuButtonsTest, ClassicArcadeAndTimeAttackOpenTheirOwnPopupAndClick) {
    struct ModeCase {
        int mode;
        float y;
        const char* title;
    };
    for (const ModeCase& c : {ModeCase{MODE_CLASSIC, 500, "menu_title_classic.png"},
                              ModeCase{MODE_ARCADE, 390, "menu_title_arcade.png"},
                              ModeCase{MODE_TIME_ATTACK, 280, "menu_title_time_attack.png"}}) {
        SCOPED_TRACE(c.title);
        // Starting from Endless, which is none of the three cases, proves that the tap itself sets
        // the mode.
        selectedMode = MODE_ENDLESS;
        MenuScene* menu = startMenu();
        ASSERT_NE(menu, nullptr);
        settle();
        clearRecords();
        tap(at(320, c.y));
        EXPECT_EQ(selectedMode, c.mode);
        EXPECT_EQ(menu->shownPopup(), MenuPopup::Continue);
        EXPECT_EQ(effects(), std::vector<std::string>{"click"});
        ASSERT_NE(menu->getPopupLayer(), nullptr);
        std::string title;
        // The last child of the popup layer holds the content. Its sprites are compared with the
        // three title frames, and sprites that show none of them are passed over. Without a match
        // the title stays empty and the comparison below fails.
        for (engine::Node* node : menu->getPopupLayer()->getChildren().back()->getChildren()) {
            if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
                const std::string shown = menutest::frameShown(
                    *sprite,
                    {"menu_title_classic.png", "menu_title_arcade.png", "menu_title_time_attack.png"});
                if (!shown.empty()) title = shown;
            }
        }
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(director().getNextScene(), nullptr);
    }
}

TEST_F(MenuButtonsTest, EndlessCountsItsSavedGameForTheBestResultClearsItAndStartsAtOnce) {
    // The two values are judged separately: the saved score 800 beats the best 500 and replaces
    // it, while the saved level 2 does not beat the best 4, which stays. The saved game then goes
    // back to score 0 and level 1.
    store().setInt("GLINTMERE_ENDLESS_BEST_SCORES", 500);
    store().setInt("GLINTMERE_ENDLESS_SAVED_SCORES", 800);
    store().setInt("GLINTMERE_ENDLESS_BEST_LEVEL", 4);
    store().setInt("GLINTMERE_ENDLESS_SAVED_LEVEL", 2);
    // onDisk reads the file and not the shared store, so the starting values are written out
    // first.
    ASSERT_TRUE(store().flush());
    // 7 lies outside the range 0 to 2 checked below, so an index left untouched would be noticed.
    // The counter of 5 does the same: it must end at 1, not at 6.
    gameBGIdx = 7;
    gameBGCounter = 5;
    ASSERT_NE(startMenu(), nullptr);
    settle();
    clearRecords();

    tap(at(320, 170));
    EXPECT_EQ(selectedMode, MODE_ENDLESS);
    StoredEntries disk = onDisk();
    EXPECT_EQ(disk["GLINTMERE_ENDLESS_BEST_SCORES"], StoredValue(800));
    EXPECT_EQ(disk["GLINTMERE_ENDLESS_BEST_LEVEL"], StoredValue(4));
    EXPECT_EQ(disk["GLINTMERE_ENDLESS_SAVED_SCORES"], StoredValue(0));
    EXPECT_EQ(disk["GLINTMERE_ENDLESS_SAVED_LEVEL"], StoredValue(1));
    EXPECT_EQ(effects(), std::vector<std::string>{"click"});
    // playGame draws the background anew for a fresh run of game scenes; the game scene counts itself.
    EXPECT_GE(gameBGIdx, 0);
    EXPECT_LE(gameBGIdx, 2);
    // The tap only asks for the new scene; another frame lets the director put it in place.
    step();
    EXPECT_TRUE(gameIsRunning());
    EXPECT_EQ(gameBGCounter, 1);
}

TEST_F(MenuButtonsTest, TheMusicToggleStoresItsSwitchAndStopsOrStartsTheMenuMusic) {
    MenuScene* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    settle();
    clearRecords();

    tap(bottomRow(70));
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(menu->getMusicOnItem()->isVisible());
    EXPECT_TRUE(menu->getMusicOffItem()->isVisible());
    EXPECT_EQ(onDisk()["GLINTMERE_MUSIC_SETTING_KEY"], StoredValue(false));
    // An empty name means that no music is current.
    EXPECT_EQ(engine::SoundEngine::shared().currentMusic(), "");
    EXPECT_EQ(effects(), std::vector<std::string>{"click"});

    // The on and off items share one place, so a second tap at the same point undoes the first.
    // The records are not cleared in between, which is why two clicks are expected at the end.
    tap(bottomRow(70));
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(menu->getMusicOnItem()->isVisible());
    EXPECT_FALSE(menu->getMusicOffItem()->isVisible());
    EXPECT_EQ(onDisk()["GLINTMERE_MUSIC_SETTING_KEY"], StoredValue(true));
    EXPECT_EQ(engine::SoundEngine::shared().currentMusic(), "menu_bg.ogg");
    EXPECT_EQ(effects(), (std::vector<std::string>{"click", "click"}));
}

TEST_F(MenuButtonsTest, TurningSoundOffPlaysNoClickAndTurningItOnPlaysOne) {
    MenuScene* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    settle();
    clearRecords();

    // The click obeys the switch as it stands after the change: turning sound off is silent,
    // turning it on is heard. The single click expected at the end therefore belongs to the second
    // tap.
    tap(bottomRow(170));
    EXPECT_FALSE(isSoundOn);
    EXPECT_FALSE(menu->getSoundOnItem()->isVisible());
    EXPECT_TRUE(menu->getSoundOffItem()->isVisible());
    EXPECT_EQ(onDisk()["GLINTMERE_SOUND_SETTING_KEY"], StoredValue(false));
    EXPECT_EQ(effects(), std::vector<std::string>{});

    tap(bottomRow(170));
    EXPECT_TRUE(isSoundOn);
    EXPECT_TRUE(menu->getSoundOnItem()->isVisible());
    EXPECT_FALSE(menu->getSoundOffItem()->isVisible());
    EXPECT_EQ(onDisk()["GLINTMERE_SOUND_SETTING_KEY"], StoredValue(true));
    EXPECT_EQ(effects(), std::vector<std::string>{"click"});
}

TEST_F(MenuButtonsTest, AchievementsLeaderboardsAndMoreGamesGoToTheHost) {
    struct ServiceCase {
        float x;
        HostCall expected;
    };
    // The expected address comes from the configuration and is not written out here. It must not
    // be empty, or a call with no address at all would pass.
    const std::string developerPage = accountConfig().getString("DEVELOPER_STORE_URL", "");
    ASSERT_FALSE(developerPage.empty());
    for (const ServiceCase& c :
         {ServiceCase{270, {kServicesClass, "showAchievements", "()V", {}}},
          ServiceCase{370, {kServicesClass, "showLeaderboards", "()V", {}}},
          ServiceCase{
              570,
              {NativeUtils::kActivityClass, "openURL", "(Ljava/lang/String;)V", {HostArg(developerPage)}}}}) {
        SCOPED_TRACE(c.expected.method);
        ASSERT_NE(startMenu(), nullptr);
        settle();
        clearRecords();
        tap(bottomRow(c.x));
        // Comparing the whole list also rules out a second call to the host.
        EXPECT_EQ(host->calls(), std::vector<HostCall>{c.expected});
        EXPECT_EQ(effects(), std::vector<std::string>{"click"});
    }
}

TEST_F(MenuButtonsTest, WithSoundOffTheButtonsWorkSilently) {
    isSoundOn = false;
    MenuScene* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    settle();
    clearRecords();
    // The popup must still open, so the switch silences the click without blocking the button's
    // action.
    tap(at(320, 390));
    EXPECT_EQ(menu->shownPopup(), MenuPopup::Continue);
    EXPECT_EQ(effects(), std::vector<std::string>{});
}

}  // namespace
