// The end of a run whose settings cannot be written: the launcher closes the store while the log still
// exists, says once what was lost, and nothing logs after the log has gone (under the sanitizers that
// was a use after free).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "tests/launcher/LauncherRun.h"

namespace {

using launchertest::LauncherSandbox;
using launchertest::RunResult;

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(LauncherSettingsAtExit, ChangesThatCannotBeWrittenAreReportedOnceBeforeTheLogEnds) {
    LauncherSandbox sandbox;
    ASSERT_EQ(sandbox.runScript("set GLINTMERE_RATE_SETTING_KEY 1\n").exitStatus, 0);

    // Another process holds the file for the whole run.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((sandbox.dataDirectory() + "/settings.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    RunResult run = sandbox.runScript("set GLINTMERE_RATE_SETTING_KEY 2\n");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(run.exitStatus, 2) << run.err;
    EXPECT_NE(run.err.find("line 1: set: the settings store could not be written"), std::string::npos)
        << run.err;
    EXPECT_EQ(occurrences(run.err, "changes could not be written"), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "are lost"), 1u) << "one line at the end says what was lost:\n" << run.err;
    EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

    RunResult after = sandbox.runScript("dump -\n");
    ASSERT_EQ(after.exitStatus, 0) << after.err;
    EXPECT_NE(after.out.find("\"GLINTMERE_RATE_SETTING_KEY\": 1"), std::string::npos)
        << "the file is untouched";
}

}  // namespace
