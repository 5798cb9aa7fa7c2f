// The built-in player through the whole game, unattended from the menu on: every mode in turn, levels
// won, game overs answered, games left through the pause popup, the interstitials between them (the
// cross-promotion's from the desktop's catalogue, closed by the player) and back to the menu for the
// next game; and the same run again for the same seed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/launcher/LauncherRun.h"
#include "tools/catalogue_server/CatalogueServer.h"

namespace {

namespace fs = std::filesystem;
using launchertest::LauncherSandbox;
using launchertest::RunResult;

// Long enough for a game of each of the four modes (the player leaves one after 5 minutes).
constexpr const char* kUnattendedRun = "wait 7\nautoplay 1500\n";

class LauncherAutoplay : public ::testing::Test {
protected:
    void SetUp() override {
        catalogueserver::ServerOptions options;
        options.root = GLINTMERE_PROMOTION_DEMO_DIR;
        options.certificate = std::string(GLINTMERE_PROMOTION_TLS_DIR) + "/server.pem";
        options.privateKey = std::string(GLINTMERE_PROMOTION_TLS_DIR) + "/server-key.pem";
        server_ = std::make_unique<catalogueserver::CatalogueServer>(options);
        std::string error;
        ASSERT_TRUE(server_->start(&error)) << error;
    }

    struct Played {
        nlohmann::json dump;
        std::string log;  // every line, as the launcher writes them on standard error
    };

    // The run, in a sandbox of its own that names the catalogue server and trusts its CA.
    [[nodiscard]] Played play(long seed) const {
        LauncherSandbox sandbox;
        fs::create_directories(sandbox.path("tls"));
        fs::copy_file(std::string(GLINTMERE_PROMOTION_TLS_DIR) + "/ca.pem", sandbox.path("tls/ca.pem"));
        sandbox.writeFile("accounts.json", R"({"PROMOTION_HOST": ")" + server_->host() +
                                               R"(", "HTTP_CA_BUNDLE": "tls/ca.pem"})");
        const RunResult run =
            sandbox.runScript(std::string(kUnattendedRun) + "dump " + sandbox.path("end.json") + "\n",
                              {"--seed", std::to_string(seed), "--config", sandbox.path("accounts.json")});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return {nlohmann::json::parse(sandbox.readFile("end.json"), nullptr, false), run.err};
    }

private:
    std::unique_ptr<catalogueserver::CatalogueServer> server_;
};

TEST_F(LauncherAutoplay, AnUnattendedRunPlaysEveryModeAndEveryWayOutTheSameForTheSameSeed) {
    const Played run = play(3);
    const nlohmann::json& first = run.dump;
    ASSERT_FALSE(first.is_discarded());

    const nlohmann::json& views = first["analyticsCounts"];
    for (const char* mode : {"Game play: Classic mode", "Game play: Arcade mode",
                             "Game play: Time Attack mode", "Game play: Endless mode"}) {
        EXPECT_GE(views.value(mode, 0), 1) << mode << " in " << views.dump();
    }
    EXPECT_GE(views.value("Menu", 0), 4) << "back in the menu after each game";
    const nlohmann::json& effects = first["sound"]["effectCounts"];
    EXPECT_GE(effects.value("win.ogg", 0), 1) << "levels won";
    EXPECT_GE(effects.value("fail.ogg", 0), 1) << "game overs";
    const nlohmann::json& calls = first["hostCounts"];
    EXPECT_GE(calls.value("showInterstitialAd", 0), 1) << "the ad network's interstitials";
    EXPECT_GE(calls.value("hideBannerAd", 0), 1) << "the cross-promotion's";
    EXPECT_GE(calls.value("showLeaderboards", 0), 1) << "the game-over popup's other button";
    EXPECT_NE(run.log.find("SHOWING MENU ADS!"), std::string::npos) << "the cross-promotion's interstitial";
    EXPECT_EQ(calls.value("openURL", 0), 0) << "the player closes the interstitial rather than selects it";

    const nlohmann::json again = play(3).dump;
    ASSERT_FALSE(again.is_discarded());
    for (const char* part :
         {"frame", "globals", "settings", "analyticsCounts", "hostCounts", "sound", "game"}) {
        EXPECT_EQ(again.value(part, nlohmann::json()), first.value(part, nlohmann::json())) << part;
    }
}

}  // namespace
