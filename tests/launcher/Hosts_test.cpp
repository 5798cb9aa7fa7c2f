// The launcher with the Java host, and in a window (SDL's dummy video driver gives a window without a
// display, so the windowed path runs in CI too).

#include <gtest/gtest.h>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

// HotSpot uses SIGSEGV itself, and its allocations look like leaks to LeakSanitizer.
const std::vector<std::string> kJvmEnvironment = {
    "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:allow_user_segv_handler=1"};

// Searches the dump's journal of host calls by method name. A missing journal arrives as null,
// which iterates as empty and so gives false.
bool hasHostCall(const nlohmann::json& host, const std::string& method) {
    for (const auto& call : host) {
        if (call["method"] == method) return true;
    }
    return false;
}

TEST(LauncherHosts, TheJavaHostTakesTheAdNetworksStart) {
    LauncherSandbox sandbox;
    sandbox.writeFile("test.script", "frames 2\ndump -\n");
    // Uses runRaw because runScript always passes "--host none".
    RunResult run = sandbox.runRaw({"--headless", "--host", "jvm", "--data-dir", sandbox.dataDirectory(),
                                    "--script", sandbox.path("test.script")},
                                   "", kJvmEnvironment);

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << run.out;
    EXPECT_TRUE(hasHostCall(dump["host"], "initAd")) << dump["host"].dump();
    // Finding initAd is not enough: the next test shows that it is journaled without a host too. A
    // launcher that failed to start Java and carried on would pass the check above, so the log
    // must also lack the line announcing that.
    bool hostless = false;
    for (const auto& line : dump["log"])
        hostless = hostless || line == "LAUNCHER: running without the Java host";
    EXPECT_FALSE(hostless) << dump["log"].dump();
}

TEST(LauncherHosts, WithoutAHostTheCallsAreStillJournaled) {
    LauncherSandbox sandbox;
    // dumpAfter goes through runScript, which passes "--host none", so whatever the journal holds
    // was recorded with no host to receive it.
    nlohmann::json dump = sandbox.dumpAfter("frames 1");

    ASSERT_TRUE(dump["host"].is_array());
    EXPECT_TRUE(hasHostCall(dump["host"], "initAd")) << dump["host"].dump();
}

TEST(LauncherHosts, TheConfigurationFileGivesTheAdNetworkItsUnits) {
    LauncherSandbox sandbox;
    // Each value is unique to this test, so finding one in the dump proves that it came from this
    // file and not from a default.
    sandbox.writeFile(
        "accounts.json",
        R"({"BANNER_AD_UNIT_ID": "banner-under-test", "INTERSTITIAL_AD_UNIT_ID": "interstitial-under-test",
                          "AD_NETWORK_KEY": "KEYUNDERTEST"})");
    nlohmann::json dump = sandbox.dumpAfter("frames 1", {"--config", sandbox.path("accounts.json")});

    // Stays null when there is no such call, which makes the is_object check fail with the journal
    // printed. If there were several calls, the last would be kept.
    nlohmann::json initAd;
    for (const auto& call : dump["host"]) {
        if (call["method"] == "initAd") initAd = call;
    }
    ASSERT_TRUE(initAd.is_object()) << dump["host"].dump();
    // The minimum of three covers one argument beyond the two ad units compared below.
    ASSERT_GE(initAd["args"].size(), 3u);
    EXPECT_EQ(initAd["args"][0], "banner-under-test");
    EXPECT_EQ(initAd["args"][1], "interstitial-under-test");
    // The network key goes to the host but never into the dump.
    EXPECT_EQ(dump.dump().find("KEYUNDERTEST"), std::string::npos);
}

TEST(LauncherHosts, AScriptCanRunInAWindow) {
    LauncherSandbox sandbox;
    sandbox.writeFile("test.script", "frames 3\nscreenshot shot.png\ndump -\n");
    // The dummy driver is set for the child process alone, so the other tests keep their own
    // environment. The small size also differs from the 640x960 default.
    RunResult run = sandbox.runRaw({"--window", "--host", "none", "--size", "320x480", "--data-dir",
                                    sandbox.dataDirectory(), "--script", sandbox.path("test.script")},
                                   "", {"SDL_VIDEODRIVER=dummy"});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << run.out;
    // Only "frames 3" advances the count; taking the screenshot and writing the dump must not add
    // a frame.
    EXPECT_EQ(dump["frame"], 3);
    // The script names a relative path, which lands in the sandbox because the child's working
    // directory is there.
    EXPECT_FALSE(sandbox.readFile("shot.png").empty());
}

}  // namespace
