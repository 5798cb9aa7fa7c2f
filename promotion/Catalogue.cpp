/*
 * Reads a catalogue body into PromotionGame objects and supplies the checks and names used around
 * it. The functions keep no state and do not apply the checks for each other: promotionUrl takes
 * the host as given, and readCatalogue and cachedPictureName take the package as given. Calling
 * isPromotionHost and isPackageName is up to the code that uses them.
 */
#include "promotion/Catalogue.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/PropertyList.h"

namespace {

constexpr std::size_t kMaxPackageLength = 255;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal value at the start of the text, as the C library reads it, kept within an int.
int decimalValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // Stops at the first character that is not a digit: "12abc" gives 12 and "abc" gives 0.
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Leaving as soon as the limit is passed keeps value from overflowing, however many digits
        // follow. "-2147483648" also leaves here, and INT_MIN is its exact value.
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

// The comparison is exact, so "False" or "no" counts as enabled.
bool isEnabledText(const std::string& text) { return !(text.empty() || text == "0" || text == "false"); }

engine::RefPtr<PromotionGame> readEntry(const engine::PlistValue& entry, SCREEN_TYPE screen) {
    engine::RefPtr<PromotionGame> game(PromotionGame::create());
    if (!game) return nullptr;
    game->version = decimalValue(entry["version"].asText());
    game->enable = isEnabledText(entry["enable"].asText());
    game->title = entry["title"].asText();
    game->androidUrl = entry["androidUrl"].asText();
    game->iosUrl = entry["iosUrl"].asText();
    game->exitAd = entry["exitAd"].asText();
    // Only the picture for the given screen is kept, so the other orientation needs the catalogue
    // read again.
    game->intersAd = entry[screen == SCREEN_PORTRAIT ? "intersAdP" : "intersAdL"].asText();
    game->iconAd = entry["iconAd"].asText();
    game->package = entry["package"].asText();
    return game;
}

bool isHostCharacter(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '-'; }

bool isPort(std::string_view port) {
    // Five digits keep value at 99999 or less, well within an int, before the range is tested.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (!isAsciiDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

}  // namespace

bool isPromotionHost(std::string_view host) {
    std::string_view name = host;
    // Splitting at the last colon leaves any earlier one in the name, where isHostCharacter
    // refuses it; "::1" fails that way. A colon with nothing after it fails as an empty port.
    if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
        if (!isPort(host.substr(colon + 1))) return false;
        name = host.substr(0, colon);
    }
    if (name.empty() || name.size() > 253) return false;
    for (char c : name) {
        if (!isHostCharacter(c)) return false;
    }
    return true;
}

std::string promotionUrl(std::string_view host) { return "https://" + std::string(host) + PROMOTION_PATH; }

std::vector<engine::RefPtr<PromotionGame>> readCatalogue(std::span<const std::uint8_t> body,
                                                         SCREEN_TYPE screen) {
    std::vector<engine::RefPtr<PromotionGame>> games;
    const engine::PlistValue root = engine::PropertyList::parse(body);
    if (root.kind() != engine::PlistValue::Kind::Array) {
        engine::log("CROSS PROMOTION: the catalogue is not a list of games");
        return games;
    }
    for (const engine::PlistValue& entry : root.asArray()) {
        // An entry of another kind is passed over without giving up the rest of the list.
        if (entry.kind() != engine::PlistValue::Kind::Dict) continue;
        if (auto game = readEntry(entry, screen)) games.push_back(std::move(game));
    }
    return games;
}

bool isPackageName(std::string_view package) {
    if (package.empty() || package.size() > kMaxPackageLength) return false;
    // True at the start and after each dot. A dot or the end of the text met while it is true
    // means an empty part, which refuses ".a", "a..b" and "a."; a single part such as "game"
    // passes.
    bool atPartStart = true;
    for (char c : package) {
        if (c == '.') {
            if (atPartStart) return false;
            atPartStart = true;
        } else if (atPartStart) {
            if (!isAsciiLetter(c)) return false;
            atPartStart = false;
        } else if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') {
            return false;
        }
    }
    return !atPartStart;
}

std::string cachedPictureName(const std::string& package, int version, SCREEN_TYPE screen, int kind) {
    const char* pattern = ICON_AD_FILE;
    if (kind == kInterstitialPicture) {
        pattern = screen == SCREEN_PORTRAIT ? INTERSTITIAL_PORTRAIT_FILE : INTERSTITIAL_LANDSCAPE_FILE;
    } else if (kind == kExitPicture) {
        pattern = EXIT_AD_FILE;
    }
    // The first snprintf only measures, the second writes into a buffer with one byte more for the
    // terminator, and resize drops that byte. Each pattern must take the package as %s and then
    // the version as %d: "a.b" with version 3 gives "\a.b_3_icon.jpg" for the icon.
    const int length = std::snprintf(nullptr, 0, pattern, package.c_str(), version);
    if (length <= 0) return {};
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(name.data(), name.size(), pattern, package.c_str(), version);
    name.resize(static_cast<std::size_t>(length));
    return name;
}
