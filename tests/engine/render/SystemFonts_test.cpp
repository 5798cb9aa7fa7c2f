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
    EXPECT_EQ(SystemFonts::shared().open("Arial", 40), SystemFonts::shared().open("Arial", 40));
}

TEST_F(SystemFontsTest, UnknownFamiliesAndMissingFilesFallBackToSans) {
    const std::string fallback = SystemFonts::shared().resolve("Glintmere Imaginary Serif");
    EXPECT_FALSE(fallback.empty());
    EXPECT_EQ(fallback, SystemFonts::shared().resolve("sans-serif"));
    const std::string file = SystemFonts::shared().resolve("/nonexistent/fonts/Missing.ttf");
    EXPECT_EQ(file, fallback);
    EXPECT_EQ(logLinesWith("Glintmere Imaginary Serif"), 1);
    EXPECT_EQ(logLinesWith("Missing.ttf"), 1);
    EXPECT_EQ(SystemFonts::shared().open("Arial", 0), nullptr);
}

}  // namespace
}  // namespace engine::testing
