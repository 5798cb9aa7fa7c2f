/*
 * Checks the settings store against real SQLite files in a temporary directory: what is written,
 * when it reaches the file, and what happens when the file is damaged, locked or read-only. Most
 * tests write with one store, let it go, and read with another, so the values have to come from
 * the file. Other tests use child processes, to kill a writer or to drop root's rights. Log lines
 * containing "SETTINGS" are counted as part of the behaviour, which is why the recent log is often
 * cleared just before the step under test.
 */
#include "engine/services/SettingsStore.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "engine/services/FileUtils.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace {

namespace fs = std::filesystem;
using servicestest::TemporaryDirectory;

// Runs `work` in a child process for which what the test made read-only really is: root ignores file
// permissions, so as root the child first becomes "nobody". The child's text comes back; nullopt when
// it could not run.
std::optional<std::string> runUnprivileged(const std::function<std::string()>& work) {
    // The child writes its text to result[1] and the parent reads it from result[0]. Test
    // assertions that fail inside `work` would be lost with the child, so it has to report through
    // its text.
    int result[2];
    if (pipe(result) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(result[0]);
        constexpr uid_t kNobody = 65534;
        // The groups go first, because after setuid the process no longer has the right to change
        // them. Any failure ends the child, since running `work` as root would prove nothing.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(10);
        const std::string text = work();
        // The child leaves through _exit, so it does not run the parent's exit handlers or
        // destructors, such as the one that removes the temporary directory.
        if (write(result[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(11);
        _exit(0);
    }
    // The parent has to close its own copy of the write end, or the read loop would never see the
    // end of the data.
    close(result[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    // Reading comes before waitpid: a child with more text than the pipe holds would block in
    // write while the parent waited for it to exit.
    while ((got = read(result[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(result[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Exit codes 10 and 11 from above, and death by a signal, all come back as nullopt.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// Adds to the service fixture a directory for the database and ways to look at it from outside the
// store.
class SettingsStoreTest : public servicestest::ServicesTest {
protected:
    std::string dbFile() const { return directory.file("settings.db"); }

    // Finds the files that a store has moved aside. rfind with position 0 tests whether the name
    // starts with the prefix. Names with "-journal" are left out, so a journal kept with its
    // database does not count as a second copy.
    std::vector<fs::path> brokenCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(directory.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("settings.db.broken-", 0) == 0 && name.find("-journal") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Runs SQL on the file with a connection of its own, as another tool would.
    void runSql(const std::string& sql) const {
        // An ASSERT here leaves only this function and not the test that called it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbFile().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied before sqlite3_free releases it. The connection is closed before
        // the status is checked, so a failing statement does not leave the file open.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(status, SQLITE_OK) << message;
    }

    TemporaryDirectory directory;
};

TEST_F(SettingsStoreTest, FlushedValuesSurviveARestartWithTheirTypes) {
    {
        // The inner scope ends the first store's life, so the second one can only know what is in
        // the file.
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(directory.str()));
        store.setBool("GLINTMERE_SOUND_SETTING_KEY", false);
        store.setInt("GLINTMERE_RATE_PERIOD_SETTING_KEY", -1);
        store.setInt("LOW", INT_MIN);
        store.setInt("HIGH", INT_MAX);
        store.setInt("REWRITTEN", 1);
        // Two writes to one key before a flush: the later one has to win.
        store.setInt("REWRITTEN", 2);
        ASSERT_TRUE(store.flush());
        // A second flush on the same open store has to add to what the first one wrote.
        store.setBool("REWRITTEN_AFTER_FLUSH", true);
        ASSERT_TRUE(store.flush());
    }
    engine::SettingsStore reopened;
    ASSERT_TRUE(reopened.open(directory.str()));
    EXPECT_EQ(reopened.path(), dbFile());
    // The defaults passed here differ from the stored values, so a key that was lost shows up as
    // its default.
    EXPECT_FALSE(reopened.getBool("GLINTMERE_SOUND_SETTING_KEY", true));
    EXPECT_EQ(reopened.getInt("GLINTMERE_RATE_PERIOD_SETTING_KEY", 3), -1);
    EXPECT_EQ(reopened.getInt("LOW", 0), INT_MIN);
    EXPECT_EQ(reopened.getInt("HIGH", 0), INT_MAX);
    EXPECT_EQ(reopened.getInt("REWRITTEN", 0), 2);
    EXPECT_TRUE(reopened.getBool("REWRITTEN_AFTER_FLUSH", false));
    EXPECT_EQ(reopened.getInt("NEVER_WRITTEN", 42), 42);
    EXPECT_TRUE(reopened.getBool("NEVER_WRITTEN", true));

    const auto entries = reopened.entries();
    // Six different keys were written. REWRITTEN counts once, and asking for NEVER_WRITTEN must
    // not have added an entry. The entries come sorted by key, which the fixed indexes below rely
    // on.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].key, "GLINTMERE_RATE_PERIOD_SETTING_KEY");
    EXPECT_FALSE(entries[0].isBool);
    EXPECT_EQ(entries[1].key, "GLINTMERE_SOUND_SETTING_KEY");
    EXPECT_TRUE(entries[1].isBool);
    EXPECT_EQ(entries[1].intValue, 0);
    EXPECT_TRUE(brokenCopies().empty());
}

TEST_F(SettingsStoreTest, WritesAreVisibleAtOnceWithoutAFlushAndCloseKeepsThem) {
    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    store.setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 4);
    store.setBool("GLINTMERE_MUSIC_SETTING_KEY", false);
    EXPECT_EQ(store.getInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 1), 4);
    EXPECT_FALSE(store.getBool("GLINTMERE_MUSIC_SETTING_KEY", true));
    EXPECT_EQ(store.entries().size(), 2u);

    {
        // Nothing is in the file before a flush.
        engine::SettingsStore other;
        // A second store on the same file sees only what has been written to disk, so it has to be
        // empty while the first still holds both values in memory.
        ASSERT_TRUE(other.open(directory.str()));
        EXPECT_TRUE(other.entries().empty());
    }

    // No flush was called, so it is close that has to write the two values.
    store.close();
    ASSERT_TRUE(store.open(directory.str()));
    EXPECT_EQ(store.getInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 1), 4);
    EXPECT_FALSE(store.getBool("GLINTMERE_MUSIC_SETTING_KEY", true));
}

TEST_F(SettingsStoreTest, AReadOfTheOtherTypeGivesTheStoredNumber) {
    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    store.setInt("COUNT", 5);
    store.setInt("ZERO", 0);
    store.setBool("FLAG", true);
    // Any number other than 0 reads as true, and true reads back as 1. Again the defaults are the
    // opposite of the expected answers.
    EXPECT_TRUE(store.getBool("COUNT", false));
    EXPECT_FALSE(store.getBool("ZERO", true));
    EXPECT_EQ(store.getInt("FLAG", 7), 1);
}

// The child flushes, tells the parent, and is killed with SIGKILL: nothing flushed may be lost.
TEST_F(SettingsStoreTest, AProcessKilledRightAfterAFlushLosesNothing) {
    // The parent waits on this pipe, so the kill cannot come before the flush has returned.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        engine::Log::setEcho(false);
        engine::SettingsStore store;
        store.open(directory.str());
        for (int i = 0; i < 50; ++i) store.setInt("KEY_" + std::to_string(i), i * 7);
        store.setBool("FLAG", true);
        if (!store.flush()) _exit(3);
        // Set after the flush and before the signal to the parent, so this change is pending in
        // memory when the process dies.
        store.setInt("UNFLUSHED", 1);
        const char byte = 'x';
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        // The child must not return from here: it would run the rest of the test a second time,
        // and the store's end might write the pending value.
        for (;;) pause();
    }
    // With the parent's write end closed, a child that exits early makes the read below return 0,
    // so the test fails and does not hang.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the kill ended the child and not an exit of its own, which would have been a
    // different test.
    ASSERT_TRUE(WIFSIGNALED(status));

    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store.getInt("KEY_" + std::to_string(i), -1), i * 7) << i;
    EXPECT_TRUE(store.getBool("FLAG", false));
    // The unflushed value has to be missing, which shows that the flush, and not some later write,
    // saved the others.
    EXPECT_EQ(store.getInt("UNFLUSHED", 0), 0);
    EXPECT_TRUE(brokenCopies().empty());
}

// Killed at an arbitrary moment while flushing over and over: a flush is all or nothing, and the file
// is never left damaged.
TEST_F(SettingsStoreTest, AProcessKilledWhileFlushingLeavesOneWholeFlush) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        engine::Log::setEcho(false);
        engine::SettingsStore store;
        store.open(directory.str());
        for (int round = 1;; ++round) {
            // All five keys get the same round number in one flush, so two different numbers in
            // the file would mean that a flush was written in part.
            for (int i = 0; i < 5; ++i) store.setInt("KEY_" + std::to_string(i), round);
            if (!store.flush()) _exit(3);
            // Only the first round tells the parent, so by the time of the kill at least one whole
            // flush is in the file.
            if (round == 1) {
                const char byte = 'x';
                if (write(ready[1], &byte, 1) != 1) _exit(4);
            }
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // Lets the child go on flushing for a while, so that the kill is likely to land inside a later
    // flush.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);

    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    // Which round survives depends on timing, so the first key sets the number that the others
    // have to match. A kill during round 8 may leave five 7s or five 8s, but no mixture.
    const int round = store.getInt("KEY_0", 0);
    EXPECT_GE(round, 1);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(store.getInt("KEY_" + std::to_string(i), 0), round) << i;
    EXPECT_TRUE(brokenCopies().empty());
}

// A way to spoil the database: `make` receives the path where the store will look and puts
// something unusable there.
struct BrokenFile {
    const char* name;
    std::function<void(const std::string& file)> make;
};

// Parameters print as their case name in test listings.
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.name; }

// The order matters: a test further down takes the entry "DamagedPages" by its index, 2.
const BrokenFile kBrokenFiles[] = {
    {"Garbage", [](const std::string& file) { servicestest::writeText(file, std::string(4096, 'G')); }},
    {"TruncatedHeader",
     [](const std::string& file) {
         // The explicit length of 16 keeps the zero byte that belongs to SQLite's signature. With
         // "xx" the file is 18 bytes long, far short of the 100-byte header.
         servicestest::writeText(file, std::string("SQLite format 3\0", 16) + "xx");
     }},
    {"DamagedPages",
     [](const std::string& file) {
         {
             // The store must be gone before the damage is done. 400 keys of over 100 characters
             // take more than 40000 bytes, so the data runs well past the part that is
             // overwritten.
             engine::SettingsStore store;
             store.open(fs::path(file).parent_path().string());
             for (int i = 0; i < 400; ++i)
                 store.setInt("KEY_" + std::to_string(i) + std::string(100, 'k'), i);
             ASSERT_TRUE(store.flush());
         }
         // "r+b" changes the file in place, where "wb" would empty it first.
         std::FILE* f = std::fopen(file.c_str(), "r+b");
         ASSERT_NE(f, nullptr);
         // The noise covers bytes 4104 to 7103. The first 4096 bytes, with the file header, stay
         // intact, so the damage does not show in the header.
         std::fseek(f, 4096 + 8, SEEK_SET);
         const std::string noise(3000, '\xA5');
         std::fwrite(noise.data(), 1, noise.size(), f);
         std::fclose(f);
     }},
    {"OtherSchema",
     [](const std::string& file) {
         // A sound SQLite file whose `settings` table lacks the columns key, type and value, so
         // only the schema is wrong.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(
             sqlite3_exec(db, "CREATE TABLE settings (name TEXT, data BLOB)", nullptr, nullptr, nullptr),
             SQLITE_OK);
         sqlite3_close(db);
     }},
    {"ADirectory", [](const std::string& file) { fs::create_directory(file); }},
};

class SettingsStoreBrokenFile : public SettingsStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(SettingsStoreBrokenFile, IsMovedAsideAndAFreshStoreStartsWithDefaults) {
    GetParam().make(dbFile());
    // An ASSERT that fails inside `make` returns only from the lambda, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    const bool wasDirectory = fs::is_directory(dbFile());
    const std::string before = wasDirectory ? "" : servicestest::readText(dbFile());
    // A stray journal beside a broken file must not end up beside the fresh one.
    if (!wasDirectory) servicestest::writeText(dbFile() + "-journal", std::string(1024, 'J'));
    // One of the cases uses a store to make its file, so lines from that are dropped before the
    // count below.
    engine::Log::clearRecent();

    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    // In the case with damaged pages this key was stored with the value 1. Getting the default
    // shows that nothing is carried over from the broken file.
    EXPECT_EQ(store.getInt("KEY_1" + std::string(100, 'k'), -5), -5);
    EXPECT_TRUE(store.getBool("GLINTMERE_SOUND_SETTING_KEY", true));
    EXPECT_TRUE(store.entries().empty());

    const auto copies = brokenCopies();
    ASSERT_EQ(copies.size(), 1u);
    if (!wasDirectory) {
        EXPECT_EQ(servicestest::readText(copies[0].string()), before) << "the broken file is kept as it was";
    }
    // SQLite pairs a journal with a database by name, so a leftover one could be applied to the
    // fresh file.
    EXPECT_FALSE(fs::exists(dbFile() + "-journal"));
    const auto lines = servicestest::logLinesContaining("SETTINGS");
    ASSERT_EQ(lines.size(), 1u);
    // "not an error" is SQLite's text for a status of OK. Finding it in the line would mean that
    // the reason was asked for after the failure had been overwritten or where SQLite had reported
    // none.
    EXPECT_EQ(lines[0].find("not an error"), std::string::npos)
        << "the line gives the real reason: " << lines[0];

    store.setInt("GLINTMERE_RATE_SETTING_KEY", 2);
    ASSERT_TRUE(store.flush());
    // Opening again checks that the replacement is itself a good file: the value is there, and the
    // count of copies stays at 1.
    store.close();
    ASSERT_TRUE(store.open(directory.str()));
    EXPECT_EQ(store.getInt("GLINTMERE_RATE_SETTING_KEY", 0), 2);
    EXPECT_EQ(brokenCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreBrokenFile, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SettingsStoreTest, DamagedPagesAreReportedWithWhatTheIntegrityCheckFound) {
    // Entry 2 is "DamagedPages", so a new entry placed before it in the table would change what
    // this test damages.
    kBrokenFiles[2].make(dbFile());
    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    const auto lines = servicestest::logLinesContaining("SETTINGS");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot be read ("), std::string::npos) << lines[0];
    // Either text will do, because the damage may be met by the integrity check or earlier, by a
    // read that SQLite reports as malformed.
    EXPECT_TRUE(lines[0].find("integrity check") != std::string::npos ||
                lines[0].find("malformed") != std::string::npos)
        << lines[0];
}

// The reproduction: a readable settings.db that may not be written was moved aside as broken, with
// "not an error" as the reason, and the player's saved games were gone.
TEST_F(SettingsStoreTest, AFileThatCanOnlyBeReadIsUsedAndWritesStayInMemory) {
    {
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(directory.str()));
        store.setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 8);
        store.setBool("GLINTMERE_MUSIC_SETTING_KEY", false);
        ASSERT_TRUE(store.flush());
    }
    const std::string before = servicestest::readText(dbFile());
    fs::permissions(dbFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder loses its write permission too, since SQLite makes its journal next to the
    // database. The temporary directory's destructor gives the permission back before it removes
    // the files.
    fs::permissions(directory.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);

    const std::string folder = directory.str();
    const auto outcome = runUnprivileged([folder] {
        // After the change of user, a folder higher up may be closed to the child. That says
        // nothing about the store, so the test is skipped in that case.
        if (access((folder + "settings.db").c_str(), R_OK) != 0) return std::string("unreachable");
        engine::Log::clearRecent();
        engine::SettingsStore store;
        const bool opened = store.open(folder);
        std::string text =
            "open=" + std::to_string(opened) + " readOnly=" + std::to_string(store.isReadOnly());
        text += " level=" + std::to_string(store.getInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 1));
        text += " music=" + std::to_string(store.getBool("GLINTMERE_MUSIC_SETTING_KEY", true));
        // Level 9 goes on top of the stored 8. It has to be readable at once, as after=9, although
        // the flush that follows fails.
        store.setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 9);
        text += " flush=" + std::to_string(store.flush());
        text += " after=" + std::to_string(store.getInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 1));
        const auto lines = servicestest::logLinesContaining("SETTINGS");
        text += " lines=" + std::to_string(lines.size());
        if (lines.size() == 1 && lines[0].find("can only be read") != std::string::npos) text += " said";
        return text;
    });
    ASSERT_TRUE(outcome.has_value());
    if (*outcome == "unreachable") GTEST_SKIP() << "the temporary directory is closed to other users";
    // open=0 does not mean that nothing was read: level=8 and music=0 come from the file and
    // differ from the defaults 1 and true. The false result says that changes cannot be kept.
    EXPECT_EQ(*outcome, "open=0 readOnly=1 level=8 music=0 flush=0 after=9 lines=1 said");
    EXPECT_EQ(servicestest::readText(dbFile()), before) << "the file is left as it was";
    EXPECT_TRUE(brokenCopies().empty());
}

// Rows another tool wrote past the table's rules: each is skipped with a line, the rest are read, and
// the file is not taken for damaged.
TEST_F(SettingsStoreTest, ARowWhoseValueIsNotAWholeNumberIsSkipped) {
    {
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(directory.str()));
        store.setInt("GOOD", 3);
        ASSERT_TRUE(store.flush());
    }
    // The table's own checks would refuse these rows, so they are switched off for this
    // connection.
    runSql(
        "PRAGMA ignore_check_constraints = ON;"
        "INSERT INTO settings (key, type, value) VALUES ('TEXT', 'int', '12abc');"
        "INSERT INTO settings (key, type, value) VALUES ('REAL', 'int', 3.75);"
        "INSERT INTO settings (key, type, value) VALUES ('BLOB', 'bool', x'01');"
        "INSERT INTO settings (key, type, value) VALUES ('KIND', 'float', 1);");
    engine::Log::clearRecent();

    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    EXPECT_EQ(store.getInt("GOOD", 0), 3);
    // SQLite's own conversion would turn '12abc' into 12, 3.75 into 3 and the blob into 0. The
    // defaults show that the store looks at the stored type and does not accept such a number.
    EXPECT_EQ(store.getInt("TEXT", -1), -1);
    EXPECT_EQ(store.getInt("REAL", -1), -1);
    EXPECT_TRUE(store.getBool("BLOB", true));
    EXPECT_EQ(store.getInt("KIND", -1), -1);
    for (const char* key : {"TEXT", "REAL", "BLOB", "KIND"})
        EXPECT_EQ(servicestest::logLinesContaining("entry " + std::string(key)).size(), 1u) << key;
    // Four lines in all, one for each bad row, so there is none about the file as a whole.
    EXPECT_EQ(servicestest::logLinesContaining("SETTINGS").size(), 4u);
    EXPECT_TRUE(brokenCopies().empty());
}

TEST_F(SettingsStoreTest, ClosingWithChangesThatCannotBeWrittenSaysSoOnce) {
    {
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(directory.str()));
        store.setInt("KEPT", 1);
        ASSERT_TRUE(store.flush());
    }
    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
    // The exclusive transaction locks the file against the store, which already has it open.
    // SQLite keeps connections apart even within one process, so no second process is needed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("LOST", 2);
    store.setInt("ALSO_LOST", 3);
    engine::Log::clearRecent();
    EXPECT_FALSE(store.close());
    // The lock is released before the second close, which therefore cannot fail because of it.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const auto lines = servicestest::logLinesContaining("SETTINGS");
    ASSERT_EQ(lines.size(), 1u);
    // The count is of pending changes, here LOST and ALSO_LOST. KEPT was flushed earlier and is
    // not among them.
    EXPECT_NE(lines[0].find("2 changes could not be written"), std::string::npos) << lines[0];
    // The first close gave the changes up, so a second one has nothing to try again and adds no
    // line to the log.
    EXPECT_TRUE(store.close()) << "nothing is left to write";
    EXPECT_EQ(servicestest::logLinesContaining("SETTINGS").size(), 1u);
}

TEST_F(SettingsStoreTest, AnEmptyFileIsAnEmptyStoreAndStaysInPlace) {
    // SQLite takes a file of zero bytes for a new, empty database, so it must be neither moved
    // aside nor reported.
    servicestest::writeText(dbFile(), "");
    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    store.setInt("A", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(brokenCopies().empty());
    EXPECT_TRUE(servicestest::logLinesContaining("SETTINGS").empty());
}

TEST_F(SettingsStoreTest, KeysWithQuotesAndSqlAreStoredAsTheyAre) {
    // Keys that would break SQL put together as text, a format string, characters outside ASCII,
    // and one with a zero byte inside. That one needs its length of 10 spelled out, or the string
    // would end after "nul".
    const std::vector<std::string> keys = {
        "it's", "\"double\"",     "x'); DROP TABLE settings; --", "a' OR '1'='1",           "%s%n%d",
        "",     "clé ünïcode 鍵", std::string("nul\0inside", 10), "; DELETE FROM settings",
    };
    {
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(directory.str()));
        // The values run from 100 to 108, one for each key, so two keys that were mixed up would
        // show.
        for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 100);
        store.setInt("PLAIN", 1);
        ASSERT_TRUE(store.flush());
    }
    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i) + 100) << i;
    EXPECT_EQ(store.getInt("PLAIN", -1), 1);
    // A key cut off at its zero byte would have been stored as "nul", so that name must not be
    // found.
    EXPECT_EQ(store.getInt("nul", -1), -1);
    EXPECT_EQ(store.entries().size(), keys.size() + 1);
}

TEST_F(SettingsStoreTest, RowsEditedToUnreadableValuesReadAsTheDefault) {
    {
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(directory.str()));
        store.setInt("GOOD", 3);
        ASSERT_TRUE(store.flush());
    }
    // The value is a whole number and passes the table's checks, but it is above INT_MAX,
    // 2147483647. Cut to 32 bits it would read as 410065408, so the store has to check the range
    // and give the default.
    runSql("INSERT INTO settings (key, type, value) VALUES ('HUGE', 'int', 9000000000)");
    engine::Log::clearRecent();

    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    EXPECT_EQ(store.getInt("GOOD", 0), 3);
    EXPECT_EQ(store.getInt("HUGE", 11), 11);
    EXPECT_EQ(servicestest::logLinesContaining("HUGE").size(), 1u);
    EXPECT_TRUE(brokenCopies().empty());
}

// The table as README.md documents it for the sqlite3 command.
TEST_F(SettingsStoreTest, TheSqliteCommandReadsAndEditsTheDocumentedTable) {
    // Without the command there is nothing to test, so the case is skipped and not failed.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 command";
    {
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(directory.str()));
        store.setInt("GLINTMERE_RATE_SETTING_KEY", 2);
        store.setBool("GLINTMERE_SOUND_SETTING_KEY", true);
        ASSERT_TRUE(store.flush());
    }
    const std::string db = dbFile();
    const std::string out = directory.file("out.txt");
    // The single quotes hold the paths together for the shell and the double quotes hold the SQL.
    // ORDER BY fixes the order of the rows, which the exact comparison below needs.
    ASSERT_EQ(std::system(("sqlite3 '" + db + "' \"SELECT key, type, value FROM settings ORDER BY key\" > '" +
                           out + "'")
                              .c_str()),
              0);
    EXPECT_EQ(servicestest::readText(out),
              "GLINTMERE_RATE_SETTING_KEY|int|2\nGLINTMERE_SOUND_SETTING_KEY|bool|1\n");

    // One row is changed and one added. OR REPLACE would also overwrite the level if it were
    // already there.
    ASSERT_EQ(std::system(("sqlite3 '" + db +
                           "' \"UPDATE settings SET value = 0 WHERE key = 'GLINTMERE_SOUND_SETTING_KEY';"
                           " INSERT OR REPLACE INTO settings (key, type, value) VALUES "
                           "('GLINTMERE_CLASSIC_SAVED_LEVEL', 'int', 9);\"")
                              .c_str()),
              0);
    // The table's checks turn away a value that is not a number.
    EXPECT_NE(
        std::system(
            ("sqlite3 '" + db +
             "' \"UPDATE settings SET value = 'five' WHERE key = 'GLINTMERE_RATE_SETTING_KEY'\" 2>/dev/null")
                .c_str()),
        0);

    engine::SettingsStore store;
    ASSERT_TRUE(store.open(directory.str()));
    EXPECT_FALSE(store.getBool("GLINTMERE_SOUND_SETTING_KEY", true));
    EXPECT_EQ(store.getInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 1), 9);
    // Still 2, because the update to 'five' was refused as a whole.
    EXPECT_EQ(store.getInt("GLINTMERE_RATE_SETTING_KEY", 0), 2);
}

TEST_F(SettingsStoreTest, AFileInUseByAnotherProcessIsNotMovedAside) {
    {
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(directory.str()));
        store.setInt("KEPT", 8);
        ASSERT_TRUE(store.flush());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
    // The lock is taken before the store opens, so the store cannot even read the file. A busy
    // file must not be confused with a broken one.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::Log::clearRecent();

    engine::SettingsStore store;
    // The failed open still leaves a store that works in memory, which the next lines show: values
    // can be set and read, but a flush reports false.
    EXPECT_FALSE(store.open(directory.str()));
    store.setInt("IN_MEMORY", 1);
    EXPECT_EQ(store.getInt("IN_MEMORY", 0), 1);
    EXPECT_FALSE(store.flush());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(brokenCopies().empty());
    EXPECT_EQ(servicestest::logLinesContaining("in use").size(), 1u);
    store.close();
    // The lock is gone, so the same store object can open the file after a close and finds the old
    // value untouched.
    ASSERT_TRUE(store.open(directory.str()));
    EXPECT_EQ(store.getInt("KEPT", 0), 8);
}

TEST_F(SettingsStoreTest, ADirectoryThatCannotBeMadeLeavesAWorkingStoreInMemory) {
    // A directory cannot be made beneath a regular file, and this holds even for root, so no
    // change of user is needed here.
    servicestest::writeText(directory.file("plain-file"), "x");
    engine::SettingsStore store;
    EXPECT_FALSE(store.open(directory.file("plain-file") + "/inside"));
    // isOpen is true although open returned false: the store can be used, and the empty path tells
    // that no file stands behind it.
    EXPECT_TRUE(store.isOpen());
    EXPECT_EQ(store.path(), "");
    store.setBool("GLINTMERE_SOUND_SETTING_KEY", false);
    EXPECT_FALSE(store.getBool("GLINTMERE_SOUND_SETTING_KEY", true));
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(servicestest::logLinesContaining("SETTINGS").empty());
}

TEST_F(SettingsStoreTest, TheSharedStoreOpensInTheWritableDirectoryOnFirstUse) {
    // The folder "data" does not exist yet, so the store's first use has to bring it into being.
    engine::FileUtils::shared().setWritablePath(directory.file("data"));
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // The shared store lives as long as the process and may still be open from earlier use.
    // Closing it makes the setInt below count as a first use, with no call to open.
    store.close();
    store.setInt("GLINTMERE_RATE_SETTING_KEY", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.path(), directory.file("data/settings.db"));
    EXPECT_TRUE(fs::is_regular_file(directory.file("data/settings.db")));
    // The store is closed while its directory still exists, and the path is cleared afterwards, so
    // that later tests in this process do not use a folder that is gone.
    store.close();
    engine::FileUtils::shared().setWritablePath("");
}

}  // namespace
