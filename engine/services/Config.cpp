#include "engine/services/Config.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Placeholders that keep a build without account values working; README.md ("Configuration") lists
// them. Real account values go into the configuration file, never into the code.
const std::vector<std::pair<std::string, std::string>> kDefaults = {
    {"PROMOTION_HOST", "storage.example.com"},
    {"DEVELOPER_STORE_URL", "https://play.google.com/store/apps/developer?id=Kestrilo"},
    {"GAME_STORE_URL", "https://play.google.com/store/apps/details?id=com.kestrilo.game.glintmere"},
    {"BANNER_AD_UNIT_ID", "ca-app-pub-0000000000000000/0000000001"},
    {"INTERSTITIAL_AD_UNIT_ID", "ca-app-pub-0000000000000000/0000000002"},
    {"AD_NETWORK_KEY", "PLACEHOLDERADNETWORKKEY000000"},
    {"LEADERBOARD_CLASSIC", "PLACEHOLDER_LB_001"},
    {"LEADERBOARD_ARCADE", "PLACEHOLDER_LB_002"},
    {"LEADERBOARD_TIME_ATTACK", "PLACEHOLDER_LB_003"},
    {"LEADERBOARD_ENDLESS", "PLACEHOLDER_LB_004"},
    {"ACH_05", "PLACEHOLDER_ACH_05"},
    {"ACH_06", "PLACEHOLDER_ACH_06"},
    {"ACH_07", "PLACEHOLDER_ACH_07"},
    {"ACH_08", "PLACEHOLDER_ACH_08"},
    {"ACH_09", "PLACEHOLDER_ACH_09"},
    {"ACH_10", "PLACEHOLDER_ACH_10"},
    {"ACH_11", "PLACEHOLDER_ACH_11"},
    {"ACH_12", "PLACEHOLDER_ACH_12"},
    {"ACH_13", "PLACEHOLDER_ACH_13"},
    {"ACH_14", "PLACEHOLDER_ACH_14"},
    {"ACH_15", "PLACEHOLDER_ACH_15"},
    {"ACH_16", "PLACEHOLDER_ACH_16"},
    {"ACH_17", "PLACEHOLDER_ACH_17"},
    {"ACH_18", "PLACEHOLDER_ACH_18"},
    {"ACH_19", "PLACEHOLDER_ACH_19"},
    {"ACH_20", "PLACEHOLDER_ACH_20"},
    {"ACH_21", "PLACEHOLDER_ACH_21"},
    {"ACH_22", "PLACEHOLDER_ACH_22"},
    {"ACH_23", "PLACEHOLDER_ACH_23"},
    {"ACH_24", "PLACEHOLDER_ACH_24"},
    {"ACH_25", "PLACEHOLDER_ACH_25"},
    {"ACH_26", "PLACEHOLDER_ACH_26"},
    {"ACH_27", "PLACEHOLDER_ACH_27"},
    {"ACH_28", "PLACEHOLDER_ACH_28"},
    {"ACH_29", "PLACEHOLDER_ACH_29"},
    {"ACH_30", "PLACEHOLDER_ACH_30"},
};

bool hasDefault(const std::string& key) {
    for (const auto& [known, value] : kDefaults) {
        if (known == key) return true;
    }
    return false;
}

}  // namespace

Config& Config::shared() {
    static Config config;
    return config;
}

Config::Config() { resetToDefaults(); }

const std::vector<std::pair<std::string, std::string>>& Config::defaults() { return kDefaults; }

void Config::resetToDefaults() {
    std::lock_guard lock(mutex_);
    values_.clear();
    for (const auto& [key, value] : kDefaults) values_[key] = value;
}

bool Config::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        log("CONFIG: cannot read %s; the defaults are kept", path.c_str());
        return false;
    }
    // The parser's own message quotes the text around the fault, which may be an account key: only
    // the position is logged.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        log("CONFIG: %s is not a JSON object; the defaults are kept", path.c_str());
        return false;
    }

    std::map<std::string, nlohmann::json> loaded;
    for (const auto& [key, value] : kDefaults) loaded[key] = value;
    for (const auto& [key, value] : document.items()) {
        if (key.empty() || key.front() == '_') continue;
        if (hasDefault(key) && !value.is_string()) {
            log("CONFIG: %s in %s is not a text; its default is kept", key.c_str(), path.c_str());
            continue;
        }
        if (!value.is_string() && !value.is_number_integer() && !value.is_boolean()) {
            log("CONFIG: %s in %s is neither a text nor a whole number; it is ignored", key.c_str(),
                path.c_str());
            continue;
        }
        loaded[key] = value;
    }
    std::lock_guard lock(mutex_);
    values_ = std::move(loaded);
    return true;
}

std::string Config::getString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second.is_string()) return it->second.get<std::string>();
    return it->second.dump();
}

int Config::getInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const nlohmann::json& value = it->second;
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        return number <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
                   ? static_cast<int>(number)
                   : fallback;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<long long>();
        const bool fits =
            number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
        return fits ? static_cast<int>(number) : fallback;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        return error == std::errc() && end == text.data() + text.size() && !text.empty() ? number : fallback;
    }
    return fallback;
}

}  // namespace engine
