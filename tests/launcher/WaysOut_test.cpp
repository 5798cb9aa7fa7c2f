// Each way out of a game through the launcher with the Java host, from the menu and back: the pause
// popup's exit and OK, the game-over popup's exit and leaderboard buttons, and the tap after a
// completed level; once with the desktop's ad network showing nothing and once simulating its
// interstitials. Each run is checked for the scene it reaches, the keys stored on disk and the host
// journal.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

// HotSpot uses SIGSEGV itself, and its allocations look like leaks to LeakSanitizer.
constexpr const char* kJvmSanitizerOptions =
    "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:allow_user_segv_handler=1";

// On the default 640 x 960 screen: the menu's Classic and Arcade buttons, then the continue popup's
// Continue; the simulated interstitial closes 2 s after it is shown.
constexpr const char* kClassicGame = "wait 7\ntap 320 500\nwait 0.6\ntap 320 540\nwait 2\n";
constexpr const char* kArcadeGame = "wait 7\ntap 320 390\nwait 0.6\ntap 320 540\nwait 3\n";
// A board without lines whose swap of (0, 2) and (0, 3) lines up three reds.
constexpr const char* kOneMoveBoard =
    "set-board\n"
    "R G A Y V W B R\nW B R G A Y V W\nY V W B R G A Y\nG A Y V W B R G\n"
    "B R G A Y V W B\nV W B R G A Y V\nA Y V W B R G A\nR R G R V W B R\n";

enum class Way { PauseExitOk, GameOverExit, GameOverLeaderboard, LevelUpNextLevel };

struct WayOut {
    Way way;
    const char* name;
    std::string script;
    const char* scene;  // where the run ends
    std::map<std::string, int> stored;
    bool pacedInterstitial;  // chosen by the pacing rule (else the cross-promotion's, always)
    bool leaderboards;
};

const std::vector<WayOut>& waysOut() {
    static const std::vector<WayOut> ways = {
        {Way::PauseExitOk,
         "PauseExitOk",
         std::string("set GLINTMERE_CLASSIC_SAVED_LEVEL 3\nset GLINTMERE_CLASSIC_SAVED_SCORES 500\n"
                     "set GLINTMERE_CLASSIC_SAVED_PROGRESS 200\n") +
             kClassicGame + "tap 320 830\nwait 0.5\ntap 320 390\ntap 200 390\nwait 3\n",
         "MenuScene",
         {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 3},
          {"GLINTMERE_CLASSIC_SAVED_SCORES", 500},
          {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 200}},
         false,
         false},
        // Arcade from level 21 has no time at all: the game is over on the first frame of play.
        {Way::GameOverExit,
         "GameOverExit",
         std::string("set GLINTMERE_ARCADE_SAVED_LEVEL 21\nset GLINTMERE_ARCADE_SAVED_SCORES 700\n") +
             kArcadeGame + "tap 320 300\nwait 3\n",
         "MenuScene",
         {{"GLINTMERE_ARCADE_BEST_SCORES", 700},
          {"GLINTMERE_ARCADE_BEST_LEVEL", 21},
          {"GLINTMERE_ARCADE_SAVED_LEVEL", 1},
          {"GLINTMERE_ARCADE_SAVED_SCORES", 0}},
         true,
         false},
        {Way::GameOverLeaderboard,
         "GameOverLeaderboard",
         std::string("set GLINTMERE_ARCADE_SAVED_LEVEL 21\nset GLINTMERE_ARCADE_SAVED_SCORES 700\n") +
             kArcadeGame + "tap 320 380\nwait 3\n",
         "MenuScene",
         {{"GLINTMERE_ARCADE_BEST_SCORES", 700},
          {"GLINTMERE_ARCADE_BEST_LEVEL", 21},
          {"GLINTMERE_ARCADE_SAVED_LEVEL", 1},
          {"GLINTMERE_ARCADE_SAVED_SCORES", 0}},
         true,
         true},
        // The splash's pacing count of 1 and this level-up make 2: the advance shows an interstitial.
        {Way::LevelUpNextLevel,
         "LevelUpNextLevel",
         std::string("set GLINTMERE_CLASSIC_SAVED_SCORES 500\nset GLINTMERE_CLASSIC_SAVED_PROGRESS 2999\n") +
             kClassicGame + kOneMoveBoard + "swap 0 2 0 3\nwait 4\ntap 320 480\nwait 4\n",
         "GameScene",
         {{"GLINTMERE_CLASSIC_SAVED_LEVEL", 2}, {"GLINTMERE_CLASSIC_SAVED_PROGRESS", 0}},
         true,
         false},
    };
    return ways;
}

// Every entry of the settings file, read after the run.
std::map<std::string, int> storedOnDisk(const std::string& file) {
    std::map<std::string, int> entries;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return entries;
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            entries[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
                sqlite3_column_int(rows, 1);
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return entries;
}

// The host methods called from the game scene's start on (its first achievement step), in order.
std::vector<std::string> callsSinceTheGameBegan(const nlohmann::json& journal) {
    std::vector<std::string> methods;
    for (const auto& call : journal) methods.push_back(call["method"]);
    const auto begun = std::find(methods.begin(), methods.end(), "incrementAchievement");
    return {begun, methods.end()};
}

int countOf(const std::vector<std::string>& methods, const std::string& method) {
    return static_cast<int>(std::count(methods.begin(), methods.end(), method));
}

bool comesBefore(const std::vector<std::string>& methods, const std::string& first, const std::string& then) {
    const auto a = std::find(methods.begin(), methods.end(), first);
    const auto b = std::find(a, methods.end(), then);
    return a != methods.end() && b != methods.end();
}

class LauncherWaysOut : public ::testing::TestWithParam<std::tuple<std::size_t, const char*>> {};

TEST_P(LauncherWaysOut, LeadWhereTheyShouldWithTheGameStored) {
    const WayOut& way = waysOut()[std::get<0>(GetParam())];
    const std::string ads = std::get<1>(GetParam());
    const bool simulated = ads == "simulate";
    LauncherSandbox sandbox;
    // Into a file: showing the leaderboards, the desktop host prints them on standard output.
    sandbox.writeFile("test.script", way.script + "dump " + sandbox.path("end.json") + "\n");
    const RunResult run =
        sandbox.runRaw({"--headless", "--host", "jvm", "--ads", ads, "--seed", "5", "--data-dir",
                        sandbox.dataDirectory(), "--script", sandbox.path("test.script")},
                       "", {kJvmSanitizerOptions});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json dump = nlohmann::json::parse(sandbox.readFile("end.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << run.err;

    EXPECT_EQ(dump["scene"], way.scene) << dump["log"].dump(1);
    if (way.way == Way::LevelUpNextLevel) {
        EXPECT_EQ(dump["game"]["level"], 2);
        EXPECT_EQ(dump["game"]["gameState"], 1) << "the next level is in play";
    }
    const std::map<std::string, int> stored = storedOnDisk(sandbox.dataDirectory() + "/settings.db");
    for (const auto& [key, value] : way.stored) {
        const auto found = stored.find(key);
        ASSERT_NE(found, stored.end()) << key;
        EXPECT_EQ(found->second, value) << key;
    }

    // The ad network's interstitial where the pacing rule picks it: shown and closed when simulated,
    // otherwise not displayed and replaced by the cross-promotion's (the banner hidden for it).
    const std::vector<std::string> calls = callsSinceTheGameBegan(dump["host"]);
    EXPECT_EQ(countOf(calls, "showInterstitialAd"), way.pacedInterstitial ? 1 : 0) << dump["host"].dump();
    const bool crossPromotion = !way.pacedInterstitial || !simulated;
    EXPECT_EQ(countOf(calls, "hideBannerAd"), crossPromotion ? 1 : 0);
    EXPECT_EQ(dump["analyticsCounts"].value("Cross promotion: Interstitial Ads", 0),
              way.pacedInterstitial && simulated ? 1 : 0);
    EXPECT_EQ(countOf(calls, "showLeaderboards"), way.leaderboards ? 1 : 0);
    if (way.leaderboards) {
        EXPECT_TRUE(comesBefore(calls, "showInterstitialAd", "showBannerAd"));
        EXPECT_EQ(calls.back(), "showLeaderboards") << "the menu first, then the leaderboards";
    }
}

INSTANTIATE_TEST_SUITE_P(EachWayWithEachAdNetwork, LauncherWaysOut,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 4),
                                            ::testing::Values("none", "simulate")),
                         [](const ::testing::TestParamInfo<LauncherWaysOut::ParamType>& param) {
                             return std::string(waysOut()[std::get<0>(param.param)].name) + "_ads_" +
                                    std::get<1>(param.param);
                         });

}  // namespace
