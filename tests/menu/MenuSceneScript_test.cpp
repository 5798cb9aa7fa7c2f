// The menu for the launcher: its `menu` part of the state dump in every state, and the built-in
// player finding its way from any of them into a game of the selected mode.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Globals.h"
#include "app/Modes.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuFixture;
using menutest::StoredEntries;

class MenuSceneScriptTest : public MenuFixture {
protected:
    // Needs a running menu. It starts from an empty object, so the result holds only what the menu
    // itself adds.
    [[nodiscard]] nlohmann::json dumped() const {
        nlohmann::json dump = nlohmann::json::object();
        menu()->addToStateDump(dump);
        return dump["menu"];
    }
};

TEST_F(MenuSceneScriptTest, TheDumpNamesThePopupOpenAndWhatItShows) {
    // A saved Arcade level and no Classic one let the same popup be dumped with and without its
    // Continue button.
    store().setInt("GLINTMERE_ARCADE_SAVED_LEVEL", 2);
    store().setInt("GLINTMERE_RATE_PERIOD_SETTING_KEY", 1);
    ASSERT_NE(startMenu(), nullptr);
    settle();
    // The help page is 0 until the help is opened for the first time; null stands for "no popup"
    // and "no Continue button".
    const nlohmann::json bare = {{"isPopupShowing", false},
                                 {"isExitAdShowing", false},
                                 {"popup", nullptr},
                                 {"helpPage", 0},
                                 {"continueVisible", nullptr}};
    EXPECT_EQ(dumped(), bare);
    nlohmann::json shown = bare;

    struct DumpCase {
        const char* name;
        std::function<void()> open;
        nlohmann::json changes;
    };
    // The cases run in this order on one menu, so each starts from what the one before has left.
    // The last two both press the back key: the first press brings the advertisement, the later
    // one the rate request.
    const DumpCase cases[] = {
        {"Classic, nothing saved",
         [&] { tap(at(320, 500)); },
         {{"isPopupShowing", true}, {"popup", "continue"}, {"continueVisible", false}}},
        {"Arcade, saved",
         [&] { tap(at(320, 390)); },
         {{"isPopupShowing", true}, {"popup", "continue"}, {"continueVisible", true}}},
        {"the confirmation",
         [&] {
             tap(at(320, 390));
             step(menutest::kScaleInFrames);
             tap(at(320, 450));
         },
         {{"isPopupShowing", true}, {"popup", "newgame"}}},
        {"help, page 2",
         [&] {
             tap(bottomRow(470));
             step(menutest::kScaleInFrames);
             tap(at(200, 150));
         },
         {{"isPopupShowing", true}, {"popup", "help"}, {"helpPage", 2}}},
        {"the exit advertisement",
         [&] { back(); },
         {{"isPopupShowing", true}, {"isExitAdShowing", true}, {"popup", "exit-ad"}}},
        {"the rate request", [&] { back(); }, {{"isPopupShowing", true}, {"popup", "rate"}}},
    };
    for (const DumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        nlohmann::json expected = shown;
        // Replaces only the keys named in the case; all other keys keep their values from the bare
        // menu.
        expected.update(c.changes);
        EXPECT_EQ(dumped(), expected);
        // The advertisement is left with its No button, which can be hit only after it has slid
        // in. The other popups close on the back key.
        if (dumped()["popup"] == "exit-ad") {
            step(menutest::kSlideInFrames);
            tapExitAdNo();
        } else {
            back();
        }
        EXPECT_EQ(dumped()["popup"], nullptr);
        // The help page is kept until the help opens again.
        if (c.changes.contains("helpPage")) shown["helpPage"] = c.changes["helpPage"];
    }
}

// One starting point for the built-in player: the selected mode, the entries stored before the
// menu starts and the popup that is open.
struct PlayerCase {
    const char* name;
    int mode;
    StoredEntries saved;
    // Opened before the player takes over; null for the bare menu.
    const char* openedBy;
};

void PrintTo(const PlayerCase& c, std::ostream* out) { *out << c.name; }

class MenuPlayer : public MenuFixture, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(MenuPlayer, StartsAGameOfTheSelectedModeWithoutClearingASavedOne) {
    const PlayerCase& c = GetParam();
    apptest::storeEntries(store(), c.saved);
    MenuScene* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    const std::string opener = c.openedBy != nullptr ? c.openedBy : "";
    // The player takes over right after the opening tap or key, while the popup is still coming
    // in, so it must cope with the entrance as well.
    if (opener == "help") {
        settle();
        tap(bottomRow(470));
    } else if (opener == "exit-ad") {
        back();
    }
    // Set after the popup is opened, so the opening cannot change the mode the player is to start.
    selectedMode = c.mode;
    const StoredEntries before = onDisk();

    int frames = 0;
    // The limit of 600 frames, ten seconds at 60 a second, turns a stuck player into a failure
    // instead of an endless loop. The running scene is tested before each call, so the menu is not
    // used again once a game has replaced it.
    for (; frames < 600 && !gameIsRunning(); ++frames) {
        EXPECT_TRUE(menu->autoplayFrame());
        step();
    }
    ASSERT_TRUE(gameIsRunning()) << "still in the menu after " << frames << " frames";
    EXPECT_EQ(selectedMode, c.mode);
    // Cases without saved entries have nothing to compare. A case with entries must include the
    // Classic level, because at() throws for a key that is not there.
    if (!c.saved.empty()) {
        EXPECT_EQ(onDisk()["GLINTMERE_CLASSIC_SAVED_LEVEL"], before.at("GLINTMERE_CLASSIC_SAVED_LEVEL"));
    }
}

// Becomes the last part of the test's name, so the names in the table must be unique.
std::string playerCaseName(const ::testing::TestParamInfo<PlayerCase>& info) { return info.param.name; }

// The bare menu is tried with a mode that has nothing saved, with one that has, and with Endless,
// which starts without a popup. The last two entries begin under the help and the advertisement.
INSTANTIATE_TEST_SUITE_P(
    From, MenuPlayer,
    ::testing::Values(PlayerCase{"ClassicNothingSaved", MODE_CLASSIC, {}, nullptr},
                      PlayerCase{
                          "ClassicSaved", MODE_CLASSIC, {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 3}}, nullptr},
                      PlayerCase{"Endless", MODE_ENDLESS, {}, nullptr},
                      PlayerCase{"TheHelp", MODE_TIME_ATTACK, {}, "help"},
                      PlayerCase{"TheExitAdvertisement", MODE_ARCADE, {}, "exit-ad"}),
    playerCaseName);

}  // namespace
