// The splash through the launcher: what the first frames load, and the frame of the hand-over, read
// from dumps taken frame by frame around it.

#include <gtest/gtest.h>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

TEST(LauncherSplash, TheFirstFramesLoadThePicturesAndPreloadTheSounds) {
    LauncherSandbox sandbox;
    nlohmann::json dump = sandbox.dumpAfter("frames 3");

    EXPECT_EQ(dump["scene"], "SplashScene");
    EXPECT_EQ(dump["splash"]["loadedCount"], 19);
    EXPECT_EQ(dump["sound"]["preloaded"],
              nlohmann::json::array({"menu_bg.ogg", "game_bg.ogg", "bomb.ogg", "bomb2.ogg", "click.ogg",
                                     "combo.ogg", "match_3.ogg", "no_more_match.ogg", "thunder1.ogg",
                                     "thunder2.ogg", "special_jewel_appear.ogg", "colors.ogg",
                                     "shuffle_board.ogg", "active_item1.ogg", "active_item2.ogg", "fail.ogg",
                                     "win.ogg", "time_warning.ogg"}));
    EXPECT_EQ(dump["sound"]["effects"], nlohmann::json::array());
    EXPECT_EQ(dump["globals"]["onStart"], true);
    EXPECT_EQ(dump["globals"]["adCounter"], 1);
    EXPECT_EQ(dump["globals"]["admobInterstitialCounter"], 0);
}

TEST(LauncherSplash, HandsOverInTheFrameAfterFiveSecondsHaveBeenCounted) {
    LauncherSandbox sandbox;
    const nlohmann::json first = sandbox.dumpAfter("frames 3");
    ASSERT_TRUE(first["splash"]["loadedAtFrame"].is_number()) << first.dump();
    const long long loaded = first["splash"]["loadedAtFrame"].get<long long>();

    // Scripts are deterministic, so the pictures complete in the same frame again; dump each frame
    // from a little before 5 s after that to a little after.
    constexpr int kDumps = 8;
    const long long start = loaded + 297;
    std::string script = "frames " + std::to_string(start) + "\n";
    for (int i = 0; i < kDumps; ++i) script += "dump d" + std::to_string(i) + ".json\nframes 1\n";
    RunResult run = sandbox.runScript(script);
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    std::vector<nlohmann::json> dumps;
    for (int i = 0; i < kDumps; ++i) {
        dumps.push_back(nlohmann::json::parse(sandbox.readFile("d" + std::to_string(i) + ".json")));
        ASSERT_EQ(dumps.back()["frame"], start + i);
        if (dumps.back().contains("splash")) {
            ASSERT_EQ(dumps.back()["splash"]["loadedAtFrame"], loaded)
                << "the pictures completed in another frame";
        }
    }

    // The first frame that ends with 5 s counted does not hand over yet; the next one does, and stops
    // counting.
    std::size_t counted = 0;
    bool reached = false;
    for (std::size_t i = 0; i < dumps.size() && !reached; ++i) {
        if (dumps[i].contains("splash") && dumps[i]["splash"]["elapsed"].get<double>() >= 5.0) {
            counted = i;
            reached = true;
        }
    }
    ASSERT_TRUE(reached && counted > 0) << "5 s were not reached in the frames dumped";
    ASSERT_LT(counted + 1, dumps.size());
    EXPECT_EQ(dumps[counted - 1]["splash"]["handedOver"], false);
    EXPECT_EQ(dumps[counted]["splash"]["handedOver"], false);
    const nlohmann::json& handOver = dumps[counted + 1];
    ASSERT_TRUE(handOver.contains("splash")) << "the scene changed in the hand-over frame itself";
    EXPECT_EQ(handOver["splash"]["handedOver"], true);
    EXPECT_EQ(handOver["splash"]["handedOverAtFrame"], start + static_cast<long long>(counted) + 1);
    EXPECT_EQ(handOver["splash"]["elapsed"], dumps[counted]["splash"]["elapsed"]);
    const long long waited = handOver["splash"]["handedOverAtFrame"].get<long long>() - loaded;
    EXPECT_GE(waited, 300) << "handed over before 5 s of frames";
    EXPECT_LE(waited, 302);
}

}  // namespace
