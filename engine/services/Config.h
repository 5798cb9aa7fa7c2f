#pragma once
// Values that belong to outside accounts (catalogue host, store links, ad-unit identifiers, the
// ad-network key, game-services identifiers), read from one JSON file. Every known key has a documented
// placeholder default (README.md, "Configuration"); a missing or malformed file logs one line and keeps
// the defaults. Values are never logged. Any thread.

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Config final {
public:
    static Config& shared();

    Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Replaces every value with the file's, keys the file leaves out taking their defaults. A file that
    // cannot be read or parsed changes nothing.
    [[nodiscard]] bool loadFile(const std::string& path);
    void resetToDefaults();

    // A key the file did not give and that has no default reads as `fallback`.
    [[nodiscard]] std::string getString(const std::string& key, const std::string& fallback) const;
    [[nodiscard]] int getInt(const std::string& key, int fallback) const;

    // The keys with a default, in documented order, and their defaults.
    [[nodiscard]] static const std::vector<std::pair<std::string, std::string>>& defaults();

private:
    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::json> values_;
};

}  // namespace engine
