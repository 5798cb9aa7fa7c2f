// A screenshot or a dump that cannot be written stops the script with exit status 2 naming its line,
// and leaves no partial file behind. /dev/full refuses every write as a full disk does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

struct FailedWrite {
    const char* name;
    const char* command;
    const char* mentions;
};

// Parameters print as their case name in test listings.
void PrintTo(const FailedWrite& c, std::ostream* os) { *os << c.name; }

// The /dev/full cases pin the reason as well as the command; the others check only that the
// command is repeated. "taken" is a folder the test creates before the run.
const FailedWrite kFailedWrites[] = {
    {"ScreenshotOnAFullDisk", "screenshot /dev/full", "screenshot /dev/full: cannot write the picture"},
    {"ScreenshotIntoAMissingFolder", "screenshot no/such/folder/shot.png",
     "screenshot no/such/folder/shot.png"},
    {"ScreenshotOverAFolder", "screenshot taken", "screenshot taken"},
    {"DumpOnAFullDisk", "dump /dev/full", "dump /dev/full: cannot write the file"},
    {"DumpIntoAMissingFolder", "dump no/such/folder/state.json", "dump no/such/folder/state.json"},
};

class LauncherFailedWrite : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(LauncherFailedWrite, StopsTheScriptNamingTheLine) {
    LauncherSandbox sandbox;
    std::filesystem::create_directories(sandbox.path("taken"));
    RunResult run = sandbox.runScript(std::string("frames 2\n") + GetParam().command + "\ndump after.json\n");

    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("line 2: " + std::string(GetParam().mentions)), std::string::npos) << run.err;
    EXPECT_FALSE(std::ifstream(sandbox.path("after.json")).good()) << "the script went on";
    // Cleaning up after the failed write, or renaming a finished file over the target, must not
    // remove or replace the device itself.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_TRUE(std::filesystem::is_empty(sandbox.path("taken"))) << "no partial file is left";
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherFailedWrite, ::testing::ValuesIn(kFailedWrites),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LauncherWrites, AScreenshotAndADumpReplaceOlderFilesWhole) {
    LauncherSandbox sandbox;
    sandbox.writeFile("shot.png", "an older, broken picture");
    sandbox.writeFile("state.json", "{\"older\": ");
    RunResult run = sandbox.runScript("frames 2\nscreenshot shot.png\ndump state.json\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // A PNG starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(sandbox.readFile("shot.png").substr(1, 3), "PNG");
    // With exceptions off, bad JSON comes back as a discarded value. The older text is cut short,
    // so a file left as it was would fail here too.
    EXPECT_FALSE(nlohmann::json::parse(sandbox.readFile("state.json"), nullptr, false).is_discarded());
    // Looks for leftovers of a write that goes through a temporary name: "shot.png.tmp" would
    // match ".png.", while "shot.png" does not.
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.directory())) {
        EXPECT_EQ(entry.path().filename().string().find(".png."), std::string::npos) << entry.path();
    }
}

}  // namespace
