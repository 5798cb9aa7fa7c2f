#include "engine/services/Config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>

#include "tests/engine/services/ServicesTestSupport.h"

namespace {

const std::string kSourceFile = std::string(GLINTMERE_SOURCE_DIR) + "/config/glintmere.json";

std::vector<std::string> gameServiceKeys() {
    std::vector<std::string> keys = {"LEADERBOARD_CLASSIC", "LEADERBOARD_ARCADE", "LEADERBOARD_TIME_ATTACK",
                                     "LEADERBOARD_ENDLESS"};
    for (int n = 5; n <= 30; ++n) keys.push_back((n < 10 ? "ACH_0" : "ACH_") + std::to_string(n));
    return keys;
}

bool allOf(const std::string& text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(),
                       [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// "ca-app-pub-", 16 digits, a slash, 10 digits.
bool isAdUnitId(const std::string& id) {
    return id.size() == 38 && id.rfind("ca-app-pub-", 0) == 0 && id[27] == '/' &&
           allOf(id.substr(11, 16), isdigit) && allOf(id.substr(28), isdigit);
}

bool isUpperOrDigit(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

class ConfigTest : public servicestest::ServicesTest {
protected:
    std::string write(const std::string& text) {
        const std::string path = directory.file("config-" + std::to_string(++files) + ".json");
        servicestest::writeText(path, text);
        return path;
    }

    servicestest::TemporaryDirectory directory;
    engine::Config config;
    int files = 0;
};

TEST_F(ConfigTest, TheDefaultsArePlaceholdersOfTheDocumentedShapes) {
    EXPECT_EQ(config.getString("PROMOTION_HOST", ""), "storage.example.com");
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
        EXPECT_EQ(value.size(), 18u) << key;
        identifiers.insert(value);
    }
    EXPECT_EQ(identifiers.size(), 30u) << "every game-services identifier is distinct";
    EXPECT_EQ(config.getString("NOT_A_KEY", "fallback"), "fallback");
    EXPECT_EQ(config.getInt("NOT_A_KEY", 7), 7);
}

TEST_F(ConfigTest, TheCommittedFileHasEveryKeyWithItsDefault) {
    const auto text = servicestest::readText(kSourceFile);
    const nlohmann::json file = nlohmann::json::parse(text);
    for (const auto& [key, value] : engine::Config::defaults()) {
        ASSERT_TRUE(file.contains(key)) << key;
        EXPECT_EQ(file[key], value) << key;
    }
    for (const std::string& key : gameServiceKeys()) EXPECT_TRUE(file.contains(key)) << key;
    ASSERT_TRUE(config.loadFile(kSourceFile));
    EXPECT_EQ(servicestest::readText(std::string(GLINTMERE_BUILD_DIR) + "/glintmere.json"), text)
        << "the build tree carries the launcher's default copy";
}

TEST_F(ConfigTest, AFileOverridesWhatItGivesAndLeavesTheRestAtTheirDefaults) {
    ASSERT_TRUE(config.loadFile(write(R"({
        "_comment": "test account",
        "PROMOTION_HOST": "127.0.0.1:8443",
        "ACH_21": "CgkIabcdefghijklmn",
        "EXTRA_COUNT": 12,
        "EXTRA_TEXT": "34"
    })")));
    EXPECT_EQ(config.getString("PROMOTION_HOST", ""), "127.0.0.1:8443");
    EXPECT_EQ(config.getString("ACH_21", ""), "CgkIabcdefghijklmn");
    EXPECT_EQ(config.getString("ACH_22", ""), "PLACEHOLDER_ACH_22");
    EXPECT_EQ(config.getInt("EXTRA_COUNT", 0), 12);
    EXPECT_EQ(config.getInt("EXTRA_TEXT", 0), 34);
    EXPECT_EQ(config.getString("EXTRA_COUNT", ""), "12");
    EXPECT_EQ(config.getInt("PROMOTION_HOST", -1), -1);
    EXPECT_EQ(config.getString("_comment", "none"), "none");

    // A second file starts again from the defaults.
    ASSERT_TRUE(config.loadFile(write(R"({"ACH_05": "another_identifier"})")));
    EXPECT_EQ(config.getString("PROMOTION_HOST", ""), "storage.example.com");
    EXPECT_EQ(config.getString("EXTRA_COUNT", "gone"), "gone");
}

struct MalformedCase {
    const char* name;
    const char* text;
};

// Parameters print as their case name in test listings.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

const MalformedCase kMalformed[] = {
    {"NotJson", "PROMOTION_HOST = evil.example"},
    {"Truncated", R"({"PROMOTION_HOST": "evil.example", "AD_NETWORK_KEY": "TOPSECRETKEY)"},
    {"AnArray", R"(["PROMOTION_HOST", "evil.example"])"},
    {"Empty", ""},
    {"NotUtf8", "{\"PROMOTION_HOST\": \"evil\xff\xfe.example\"}"},
    {"TrailingGarbage", R"({"PROMOTION_HOST": "evil.example"} TOPSECRETKEY)"},
};

class ConfigMalformed : public ConfigTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(ConfigMalformed, LogsOneLineAndKeepsTheDefaults) {
    const std::string path = write(GetParam().text);
    EXPECT_FALSE(config.loadFile(path));
    EXPECT_EQ(config.getString("PROMOTION_HOST", ""), "storage.example.com");
    EXPECT_EQ(config.getString("AD_NETWORK_KEY", ""), "PLACEHOLDERADNETWORKKEY000000");
    const auto lines = servicestest::logLinesContaining("CONFIG");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path), std::string::npos);
    EXPECT_EQ(lines[0].find("TOPSECRET"), std::string::npos) << "no value is ever logged";
    EXPECT_EQ(lines[0].find("evil"), std::string::npos) << "no value is ever logged";
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigMalformed, ::testing::ValuesIn(kMalformed),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ConfigTest, AMissingFileLogsOneLineAndKeepsTheDefaults) {
    EXPECT_FALSE(config.loadFile(directory.file("absent.json")));
    EXPECT_EQ(config.getString("GAME_STORE_URL", ""),
              "https://play.google.com/store/apps/details?id=com.kestrilo.game.glintmere");
    EXPECT_EQ(servicestest::logLinesContaining("CONFIG").size(), 1u);
}

TEST_F(ConfigTest, AKnownKeyOfTheWrongTypeKeepsItsDefaultAndTheKeyIsNotLogged) {
    ASSERT_TRUE(config.loadFile(write(R"({"AD_NETWORK_KEY": 123456789, "PROMOTION_HOST": "cdn.example.org",
                                          "LEADERBOARD_ARCADE": null})")));
    EXPECT_EQ(config.getString("AD_NETWORK_KEY", ""), "PLACEHOLDERADNETWORKKEY000000");
    EXPECT_EQ(config.getString("LEADERBOARD_ARCADE", ""), "PLACEHOLDER_LB_002");
    EXPECT_EQ(config.getString("PROMOTION_HOST", ""), "cdn.example.org");
    for (const std::string& line : engine::Log::recentLines()) {
        EXPECT_EQ(line.find("123456789"), std::string::npos) << line;
        EXPECT_EQ(line.find("cdn.example.org"), std::string::npos) << line;
    }
    EXPECT_EQ(servicestest::logLinesContaining("CONFIG").size(), 2u);
}

}  // namespace
