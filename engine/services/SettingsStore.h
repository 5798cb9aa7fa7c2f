#pragma once
// The key-value settings store: typed reads with a default, writes, flush. Backed by one SQLite file,
// `settings.db`, in the writable directory (its table is documented in README.md so that the `sqlite3`
// command can read and edit it).
//
// Writes land in memory at once, so every later read sees them; `flush()` commits everything written
// since the last flush in one transaction, after which it survives the end of the process, a crash
// included. A file that cannot be opened or is corrupt is moved aside under a new name and a fresh
// store is made; the game then goes on with its defaults. Main thread only.

#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

struct SettingsEntry {
    std::string key;
    bool isBool = false;
    int intValue = 0;
};

class SettingsStore final {
public:
    // Opens in FileUtils' writable directory on first use.
    static SettingsStore& shared();

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (or makes) `settings.db` in the directory, closing any store open before. Returns false
    // only when not even a fresh file could be made; the store then keeps its values in memory.
    bool open(const std::string& directory);
    // Flushes what is still pending and closes the file. The next use opens it again.
    void close();
    [[nodiscard]] bool isOpen() const { return opened_; }
    // The file in use, "" when closed or when working in memory only.
    [[nodiscard]] const std::string& path() const { return path_; }

    // A key never written reads as the default of the call. An entry written as the other type reads
    // as its integer value (a bool is 0 or 1; an int is true when not 0).
    [[nodiscard]] bool getBool(const std::string& key, bool defaultValue);
    [[nodiscard]] int getInt(const std::string& key, int defaultValue);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    // Commits every write since the last flush; false (and one log line) when the file refused them,
    // in which case they stay pending for the next flush.
    bool flush();

    // Every entry, flushed or not, ordered by key.
    [[nodiscard]] std::vector<SettingsEntry> entries();

private:
    struct Value {
        bool isBool = false;
        int intValue = 0;
    };

    void openIfNeeded();
    bool flushPending();
    bool openFile(const std::string& file);
    bool loadEntries();
    void closeDatabase();

    sqlite3* db_ = nullptr;
    bool opened_ = false;
    std::string path_;
    std::map<std::string, Value> values_;
    std::map<std::string, Value> pending_;
};

}  // namespace engine
