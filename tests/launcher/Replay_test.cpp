// Recordings and replays through the built launcher: a seeded game played by the built-in player,
// keys, the gamepad, the focus and the script's own commands, recorded and played back with dumps
// compared frame for frame; and the recordings a replay refuses, each with the line at fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

// HotSpot uses SIGSEGV itself, and its allocations look like leaks to LeakSanitizer.
const std::vector<std::string> kJvmEnvironment = {
    "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:allow_user_segv_handler=1"};

// Takes its argument by value, so the caller's dump keeps its log and only the compared copy loses
// it. Each side of a comparison has to pass through here, or the log entries would count as a
// difference.
nlohmann::json withoutLog(nlohmann::json dump) {
    dump.erase("log");
    return dump;
}

// Parses without exceptions: malformed JSON gives a discarded value instead of a throw. The check
// is a non-fatal EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value, so after a failure the discarded value still reaches the caller.
nlohmann::json readDump(const LauncherSandbox& sandbox, const std::string& name) {
    nlohmann::json dump = nlohmann::json::parse(sandbox.readFile(name), nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << name;
    return dump;
}

// A game that plays by every kind of input a recording holds. Row 7 first.
constexpr const char* kRecordedPlay =
    "set GLINTMERE_SOUND_SETTING_KEY false\n"
    "start-game classic\n"
    "autoplay 3\n"
    "dump d1.json\n"
    "key Right\n"
    "key Space\n"
    "key Left down\n"
    "key Left repeat\n"
    "key Left up\n"
    "pad dpup\n"
    "autoplay 2\n"
    "dump d2.json\n"
    "focus lost\n"
    "wait 0.5\n"
    "focus gained\n"
    "back\n"
    "autoplay 1\n"
    "set-board\n"
    "R G A Y V W B R\n"
    "B R G A Y V W B\n"
    "W B R G A Y V W\n"
    "V W B R G A Y V\n"
    "Y V W B R R A Y\n"
    "A Y V W B R G A\n"
    "G A Y V W B R G\n"
    "R G A Y V W B M\n"
    "swap 3 6 3 7\n"
    "drag 100 300 160 300\n"
    "autoplay 3\n"
    "dump d3.json\n";

// Records kRecordedPlay, looks for its inputs in the recording's text, then replays it beside a
// generated script that dumps at the same frames, and compares the dumps in pairs.
TEST(LauncherReplay, ASeededRecordingPlaysBackToTheSameDumpAtEveryFrameItWasTaken) {
    LauncherSandbox sandbox;
    // A saved game in the recorded run's store: the recording carries it to the replay's.
    ASSERT_EQ(sandbox.runScript("set GLINTMERE_CLASSIC_SAVED_LEVEL 3\n").exitStatus, 0);
    const RunResult recorded =
        sandbox.runScript(kRecordedPlay, {"--seed", "7", "--record", sandbox.path("play.replay")});
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
    const std::string recording = sandbox.readFile("play.replay");
    // Header lines stand without a frame number. An input follows its frame number, so those
    // fragments start with a space and match at whatever frame the input fell. The wording differs
    // from the script's: "key Right" is recorded as "key down Right", "key Left repeat" as "key
    // repeat Left", and the rows under set-board are joined into one line.
    for (const char* line :
         {"seed 7\n", "size 640x960\n", "host none\n", "ads none\n", "set GLINTMERE_CLASSIC_SAVED_LEVEL 3\n",
          " start-game classic\n", " key down Right\n", " key repeat Left\n", " pad down dpup\n",
          " focus lost\n", " back\n", " set-board R G A Y V W B R B R G", " touch down 7 ",
          " touch move 0 "}) {
        EXPECT_NE(recording.find(line), std::string::npos) << line << "\n" << recording;
    }

    std::vector<nlohmann::json> dumps;
    std::string watching;
    long long frame = 0;
    // A dump holds its absolute frame, while the frames command counts from the current one, so
    // the script needs the differences. Dumps at frames 200 and 350 would give "frames 200", "dump
    // rd1.json", "frames 150", "dump rd2.json". The added "r" keeps the replay from overwriting
    // the recorded dumps in the same sandbox.
    for (const char* name : {"d1.json", "d2.json", "d3.json"}) {
        dumps.push_back(readDump(sandbox, name));
        const long long at = dumps.back()["frame"].get<long long>();
        watching += "frames " + std::to_string(at - frame) + "\ndump r" + std::string(name) + "\n";
        frame = at;
    }
    // These two checks keep the comparison below from passing on an idle game: level 3 shows that
    // the saved game was picked up, and the higher score shows that the play between the first and
    // the last dump had an effect.
    ASSERT_EQ(dumps[0]["game"]["level"], 3);
    ASSERT_GT(dumps[2]["game"]["score"].get<int>(), dumps[0]["game"]["score"].get<int>());
    sandbox.writeFile("watch.script", watching);
    const RunResult replayed =
        // No --host: the recording's, without the Java host, whose journal would differ.
        sandbox.runRaw({"--headless", "--replay", sandbox.path("play.replay"), "--script",
                        sandbox.path("watch.script")});
    ASSERT_EQ(replayed.exitStatus, 0) << replayed.err;
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        // The index counts from 0 and the file names from 1, so dumps[0], read from d1.json, is
        // compared with rd1.json.
        const nlohmann::json replay = readDump(sandbox, "rd" + std::to_string(i + 1) + ".json");
        EXPECT_EQ(withoutLog(replay), withoutLog(dumps[i])) << "dump " << i + 1;
    }
    // A run that starts leaves settings.db in this directory. That gives meaning to
    // LauncherBadRecording, which takes the file's absence as proof that nothing ran.
    EXPECT_TRUE(std::filesystem::exists(sandbox.dataDirectory() + "/settings.db"));
}

// From the splash through the menu into games, with the Java host and its simulated advertisements,
// as an unattended run plays: the replay takes the host and the ad network from the recording.
TEST(LauncherReplay, AnUnattendedRunWithTheJavaHostPlaysBackTheSame) {
    LauncherSandbox sandbox;
    // The script name "-" makes the launcher read the script from standard input, which is the
    // second argument of runRaw.
    const RunResult recorded =
        sandbox.runRaw({"--headless", "--ads", "simulate", "--seed", "3", "--data-dir",
                        sandbox.dataDirectory(), "--record", sandbox.path("a.replay"), "--script", "-"},
                       "autoplay 20\ndump a1.json\nautoplay 40\ndump a2.json\n", kJvmEnvironment);
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
    // A script beside a replay may not play, so the autoplay times are given here as frames at 60
    // a second: 20 s are 1200 frames and 40 s are 2400. Both second dumps are therefore taken 3600
    // frames into the run.
    const RunResult replayed =
        sandbox.runRaw({"--headless", "--replay", sandbox.path("a.replay"), "--script", "-"},
                       "frames 1200\ndump b1.json\nframes 2400\ndump b2.json\n", kJvmEnvironment);
    ASSERT_EQ(replayed.exitStatus, 0) << replayed.err;
    for (const auto& [mine, theirs] : {std::pair{"a1.json", "b1.json"}, std::pair{"a2.json", "b2.json"}}) {
        const nlohmann::json recording = readDump(sandbox, mine);
        EXPECT_EQ(withoutLog(readDump(sandbox, theirs)), withoutLog(recording)) << mine;
        // Two empty host journals would also be equal, so the recorded one must hold calls for the
        // comparison to say anything about the Java host.
        EXPECT_FALSE(recording["host"].empty());
    }
    EXPECT_NE(readDump(sandbox, "a2.json")["scene"], "SplashScene");
}

// The replay gets neither a script nor a data directory, so it has to find its own end from the
// recording and its own place for the store.
TEST(LauncherReplay, WithoutAScriptAReplayRunsToItsEndOnADirectoryOfItsOwn) {
    LauncherSandbox sandbox;
    const RunResult recorded =
        sandbox.runScript("start-game endless\nautoplay 2\n", {"--record", sandbox.path("r.replay")});
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
    EXPECT_NE(sandbox.readFile("r.replay").find("seed none\n"), std::string::npos)
        << "a script runs unseeded";
    // Two seconds of autoplay are 2 × 60 = 120 frames, and the end line carries the number after
    // them, 121. The newline in front ties the match to the start of a line.
    EXPECT_NE(sandbox.readFile("r.replay").find("\nend 121\n"), std::string::npos)
        << sandbox.readFile("r.replay");

    const RunResult replayed = sandbox.runRaw({"--host", "none", "--replay", sandbox.path("r.replay")});
    EXPECT_EQ(replayed.exitStatus, 0) << replayed.err;
    // The game logs its screen size at start-up, so this text on standard error shows that the
    // replay really started the game and did not just exit with status 0.
    EXPECT_NE(replayed.err.find("SCREEN SIZE"), std::string::npos);
}

// One refused recording. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores. A text that starts with "+" gets kHeader in place of the plus
// sign. The line is counted in the finished file, header included, and mentions is a fragment the
// error must contain.
struct BadRecording {
    const char* name;
    const char* text;
    int line;
    const char* mentions;
};

constexpr const char* kHeader = "glintmere-replay 1\nseed 5\nsize 640x960\n";

const BadRecording kBadRecordings[] = {
    {"NotARecording", "start-game classic\n", 1, "not a recording"},
    {"Empty", "", 1, "not a recording"},
    {"NoSize", "glintmere-replay 1\nseed 5\n3 back\n", 3, "size"},
    {"NoSeed", "glintmere-replay 1\nsize 640x960\n", 2, "seed"},
    {"TwoSizes", "glintmere-replay 1\nsize 640x960\nsize 640x960\n", 3, "second"},
    {"UnknownHost", "+host android\n", 4, "header"},
    {"BadSize", "glintmere-replay 1\nseed 5\nsize 640by960\n", 3, "size"},
    {"FramesGoBack", "+10 back\n9 back\n", 5, "comes after frame 10"},
    {"FrameZero", "+0 back\n", 4, "frame"},
    {"UnknownInput", "+3 jump\n", 4, "jump"},
    {"TouchPhase", "+3 touch press 0 1 2\n", 4, "touch"},
    {"TouchCoordinate", "+3 touch down 0 1 nan\n", 4, "touch"},
    {"TouchTooFar", "+3 touch down 0 1 100001\n", 4, "touch"},
    {"KeyWithoutName", "+3 key down\n", 4, "key"},
    {"PadButton", "+3 pad down z\n", 4, "pad"},
    {"PadRepeats", "+3 pad repeat a\n", 4, "pad"},
    {"FocusElsewhere", "+3 focus away\n", 4, "focus"},
    {"ShortBoard", "+3 set-board R G A\n", 4, "64 cells"},
    {"BadBoardCell",
     "+3 set-board R G A Y V W B D R G A Y V W B D R G A Y V W B D R G A Y V W B D R G A Y V W B D R G "
     "A Y V W B D R G A Y V W B D R G A Y V W B Q\n",
     4, "Q"},
    {"UnknownMode", "+3 start-game puzzle\n", 4, "start-game"},
    {"SetWithoutValue", "+set KEY\n", 4, "set"},
    {"AfterTheEnd", "+3 back\nend 5\n6 back\n", 6, "end"},
    {"EndBeforeTheLastInput", "+7 back\nend 5\n", 5, "end"},
    {"CutMidLine", "+7 touch down 0 12", 4, "touch"},
};

class LauncherBadRecording : public ::testing::TestWithParam<BadRecording> {};

TEST_P(LauncherBadRecording, IsRefusedNamingItsLineWithExitStatusTwo) {
    LauncherSandbox sandbox;
    std::string text = GetParam().text;
    if (text.starts_with('+')) text = kHeader + text.substr(1);
    sandbox.writeFile("bad.replay", text);
    // The data directory is named explicitly so that the last check looks for settings.db in the
    // directory this run was told to use.
    const RunResult run = sandbox.runRaw(
        {"--host", "none", "--data-dir", sandbox.dataDirectory(), "--replay", sandbox.path("bad.replay")});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("bad.replay line " + std::to_string(GetParam().line) + ":"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(sandbox.dataDirectory() + "/settings.db")) << "nothing ran";
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherBadRecording, ::testing::ValuesIn(kBadRecordings),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LauncherReplay, AnotherFrameSizeOrSeedThanTheRecordingsIsRefusedNamingItsLine) {
    LauncherSandbox sandbox;
    sandbox.writeFile("r.replay",
                      std::string(kHeader) + "host none\nads simulate\nreduced-flash on\n1 back\nend 2\n");
    const struct {
        std::vector<std::string> extra;
        const char* expected;
    } cases[] = {
        {{"--size", "720x1280"}, "r.replay line 3: recorded at 640x960, but --size asks for 720x1280"},
        {{"--seed", "6"}, "r.replay line 2: "},
        {{"--host", "jvm"}, "r.replay line 4: recorded with --host none, but --host jvm was given"},
        {{"--ads", "none"}, "r.replay line 5: recorded with --ads simulate, but --ads none was given"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--host", "none", "--replay", sandbox.path("r.replay")};
        // The extra options go behind the common ones. In the jvm case --host is thus given twice,
        // and the expected message shows that the later value counts.
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const RunResult run = sandbox.runRaw(arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    }
    // The counterpart to the refusals: options that repeat the recorded values are accepted, so it
    // is the difference that is refused and not the option itself.
    const RunResult same = sandbox.runRaw({"--host", "none", "--ads", "simulate", "--replay",
                                           sandbox.path("r.replay"), "--size", "640x960", "--seed", "5"});
    EXPECT_EQ(same.exitStatus, 0) << same.err;
}

TEST(LauncherReplay, AScriptBesideAReplayOnlyWatches) {
    LauncherSandbox sandbox;
    sandbox.writeFile("r.replay", std::string(kHeader) + "1 back\n");
    sandbox.writeFile("s.script", "frames 2\ndump -\ntap 1 1\n");
    const RunResult run = sandbox.runRaw(
        {"--host", "none", "--replay", sandbox.path("r.replay"), "--script", sandbox.path("s.script")});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("s.script line 3: only wait, frames, screenshot, dump and quit"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
}

// The missing folder is not created for the recording. The run ends with status 2, as for a
// refused script, and the message names the option.
TEST(LauncherReplay, ARecordingThatCannotBeWrittenIsAnOptionError) {
    LauncherSandbox sandbox;
    const RunResult run =
        sandbox.runScript("frames 1\n", {"--record", sandbox.path("no-such-folder/r.replay")});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("--record"), std::string::npos) << run.err;
}

}  // namespace
