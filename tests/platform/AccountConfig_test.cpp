// The game's table of account keys: placeholders of the documented shapes, the committed file, and the
// shared configuration knowing them.

#include "platform/AccountConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

// Compares the key table returned by accountConfigKeys with the JSON file in the source tree, that
// file's copy in the build tree, and the shared engine::Config. Most checks use a Config built on
// the spot from the table, so nothing loaded elsewhere can affect them. Only the last test touches
// the shared object, and it resets it before reading a value.
const std::string kSourceFile = std::string(GLINTMERE_SOURCE_DIR) + "/config/glintmere.json";

// Binary mode keeps the bytes as they are, which the comparison of the two copies needs. A file
// that cannot be opened gives an empty text and no error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> gameServiceKeys() {
    std::vector<std::string> keys = {"LEADERBOARD_CLASSIC", "LEADERBOARD_ARCADE", "LEADERBOARD_TIME_ATTACK",
                                     "LEADERBOARD_ENDLESS"};
    // Single digits are padded, giving ACH_05 to ACH_30: 26 keys, which with the four leaderboards
    // makes 30.
    for (int n = 5; n <= 30; ++n) keys.push_back((n < 10 ? "ACH_0" : "ACH_") + std::to_string(n));
    return keys;
}

bool allOf(const std::string& text, int (*test)(int)) {
    // The cast is needed because the character tests are undefined for negative values. An empty
    // text passes, so callers check the length as well.
    return std::all_of(text.begin(), text.end(),
                       [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// "ca-app-pub-", 16 digits, a slash, 10 digits.
bool isAdUnitId(const std::string& id) {
    // The length is 11 + 16 + 1 + 10 = 38 and is tested first, which keeps the index and the
    // substrings after it in range.
    return id.size() == 38 && id.rfind("ca-app-pub-", 0) == 0 && id[27] == '/' &&
           allOf(id.substr(11, 16), isdigit) && allOf(id.substr(28), isdigit);
}

bool isUpperOrDigit(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

TEST(AccountConfig, TheDefaultsArePlaceholdersOfTheDocumentedShapes) {
    const engine::Config config(accountConfigKeys());
    // The build tree's own catalogue server, so that no run of a build reaches out for a catalogue.
    EXPECT_EQ(config.getString("PROMOTION_HOST", ""), "127.0.0.1:8443");
    EXPECT_EQ(config.getString("HTTP_CA_BUNDLE", ""), "promotion-demo-tls/ca.pem");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(config.getString("DEVELOPER_STORE_URL", "").rfind("https://", 0), 0u);
    EXPECT_EQ(config.getString("GAME_STORE_URL", "").rfind("https://", 0), 0u);
    EXPECT_TRUE(isAdUnitId(config.getString("BANNER_AD_UNIT_ID", "")));
    EXPECT_TRUE(isAdUnitId(config.getString("INTERSTITIAL_AD_UNIT_ID", "")));
    EXPECT_NE(config.getString("BANNER_AD_UNIT_ID", ""), config.getString("INTERSTITIAL_AD_UNIT_ID", ""));
    const std::string adNetworkKey = config.getString("AD_NETWORK_KEY", "");
    EXPECT_EQ(adNetworkKey.size(), 29u);
    EXPECT_TRUE(isUpperOrDigit(adNetworkKey));

    std::set<std::string> identifiers;
    for (const std::string& key : gameServiceKeys()) {
        const std::string value = config.getString(key, "");
        // An unknown key would come back as the empty fallback and fail here. PLACEHOLDER_ACH_30,
        // for one, has 12 + 6 = 18 characters.
        EXPECT_EQ(value.size(), 18u) << key;
        identifiers.insert(value);
    }
    // The set merges equal values, so it reaches 30 only if no two keys share one.
    EXPECT_EQ(identifiers.size(), 30u) << "every game-services identifier is distinct";
}

TEST(AccountConfig, TheCommittedFileHasEveryKeyWithItsDefault) {
    const auto text = readText(kSourceFile);
    // Parsing throws on an empty or malformed text, so an unreadable file fails the test at this
    // point.
    const nlohmann::json file = nlohmann::json::parse(text);
    for (const auto& [key, placeholder] : accountConfigKeys()) {
        // The assertion must come before the lookup, since indexing a constant JSON object with a
        // missing key is undefined.
        ASSERT_TRUE(file.contains(key)) << key;
        EXPECT_EQ(file[key], placeholder) << key;
    }
    for (const std::string& key : gameServiceKeys()) EXPECT_TRUE(file.contains(key)) << key;
    engine::Config config(accountConfigKeys());
    ASSERT_TRUE(config.loadFile(kSourceFile));
    EXPECT_EQ(readText(std::string(GLINTMERE_BUILD_DIR) + "/glintmere.json"), text)
        << "the build tree carries the launcher's default copy";
}

TEST(AccountConfig, TheSharedConfigurationKnowsTheAccountKeys) {
    engine::Config& shared = accountConfig();
    // Comparing addresses shows that accountConfig hands out the engine's own instance and not a
    // second one.
    EXPECT_EQ(&shared, &engine::Config::shared());
    EXPECT_EQ(shared.knownKeys().size(), accountConfigKeys().size());
    shared.resetToDefaults();
    EXPECT_EQ(shared.getString("ACH_30", ""), "PLACEHOLDER_ACH_30");
}

}  // namespace
