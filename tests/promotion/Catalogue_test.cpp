// Reading the catalogue's entries, the package names that may be promoted, the host setting, and the
// names of the cached files.

#include "promotion/Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "tests/promotion/PromotionFixture.h"

namespace {

using promotiontest::catalogueText;
using promotiontest::entry;

// Passes the text to the reader as a pointer and a length, so a zero byte would not end it.
// Portrait is the default because most tests here don't depend on the screen.
std::vector<engine::RefPtr<PromotionGame>> read(const std::string& body,
                                                SCREEN_TYPE screen = SCREEN_PORTRAIT) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    return readCatalogue({bytes, body.size()}, screen);
}

class CatalogueTest : public ::testing::Test {
protected:
    // Several tests feed in broken input, so echoing is switched off while they run and switched
    // on again in TearDown.
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clearRecent();
    }
    void TearDown() override {
        // The pool is shared by the process. By now the games held by the test body have been
        // released, and draining lets go of what the pool itself still holds.
        engine::AutoreleasePool::shared().drain();
        engine::Log::setEcho(true);
    }
};

TEST_F(CatalogueTest, EveryKeyIsReadAsTextIntoItsField) {
    const auto games = read(catalogueText({entry("com.example.one")
                                               .set("title", "One")
                                               .element("version", "<integer>12</integer>")
                                               .set("androidUrl", "https://store.example/one")
                                               .set("iosUrl", "https://apps.example/one")
                                               .set("exitAd", "https://cdn.example/exit.png")
                                               .set("iconAd", "https://cdn.example/icon.png")
                                               .set("intersAdP", "https://cdn.example/p.png")
                                               .set("intersAdL", "https://cdn.example/l.png"),
                                           entry("com.example.two").element("version", "<real>2.5</real>")}));
    ASSERT_EQ(games.size(), 2u);
    const PromotionGame& one = *games[0];
    EXPECT_EQ(one.package, "com.example.one");
    EXPECT_EQ(one.title, "One");
    EXPECT_EQ(one.version, 12);
    // enable is not set above; the value comes from what entry() starts with.
    EXPECT_TRUE(one.enable);
    EXPECT_EQ(one.androidUrl, "https://store.example/one");
    EXPECT_EQ(one.iosUrl, "https://apps.example/one");
    EXPECT_EQ(one.exitAd, "https://cdn.example/exit.png");
    EXPECT_EQ(one.iconAd, "https://cdn.example/icon.png");
    // Both interstitial addresses are present, and the portrait screen picks intersAdP. The
    // landscape reading below picks intersAdL for the same field.
    EXPECT_EQ(one.intersAd, "https://cdn.example/p.png");
    // Reading the catalogue fills in addresses only; the three paths stay empty.
    EXPECT_EQ(one.intersAdPath, "");
    EXPECT_EQ(one.exitAdPath, "");
    EXPECT_EQ(one.iconAdPath, "");
    EXPECT_EQ(games[1]->package, "com.example.two");
    EXPECT_EQ(games[1]->version, 2) << "a real's text read as a decimal number";

    const auto landscape = read(catalogueText({entry("com.example.one")
                                                   .set("intersAdP", "https://cdn.example/p.png")
                                                   .set("intersAdL", "https://cdn.example/l.png")}),
                                SCREEN_LANDSCAPE);
    ASSERT_EQ(landscape.size(), 1u);
    EXPECT_EQ(landscape[0]->intersAd, "https://cdn.example/l.png");
}

struct EnableCase {
    const char* name;
    const char* element;  // null: the key is left out
    bool enabled;
};

// Takes SetUp and TearDown from CatalogueTest and adds the parameter, so each case runs with the
// same log and pool handling.
class CatalogueEnable : public CatalogueTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(CatalogueEnable, OnlyEmptyZeroAndFalseDisable) {
    auto e = entry("com.example.one");
    // A null element removes the key that entry() supplies, which is a different case from a key
    // with empty text.
    if (GetParam().element == nullptr) {
        e.without("enable");
    } else {
        e.element("enable", GetParam().element);
    }
    const auto games = read(catalogueText({e}));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]->enable, GetParam().enabled);
}

// The value is judged as text and case counts: "false" disables, but "FALSE" and even "no" enable.
// A missing key disables too, so an entry has to ask to be shown.
const EnableCase kEnableCases[] = {
    {"FalseText", "<string>false</string>", false},
    {"ZeroText", "<string>0</string>", false},
    {"FalseElement", "<false/>", false},
    {"Missing", nullptr, false},
    {"EmptyText", "<string></string>", false},
    {"ZeroInteger", "<integer>0</integer>", false},
    {"TrueElement", "<true/>", true},
    {"OneText", "<string>1</string>", true},
    {"CapitalFalse", "<string>FALSE</string>", true},
    {"AnyText", "<string>no</string>", true},
};
// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogueEnable, ::testing::ValuesIn(kEnableCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CatalogueTest, VersionIsTheDecimalValueOfItsText) {
    // Leading spaces are skipped and reading stops at the first character that is not a digit, so
    // " 9 lives" gives 9. Text without a leading number gives 0, a true element counts as 1, and
    // 99999999999 is held at the largest int instead of wrapping round.
    const std::vector<std::pair<std::string, int>> cases = {
        {"<integer>7</integer>", 7},
        {"<string>42</string>", 42},
        {"<string></string>", 0},
        {"<string>abc</string>", 0},
        {"<string> 9 lives</string>", 9},
        {"<integer>-3</integer>", -3},
        {"<true/>", 1},
        {"<string>99999999999</string>", 2147483647},
    };
    for (const auto& [element, version] : cases) {
        const auto games = read(catalogueText({entry("com.example.one").element("version", element)}));
        ASSERT_EQ(games.size(), 1u) << element;
        EXPECT_EQ(games[0]->version, version) << element;
    }
    // A missing version reads as 0, the same as an empty or non-numeric one.
    const auto missing = read(catalogueText({entry("com.example.one").without("version")}));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0]->version, 0);
}

TEST_F(CatalogueTest, ABodyThatIsNotAnArrayOfDictionariesGivesNoGames) {
    // The bodies fail at different depths: no plist at all, a root of the wrong kind, an array
    // without dictionaries, and an array that is cut off. In the cut-off one the dictionary is
    // complete, yet it is not salvaged.
    const std::vector<std::string> bodies = {
        "",
        "not a property list",
        "<plist><dict><key>package</key><string>com.example.one</string></dict></plist>",
        "<plist><array><dict><key>package</key><string>com.example.one</string></dict>",
        "<plist><string>com.example.one</string></plist>",
        "<plist><array><string>com.example.one</string><integer>3</integer><array/></array></plist>",
    };
    for (const std::string& body : bodies) EXPECT_TRUE(read(body).empty()) << body;

    // Only the dictionaries of an array are games.
    const auto mixed = read(
        "<plist><array><string>x</string><dict><key>package</key><string>com.example.one</string></dict></"
        "array>"
        "</plist>");
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_EQ(mixed[0]->package, "com.example.one");
}

TEST_F(CatalogueTest, OnlyApplicationPackageNamesArePromotable) {
    // Capitals, digits and underscores are allowed after the first letter of a part, and a single
    // part is enough. The 255 characters here and the 256 refused below mark the length limit.
    const std::vector<std::string> accepted = {"com.kestrilo.game.emberfall", "a", "A.b_2.c3", "x.y",
                                               std::string(255, 'p')};
    for (const std::string& name : accepted) {
        EXPECT_TRUE(isPackageName(name)) << name;
    }
    // The name becomes part of a cached file's name, so slashes, backslashes and empty parts must
    // not pass. The entry with a zero byte gives its length, 16; without it the string would end
    // as "com.example", which has an acceptable form.
    const std::vector<std::string> refused = {
        "",
        "../../etc/passwd",
        "com/example",
        "com\\example",
        "com..example",
        ".com.example",
        "com.example.",
        "com.1example",
        "_com.example",
        "com.exa mple",
        "com.exa-mple",
        std::string("com.example\0evil", 16),
        "com.\xc3\xa9xample",
        std::string(256, 'p'),
    };
    for (const std::string& name : refused) EXPECT_FALSE(isPackageName(name)) << name;
}

TEST_F(CatalogueTest, TheHostSettingNamesAHostAndPortOnly) {
    // Port 1 and port 65535 are the ends of the accepted range; 0 and 65536 are refused in the
    // list below.
    for (const std::string host :
         {"storage.example.com", "127.0.0.1:8443", "localhost:1", "cdn-2.example.org:65535"}) {
        EXPECT_TRUE(isPromotionHost(host)) << host;
        // The host is placed in the address as it stands, after a fixed https scheme. A slash,
        // question mark, @ or # in it would change which part of the address is the host, so
        // isPromotionHost must have accepted the value first.
        EXPECT_EQ(promotionUrl(host), "https://" + host + "/promotion/cross_promotion_v2.plist");
    }
    // An IPv6 address in brackets is refused as well, even with a valid port.
    for (const std::string host : {"", "evil.example/x?", "user@evil.example", "host:", "host:0",
                                   "host:65536", "host:80:80", "ho st", "host#frag", "[::1]:8443"}) {
        EXPECT_FALSE(isPromotionHost(host)) << host;
    }
}

TEST_F(CatalogueTest, CachedNamesFollowTheirPatterns) {
    // The name joins package, version and picture kind, so a new version gets a new file name. The
    // doubled backslash is one character in the actual name. The last argument picks the kind: 0
    // is the interstitial, the only kind here that names the orientation, and 1 is the exit
    // picture.
    EXPECT_EQ(cachedPictureName("com.example.one", 3, SCREEN_PORTRAIT, 0),
              "\\com.example.one_3_interstitial_portrait.jpg");
    EXPECT_EQ(cachedPictureName("com.example.one", 3, SCREEN_LANDSCAPE, 0),
              "\\com.example.one_3_interstitial_landscape.jpg");
    // An orientation outside the named values is not rejected; it falls through to landscape.
    EXPECT_EQ(cachedPictureName("com.example.one", 3, static_cast<SCREEN_TYPE>(7), 0),
              "\\com.example.one_3_interstitial_landscape.jpg")
        << "only SCREEN_PORTRAIT selects portrait";
    EXPECT_EQ(cachedPictureName("com.example.one", 0, SCREEN_PORTRAIT, 1), "\\com.example.one_0_exit.jpg");
    EXPECT_EQ(cachedPictureName("com.example.one", 3, SCREEN_PORTRAIT, 2), "\\com.example.one_3_icon.jpg");
    // Kind 9 gives the same name as kind 2: a number other than 0 or 1 falls through to the icon.
    EXPECT_EQ(cachedPictureName("com.example.one", 3, SCREEN_PORTRAIT, 9), "\\com.example.one_3_icon.jpg");
    EXPECT_EQ(std::string(CATALOGUE_COPY_FILE), "\\promotion.plist");
}

}  // namespace
