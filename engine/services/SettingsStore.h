#pragma once
// The key-value settings store: typed reads with a default, writes, flush. Backed by one SQLite file,
// `settings.db`, in the writable directory (its table is documented in README.md so that the `sqlite3`
// command can read and edit it).
//
// Writes land in memory at once, so every later read sees them; `flush()` commits everything written
// since the last flush in one transaction, after which it survives the end of the process, a crash
// included. A file that fails SQLite's integrity check (or cannot be opened at all) is moved aside
// under a new name and a fresh store is made; the game then goes on with its defaults. A file that
// can only be read is used read-only: its values are read, new writes stay in memory. Main thread only.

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

    SettingsStore();
    // Closes: changes that cannot be written then are reported in one log line.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (or makes) `settings.db` in the directory, closing any store open before. False (and one
    // log line saying why) when writes will not reach a file: the file can only be read, another
    // process holds it, or not even a fresh file could be made; the store then keeps writes in memory.
    bool open(const std::string& directory);
    // Flushes what is still pending and closes the file; changes that could not be written are
    // reported in one log line, and false. The next use opens it again.
    bool close();
    [[nodiscard]] bool isOpen() const { return opened_; }
    // The file whose values were read, "" when closed or when working in memory only.
    [[nodiscard]] const std::string& path() const { return path_; }
    // The file is used read-only: writes stay in memory.
    [[nodiscard]] bool isReadOnly() const { return readOnly_; }

    // A key never written reads as the default of the call. An entry written as the other type reads
    // as its integer value (a bool is 0 or 1; an int is true when not 0).
    [[nodiscard]] bool getBool(const std::string& key, bool defaultValue);
    [[nodiscard]] int getInt(const std::string& key, int defaultValue);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    // Commits every write since the last flush; false when they could not be written, in which case
    // they stay pending for the next flush. A refusal by the file is logged; a store in memory only
    // said so once when it opened.
    bool flush();

    // Every entry, flushed or not, ordered by key.
    [[nodiscard]] std::vector<SettingsEntry> entries();

private:
    struct Value {
        bool isBool = false;
        int intValue = 0;
    };

    enum class OpenResult { Ok, ReadOnly, Busy, Damaged };

    void openIfNeeded();
    // False with the reason when the pending writes did not reach the file.
    bool flushPending(std::string& reason);
    OpenResult openFile(const std::string& file, std::string& reason);
    bool loadEntries(bool tableMayBeMissing);
    void closeDatabase();

    sqlite3* db_ = nullptr;
    bool opened_ = false;
    bool readOnly_ = false;
    std::string path_;
    std::map<std::string, Value> values_;
    std::map<std::string, Value> pending_;
};

}  // namespace engine
