// The launcher's command line, through the built executable: every mistake is one line naming the
// option and exit status 2, before anything starts.

#include <gtest/gtest.h>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;

// Counts a last line without a newline as well: "a\n" gives 1, "a\nb" gives 2 and an empty text
// gives 0.
int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

// One faulty command line. `arguments` is added after a set of valid options, and `name` becomes
// the test's suffix.
struct BadOption {
    const char* name;
    std::vector<std::string> arguments;
    const char* named;  // what the error line must name
};

// Relative names are looked up in a new sandbox, so the "no-such" files are certain to be missing
// and "." is the sandbox folder itself. For a missing script or replay the line must name the
// file; in the other cases it must name the option.
const BadOption kBadOptions[] = {
    {"Unknown", {"--bogus"}, "--bogus"},
    {"SizeWithoutHeight", {"--size", "640"}, "--size"},
    {"SizeZero", {"--size", "0x960"}, "--size"},
    {"SizeNotANumber", {"--size", "wide"}, "--size"},
    {"SizeMissingValue", {"--size"}, "--size"},
    {"SeedNotANumber", {"--seed", "12abc"}, "--seed"},
    {"HostUnknown", {"--host", "android"}, "--host"},
    {"AdsUnknown", {"--ads", "always"}, "--ads"},
    {"ValueOnAFlag", {"--headless=yes"}, "--headless"},
    {"HeadlessWithWindow", {"--headless", "--window"}, "--window"},
    {"MissingScriptFile", {"--script", "no-such.script"}, "no-such.script"},
    {"ScriptIsADirectory", {"--script", "."}, "--script"},
    {"MissingConfigFile", {"--headless", "--config", "no-such.json"}, "--config"},
    {"MissingAssetsDirectory", {"--headless", "--assets", "no-such-folder"}, "--assets"},
    {"RecordMissingValue", {"--headless", "--record"}, "--record"},
    {"MissingReplayFile", {"--replay", "no-such.replay"}, "no-such.replay"},
    {"ValueOnReducedFlash", {"--reduced-flash=yes"}, "--reduced-flash"},
};

class LauncherOptionError : public ::testing::TestWithParam<BadOption> {};

TEST_P(LauncherOptionError, GivesOneLineNamingTheOptionAndExitStatusTwo) {
    LauncherSandbox sandbox;
    // The valid options come first, so only the case's own arguments can cause the error.
    // "HostUnknown" therefore gives --host twice, and the second value must still be refused.
    std::vector<std::string> arguments = {"--host", "none", "--data-dir", sandbox.dataDirectory()};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());

    // This call has no time limit. A mistake that was accepted could leave the launcher playing
    // on, and the test would then hang instead of failing.
    launchertest::RunResult run = sandbox.runRaw(arguments);

    EXPECT_EQ(run.exitStatus, 2);
    // Exactly one line, so a usage text or start-up logging next to the error fails the test.
    EXPECT_EQ(lineCount(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherOptionError, ::testing::ValuesIn(kBadOptions),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LauncherOptions, HelpPrintsEveryOptionAndExitsZero) {
    LauncherSandbox sandbox;
    launchertest::RunResult run = sandbox.runRaw({"--help"});

    EXPECT_EQ(run.exitStatus, 0);
    // This list is kept by hand, so a new option has to be added here. The help text for
    // --draw-every-frame is checked in Drawing_test.cpp.
    for (const char* option :
         {"--size", "--headless", "--script", "--window", "--record", "--replay", "--reduced-flash",
          "--data-dir", "--assets", "--seed", "--host", "--ads", "--config", "--help"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST(LauncherOptions, SizeSetsTheFrameTheGameClassifies) {
    LauncherSandbox sandbox;
    nlohmann::json dump = sandbox.dumpAfter("frames 1", {"--size", "1536x2048"});

    EXPECT_EQ(dump["globals"]["isIpad"], true);
    ASSERT_TRUE(dump["globals"]["extraSize"].is_array());
    EXPECT_EQ(dump["globals"]["extraSize"][0], 0.0);
    // The width sets the scale: 1536 / 640 = 2.4. The height is then 2048 / 2.4 = 853.33 design
    // units, which is 106.67 less than 960, so the extra height is negative and the extra width is
    // 0.
    EXPECT_NEAR(dump["globals"]["extraSize"][1].get<double>(), -106.67, 0.01);
}

TEST(LauncherOptions, TheDefaultFrameIsTheDesignSize) {
    LauncherSandbox sandbox;
    nlohmann::json dump = sandbox.dumpAfter("frames 1");

    EXPECT_EQ(dump["globals"]["isIpad"], false);
    // A 640x960 frame matches the design exactly, so nothing is left over in either direction.
    EXPECT_EQ(dump["globals"]["extraSize"], nlohmann::json::array({0.0, 0.0}));
}

TEST(LauncherOptions, HeadlessWithoutAScriptPlaysUntilTerminated) {
    LauncherSandbox sandbox;
    // The awaited line shows that the game has started at the default size; SIGTERM is sent only
    // after it appears.
    launchertest::RunResult run =
        sandbox.runThenTerminate({"--headless", "--host", "none", "--data-dir", sandbox.dataDirectory()},
                                 "SCREEN SIZE: 640.000000 - 960.000000");

    // Zero means that the launcher handled the signal and left normally, since dying from it would
    // be reported as -1.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // runThenTerminate also sends the signal when the line never appears, so its presence has to
    // be checked separately.
    EXPECT_NE(run.err.find("SCREEN SIZE: 640.000000 - 960.000000"), std::string::npos) << run.err;
}

TEST(LauncherOptions, ScriptFromStandardInput) {
    LauncherSandbox sandbox;
    // Neither --headless nor --window is given, so this also covers the mode that a script gets by
    // default.
    launchertest::RunResult run = sandbox.runRaw(
        {"--host", "none", "--data-dir", sandbox.dataDirectory(), "--script", "-"}, "frames 3\ndump -\n");

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << run.out;
    EXPECT_EQ(dump["frame"], 3);
}

// The random generator shows in the board a game scene deals.
TEST(LauncherOptions, EveryLaunchDrawsTheSameNumbersUnlessSeeded) {
    LauncherSandbox sandbox;
    const std::string script = "start-game classic";
    nlohmann::json first = sandbox.dumpAfter(script);
    // Without this check, runs that never reached the game would compare null boards, and the
    // equalities below would pass without proving anything.
    ASSERT_TRUE(first.contains("game")) << first["log"].dump();
    // All four launches share one data directory, so the board must not depend on what an earlier
    // run saved there.
    nlohmann::json again = sandbox.dumpAfter(script);
    nlohmann::json seeded = sandbox.dumpAfter(script, {"--seed", "12345"});
    nlohmann::json seededAgain = sandbox.dumpAfter(script, {"--seed", "12345"});

    EXPECT_EQ(first["game"]["board"], again["game"]["board"]);
    EXPECT_EQ(seeded["game"]["board"], seededAgain["game"]["board"]);
    // Shows that --seed has an effect; the equalities above would also hold if it were ignored.
    EXPECT_NE(first["game"]["board"], seeded["game"]["board"]);
}

TEST(LauncherOptions, DataDirectoryKeepsTheSettingsBetweenRuns) {
    LauncherSandbox sandbox;
    // The first process only stores the setting and exits. The second is a new process on the same
    // data directory, so the value can reach it only through what was saved.
    ASSERT_EQ(sandbox.runScript("set GLINTMERE_SOUND_SETTING_KEY false").exitStatus, 0);

    nlohmann::json dump = sandbox.dumpAfter("frames 1");

    EXPECT_EQ(dump["settings"]["GLINTMERE_SOUND_SETTING_KEY"], false);
    // `settings` shows the stored value and `globals` what the game made of it at start. Music
    // staying on shows that only the sound setting changed.
    EXPECT_EQ(dump["globals"]["isSoundOn"], false);
    EXPECT_EQ(dump["globals"]["isMusicOn"], true);
}

}  // namespace
