/*
 * Checks the property-list reader through the value tree it returns: fixture files and inline text
 * go in, and the cases look at kinds, converted values and error messages. A document that cannot
 * be read comes back as an error value, so failures are tested by asking the root, not by catching
 * anything. The log is shared state: the fixture class empties it before each case because some
 * cases count the lines a parse left behind. Broken files share one parameterised body, which
 * takes a file name and a piece of the expected message.
 */
#include "engine/data/PropertyList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

// Ends in a slash so that the cases can append a bare file name.
const std::string kFixtures = std::string(GLINTMERE_FIXTURE_DIR) + "/plist/";

// Searching backwards from position 0 can only match at the start, so a line that mentions the
// prefix further along is not counted.
int plistLogLines() {
    int count = 0;
    for (const std::string& line : Log::recentLines()) count += line.rfind("PLIST:", 0) == 0 ? 1 : 0;
    return count;
}

class PropertyListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearRecent();
    }
    // The echo setting belongs to the log and outlives the case, so it has to be switched back on
    // here.
    void TearDown() override { Log::setEcho(true); }
};

TEST_F(PropertyListTest, ReadsEveryKindThatPlistlibWrites) {
    const PlistValue root = PropertyList::parseFile(kFixtures + "every_kind.plist");
    ASSERT_EQ(root.kind(), PlistValue::Kind::Dict) << root.errorMessage();
    EXPECT_EQ(root["name"].asString(), "Glintmere & friends <3>");
    // The kind is checked as well as the text, because a lookup of the wrong kind also reads as an
    // empty string.
    EXPECT_EQ(root["empty"].kind(), PlistValue::Kind::String);
    EXPECT_EQ(root["empty"].asString(), "");
    EXPECT_EQ(root["spaces"].asString(), "  two spaces  ");
    EXPECT_EQ(root["unicode"].asString(), "caf\xc3\xa9 \xe2\x98\x83");
    EXPECT_EQ(root["count"].asInteger(), 42);
    EXPECT_EQ(root["negative"].asInteger(), -7);
    // This is 2^53 + 1; a reader that went through a double would return 9007199254740992.
    EXPECT_EQ(root["big"].asInteger(), 9007199254740993LL);  // beyond a double's exact range
    EXPECT_DOUBLE_EQ(root["ratio"].asReal(), 2.5);
    EXPECT_DOUBLE_EQ(root["tiny"].asReal(), 1e-5);
    EXPECT_TRUE(root["yes"].asBool());
    EXPECT_EQ(root["no"].kind(), PlistValue::Kind::Boolean);
    // The fallback is true, so false can only come from the stored value.
    EXPECT_FALSE(root["no"].asBool(true));
    EXPECT_EQ(root["when"].kind(), PlistValue::Kind::Date);
    EXPECT_EQ(root["when"].asText(), "2024-05-01T12:30:45Z");
    // The leading zero byte shows that the data is not treated as a zero-terminated string.
    EXPECT_EQ(root["blob"].asData(), (std::vector<std::uint8_t>{0x00, 0x01, 0xfe, 'G', 'l', 'i', 'n', 't'}));

    const PlistValue& list = root["list"];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asInteger(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_DOUBLE_EQ(list[2].asReal(), 3.0);
    EXPECT_TRUE(list[3][0].asBool());
    EXPECT_EQ(root["nested"]["inner"]["deep"].asString(), "value");
    // One entry for each key looked up above, so a dropped or an extra entry is noticed.
    EXPECT_EQ(root.size(), 15u);
    EXPECT_EQ(plistLogLines(), 0);
}

TEST_F(PropertyListTest, TextOfEachKindForTheCatalogue) {
    const PlistValue root = PropertyList::parseFile(kFixtures + "catalogue.plist");
    ASSERT_EQ(root.kind(), PlistValue::Kind::Array);
    ASSERT_EQ(root.size(), 2u);
    const PlistValue& alpha = root[0];
    EXPECT_EQ(alpha["package"].asText(), "com.example.alpha");
    EXPECT_EQ(alpha["version"].asText(), "3");
    EXPECT_EQ(alpha["weight"].asText(), "1.5");
    EXPECT_EQ(alpha["enabled"].asText(), "1");
    EXPECT_EQ(root[1]["enabled"].asText(), "0");
    EXPECT_EQ(root[1]["version"].asText(), "12");
    EXPECT_EQ(root[1]["weight"].asText(), "0");
    // Containers and absent entries have no text.
    EXPECT_EQ(root.asText(), "");
    EXPECT_EQ(alpha["missing"].asText(), "");
}

TEST_F(PropertyListTest, WrongKindsAndMissingEntriesGiveFallbacks) {
    const PlistValue root = PropertyList::parse(std::string_view(
        "<plist><dict><key>n</key><integer>5</integer><key>s</key><string>5</string></dict></plist>"));
    // Text is not converted: the string "5" gives the caller's fallback, not 5.
    EXPECT_EQ(root["s"].asInteger(-1), -1);
    EXPECT_EQ(root["n"].asString(), "");
    // An integer does widen to a real, though the next line shows that it does not count as true.
    EXPECT_DOUBLE_EQ(root["n"].asReal(), 5.0);
    EXPECT_FALSE(root["n"].asBool());
    EXPECT_TRUE(root["nope"].isNone());
    // A missing entry can itself be indexed by key or position, so a chain of lookups needs no
    // check at each step.
    EXPECT_TRUE(root["nope"]["deeper"][3].isNone());
    EXPECT_TRUE(root[0].isNone());
    EXPECT_TRUE(root.contains("n"));
    EXPECT_FALSE(root.contains("nope"));
    EXPECT_TRUE(root["n"].asArray().empty());
    EXPECT_TRUE(root["n"].asDict().empty());
}

TEST_F(PropertyListTest, AcceptsAValueWithoutThePlistWrapperAndCdata) {
    const PlistValue root =
        PropertyList::parse(std::string_view("<array><string><![CDATA[a<b]]></string></array>"));
    ASSERT_EQ(root.kind(), PlistValue::Kind::Array);
    EXPECT_EQ(root[0].asString(), "a<b");
}

// Only a fragment of the message is compared, so the rest of its wording can change freely.
struct BrokenCase {
    const char* file;
    const char* reasonFragment;
};

// Inherits the log reset, which makes the count of one line apply to each file separately.
class BrokenPropertyList : public PropertyListTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPropertyList, IsAnErrorValueWithOneLogLine) {
    const PlistValue root = PropertyList::parseFile(kFixtures + GetParam().file);
    EXPECT_TRUE(root.isError());
    EXPECT_NE(root.errorMessage().find(GetParam().reasonFragment), std::string::npos) << root.errorMessage();
    // Lookups in an error value behave like lookups of missing entries.
    EXPECT_EQ(root["anything"].kind(), PlistValue::Kind::None);
    EXPECT_EQ(plistLogLines(), 1);
}

// GoogleTest names these by position from 0, so inserting an entry renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenPropertyList,
                         ::testing::Values(BrokenCase{"truncated.plist", "not a readable"},
                                           BrokenCase{"empty.plist", "not a readable"},
                                           BrokenCase{"not_xml.plist", "not a readable"},
                                           BrokenCase{"key_without_value.plist", "without a value"},
                                           BrokenCase{"value_without_key.plist", "without a key"},
                                           BrokenCase{"bad_integer.plist", "bad integer"},
                                           BrokenCase{"huge_integer.plist", "bad integer"},
                                           BrokenCase{"bad_real.plist", "bad real"},
                                           BrokenCase{"bad_data.plist", "base64"},
                                           BrokenCase{"bad_date.plist", "bad date"},
                                           BrokenCase{"unknown_element.plist", "unknown element"},
                                           BrokenCase{"two_roots.plist", "more than one"},
                                           BrokenCase{"too_deep.plist", "nesting"},
                                           BrokenCase{"does_not_exist.plist", "cannot read"}));

TEST_F(PropertyListTest, AFileLargerThanTheReadCeilingIsRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time from sharing the file.
    const fs::path path =
        fs::temp_directory_path() / ("plist_ceiling_" + std::to_string(getpid()) + ".plist");
    { std::ofstream(path) << "<plist><array>"; }
    fs::resize_file(path, FileUtils::kMaxReadBytes + 1);  // sparse: the rest reads as zeros

    const PlistValue root = PropertyList::parseFile(path.string());
    fs::remove(path);
    EXPECT_TRUE(root.isError());
    EXPECT_NE(root.errorMessage().find("too large"), std::string::npos) << root.errorMessage();
    EXPECT_EQ(plistLogLines(), 1);
}

TEST_F(PropertyListTest, ElementsInsideLeafValuesAreRefused) {
    EXPECT_TRUE(PropertyList::parse(std::string_view("<plist><string>a<b/>c</string></plist>")).isError());
    EXPECT_TRUE(PropertyList::parse(std::string_view("<plist><true>yes</true></plist>")).isError());
    // A wrapper with nothing inside is an error, not an empty value.
    EXPECT_TRUE(PropertyList::parse(std::string_view("<plist></plist>")).isError());
}

TEST_F(PropertyListTest, EveryCutOfAGoodFileFailsCleanly) {
    // A download can stop anywhere; no cut may crash or pass for the whole document.
    const std::string text =
        "<plist><dict><key>k</key><array><integer>1</integer><real>2.5</real><data>AAE=</data></array></"
        "dict></plist>";
    // Runs from empty text to the text without its final ">"; the complete text is left out.
    for (std::size_t length = 0; length < text.size(); ++length) {
        const PlistValue cut = PropertyList::parse(std::string_view(text).substr(0, length));
        EXPECT_TRUE(cut.isError()) << "cut at " << length;
    }
    // Shows that the cuts failed for being cut, since the whole text parses.
    EXPECT_FALSE(PropertyList::parse(std::string_view(text)).isError());
}

}  // namespace
}  // namespace engine
