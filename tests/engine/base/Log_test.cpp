#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Sends lines through the process-wide log and reads them back from memory and from a file. Echo
// and kept lines are static state, so each test starts with echo off and no recent lines, and echo
// is turned on again afterwards. Files go into a new temporary directory that is removed with the
// test.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearRecent();
        std::string pattern = (std::filesystem::temp_directory_path() / "glintmere-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // mkdtemp writes the real name over the X's in place, so the path is taken only after the
        // call.
        dir_ = pattern;
    }
    void TearDown() override {
        EXPECT_TRUE(Log::setFile(""));
        Log::setEcho(true);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(LogTest, FormatsLinesAndKeepsTheNewestInMemory) {
    log("SCREEN SIZE: %f - %f", 640.0, 960.0);
    log("%s %d", "level", 3);
    EXPECT_EQ(Log::recentLines(),
              (std::vector<std::string>{"SCREEN SIZE: 640.000000 - 960.000000", "level 3"}));
    for (std::size_t i = 0; i < Log::kKeptLines + 5; ++i) log("line %zu", i);
    const auto lines = Log::recentLines();
    ASSERT_EQ(lines.size(), Log::kKeptLines);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(Log::kKeptLines + 4));
}

TEST_F(LogTest, AppendsToTheFileWhileOneIsSet) {
    const auto path = dir_ / "run.log";
    ASSERT_TRUE(Log::setFile(path.string()));
    log("first %d", 1);
    ASSERT_TRUE(Log::setFile(""));
    log("not in the file");
    // Setting the same path again must append; truncating would lose the first line.
    ASSERT_TRUE(Log::setFile(path.string()));
    log("second");
    ASSERT_TRUE(Log::setFile(""));
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"first 1", "second"}));
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsReported) {
    // The directory in between does not exist, so opening fails.
    EXPECT_FALSE(Log::setFile((dir_ / "missing" / "run.log").string()));
    log("still kept in memory");
    EXPECT_EQ(Log::recentLines().back(), "still kept in memory");
}

TEST_F(LogTest, OverlongLinesAreCutNotOverrun) {
    const std::string longText(5000, 'x');
    log("%s", longText.c_str());
    const std::string kept = Log::recentLines().back();
    // Only bounds are checked, which leaves the exact cut-off free.
    EXPECT_GT(kept.size(), 1000u);
    EXPECT_LT(kept.size(), longText.size());
}

}  // namespace
}  // namespace engine
