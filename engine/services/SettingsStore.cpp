/*
 * Keeps bool and int settings in an SQLite file and answers reads from memory. open loads the
 * readable rows into values_; the getters look there, while the setters write to values_ and to
 * pending_, which flush or close saves in one transaction. The first access opens the store in the
 * writable path if open was not called before. A damaged file is moved aside and a fresh one made.
 * With a busy or read-only file the store works on in memory, so callers can use it whatever open
 * returned.
 */
#include "engine/services/SettingsStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "settings.db";

// The one table; README.md ("Settings store") documents it for the `sqlite3` command.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('bool', 'int')),"
    " value INTEGER NOT NULL CHECK (typeof(value) = 'integer'))";

// One statement serves new and known keys; "excluded" is the row that was to be inserted. The type
// is replaced too, so a key may change from bool to int.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Ties a prepared statement to a scope. It must end before the connection is closed, because
// sqlite3_close refuses while statements remain. After a failed prepare the pointer is null, which
// sqlite3_finalize accepts.
class Statement final {
public:
    Statement(sqlite3* db, const char* sql) {
        status_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool ok() const { return status_ == SQLITE_OK; }
    [[nodiscard]] int status() const { return status_; }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
    int status_ = SQLITE_ERROR;
};

// Tells only whether it worked; the reason stays in the connection for sqlite3_errmsg until the
// next call on it.
bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Extended codes keep the primary code in their low byte: 517, a kind of SQLITE_BUSY, gives 517 &
// 0xff = 5.
bool isBusy(int status) {
    const int primary = status & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Moves the file and any journal SQLite left beside it to "<name>.broken-<time>[-n]". The journal goes
// too: left behind, it would be played back into the fresh file.
std::string moveAside(const std::string& file) {
    const std::string base = file + ".broken-" + timestamp();
    std::string target = base;
    std::error_code error;
    // Two moves within one second would get the same name, and rename would replace the earlier
    // copy. The journal's name is tested as well, so that the moved file never lands beside a
    // stale journal.
    for (int n = 1; fs::exists(target, error) || fs::exists(target + "-journal", error); ++n) {
        target = base + "-" + std::to_string(n);
    }
    // An empty result means the file is still in its place. The database must be closed before
    // this.
    if (std::rename(file.c_str(), target.c_str()) != 0) return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (fs::exists(file + suffix, error)) std::rename((file + suffix).c_str(), (target + suffix).c_str());
    }
    return target;
}

// The integrity check's lines about one row breaking the table's rules (a text or a real where a number
// belongs, a missing value) are not damage: such rows are skipped when the entries are read.
bool isRowProblem(const std::string& line) {
    return line.rfind("CHECK constraint failed", 0) == 0 || line.rfind("NULL value in", 0) == 0;
}

// A failed prepare counts as no table.
bool tableExists(sqlite3* db) {
    Statement find(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'");
    return find.ok() && sqlite3_step(find.get()) == SQLITE_ROW;
}

}  // namespace

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() {
    // The shared store closes at exit and may log then.
    Log::start();
}

SettingsStore::~SettingsStore() { close(); }

// Leaves db_ null, which the other methods take as having no file.
void SettingsStore::closeDatabase() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// True only when a writable file is in use. Pending changes of the file open before are written to
// it first, by close.
bool SettingsStore::open(const std::string& directory) {
    close();
    // Set before the attempts, so a failed open is not repeated by each later get or set.
    opened_ = true;
    const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    std::error_code error;
    // An error here is not reported by itself: a folder that is still missing makes openFile fail.
    if (!folder.empty()) fs::create_directories(folder, error);
    const std::string file = folder + kFileName;

    std::string reason;
    // Ok and ReadOnly keep the connection. Any other result closes it and drops entries already
    // loaded, so that no half-read table remains and the file can be renamed.
    const auto attempt = [&]() {
        const OpenResult result = openFile(file, reason);
        if (result == OpenResult::Ok || result == OpenResult::ReadOnly) return result;
        closeDatabase();
        values_.clear();
        return result;
    };

    const OpenResult first = attempt();
    if (first == OpenResult::Ok) return true;
    if (first == OpenResult::ReadOnly) {
        log("SETTINGS: %s can only be read; its settings are used and changes are kept in memory for "
            "this run",
            file.c_str());
        return false;
    }
    if (first == OpenResult::Busy) {
        // Another process holds the file: it is not broken, so it stays where it is.
        log("SETTINGS: %s is in use (%s); settings are kept in memory for this run", file.c_str(),
            reason.c_str());
        return false;
    }
    error.clear();
    // symlink_status looks at the link itself, so a link that leads nowhere counts as present and
    // is moved aside as well.
    const bool present = fs::exists(fs::symlink_status(file, error));
    const std::string aside = present ? moveAside(file) : std::string();
    if (present && aside.empty()) {
        log("SETTINGS: %s cannot be read (%s) nor moved aside; settings are kept in memory for this run",
            file.c_str(), reason.c_str());
        return false;
    }
    // The second attempt overwrites the reason, and the log line below needs the first one.
    const std::string failure = reason;
    // A fresh file must be writable, so ReadOnly is a failure here and what openFile set for it is
    // undone.
    if (attempt() != OpenResult::Ok) {
        closeDatabase();
        values_.clear();
        readOnly_ = false;
        path_.clear();
        log("SETTINGS: %s cannot be made (%s); settings are kept in memory for this run", file.c_str(),
            reason.c_str());
        return false;
    }
    if (present) {
        log("SETTINGS: %s cannot be read (%s); kept as %s, starting with defaults", file.c_str(),
            failure.c_str(), aside.c_str());
    }
    return true;
}

// Goes from opening to checking to loading, and sets path_ and readOnly_ only when all of it
// worked. On failure the connection may still be open; the caller closes it. Every failure that is
// not a lock is reported as Damaged, a file that cannot be opened among them.
SettingsStore::OpenResult SettingsStore::openFile(const std::string& file, std::string& reason) {
    const auto failed = [&](const char* what) {
        reason = db_ ? std::string(what) + ": " + sqlite3_errmsg(db_) : std::string(what);
        const int status = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
        return isBusy(status) ? OpenResult::Busy : OpenResult::Damaged;
    };
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return failed("cannot open");
    }
    sqlite3_extended_result_codes(db_, 1);
    // A lock held briefly by another process is waited for, up to 2 seconds, before SQLite reports
    // the file as busy.
    sqlite3_busy_timeout(db_, 2000);
    // SQLite falls back to reading when the file may not be written.
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    // Both need write access, so a read-only file skips them and may lack the table.
    if (!readOnly && (!execute(db_, "PRAGMA synchronous = FULL") || !execute(db_, kSchema))) {
        return failed("cannot set up the table");
    }
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.ok()) return failed("cannot check");
        int status;
        // A sound file gives the single row "ok"; otherwise each row names one problem. The first
        // one that is not about a row's values ends the check.
        while ((status = sqlite3_step(check.get())) == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            const std::string line = verdict ? verdict : "";
            if (line == "ok" || isRowProblem(line)) continue;
            reason = "integrity check: " + line;
            return OpenResult::Damaged;
        }
        if (status != SQLITE_DONE) return failed("cannot check");
    }
    if (!loadEntries(readOnly)) return failed("cannot read the entries");
    path_ = file;
    readOnly_ = readOnly;
    return readOnly ? OpenResult::ReadOnly : OpenResult::Ok;
}

// Skips rows it cannot use and goes on. False means that reading itself failed, not that rows were
// skipped.
bool SettingsStore::loadEntries(bool tableMayBeMissing) {
    // A file that can only be read may never have been given the table: it holds no entries.
    if (tableMayBeMissing && !tableExists(db_)) return true;
    Statement select(db_, "SELECT key, type, value FROM settings");
    if (!select.ok()) return false;
    int status;
    while ((status = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        if (keyText == nullptr) continue;
        // The length comes from SQLite, so a key with a zero byte inside is kept whole.
        const std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        const std::string kind = type ? type : "";
        // Only a whole number is a value: a text or a real put there by another tool is not read as
        // whatever number SQLite would make of it.
        const bool isNumber = sqlite3_column_type(select.get(), 2) == SQLITE_INTEGER;
        const sqlite3_int64 value = isNumber ? sqlite3_column_int64(select.get(), 2) : 0;
        // SQLite integers have 64 bits: 3000000000 is skipped here and not cut down to a wrong
        // int.
        const bool fits =
            value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        if ((kind != "bool" && kind != "int") || !isNumber || !fits) {
            log("SETTINGS: entry %s is unreadable; its default is used", key.c_str());
            continue;
        }
        values_[key] = Value{kind == "bool", static_cast<int>(value)};
    }
    return status == SQLITE_DONE;
}

// Changes that cannot be written are given up, since both maps are emptied whatever the result.
// Calling it again is harmless: with nothing pending it returns true.
bool SettingsStore::close() {
    std::string reason;
    const bool written = flushPending(reason);
    if (!written) {
        log("SETTINGS: %zu changes could not be written (%s) and are lost", pending_.size(), reason.c_str());
    }
    closeDatabase();
    values_.clear();
    pending_.clear();
    path_.clear();
    opened_ = false;
    readOnly_ = false;
    return written;
}

void SettingsStore::openIfNeeded() {
    if (!opened_) open(FileUtils::shared().getWritablePath());
}

// The stored type is not compared: an int entry of 5 reads as true. A bool entry likewise reads as
// 0 or 1 through getInt.
bool SettingsStore::getBool(const std::string& key, bool defaultValue) {
    openIfNeeded();
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.intValue != 0;
}

int SettingsStore::getInt(const std::string& key, int defaultValue) {
    openIfNeeded();
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.intValue;
}

// The store must be open before the assignment, because opening empties both maps. A key set
// several times before a flush is pending once, with its last value.
void SettingsStore::setBool(const std::string& key, bool value) {
    openIfNeeded();
    values_[key] = pending_[key] = Value{true, value ? 1 : 0};
}

void SettingsStore::setInt(const std::string& key, int value) {
    openIfNeeded();
    values_[key] = pending_[key] = Value{false, value};
}

// True when nothing is left to write, even with no file in use. With changes pending and no
// writable file it returns false each time.
bool SettingsStore::flush() {
    openIfNeeded();
    std::string reason;
    if (flushPending(reason)) return true;
    // A store in memory only said so once when it opened.
    if (db_ != nullptr && !readOnly_) {
        log("SETTINGS: cannot write %s (%s); the changes stay pending", path_.c_str(), reason.c_str());
    }
    return false;
}

// Writes all pending changes or none. They leave pending_ only after the commit, so a failed flush
// can be tried again.
bool SettingsStore::flushPending(std::string& reason) {
    if (pending_.empty()) return true;
    if (db_ == nullptr || readOnly_) {
        reason = readOnly_ ? path_ + " can only be read" : "no settings file is in use";
        return false;
    }
    // The message is taken before the ROLLBACK, which would replace it. After a failed BEGIN there
    // is nothing to roll back, and that error is ignored.
    const auto fail = [this, &reason](const char* what) {
        reason = std::string(what) + ": " + sqlite3_errmsg(db_);
        execute(db_, "ROLLBACK");
        return false;
    };
    // Takes the write lock at once, so a competing process shows up here and not halfway through
    // the rows.
    if (!execute(db_, "BEGIN IMMEDIATE")) return fail("begin");
    {
        Statement upsert(db_, kUpsert);
        if (!upsert.ok()) return fail("prepare");
        for (const auto& [key, value] : pending_) {
            // SQLite copies the key; the type is a literal that outlives the statement, so it
            // needs no copy.
            sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(upsert.get(), 2, value.isBool ? "bool" : "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert.get(), 3, value.intValue);
            if (sqlite3_step(upsert.get()) != SQLITE_DONE) return fail("write");
            // A stepped statement must be reset before it can take new values and run again.
            sqlite3_reset(upsert.get());
            sqlite3_clear_bindings(upsert.get());
        }
    }
    if (!execute(db_, "COMMIT")) return fail("commit");
    pending_.clear();
    return true;
}

// A copy of the values in memory, with changes that are not yet written.
std::vector<SettingsEntry> SettingsStore::entries() {
    openIfNeeded();
    std::vector<SettingsEntry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back({key, value.isBool, value.intValue});
    return result;
}

}  // namespace engine
