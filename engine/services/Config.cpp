/*
 * Keeps a table of settings that joins an owner's keys and their text defaults with what one JSON
 * file supplies. Setting the keys or resetting refills the table from the defaults, and a
 * successful load builds a new table aside and moves it in whole. The getters convert at read
 * time, so a value keeps its JSON type until it is asked for as text or as a number. One mutex
 * guards keys and table. The keys must be set before the file is loaded, because setting them
 * discards what was loaded.
 */
#include "engine/services/Config.h"

#include <charconv>
#include <limits>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

Config& Config::shared() {
    static Config config;
    return config;
}

void Config::setKnownKeys(std::vector<ConfigKey> knownKeys) {
    std::lock_guard lock(mutex_);
    known_ = std::move(knownKeys);
    resetLocked();
}

std::vector<ConfigKey> Config::knownKeys() const {
    std::lock_guard lock(mutex_);
    return known_;
}

void Config::resetToDefaults() {
    std::lock_guard lock(mutex_);
    resetLocked();
}

// The caller holds mutex_, which cannot be locked twice. Clearing first also drops keys that came
// only from a file; if known_ lists a key twice, the later placeholder wins.
void Config::resetLocked() {
    values_.clear();
    for (const auto& [key, placeholder] : known_) values_[key] = placeholder;
}

bool Config::isKnown(const std::string& key) const {
    for (const ConfigKey& known : known_) {
        if (known.key == key) return true;
    }
    return false;
}

// The file is read and parsed before the lock is taken, so slow disk work does not hold up
// readers. The failing returns come before values_ is touched, so values from an earlier load
// survive them.
bool Config::loadFile(const std::string& path) {
    const BoundedRead read = readAtMost(path, kMaxFileBytes);
    if (read.status == BoundedRead::Status::TooLarge) {
        log("CONFIG: %s is larger than %zu bytes; the defaults are kept", path.c_str(), kMaxFileBytes);
        return false;
    }
    if (!read.ok()) {
        log("CONFIG: cannot read %s; the defaults are kept", path.c_str());
        return false;
    }
    // The parser's own message quotes the text around the fault, which may be an account key: only
    // the file is named.
    nlohmann::json document = nlohmann::json::parse(read.bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        log("CONFIG: %s is not a JSON object; the defaults are kept", path.c_str());
        return false;
    }

    std::lock_guard lock(mutex_);
    std::map<std::string, nlohmann::json> loaded;
    for (const auto& [key, placeholder] : known_) loaded[key] = placeholder;
    for (const auto& [key, value] : document.items()) {
        // A leading underscore hides an entry without a log line, even when the owner lists that
        // key as known.
        if (key.empty() || key.front() == '_') continue;
        const bool known = isKnown(key);
        if (known && !value.is_string()) {
            log("CONFIG: %s in %s is not a text; its default is kept", key.c_str(), path.c_str());
            continue;
        }
        // Only unknown keys get here with something other than text. Fractions, null, arrays and
        // objects are dropped, so the getters meet only text, whole numbers and booleans.
        if (!value.is_string() && !value.is_number_integer() && !value.is_boolean()) {
            log("CONFIG: %s in %s is neither a text nor a whole number; it is ignored", key.c_str(),
                path.c_str());
            continue;
        }
        if (value.is_string() && value.get_ref<const std::string&>().size() > kMaxValueLength) {
            log("CONFIG: %s in %s is longer than %zu characters; %s", key.c_str(), path.c_str(),
                kMaxValueLength, known ? "its default is kept" : "it is ignored");
            continue;
        }
        loaded[key] = value;
    }
    values_ = std::move(loaded);
    return true;
}

std::string Config::getString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second.is_string()) return it->second.get<std::string>();
    // Numbers and booleans read as their JSON text: 42 gives "42" and true gives "true".
    return it->second.dump();
}

int Config::getInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const nlohmann::json& value = it->second;
    // The parser stores whole numbers without a minus sign as unsigned, so they are compared as
    // unsigned: 3000000000 exceeds 2147483647 and gives the fallback instead of a wrapped
    // negative.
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
        // The whole text must be one number in range: "12" gives 12, while "12px", " 12" and "+12"
        // give the fallback.
        return error == std::errc() && end == text.data() + text.size() && !text.empty() ? number : fallback;
    }
    return fallback;
}

}  // namespace engine
