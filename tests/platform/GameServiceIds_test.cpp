// Symbolic game-services identifiers read the configuration when a call is made.

#include "platform/GameServiceIds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/AccountConfig.h"
#include "platform/CoreMultiplayer.h"
#include "tests/platform/HostCallArgs.h"
#include "tests/support/RecordingHost.h"

namespace {

using namespace hostargs;

// Gives each test a configuration file in a temporary directory of its own. The configuration and
// CoreMultiplayer are shared by the whole process, so TearDown has to undo what a test loaded as
// well as delete its files.
class GameServiceIdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; otherwise the pattern would start with
        // "/glintmere-ids-" and the directory would be created at the root.
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/glintmere-ids-XXXXXX";
        // mkdtemp overwrites the XXXXXX in place, so it needs the string's writable buffer, and
        // pattern holds the real directory name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        // Touched before a test installs its recording host, so a host call made on first use
        // could not disturb the call counts checked below.
        CoreMultiplayer::sharedObject();
    }
    void TearDown() override {
        // Without the reset, identifiers loaded by one test would still be configured when the
        // next one runs.
        accountConfig().resetToDefaults();
        std::filesystem::remove_all(directory_);
    }

    // Writes and loads the same file name each time, so a second call within a test replaces the
    // first file. A failed ASSERT here returns from this helper only; the calling test carries on
    // and fails at its own checks.
    void loadConfig(const std::string& json) {
        const std::string path = directory_ + "/glintmere.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadFile opens it.
        std::ofstream(path) << json;
        ASSERT_TRUE(accountConfig().loadFile(path));
    }

private:
    std::string directory_;
};

TEST_F(GameServiceIdsTest, AnIdentifierIsTheConfiguredTextAtTheTimeOfTheCall) {
    loadConfig(R"({"ACH_26": "ach-26-first", "LEADERBOARD_ENDLESS": "lb-endless"})");
    ScopedRecordingHost host;
    CoreMultiplayer::sharedObject()->increaseAchievement(ACH_26, 1);
    CoreMultiplayer::sharedObject()->submitScore(LEADERBOARD_ENDLESS, 480);
    // Changes the text behind ACH_26 between two uses of the same symbol. A symbol that kept the
    // text of its first use would send "ach-26-first" again in the third call.
    loadConfig(R"({"ACH_26": "ach-26-second"})");
    CoreMultiplayer::sharedObject()->unlockAchievement(ACH_26);

    const std::vector<HostCall> calls = host->calls();
    ASSERT_EQ(calls.size(), 3u);
    // The recorded calls are checked after the second load, so this also shows that a call already
    // made keeps the text it was sent with. The increment travels as 32 bits, the score below as
    // 64 bits.
    EXPECT_EQ(calls[0].args, (std::vector<HostArg>{text("ach-26-first"), i32(1)}));
    EXPECT_EQ(calls[1].args, (std::vector<HostArg>{text("lb-endless"), i64(480)}));
    EXPECT_EQ(calls[2].method, "unlockAchievement");
    EXPECT_EQ(calls[2].args, (std::vector<HostArg>{text("ach-26-second")}));
}

TEST_F(GameServiceIdsTest, EachSymbolNamesItsOwnConfigurationKey) {
    // ids and keys are parallel: position i in one must describe the same identifier as position i
    // in the other. A new identifier has to be added to both at the same place.
    const GameServiceId* ids[] = {&LEADERBOARD_CLASSIC,
                                  &LEADERBOARD_ARCADE,
                                  &LEADERBOARD_TIME_ATTACK,
                                  &LEADERBOARD_ENDLESS,
                                  &ACH_05,
                                  &ACH_06,
                                  &ACH_07,
                                  &ACH_08,
                                  &ACH_09,
                                  &ACH_10,
                                  &ACH_11,
                                  &ACH_12,
                                  &ACH_13,
                                  &ACH_14,
                                  &ACH_15,
                                  &ACH_16,
                                  &ACH_17,
                                  &ACH_18,
                                  &ACH_19,
                                  &ACH_20,
                                  &ACH_21,
                                  &ACH_22,
                                  &ACH_23,
                                  &ACH_24,
                                  &ACH_25,
                                  &ACH_26,
                                  &ACH_27,
                                  &ACH_28,
                                  &ACH_29,
                                  &ACH_30};
    const char* keys[] = {"LEADERBOARD_CLASSIC",
                          "LEADERBOARD_ARCADE",
                          "LEADERBOARD_TIME_ATTACK",
                          "LEADERBOARD_ENDLESS",
                          "ACH_05",
                          "ACH_06",
                          "ACH_07",
                          "ACH_08",
                          "ACH_09",
                          "ACH_10",
                          "ACH_11",
                          "ACH_12",
                          "ACH_13",
                          "ACH_14",
                          "ACH_15",
                          "ACH_16",
                          "ACH_17",
                          "ACH_18",
                          "ACH_19",
                          "ACH_20",
                          "ACH_21",
                          "ACH_22",
                          "ACH_23",
                          "ACH_24",
                          "ACH_25",
                          "ACH_26",
                          "ACH_27",
                          "ACH_28",
                          "ACH_29",
                          "ACH_30"};
    // Catches an entry added to one table only. It can't catch a different order; the loop below
    // does that.
    static_assert(std::size(ids) == std::size(keys));
    // Builds one object in which each key has a value of its own, as in {"LEADERBOARD_CLASSIC":
    // "value-of-LEADERBOARD_CLASSIC", "LEADERBOARD_ARCADE": "value-of-LEADERBOARD_ARCADE", ...}.
    // Distinct values expose a symbol that reads its neighbour's key, which a common value would
    // hide.
    std::string json = "{";
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        json += std::string(i > 0 ? ", " : "") + "\"" + keys[i] + "\": \"value-of-" + keys[i] + "\"";
    }
    loadConfig(json + "}");
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_STREQ(ids[i]->configKey(), keys[i]);
        EXPECT_EQ(ids[i]->value(), std::string("value-of-") + keys[i]);
    }
}

TEST_F(GameServiceIdsTest, AnEmptyIdentifierIsPassedOnAndLoggedOnce) {
    loadConfig(R"({"ACH_14": ""})");
    ScopedRecordingHost host;
    // Cleared after loading, so the count below covers only lines logged by the two calls.
    engine::Log::clearRecent();
    CoreMultiplayer::sharedObject()->increaseAchievement(ACH_14, 1);
    CoreMultiplayer::sharedObject()->increaseAchievement(ACH_14, 1);
    // An empty identifier does not hold a call back: both reach the host, with an empty text and
    // not a null one.
    ASSERT_EQ(host->calls().size(), 2u);
    EXPECT_EQ(host->calls()[1].args, (std::vector<HostArg>{text(""), i32(1)}));
    int reports = 0;
    for (const std::string& line : engine::Log::recentLines()) {
        // Matches part of the line, so a prefix added by the log does not matter. One report per
        // call would give 2 here.
        if (line.find("no identifier configured for ACH_14") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1);
}

}  // namespace
