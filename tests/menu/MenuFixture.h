#pragma once
// A headless main menu for the menu's tests. Each test gets a clean director (640 x 960 unless it asks
// for another frame), the generated assets and the three sprite sheets, a settings store and writable
// directory of its own, the load-time globals with sound and music on, a fixed random seed, a recording
// host and empty sound, analytics and host records.
//
//     store().setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 3);   // what the menu will read
//     MenuScene* menu = startMenu();                        // runs a MenuScene; one frame
//     settle();                                             // the entrances and the reveal are over
//     tap(at(320, 500));                                    // a real touch, y measured above E/2
//     EXPECT_EQ(onDisk()["GLINTMERE_RATE_SETTING_KEY"], StoredValue(1));
//
// Positions are written as the design gives them: at(x, y) is (x, E/2 + y), bottomRow(x) is
// (x, E/4 + 50). The menu is tapped where those points are on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/services/SettingsStore.h"
#include "menu/MenuScene.h"
#include "tests/app/SettingsTestSupport.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingHost.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine

namespace menutest {

using apptest::StoredEntries;
using apptest::StoredValue;

inline constexpr double kFrame = engine::testing::kFrame;
// The mode buttons have arrived (0.9 s + 0.3 s) and the bottom row is revealed (1.2 s); a little spare.
inline constexpr int kSettleFrames = 80;
// The popups' scale entrance: 0.4 s up to 1.2, then 0.1 s back to 1.
inline constexpr int kScaleInFrames = 31;
// The exit advertisement slides in within 0.5 s.
inline constexpr int kSlideInFrames = 31;

class MenuFixture : public engine::testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the frame (and isIpad, extraSize from it), runs a new menu and steps one frame.
    MenuScene* startMenu(engine::Size frame = {640, 960});
    [[nodiscard]] MenuScene* menu() const;
    // The running scene's layer is a game scene (the menu has started a game).
    [[nodiscard]] static bool gameIsRunning();
    static void settle() { stepFrames(kSettleFrames); }
    static void step(int frames = 1) { stepFrames(frames); }

    // (x, E/2 + y) and (x, E/4 + 50): where the design places the menu's nodes.
    [[nodiscard]] static engine::Vec2 at(float x, float y);
    [[nodiscard]] static engine::Vec2 bottomRow(float x);
    // Where a point of the menu layer's space is on the screen (the layer is scaled on a tablet).
    [[nodiscard]] engine::Vec2 onScreen(engine::Vec2 layerPoint) const;

    // A touch began and ended at the menu's point `layerPoint`, one frame each; tapScreen takes a
    // point of the screen.
    void tap(engine::Vec2 layerPoint) const { tapScreen(onScreen(layerPoint)); }
    static void tapScreen(engine::Vec2 point);
    static void back();

    // The main menu's buttons, and every other button now in the menu (the popups', the exit
    // advertisement's).
    [[nodiscard]] std::vector<engine::MenuItem*> mainMenuButtons() const;
    [[nodiscard]] std::vector<engine::MenuItem*> otherButtons() const;

    // Opens the exit advertisement with the back key and waits until it has slid in.
    void openExitAd();
    // Its No button.
    void tapExitAdNo() { tap(at(400, 200)); }

    // What the settings file holds (a second store reading it), not what the shared store has in
    // memory.
    [[nodiscard]] StoredEntries onDisk() const;
    static engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
    // The effects played since the record was last cleared, by base name.
    [[nodiscard]] static std::vector<std::string> effects();
    // The analytics events as "category/action/label/value".
    [[nodiscard]] static std::vector<std::string> events();
    void clearRecords() const;

    apptest::TemporaryDirectory directory;
    ScopedRecordingHost host;
};

// The name of the sheet frame a sprite shows, or "" when it shows none of `candidates`.
[[nodiscard]] std::string frameShown(const engine::Sprite& sprite,
                                     const std::vector<std::string>& candidates);
// The normal picture's frame name of an image button among `candidates`.
[[nodiscard]] std::string buttonFrame(const engine::MenuItem& item,
                                      const std::vector<std::string>& candidates);

}  // namespace menutest
