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

constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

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

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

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
    for (int n = 1; fs::exists(target, error) || fs::exists(target + "-journal", error); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (std::rename(file.c_str(), target.c_str()) != 0) return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (fs::exists(file + suffix, error)) std::rename((file + suffix).c_str(), (target + suffix).c_str());
    }
    return target;
}

enum class OpenResult { Ok, Busy, Damaged };

}  // namespace

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

SettingsStore::~SettingsStore() { close(); }

void SettingsStore::closeDatabase() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SettingsStore::open(const std::string& directory) {
    close();
    opened_ = true;
    const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);
    const std::string file = folder + kFileName;

    std::string reason;
    const auto attempt = [&]() {
        if (openFile(file)) return OpenResult::Ok;
        reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
        const int status = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
        closeDatabase();
        values_.clear();
        return isBusy(status) ? OpenResult::Busy : OpenResult::Damaged;
    };

    const OpenResult first = attempt();
    if (first == OpenResult::Ok) return true;
    if (first == OpenResult::Busy) {
        // Another process holds the file: it is not broken, so it stays where it is.
        log("SETTINGS: %s is in use (%s); settings are kept in memory for this run", file.c_str(),
            reason.c_str());
        return false;
    }
    error.clear();
    const bool present = fs::exists(fs::symlink_status(file, error));
    const std::string aside = present ? moveAside(file) : std::string();
    if (present && aside.empty()) {
        log("SETTINGS: %s cannot be read (%s) nor moved aside; settings are kept in memory for this run",
            file.c_str(), reason.c_str());
        return false;
    }
    const std::string failure = reason;
    if (attempt() != OpenResult::Ok) {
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

bool SettingsStore::openFile(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    if (!execute(db_, "PRAGMA synchronous = FULL") || !execute(db_, kSchema)) return false;
    if (sqlite3_db_readonly(db_, "main") == 1) return false;
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.ok() || sqlite3_step(check.get()) != SQLITE_ROW) return false;
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string(verdict) != "ok") return false;
    }
    if (!loadEntries()) return false;
    path_ = file;
    return true;
}

bool SettingsStore::loadEntries() {
    Statement select(db_, "SELECT key, type, value FROM settings");
    if (!select.ok()) return false;
    int status;
    while ((status = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        const sqlite3_int64 value = sqlite3_column_int64(select.get(), 2);
        if (keyText == nullptr || type == nullptr) continue;
        const std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        const std::string kind = type;
        const bool fits =
            value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        if ((kind != "bool" && kind != "int") || !fits) {
            log("SETTINGS: entry %s is unreadable; its default is used", key.c_str());
            continue;
        }
        values_[key] = Value{kind == "bool", static_cast<int>(value)};
    }
    return status == SQLITE_DONE;
}

void SettingsStore::close() {
    if (db_ && !pending_.empty()) flushPending();
    closeDatabase();
    values_.clear();
    pending_.clear();
    path_.clear();
    opened_ = false;
}

void SettingsStore::openIfNeeded() {
    if (!opened_) open(FileUtils::shared().getWritablePath());
}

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

void SettingsStore::setBool(const std::string& key, bool value) {
    openIfNeeded();
    values_[key] = pending_[key] = Value{true, value ? 1 : 0};
}

void SettingsStore::setInt(const std::string& key, int value) {
    openIfNeeded();
    values_[key] = pending_[key] = Value{false, value};
}

bool SettingsStore::flush() {
    openIfNeeded();
    return flushPending();
}

bool SettingsStore::flushPending() {
    if (pending_.empty()) return true;
    if (db_ == nullptr) {
        log("SETTINGS: no settings file; %zu changes are kept in memory only", pending_.size());
        return false;
    }
    const auto fail = [this](const char* what) {
        log("SETTINGS: cannot write %s (%s: %s); the changes stay pending", path_.c_str(), what,
            sqlite3_errmsg(db_));
        execute(db_, "ROLLBACK");
        return false;
    };
    if (!execute(db_, "BEGIN IMMEDIATE")) return fail("begin");
    {
        Statement upsert(db_, kUpsert);
        if (!upsert.ok()) return fail("prepare");
        for (const auto& [key, value] : pending_) {
            sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(upsert.get(), 2, value.isBool ? "bool" : "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert.get(), 3, value.intValue);
            if (sqlite3_step(upsert.get()) != SQLITE_DONE) return fail("write");
            sqlite3_reset(upsert.get());
            sqlite3_clear_bindings(upsert.get());
        }
    }
    if (!execute(db_, "COMMIT")) return fail("commit");
    pending_.clear();
    return true;
}

std::vector<SettingsEntry> SettingsStore::entries() {
    openIfNeeded();
    std::vector<SettingsEntry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back({key, value.isBool, value.intValue});
    return result;
}

}  // namespace engine
