// The game scene through the launcher: a game started by the script, the board commands of scripts
// (set-board, tap-cell, swap), the `game` part of the dump, and screenshots of a freshly dealt board
// written as build artefacts for a person to look at. Games are started by the script rather than
// reached through the splash, so these hold whatever scene the splash hands over to.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

// A Classic game started at once, its drop-in (1.3 s) over.
constexpr const char* kUntilPlaying = "start-game classic\nwait 1.5\n";

// No line anywhere, and no swap of (3, 3) with a neighbour makes one. Row 7 first.
constexpr const char* kQuietBoard =
    "set-board\n"
    "R G A Y V W B R\n"
    "B R G A Y V W B\n"
    "W B R G A Y V W\n"
    "V W B R G A Y V\n"
    "Y V W B R G A Y\n"
    "A Y V W B R G A\n"
    "G A Y V W B R G\n"
    "R G A Y V W B R\n";

std::vector<std::string> quietRowsBottomFirst() {
    return {"R G A Y V W B R", "G A Y V W B R G", "A Y V W B R G A", "Y V W B R G A Y",
            "V W B R G A Y V", "W B R G A Y V W", "B R G A Y V W B", "R G A Y V W B R"};
}

bool logHas(const nlohmann::json& dump, const std::string& line) {
    for (const auto& entry : dump["log"]) {
        if (entry.is_string() && entry.get<std::string>().find(line) != std::string::npos) return true;
    }
    return false;
}

TEST(LauncherBoard, AStartedGameDealsAndDropsItsBoard) {
    LauncherSandbox sandbox;
    const nlohmann::json dump = sandbox.dumpAfter(kUntilPlaying);
    ASSERT_EQ(dump["scene"], "GameScene") << dump["log"].dump();
    const nlohmann::json& game = dump["game"];
    EXPECT_EQ(game["gameState"], 1);
    EXPECT_EQ(game["isBusy"], false);
    EXPECT_EQ(game["level"], 1);
    EXPECT_EQ(game["score"], 0);
    EXPECT_EQ(game["targetScore"], 3000);
    EXPECT_EQ(game["numColors"], 7);
    EXPECT_EQ(game["selected"], nullptr);
    EXPECT_EQ(game["popup"], nullptr);
    EXPECT_EQ(game["hints"], nlohmann::json::array());
    EXPECT_GT(game["possibleMoves"], 0);
    EXPECT_EQ(game["shuffling"], false);
    EXPECT_EQ(game["charges"],
              (nlohmann::json{{"doubleScore", 0}, {"hint", 0}, {"transform", 0}, {"removeColor", 0}}));
    ASSERT_EQ(game["board"].size(), 8u);
    for (const auto& row : game["board"]) {
        const std::string text = row.get<std::string>();
        EXPECT_EQ(text.size(), 15u) << text;
        EXPECT_EQ(text.find_first_of("M.hvb"), std::string::npos) << text;
    }
    EXPECT_FALSE(game.contains("cellBgs"));
}

TEST(LauncherBoard, StartGamePlaysTheModeItNames) {
    struct Case {
        const char* name;
        int mode;
        int targetScore;
        bool cellBgs;
    };
    for (const Case& c : {Case{"classic", 0, 3000, false}, Case{"arcade", 1, 3000, true},
                          Case{"time-attack", 2, 6000, false}, Case{"endless", 3, 3000, false}}) {
        SCOPED_TRACE(c.name);
        LauncherSandbox sandbox;
        const nlohmann::json dump = sandbox.dumpAfter(std::string("start-game ") + c.name + "\n");
        ASSERT_EQ(dump["scene"], "GameScene") << dump["log"].dump();
        EXPECT_EQ(dump["globals"]["selectedMode"], c.mode);
        EXPECT_EQ(dump["game"]["gameState"], 0) << "one frame in, the board is still dropping";
        EXPECT_EQ(dump["game"]["targetScore"], c.targetScore);
        EXPECT_EQ(dump["game"].contains("cellBgs"), c.cellBgs);
    }

    LauncherSandbox sandbox;
    const RunResult bad = sandbox.runScript("frames 1\nstart-game puzzle\n");
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("line 2: start-game"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("puzzle"), std::string::npos) << bad.err;
}

TEST(LauncherBoard, SetBoardReplacesTheJewelsAndTheDumpPrintsThemBottomFirst) {
    LauncherSandbox sandbox;
    const nlohmann::json dump = sandbox.dumpAfter(std::string(kUntilPlaying) +
                                                  "set-board\n"
                                                  ". . . . . . . .\n"
                                                  "M Rh Gv Ab D D B W\n"
                                                  "R G A Y V W B R\n"
                                                  "B R G A Y V W B\n"
                                                  "W B R G A Y V W\n"
                                                  "V W B R G A Y V\n"
                                                  "Y V W B R G A Y\n"
                                                  "A Y V W B R G A\n");
    ASSERT_EQ(dump["scene"], "GameScene");
    EXPECT_EQ(dump["game"]["board"][0], "A Y V W B R G A");
    EXPECT_EQ(dump["game"]["board"][6], "M Rh Gv Ab D D B W");
    EXPECT_EQ(dump["game"]["board"][7], ". . . . . . . .");
}

TEST(LauncherBoard, TapCellSelectsAndSwapRunsThereAndBack) {
    LauncherSandbox sandbox;
    const nlohmann::json selected =
        sandbox.dumpAfter(std::string(kUntilPlaying) + kQuietBoard + "tap-cell 3 3\n");
    EXPECT_EQ(selected["game"]["selected"], nlohmann::json::array({3, 3}));

    // The swap takes 0.25 s there and 0.26 s back; in between the board holds the swapped pair.
    const std::string swap = std::string(kUntilPlaying) + kQuietBoard + "swap 3 3 3 4\n";
    const nlohmann::json during = sandbox.dumpAfter(swap);
    EXPECT_EQ(during["game"]["isBusy"], true);
    // The selection stays with the moving jewel until the swap has been judged.
    EXPECT_EQ(during["game"]["selected"], nlohmann::json::array({3, 4}));
    EXPECT_EQ(during["game"]["board"][3], "Y V W R B G A Y");

    const nlohmann::json after = sandbox.dumpAfter(swap + "wait 1\n");
    EXPECT_EQ(after["game"]["isBusy"], false);
    EXPECT_EQ(after["game"]["selected"], nullptr);
    EXPECT_EQ(after["game"]["comboCount"], 0);
    EXPECT_EQ(after["game"]["moveScore"], 0);
    EXPECT_EQ(after["game"]["board"], nlohmann::json(quietRowsBottomFirst()));
}

TEST(LauncherBoard, ABoardThatCannotBeSetIsLoggedAndTheScriptGoesOn) {
    LauncherSandbox sandbox;
    // While the swap runs the board is not at rest.
    const nlohmann::json busy = sandbox.dumpAfter(std::string(kUntilPlaying) + kQuietBoard +
                                                  "swap 3 3 3 4\n" + kQuietBoard + "wait 1\n");
    EXPECT_TRUE(logHas(busy, "set-board: the board is busy with a move")) << busy["log"].dump();
    EXPECT_EQ(busy["game"]["board"], nlohmann::json(quietRowsBottomFirst()));

    // The multicolour jewel takes no mark; the launcher refuses that line before the script runs.
    RunResult bad = sandbox.runScript(std::string(kUntilPlaying) +
                                      "set-board\nMb G A Y V W B R\nR G A Y V W B R\nR G A Y V W B R\n"
                                      "R G A Y V W B R\nR G A Y V W B R\nR G A Y V W B R\nR G A Y V W B R\n"
                                      "R G A Y V W B R\n");
    EXPECT_EQ(bad.exitStatus, 2);
}

// Screenshots of a freshly dealt board, for a person to look at: <build>/artifacts/board-WxH.png.
TEST(LauncherBoard, ScreenshotsOfAFreshBoardAreWrittenAsArtefacts) {
    const std::filesystem::path artifacts = std::filesystem::path(GLINTMERE_BUILD_DIR) / "artifacts";
    std::filesystem::create_directories(artifacts);
    for (const char* size : {"640x960", "720x1280"}) {
        SCOPED_TRACE(size);
        LauncherSandbox sandbox;
        const std::filesystem::path file = artifacts / (std::string("board-") + size + ".png");
        std::filesystem::remove(file);
        RunResult run = sandbox.runScript(std::string(kUntilPlaying) + "screenshot " + file.string() + "\n",
                                          {"--size", size, "--seed", "7"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        ASSERT_TRUE(std::filesystem::exists(file));
        // A PNG whose header gives the frame size.
        std::ifstream in(file, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        ASSERT_EQ(in.gcount(), 24);
        EXPECT_EQ(header[1], 'P');
        const auto bigEndian = [&](int at) {
            unsigned value = 0;
            for (int i = 0; i < 4; ++i) value = value << 8 | header[at + i];
            return value;
        };
        const unsigned width = bigEndian(16);
        const unsigned height = bigEndian(20);
        EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), size);
    }
}

}  // namespace
