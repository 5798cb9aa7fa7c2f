// Scripts the launcher refuses before anything runs because of their size: an endless or huge script,
// a huge line, waits longer than ten days of game time, coordinates far outside the screen.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

// One refused script. The text is a std::string because some cases are assembled from tens of
// thousands of repeated characters. The line is counted within this text, before the test puts a
// command in front of it.
struct Refused {
    const char* name;
    std::string script;
    int line;
    const char* mentions;
};

// Parameters print as their case name in test listings.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

// Ten days are 10 × 86400 = 864000 s, or 51840000 frames at 60 a second, so the first two cases
// lie half a second and one frame above the limit. The long lines hold a comment and a valid board
// row padded with spaces: the raw length counts, whatever the line contains.
const Refused kRefused[] = {
    {"WaitOverTenDays", "wait 864000.5\n", 1, "10 days"},
    {"FramesOverTenDays", "frames 1\nframes 51840001\n", 2, "10 days"},
    {"AutoplayOverTenDays", "autoplay 1000000\n", 1, "10 days"},
    {"TapFarOutside", "tap 3000000000 300\n", 1, "-100000 to 100000"},
    {"TouchMoveFarOutside", "tap-cell 3 3\ntouch move 3000000000 300\n", 2, "-100000 to 100000"},
    {"DragEndFarOutside", "drag 10 10 10 -100000.5\n", 1, "-100000 to 100000"},
    {"LineOver64KiB", "frames 1\n# " + std::string(64 * 1024, 'x') + "\n", 2, "longer than 64 KiB"},
    {"BoardRowOver64KiB", "set-board\nR G A Y V W B D" + std::string(64 * 1024, ' ') + "\n", 2,
     "longer than 64 KiB"},
};

class LauncherScriptLimit : public ::testing::TestWithParam<Refused> {};

TEST_P(LauncherScriptLimit, IsRefusedNamingTheLineBeforeAnythingRuns) {
    LauncherSandbox sandbox;
    // The dump in front would leave a file if anything ran before the refusal. It also moves each
    // line of the case down by one, hence the + 1 below.
    RunResult run = sandbox.runScript("dump dumped.json\n" + GetParam().script);

    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("line " + std::to_string(GetParam().line + 1) + ":"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
    EXPECT_FALSE(std::ifstream(sandbox.path("dumped.json")).good()) << "the script ran before it was refused";
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherScriptLimit, ::testing::ValuesIn(kRefused),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LauncherScriptLimits, TheLimitsThemselvesAreAccepted) {
    LauncherSandbox sandbox;
    // The comment line has 2 + 65534 = 65536 characters, exactly 64 KiB, so the newline is not
    // counted. The coordinates sit on both ends of the allowed range, and waits of zero are valid
    // too.
    RunResult run =
        sandbox.runScript("tap 100000 -100000\ntouch move -100000 100000\ndrag 0 0 640 960 2\n# " +
                          std::string(64 * 1024 - 2, 'x') + "\nframes 0\nwait 0\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// 16 MiB of "frames 0" lines and more: the error names the line the script had reached.
TEST(LauncherScriptLimits, AScriptOver16MiBIsRefusedWhereItPassesTheLimit) {
    LauncherSandbox sandbox;
    std::string script;
    const std::string line = "frames 0\n";
    while (script.size() <= (std::size_t{16} << 20)) script += line;
    sandbox.writeFile("huge.script", script);
    // Each line has 9 bytes. 16777216 / 9 gives 1864135 whole lines, which fill 16777215 bytes,
    // one short of the limit, so the next line, 1864136, is the one that passes it.
    const std::string expected = "line " + std::to_string((std::size_t{16} << 20) / line.size() + 1) +
                                 ": the script is larger than 16 MiB";

    RunResult fromFile = sandbox.runRaw({"--headless", "--host", "none", "--data-dir",
                                         sandbox.dataDirectory(), "--script", sandbox.path("huge.script")});
    EXPECT_EQ(fromFile.exitStatus, 2);
    EXPECT_NE(fromFile.err.find(expected), std::string::npos) << fromFile.err;

    // The same script through standard input must stop at the same line; only the name of the
    // source in the message changes.
    RunResult fromInput = sandbox.runRaw(
        {"--headless", "--host", "none", "--data-dir", sandbox.dataDirectory(), "--script", "-"}, script);
    EXPECT_EQ(fromInput.exitStatus, 2);
    EXPECT_NE(fromInput.err.find("script standard input " + expected), std::string::npos) << fromInput.err;
}

// The reproduction: an endless script exhausted memory.
TEST(LauncherScriptLimits, AnEndlessScriptIsReadNoFurtherThan16MiB) {
    LauncherSandbox sandbox;
    RunResult run = sandbox.runRaw(
        {"--headless", "--host", "none", "--data-dir", sandbox.dataDirectory(), "--script", "/dev/zero"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("script /dev/zero line 1: the script is larger than 16 MiB"), std::string::npos)
        << run.err;
}

}  // namespace
