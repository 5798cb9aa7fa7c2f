#pragma once
// A real game scene for the tests of the ways out of a game: the pause popup, the exit confirmation,
// the game-over popup and the interstitial breaks. Buttons are tapped where the design places them
// (the pause popup's and the confirmation's on the board's layer, the game-over popup's on the scene's
// own layer), once their popup has slid in. The recording host answers as the test scripts it
// (tests/support/AdNetworkAnswers.h); sound is on.
//
//     startGame(MODE_CLASSIC);
//     pause();                       // the pause button, then the slide
//     tapExit(); tapOK();
//     stepUntilScene("MenuScene");

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/ScriptableScene.h"
#include "engine/services/Analytics.h"
#include "engine/services/SettingsStore.h"
#include "platform/HostBridge.h"
#include "tests/support/AdNetworkAnswers.h"
#include "tests/support/BoardChainTest.h"

namespace sessiontest {

// The popups slide in within 0.5 s; a little spare.
inline constexpr int kSlideFrames = 32;

class SessionSceneTest : public boardchain::BoardChainTest {
protected:
    void SetUp() override {
        BoardChainTest::SetUp();
        isSoundOn = true;
    }

    [[nodiscard]] GameSession& session() const { return game()->session(); }

    // Where a point of the board's layer, or of the scene's own layer, is on the screen.
    [[nodiscard]] engine::Vec2 onBoard(engine::Vec2 point) const {
        return game()->boardLayer->convertToWorldSpace(point);
    }
    [[nodiscard]] engine::Vec2 onScene(engine::Vec2 point) const {
        return game()->convertToWorldSpace(point);
    }
    // The confirmation stands half the extra height above the pause popup.
    [[nodiscard]] static float e() { return extraSize.height / 2; }

    static void back() {
        director().queueBackKey();
        step();
    }
    void tapPauseButton() { tap(onBoard({320, 830})); }
    void pause() {
        tapPauseButton();
        step(kSlideFrames);
    }
    void tapResume() { tap(onBoard({320, 500})); }
    void tapExit() { tap(onBoard({320, 390})); }
    void tapOK() { tap(onBoard({200, 390 + e()})); }
    void tapCancel() { tap(onBoard({440, 390 + e()})); }
    // The game ends by its rules, and its popup slides in.
    void endGame() {
        session().gameOver();
        step(kSlideFrames);
    }
    void tapLeaderboard() { tap(onScene({320, 380})); }
    void tapGameOverExit() { tap(onScene({320, 300})); }

    // The popup on top as the state dump names it, "none" for none.
    [[nodiscard]] std::string popup() const {
        const char* shown = session().popupShown();
        return shown != nullptr ? shown : "none";
    }

    // The running scene's name, as the state dump gives it.
    [[nodiscard]] static std::string runningScene() {
        engine::Scene* scene = director().getRunningScene();
        if (scene == nullptr) return "none";
        for (engine::Node* child : scene->getChildren()) {
            if (const auto* scriptable = dynamic_cast<const ScriptableScene*>(child))
                return scriptable->sceneName();
        }
        return "none";
    }
    // Steps until `name` runs; the frames it took, or -1 when it has not come within `maxFrames`.
    static int stepUntilScene(const std::string& name, int maxFrames = 30) {
        for (int frames = 0; frames <= maxFrames; ++frames) {
            if (runningScene() == name) return frames;
            step();
        }
        return -1;
    }

    // Every host call since the journal was cleared, by method name, in order (with no host attached
    // too).
    [[nodiscard]] static std::vector<std::string> hostMethods() {
        std::vector<std::string> methods;
        for (const HostCall& call : HostBridge::journal()) methods.push_back(call.method);
        return methods;
    }
    // The first `count` of them (the next scene's own calls may follow).
    [[nodiscard]] static std::vector<std::string> firstHostMethods(std::size_t count) {
        std::vector<std::string> methods = hostMethods();
        if (methods.size() > count) methods.resize(count);
        return methods;
    }
    // The analytics events as "category/action/label/value".
    [[nodiscard]] static std::vector<std::string> events() {
        std::vector<std::string> found;
        for (const engine::AnalyticsRecord& record : engine::Analytics::shared().record()) {
            if (record.kind != engine::AnalyticsRecord::Kind::Event) continue;
            found.push_back(record.category + "/" + record.action + "/" + record.label + "/" +
                            std::to_string(record.value));
        }
        return found;
    }
    void clearAll() {
        clearRecords();
        HostBridge::clearJournal();
        engine::Analytics::shared().clearRecord();
    }

    // An entry as the settings file holds it, read by a store of its own.
    [[nodiscard]] int onDisk(const std::string& key, int defaultValue) const {
        engine::SettingsStore disk;
        EXPECT_TRUE(disk.open(directory().str()));
        const int value = disk.getInt(key, defaultValue);
        disk.close();
        return value;
    }
};

}  // namespace sessiontest
