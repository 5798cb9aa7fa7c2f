#pragma once
// Helpers for tests that need the settings store: a private temporary directory, and the shared store
// opened there and read back as a map.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "engine/services/SettingsStore.h"

namespace apptest {

class TemporaryDirectory final {
public:
    TemporaryDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/glintmere-app-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::string str() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

using StoredValue = std::variant<int, bool>;
using StoredEntries = std::map<std::string, StoredValue>;

inline StoredEntries storedEntries(engine::SettingsStore& store) {
    StoredEntries result;
    for (const auto& entry : store.entries()) {
        result[entry.key] = entry.isBool ? StoredValue(entry.intValue != 0) : StoredValue(entry.intValue);
    }
    return result;
}

inline void storeEntries(engine::SettingsStore& store, const StoredEntries& entries) {
    for (const auto& [key, value] : entries) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            store.setBool(key, *flag);
        } else {
            store.setInt(key, std::get<int>(value));
        }
    }
    ASSERT_TRUE(store.flush());
}

// The shared settings store, opened on a fresh directory for each test and closed afterwards.
class FreshSettingsStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store().open(directory.str())); }
    void TearDown() override { store().close(); }

    static engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

    TemporaryDirectory directory;
};

}  // namespace apptest
