#include "engine/render/SystemFonts.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

class SystemFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearRecent();
    }
    void TearDown() override { Log::setEcho(true); }
};

TEST_F(SystemFontsTest, ArialIsItsMetricCompatibleStandIn) {
    const std::string file = SystemFonts::shared().resolve("Arial");
    EXPECT_NE(file.find("LiberationSans"), std::string::npos) << file;
    EXPECT_EQ(Log::recentLines().size(), 0u) << "a stand-in is not a fallback";
    EXPECT_NE(SystemFonts::shared().open("Arial", 40), nullptr);
    // Equal pointers show that a second request for the same name and size gets the font already
    // opened.
    EXPECT_EQ(SystemFonts::shared().open("Arial", 40), SystemFonts::shared().open("Arial", 40));
}

TEST_F(SystemFontsTest, UnknownFamiliesAndMissingFilesFallBackToSans) {
    // New names every run: the fonts remember the names they have resolved.
    static int run = 0;
    // A repeated run in the same process gets 2, 3 and so on, so one log line per name can be
    // expected afresh.
    const std::string family = "Glintmere Imaginary Serif " + std::to_string(++run);
    const std::string missingFile = "/nonexistent/fonts/Missing" + std::to_string(run) + ".ttf";
    const std::string fallback = SystemFonts::shared().resolve(family);
    EXPECT_FALSE(fallback.empty());
    EXPECT_EQ(fallback, SystemFonts::shared().resolve("sans-serif"));
    EXPECT_EQ(SystemFonts::shared().resolve(missingFile), fallback);
    EXPECT_EQ(logLinesWith(family), 1);
    EXPECT_EQ(logLinesWith(missingFile), 1);
    // A size of 0 gives null even though the family itself resolves.
    EXPECT_EQ(SystemFonts::shared().open("Arial", 0), nullptr);
}

}  // namespace
}  // namespace engine::testing
