/*
 * Checks how settings are looked up: a value from the loaded file comes first, then the default
 * from the table of known keys, then the fallback passed by the caller. Each load starts over from
 * the defaults. A file that is missing, malformed or too large is rejected whole, while a single
 * bad value in a readable file is refused on its own and the rest still apply. Refusals are logged
 * without the values, and the tests search the log lines for them.
 */
#include "engine/services/Config.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/services/ServicesTestSupport.h"

namespace {

// A table of the owner's keys, as the game hands its accounts to the configuration.
const std::vector<engine::ConfigKey> kKnown = {
    {"PROMOTION_HOST", "storage.example.com"},
    {"GAME_STORE_URL", "https://play.google.com/store/apps/details?id=com.kestrilo.game.glintmere"},
    {"AD_NETWORK_KEY", "PLACEHOLDERADNETWORKKEY000000"},
    {"LEADERBOARD_ARCADE", "PLACEHOLDER_LB_002"},
    {"ACH_21", "PLACEHOLDER_ACH_21"},
    {"ACH_22", "PLACEHOLDER_ACH_22"},
};

class ConfigTest : public servicestest::ServicesTest {
protected:
    // Numbers the files so that a test can load several in turn without one overwriting another.
    std::string write(const std::string& text) {
        const std::string path = directory.file("config-" + std::to_string(++files) + ".json");
        servicestest::writeText(path, text);
        return path;
    }

    servicestest::TemporaryDirectory directory;
    engine::Config config{kKnown};
    int files = 0;
};

TEST_F(ConfigTest, KnowsOnlyTheKeysItsOwnerGaveItWithTheirDefaults) {
    engine::Config empty;
    EXPECT_EQ(empty.getString("PROMOTION_HOST", "none"), "none");
    EXPECT_TRUE(empty.knownKeys().empty());

    EXPECT_EQ(config.getString("PROMOTION_HOST", ""), "storage.example.com");
    EXPECT_EQ(config.getString("NOT_A_KEY", "fallback"), "fallback");
    EXPECT_EQ(config.getInt("NOT_A_KEY", 7), 7);
    ASSERT_EQ(config.knownKeys().size(), kKnown.size());
    EXPECT_EQ(config.knownKeys()[0].key, "PROMOTION_HOST");

    // A new table replaces the old one instead of adding to it, so the earlier keys lose their
    // defaults too.
    config.setKnownKeys({{"OTHER", "x"}});
    EXPECT_EQ(config.getString("PROMOTION_HOST", "gone"), "gone");
    EXPECT_EQ(config.getString("OTHER", ""), "x");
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
    // Keys outside the table are kept as well, and numbers and text convert both ways: the text
    // "34" reads as 34, and the number 12 as "12".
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
    // Also becomes part of the generated test's name, which GoogleTest requires to be unique
    // within the suite and free of spaces and punctuation.
    const char* name;
    const char* text;
};

// Parameters print as their case name in test listings.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

// Most of these texts carry a recognisable host or key, so that a partly applied file or a log
// line quoting its contents would be noticed. NotUtf8 is well-formed JSON apart from two bytes,
// and TrailingGarbage starts with a complete object, which must still not be applied.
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
    // The one line has to name the file, so that its owner can find it, but must quote nothing
    // from inside it.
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
    // The load succeeds although two values are refused: a number and a null where text is
    // expected. Each falls back to its default and logs one line, which gives the two counted at
    // the end, while the host beside them is applied.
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

struct OversizeCase {
    const char* name;
    // A function, not a path, because the directory to write into exists only once a test is
    // running, whereas the table of cases is built before that.
    std::function<std::string(const std::string& directory)> makeFile;
};

// Parameters print as their case name in test listings.
void PrintTo(const OversizeCase& c, std::ostream* os) { *os << c.name; }

const OversizeCase kOversize[] = {
    {"OverOneMebibyte",
     [](const std::string& directory) {
         const std::string path = directory + "/big.json";
         // The padding alone is as long as the limit, so the JSON around it pushes the file over.
         servicestest::writeText(path, R"({"PROMOTION_HOST": "evil.example", "_pad": ")" +
                                           std::string(engine::Config::kMaxFileBytes, 'p') + "\"}");
         return path;
     }},
    {"EndlessDevice", [](const std::string&) { return std::string("/dev/zero"); }},
};

class ConfigOversize : public ConfigTest, public ::testing::WithParamInterface<OversizeCase> {};

// A device such as /dev/zero reports no useful size and never ends, so the limit has to be
// enforced on the bytes actually read; trusting the reported size would let the load run on
// without end.
TEST_P(ConfigOversize, IsNotReadPastOneMebibyteAndKeepsTheDefaults) {
    const std::string path = GetParam().makeFile(directory.str());
    EXPECT_FALSE(config.loadFile(path));
    EXPECT_EQ(config.getString("PROMOTION_HOST", ""), "storage.example.com");
    const auto lines = servicestest::logLinesContaining("CONFIG");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("larger than 1048576 bytes"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigOversize, ::testing::ValuesIn(kOversize),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ConfigTest, AFileOfExactlyOneMebibyteIsRead) {
    std::string text = R"({"PROMOTION_HOST": "cdn.example.org", "_pad": ")";
    // The 2 leaves room for the closing quote and brace, so the file comes out at exactly the
    // limit, the largest size still accepted.
    text += std::string(engine::Config::kMaxFileBytes - text.size() - 2, 'p') + "\"}";
    ASSERT_EQ(text.size(), engine::Config::kMaxFileBytes);
    ASSERT_TRUE(config.loadFile(write(text)));
    EXPECT_EQ(config.getString("PROMOTION_HOST", ""), "cdn.example.org");
}

TEST_F(ConfigTest, AValueLongerThan4096CharactersIsRefused) {
    const std::string longest(engine::Config::kMaxValueLength, 'a');
    const std::string tooLong(engine::Config::kMaxValueLength + 1, 'b');
    // One value sits at the limit of 4096 and two are one character over. The refused known key
    // returns to its default, while the refused extra key has none and is simply absent; neither
    // makes the load fail.
    ASSERT_TRUE(config.loadFile(write(R"({"ACH_21": ")" + longest + R"(", "ACH_22": ")" + tooLong +
                                      R"(", "EXTRA": ")" + tooLong + R"("})")));
    EXPECT_EQ(config.getString("ACH_21", ""), longest);
    EXPECT_EQ(config.getString("ACH_22", ""), "PLACEHOLDER_ACH_22");
    EXPECT_EQ(config.getString("EXTRA", "absent"), "absent");
    const auto lines = servicestest::logLinesContaining("longer than 4096");
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("bbbb"), std::string::npos) << "no value is logged";
}

}  // namespace
