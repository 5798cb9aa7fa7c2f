// The main menu through the launcher: from the splash to the menu, its popups and a game, tapped on a
// tall screen; and the game asking to end, which ends a window run (with the store page opened by the
// desktop's opener) and leaves a headless run going.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

// HotSpot uses SIGSEGV itself, and its allocations look like leaks to LeakSanitizer.
constexpr const char* kJvmSanitizerOptions =
    "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:allow_user_segv_handler=1";
// The splash hands over about 5 s after its pictures, and the menu's entrances take 1.2 s.
constexpr const char* kUntilTheMenuIsReady = "wait 7\n";

int countOf(const nlohmann::json& list, const std::string& field, const std::string& value) {
    int count = 0;
    for (const auto& entry : list) count += entry.value(field, "") == value ? 1 : 0;
    return count;
}

bool logHas(const nlohmann::json& dump, const std::string& line) {
    for (const auto& entry : dump["log"]) {
        if (entry.is_string() && entry.get<std::string>().find(line) != std::string::npos) return true;
    }
    return false;
}

TEST(LauncherMenu, FromTheSplashThroughTheContinuePopupsIntoAnEndlessGame) {
    LauncherSandbox sandbox;
    // A tall screen (E/2 = 88.9): taps go to the design's positions raised by E/2. Arcade has a saved
    // game, so its popup offers Continue; the others do not.
    std::string script = "set GLINTMERE_ARCADE_SAVED_LEVEL 2\n";
    script += kUntilTheMenuIsReady;
    script += "dump menu.json\n";
    const char* modes[] = {"588.9", "478.9", "368.9"};
    for (int i = 0; i < 3; ++i) {
        script += std::string("tap 320 ") + modes[i] + "\nwait 0.6\ndump popup" + std::to_string(i) +
                  ".json\nback\ndump closed" + std::to_string(i) + ".json\n";
    }
    script += "tap 320 258.9\nframes 2\ndump game.json\n";
    const RunResult run = sandbox.runScript(script, {"--size", "720x1280"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    const nlohmann::json menu = nlohmann::json::parse(sandbox.readFile("menu.json"));
    ASSERT_EQ(menu["scene"], "MenuScene") << menu["log"].dump();
    EXPECT_EQ(menu["menu"]["isPopupShowing"], false);
    EXPECT_EQ(menu["menu"]["popup"], nullptr);
    EXPECT_EQ(countOf(menu["host"], "method", "signInGGS"), 1);
    EXPECT_EQ(menu["sound"]["music"], "menu_bg.ogg");
    EXPECT_EQ(menu["globals"]["onStart"], false);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json popup =
            nlohmann::json::parse(sandbox.readFile("popup" + std::to_string(i) + ".json"));
        EXPECT_EQ(popup["globals"]["selectedMode"], i);
        EXPECT_EQ(popup["menu"]["popup"], "continue");
        EXPECT_EQ(popup["menu"]["isPopupShowing"], true);
        EXPECT_EQ(popup["menu"]["continueVisible"], i == 1);
        const nlohmann::json closed =
            nlohmann::json::parse(sandbox.readFile("closed" + std::to_string(i) + ".json"));
        EXPECT_EQ(closed["scene"], "MenuScene");
        EXPECT_EQ(closed["menu"]["popup"], nullptr);
        EXPECT_EQ(closed["menu"]["isPopupShowing"], false);
        EXPECT_FALSE(closed["settings"].contains("GLINTMERE_RATE_SETTING_KEY")) << "a closing back press";
    }

    const nlohmann::json game = nlohmann::json::parse(sandbox.readFile("game.json"));
    EXPECT_EQ(game["scene"], "GameScene") << game["log"].dump();
    EXPECT_EQ(game["globals"]["selectedMode"], 3);
    EXPECT_FALSE(game.contains("menu"));
    EXPECT_EQ(game["settings"]["GLINTMERE_ENDLESS_SAVED_LEVEL"], 1);
    EXPECT_EQ(game["settings"]["GLINTMERE_ARCADE_SAVED_LEVEL"], 2) << "the saved Arcade game is kept";
    // Three modes, three back presses and Endless: a click each.
    EXPECT_EQ(game["sound"]["effectCounts"]["click.ogg"], 7);
}

TEST(LauncherMenu, AHeadlessRunJournalsTheStorePageAndTheEndAndGoesOn) {
    LauncherSandbox sandbox;
    // OK of the rate request, then Yes of the exit advertisement that the next back press opens.
    std::string script = "set GLINTMERE_RATE_SETTING_KEY 3\n";
    script += kUntilTheMenuIsReady;
    script += "back\ntap 200 400\nframes 2\nback\nwait 0.6\ntap 240 200\nframes 2\ndump -\n";
    sandbox.writeFile("test.script", script);
    const RunResult run = sandbox.runRaw({"--headless", "--host", "jvm", "--data-dir",
                                          sandbox.dataDirectory(), "--script", sandbox.path("test.script")},
                                         "", {kJvmSanitizerOptions});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json dump = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << run.out << run.err;

    EXPECT_EQ(dump["scene"], "MenuScene");
    EXPECT_EQ(dump["menu"]["popup"], "exit-ad");
    EXPECT_EQ(dump["settings"]["GLINTMERE_RATE_PERIOD_SETTING_KEY"], -1);
    EXPECT_EQ(dump["hostCounts"]["openURL"], 1);
    EXPECT_EQ(dump["hostCounts"]["exitGame"], 1);
    EXPECT_EQ(dump["hostCounts"]["exit"], 1);
    EXPECT_TRUE(logHas(dump, "open link: https://")) << "logged, not opened";
    EXPECT_TRUE(logHas(dump, "LAUNCHER: the game asked to end; a headless run goes on"));
}

TEST(LauncherMenu, InAWindowTheRateRequestsOkOpensTheStorePageAndEndsTheRunWithTheSettingsKept) {
    LauncherSandbox sandbox;
    namespace fs = std::filesystem;
    // The desktop's opener, standing in for the browser: it notes the link it is given.
    const fs::path bin = sandbox.path("bin");
    fs::create_directories(bin);
    const std::string opened = sandbox.path("opened.txt");
    sandbox.writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened + "'\n");
    ASSERT_EQ(chmod((bin / "xdg-open").c_str(), 0755), 0);

    std::string script = "set GLINTMERE_RATE_SETTING_KEY 3\n";
    script += kUntilTheMenuIsReady;
    script += "back\ntap 200 400\nwait 1\ndump after.json\n";
    sandbox.writeFile("test.script", script);
    const RunResult run = sandbox.runRaw(
        {"--window", "--host", "jvm", "--size", "320x480", "--data-dir", sandbox.dataDirectory(), "--script",
         sandbox.path("test.script")},
        "", {kJvmSanitizerOptions, "SDL_VIDEODRIVER=dummy", "PATH=" + bin.string() + ":/usr/bin:/bin"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_FALSE(fs::exists(sandbox.path("after.json"))) << "the run ended with the game";

    // The opener runs on its own; give it a moment.
    for (int i = 0; i < 100 && sandbox.readFile("opened.txt").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sandbox.readFile("opened.txt"),
              "https://play.google.com/store/apps/details?id=com.kestrilo.game.glintmere\n");

    const nlohmann::json later = sandbox.dumpAfter("frames 1");
    EXPECT_EQ(later["settings"]["GLINTMERE_RATE_PERIOD_SETTING_KEY"], -1);
}

}  // namespace
