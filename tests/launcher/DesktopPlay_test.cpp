// Playing on the desktop through the built launcher: keys, the gamepad and the window's focus from a
// script, a fresh deal on every launch that is not a script's, reduced flashing, and the window that
// fits the display and is remembered (SDL's dummy video driver gives a window without a display).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

// Runs the built launcher as a separate process and judges it from outside: by its exit status,
// its error output, the JSON state dumped after a script, and the recording it writes. Short
// scripts put the launcher in a known scene, send input and compare the resulting state, often
// down to the exact frame. The window tests start it without a script and end it by termination.
// Runs that share a sandbox share its data directory, so settings saved by one are read by the
// next, and their order matters.
constexpr const char* kUntilPlaying = "start-game classic\nwait 1.5\n";

TEST(LauncherDesktop, KeysAndThePadMoveTheCursorAndSelectThroughTheBoard) {
    LauncherSandbox sandbox;
    // Cells are row, then column, with rows counted upwards: the first Right only shows the cursor
    // at (3, 3), the second moves it to (3, 4), D to (3, 5) and the pad's up to (4, 5), where A
    // selects. The two spellings of Right check that case does not matter.
    const nlohmann::json dump = sandbox.dumpAfter(
        std::string(kUntilPlaying) + "key Right\nkey right\nkey D down\nkey D up\npad dpup\npad a\n");
    ASSERT_EQ(dump["scene"], "GameScene");
    // Shown on (3, 3) by the first key, then right twice and up once.
    EXPECT_EQ(dump["game"]["cursor"], nlohmann::json::array({4, 5}));
    EXPECT_EQ(dump["game"]["selected"], nlohmann::json::array({4, 5}));
    EXPECT_EQ(dump["focus"], nullptr) << "the pause button takes no focus: P pauses";
    // One frame starts the game and 1.5 s at 60 frames a second makes 90. A full key or pad press
    // takes two frames, while a lone down or up takes one.
    EXPECT_EQ(dump["frame"], 1 + 90 + 2 + 2 + 1 + 1 + 2 + 2);
}

TEST(LauncherDesktop, TheCursorIsNullUntilAKeyAndAfterATouch) {
    LauncherSandbox sandbox;
    const nlohmann::json before = sandbox.dumpAfter(kUntilPlaying);
    EXPECT_EQ(before["game"]["cursor"], nullptr);
    // The key comes first so that there is a cursor for the tap to hide; without it null would
    // prove nothing.
    const nlohmann::json after = sandbox.dumpAfter(std::string(kUntilPlaying) + "key Up\ntap-cell 1 1\n");
    EXPECT_EQ(after["game"]["cursor"], nullptr);
}

TEST(LauncherDesktop, LosingTheFocusSendsTheGameToTheBackgroundUntilItComesBack) {
    LauncherSandbox sandbox;
    // The wait would add 120 frames if the game still ran. Losing the focus twice needs only one
    // return.
    const nlohmann::json dump = sandbox.dumpAfter(std::string(kUntilPlaying) +
                                                  "focus lost\nwait 2\nfocus lost\nfocus gained\nframes 1\n");
    EXPECT_EQ(dump["frame"], 91 + 2) << "no frame ran in the background; coming back and one more did";
    EXPECT_EQ(dump["sound"]["musicPaused"], false);
    // A run of its own that ends in the background, since the one above ends with the focus back.
    const nlohmann::json away = sandbox.dumpAfter(std::string(kUntilPlaying) + "focus lost\n");
    EXPECT_EQ(away["sound"]["musicPaused"], true);
}

TEST(LauncherDesktop, TheMenuOpensNoPausePopupWhenTheFocusGoesAndItsButtonsTakeTheKeys) {
    LauncherSandbox sandbox;
    // Eight seconds take the run past the splash. The first Down lands on the first mode's button,
    // the second on the next.
    const nlohmann::json dump =
        sandbox.dumpAfter("wait 8\nfocus lost\nfocus gained\nkey Down\nkey Down\nkey Return\nwait 1\n");
    ASSERT_EQ(dump["scene"], "MenuScene") << dump["log"].dump();
    EXPECT_EQ(dump["menu"]["popup"], "continue") << "the second mode's button, pressed by Return";
    EXPECT_TRUE(dump["focus"].is_string()) << "the popup's first button";
}

// Accepts one leading minus and then needs at least one digit, so an empty text, a lone "-" and
// "none" all fail.
bool isWholeNumber(const std::string& text) {
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// Six is the length of "\nseed ", and the search for the line's end starts one past that first
// newline so as not to find it again. In "\nseed 42\n" the end is at 8, and 8 - 0 - 6 leaves the
// two characters "42". A recording with no such line gives an empty text.
std::string seedOf(const std::string& recording) {
    const std::size_t at = recording.find("\nseed ");
    return at == std::string::npos ? "" : recording.substr(at + 6, recording.find('\n', at + 1) - at - 6);
}

TEST(LauncherDesktop, AWindowRunDealsAFreshBoardAndScriptAndHeadlessRunsStayUnseeded) {
    LauncherSandbox sandbox;
    std::vector<std::string> seeds;
    for (int run = 0; run < 2; ++run) {
        // Both runs record to the same path, so the seed has to be read before the next run
        // starts.
        const RunResult result =
            sandbox.runThenTerminate({"--window", "--host", "none", "--data-dir", sandbox.dataDirectory(),
                                      "--record", sandbox.path("free.replay")},
                                     "a fresh deal", {"SDL_VIDEODRIVER=dummy"});
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        seeds.push_back(seedOf(sandbox.readFile("free.replay")));
        EXPECT_TRUE(isWholeNumber(seeds.back())) << seeds.back();
        EXPECT_NE(result.err.find("--seed " + seeds.back() + " deals it again"), std::string::npos)
            << result.err;
    }
    EXPECT_NE(seeds[0], seeds[1]);

    const RunResult headless =
        sandbox.runThenTerminate({"--headless", "--host", "none", "--data-dir", sandbox.dataDirectory(),
                                  "--record", sandbox.path("headless.replay")},
                                 "SCREEN SIZE");
    EXPECT_EQ(headless.exitStatus, 0) << headless.err;
    // An unseeded recording says "none" in words, which differs from the empty text returned when
    // the line is absent.
    EXPECT_EQ(seedOf(sandbox.readFile("headless.replay")), "none");

    ASSERT_EQ(sandbox.runScript("frames 1\n", {"--record", sandbox.path("script.replay")}).exitStatus, 0);
    EXPECT_EQ(seedOf(sandbox.readFile("script.replay")), "none");
    ASSERT_EQ(sandbox.runScript("frames 1\n", {"--seed", "42", "--record", sandbox.path("seeded.replay")})
                  .exitStatus,
              0);
    EXPECT_EQ(seedOf(sandbox.readFile("seeded.replay")), "42");
}

TEST(LauncherDesktop, ReducedFlashingIsRecordedForTheReplay) {
    LauncherSandbox sandbox;
    ASSERT_EQ(
        sandbox.runScript("frames 1\n", {"--reduced-flash", "--record", sandbox.path("r.replay")}).exitStatus,
        0);
    // The newlines on both sides make the whole line match, and the setting is written out when
    // off as well.
    EXPECT_NE(sandbox.readFile("r.replay").find("\nreduced-flash on\n"), std::string::npos);
    ASSERT_EQ(sandbox.runScript("frames 1\n", {"--record", sandbox.path("r.replay")}).exitStatus, 0);
    EXPECT_NE(sandbox.readFile("r.replay").find("\nreduced-flash off\n"), std::string::npos);
}

// The window test of the launcher: a display whose usable area is 1200 by 900 points.
TEST(LauncherDesktop, TheFirstWindowIsTheLargestTwoByThreeThatFitsAndIsRememberedForTheNext) {
    LauncherSandbox sandbox;
    const std::vector<std::string> display = {"SDL_VIDEODRIVER=dummy",
                                              "SDL_DISPLAY_USABLE_BOUNDS=0,0,1200,900"};
    const std::vector<std::string> window = {"--window", "--host", "none", "--data-dir",
                                             sandbox.dataDirectory()};
    // 900 less the title bar's room is 852; two thirds of it 568.
    const char* fitted = "a window of 568 x 852 points showing a frame of 568 x 852 pixels";
    RunResult first = sandbox.runThenTerminate(window, "showing a frame", display);
    EXPECT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_NE(first.err.find(fitted), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("SCREEN SIZE: 568.000000 - 852.000000"), std::string::npos) << first.err;

    // This run has no window of its own to measure; it reads back what the window run saved in the
    // shared data directory.
    nlohmann::json dump = sandbox.dumpAfter("frames 1");
    EXPECT_EQ(dump["settings"]["GLINTMERE_WINDOW_WIDTH_SETTING_KEY"], 568);
    EXPECT_EQ(dump["settings"]["GLINTMERE_WINDOW_HEIGHT_SETTING_KEY"], 852);

    // A window the player left at another size opens at that size again, while it fits.
    ASSERT_EQ(
        sandbox
            .runScript(
                "set GLINTMERE_WINDOW_WIDTH_SETTING_KEY 500\nset GLINTMERE_WINDOW_HEIGHT_SETTING_KEY 700\n")
            .exitStatus,
        0);
    RunResult again = sandbox.runThenTerminate(window, "showing a frame", display);
    EXPECT_NE(again.err.find("a window of 500 x 700 points"), std::string::npos) << again.err;
    // Only the height changes, so the stored size is 500 x 2000, too tall for 852. The expected
    // result is the first-launch size, not a shrunken 213 x 852.
    ASSERT_EQ(sandbox.runScript("set GLINTMERE_WINDOW_HEIGHT_SETTING_KEY 2000\n").exitStatus, 0);
    RunResult tooTall = sandbox.runThenTerminate(window, "showing a frame", display);
    EXPECT_NE(tooTall.err.find(fitted), std::string::npos) << tooTall.err;

    // A frame of its own size shrinks its window to fit, keeping its shape; a script's frame too.
    RunResult sized = sandbox.runThenTerminate(
        {"--window", "--host", "none", "--data-dir", sandbox.dataDirectory(), "--size", "1536x2048"},
        "showing a frame", display);
    // The height is the limit: 2048 comes down to 852, and 852 * 1536 / 2048 is 639. Only the
    // window shrinks; the frame keeps its pixels.
    EXPECT_NE(sized.err.find("a window of 639 x 852 points showing a frame of 1536 x 2048 pixels"),
              std::string::npos)
        << sized.err;
}

}  // namespace
