#pragma once
// Values that belong to outside accounts, read from one JSON file. The engine knows none of them: its
// owner hands it the keys it knows with their placeholder defaults (`setKnownKeys`), and a known key the
// file leaves out, a file that is missing, malformed or larger than 1 MiB keeps its default, with one
// log line. Values are never logged. Any thread.

#include <cstddef>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct ConfigKey {
    std::string key;
    // The value when the file does not give one.
    std::string placeholder;
};

class Config final {
public:
    // A configuration file is a handful of identifiers: anything larger is not one.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxValueLength = 4096;

    static Config& shared();

    Config() = default;
    explicit Config(std::vector<ConfigKey> knownKeys) { setKnownKeys(std::move(knownKeys)); }
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // The keys the owner reads, in its order, with their defaults; every value goes back to them.
    void setKnownKeys(std::vector<ConfigKey> knownKeys);
    [[nodiscard]] std::vector<ConfigKey> knownKeys() const;

    // Replaces every value with the file's, known keys the file leaves out taking their defaults. A
    // file that cannot be read or parsed changes nothing. A value longer than kMaxValueLength
    // characters is refused (a known key keeps its default).
    [[nodiscard]] bool loadFile(const std::string& path);
    void resetToDefaults();

    // A key the file did not give and that has no default reads as `fallback`.
    [[nodiscard]] std::string getString(const std::string& key, const std::string& fallback) const;
    [[nodiscard]] int getInt(const std::string& key, int fallback) const;

private:
    [[nodiscard]] bool isKnown(const std::string& key) const;
    void resetLocked();

    mutable std::mutex mutex_;
    std::vector<ConfigKey> known_;
    std::map<std::string, nlohmann::json> values_;
};

}  // namespace engine
