// Scripts through the built launcher: what each command does to the running game, read back from the
// state dump, and how a malformed script is refused.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

// One malformed script. The line is counted in the text as written, so blank lines and comments
// count as well, and mentions is a fragment the error must contain.
struct BadScript {
    const char* name;
    const char* script;
    int line;
    const char* mentions;
};

// Seven rows of eight cells. A script that uses this has to add the eighth row, as the test of the
// commands still to come does.
const char* const kFullBoard =
    "R G A Y V W B D\nR G A Y V W B D\nR G A Y V W B D\nR G A Y V W B D\n"
    "R G A Y V W B D\nR G A Y V W B D\nR G A Y V W B D\n";

// A bad board row is reported at its own line, but a board with too few rows at the line of its
// set-board command. Cells count from 0 on an 8 by 8 board, so column 8 is the first one outside.
// 99999999999 is a well-formed number and is refused for its size alone, unlike "lots".
const BadScript kBadScripts[] = {
    {"UnknownCommand", "frames 1\n\njump 3\n", 3, "jump"},
    {"TapWithOneCoordinate", "# a comment\ntap 10\n", 2, "tap"},
    {"NegativeWait", "wait -1\n", 1, "wait"},
    {"FramesNotWhole", "frames 2.5\n", 1, "frames"},
    {"TouchUnknownPhase", "touch press 1 2\n", 1, "touch"},
    {"DragZeroMoves", "drag 0 0 10 10 0\n", 1, "drag"},
    {"CellOutsideTheBoard", "tap-cell 8 0\n", 1, "tap-cell"},
    {"SwapMissingColumn", "swap 1 2 3\n", 1, "swap"},
    {"SetValueNotANumber", "frames 1\nset GLINTMERE_RATE_SETTING_KEY lots\n", 2, "set"},
    {"SetValueOutOfRange", "set GLINTMERE_RATE_SETTING_KEY 99999999999\n", 1, "set"},
    {"BoardBadCell", "set-board\nR G A Y V W B Q\n", 2, "Q"},
    {"BoardShortRow", "frames 1\nset-board\nR G A\n", 3, "8 cells"},
    {"BoardTooFewRows", "set-board\nR G A Y V W B D\n", 1, "8 rows"},
    {"ScreenshotWithoutFile", "screenshot\n", 1, "screenshot"},
    {"QuitWithArgument", "quit now\n", 1, "quit"},
    {"KeyUnknown", "key Jump\n", 1, "'Jump' is not a key"},
    {"KeyWithoutName", "key\n", 1, "key"},
    {"KeyUnknownPhase", "frames 1\nkey Up Up sideways\n", 2, "key"},
    {"PadUnknown", "pad z\n", 1, "'z' is not a gamepad button"},
    {"PadRepeats", "pad a repeat\n", 1, "pad"},
    {"FocusElsewhere", "focus away\n", 1, "focus"},
};

class LauncherScriptError : public ::testing::TestWithParam<BadScript> {};

TEST_P(LauncherScriptError, NamesTheLineExitsTwoAndRunsNothing) {
    LauncherSandbox sandbox;
    // The dump in front shows whether anything ran; it moves every line down by one.
    RunResult run = sandbox.runScript(std::string("dump dumped.json\n") + GetParam().script);

    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("line " + std::to_string(GetParam().line + 1) + ":"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
    EXPECT_FALSE(std::ifstream(sandbox.path("dumped.json")).good()) << "the script ran before it was refused";
}

// The generator replaces gtest's numeric suffixes with the case names, so a failing case can be
// read from the listing. Two cases with the same name would not be accepted.
INSTANTIATE_TEST_SUITE_P(Cases, LauncherScriptError, ::testing::ValuesIn(kBadScripts),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Half a second is 30 frames, which with the first 5 makes 35. The comment, the blank line and the
// wait of zero add nothing.
TEST(LauncherScript, FramesAndWaitAdvanceInFramesOfOneSixtieth) {
    LauncherSandbox sandbox;
    nlohmann::json dump = sandbox.dumpAfter("frames 5\nwait 0.5\n# nothing\n\nwait 0");

    EXPECT_EQ(dump["frame"], 35);
    EXPECT_NEAR(dump["time"].get<double>(), 35.0 / 60, 1e-9);
    EXPECT_EQ(dump["scene"], "SplashScene");
}

TEST(LauncherScript, TapsAndTheBackKeyTakeTheirFrames) {
    LauncherSandbox sandbox;
    nlohmann::json dump = sandbox.dumpAfter(
        "tap 320 480\nback\ntouch down 1 1\ntouch move 2 2\ntouch up 3 3\ndrag 0 0 100 100 4");

    // tap 2, back 1, touch 3, drag: began, 4 moves, ended.
    EXPECT_EQ(dump["frame"], 2 + 1 + 3 + 6);
}

// No frame passes between the set commands and the dump, so the values must reach the store
// without waiting for one. They also have to keep their types: "false" comes back as a JSON
// boolean, which does not compare equal to 0 or to a string.
TEST(LauncherScript, SetWritesTheSettingsStoreAtOnce) {
    LauncherSandbox sandbox;
    nlohmann::json dump = sandbox.dumpAfter(
        "set GLINTMERE_CLASSIC_SAVED_LEVEL 4\nset GLINTMERE_MUSIC_SETTING_KEY false\nset "
        "GLINTMERE_RATE_SETTING_KEY -1");

    EXPECT_EQ(dump["settings"]["GLINTMERE_CLASSIC_SAVED_LEVEL"], 4);
    EXPECT_EQ(dump["settings"]["GLINTMERE_MUSIC_SETTING_KEY"], false);
    EXPECT_EQ(dump["settings"]["GLINTMERE_RATE_SETTING_KEY"], -1);
}

// Width and height from a PNG's header, or (0, 0) when it is not a PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& bytes) {
    // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of its first
    // chunk. The width follows at byte 16 and the height at byte 20, so 24 bytes are the least
    // that can be read here.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto word = [&](std::size_t at) {
        unsigned value = 0;
        // PNG numbers are big-endian: the bytes 00 00 01 68 give 0x168 = 360. Without the cast, a
        // byte of 0x80 or more could be sign-extended where char is signed and overwrite the
        // higher bits.
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

TEST(LauncherScript, AKeyThatIsNotUtf8IsDumpedInsteadOfEndingTheRun) {
    LauncherSandbox sandbox;
    // The entry stays in the store, so every later dump of this data directory must survive it too.
    const std::string script = "set BROKEN_\xff_KEY 3\ndump -\n";
    // The first run stores the entry, and the second only dumps. Both use the same sandbox, so the
    // second finds the entry in the store the first one left.
    for (int run = 0; run < 2; ++run) {
        RunResult result = sandbox.runScript(run == 0 ? script : "dump -\n");
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        nlohmann::json dump = nlohmann::json::parse(result.out, nullptr, false);
        ASSERT_FALSE(dump.is_discarded()) << result.out;
        // JSON text must be UTF-8, so the byte 0xff appears in the dump as the replacement
        // character U+FFFD, whose three bytes are EF BF BD. The value beside it is unharmed.
        EXPECT_EQ(dump["settings"]["BROKEN_\xef\xbf\xbd_KEY"], 3) << dump["settings"].dump();
    }
}

TEST(LauncherScript, ScreenshotsArePicturesOfTheFrameSize) {
    LauncherSandbox sandbox;
    // The first picture is asked for before any frames command, so a screenshot must also work at
    // the very start of a script.
    RunResult run =
        sandbox.runScript("screenshot first.png\nframes 2\nscreenshot later.png\n", {"--size", "360x640"});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(pngSize(sandbox.readFile("first.png")), std::make_pair(360u, 640u));
    EXPECT_EQ(pngSize(sandbox.readFile("later.png")), std::make_pair(360u, 640u));
}

TEST(LauncherScript, QuitEndsTheScriptThere) {
    LauncherSandbox sandbox;
    RunResult run = sandbox.runScript("frames 2\nquit\ndump -\n");

    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The dump after quit would have written to standard output, so empty output shows that the
    // rest of the script was dropped, while the run still counts as a success.
    EXPECT_EQ(run.out, "");
}

TEST(LauncherScript, DumpWritesAFile) {
    LauncherSandbox sandbox;
    RunResult run = sandbox.runScript("frames 1\ndump state.json\n");

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(sandbox.readFile("state.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["frame"], 1);
}

// This script is well formed, and the fault shows only when the dump tries to open its file. The
// run then ends with the same status as a refused script, and the later dump to standard output
// does not happen.
TEST(LauncherScript, ACommandThatCannotWriteStopsTheScriptNamingItsLine) {
    LauncherSandbox sandbox;
    RunResult run = sandbox.runScript("frames 1\ndump no-such-folder/state.json\ndump -\n");

    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("line 2:"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(LauncherScript, CommandsOfScenesStillToComeAreReportedAndTheScriptGoesOn) {
    LauncherSandbox sandbox;
    RunResult run =
        sandbox.runScript(std::string("tap-cell 0 0\nswap 1 1 1 2\nset-board\n# top row first\n") +
                          kFullBoard + "M . Rh Gv Ab Y V W\nautoplay 0.5\ndump -\n");

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    for (const char* command :
         {"line 1: tap-cell: not available yet", "line 2: swap: not available yet",
          "line 3: set-board: not available yet", "line 13: autoplay: not available yet"}) {
        EXPECT_NE(run.err.find(command), std::string::npos) << command << "\n" << run.err;
    }
    nlohmann::json dump = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    // Half a second of autoplay is 30 frames, and they are all the frames of this run: the three
    // commands that were not available took none.
    EXPECT_EQ(dump["frame"], 30) << "autoplay still plays its time";
}

TEST(LauncherScript, TheDumpHasEveryFieldOfWhatExists) {
    LauncherSandbox sandbox;
    nlohmann::json dump = sandbox.dumpAfter("frames 1");

    for (const char* field : {"frame", "time", "scene", "focus", "globals", "settings", "sound", "host",
                              "hostCounts", "analytics", "analyticsCounts", "log"}) {
        EXPECT_TRUE(dump.contains(field)) << field;
    }
    for (const char* global : {"selectedMode", "isSoundOn", "isMusicOn", "isIpad", "onStart", "adCounter",
                               "admobInterstitialCounter", "gameBGIdx", "gameBGCounter", "extraSize"}) {
        EXPECT_TRUE(dump["globals"].contains(global)) << global;
    }
    for (const char* field : {"effects", "effectCounts", "preloaded", "music", "musicPaused"}) {
        EXPECT_TRUE(dump["sound"].contains(field)) << field;
    }
    // Fewer than 1000 of each so far: the counts tally the records.
    nlohmann::json hostTally = nlohmann::json::object();
    // For a method not met before, value returns 0, so its first call stores 1 and each further
    // call adds one. The tally starts as an object because value throws on a null JSON value.
    for (const auto& call : dump["host"])
        hostTally[call["method"].get<std::string>()] =
            hostTally.value(call["method"].get<std::string>(), 0) + 1;
    EXPECT_EQ(dump["hostCounts"], hostTally);
    EXPECT_FALSE(dump["hostCounts"].empty());
    EXPECT_TRUE(dump["analyticsCounts"].is_object());
    EXPECT_TRUE(dump["sound"]["effectCounts"].is_object());
    // After one frame the splash is still showing, so the sections for a game and a menu are left
    // out altogether, not written as null.
    EXPECT_FALSE(dump.contains("game"));
    EXPECT_FALSE(dump.contains("menu"));
}

TEST(LauncherScript, StartUpWritesTheScreenSizeLine) {
    LauncherSandbox sandbox;
    nlohmann::json dump = sandbox.dumpAfter("frames 1", {"--size", "720x1280"});

    bool found = false;
    // The line may stand anywhere in the log, so all entries are searched instead of relying on a
    // position.
    for (const auto& line : dump["log"]) found = found || line == "SCREEN SIZE: 720.000000 - 1280.000000";
    EXPECT_TRUE(found) << dump["log"].dump();
    // Scaled to a width of 640, the height is 1280 × 640 / 720 = 1137.78, which is 177.78 more
    // than 960.
    EXPECT_NEAR(dump["globals"]["extraSize"][1].get<double>(), 177.78, 0.01);
}

}  // namespace
