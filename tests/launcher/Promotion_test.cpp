// The cross-promotion through the launcher: the configuration names the desktop's catalogue server and
// the CA it trusts, the splash starts the download, and the dump's `promotion` section shows the drawn
// game and its cached pictures. A server that never answers holds up neither the splash nor the end.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/launcher/LauncherRun.h"
#include "tests/support/SilentServer.h"
#include "tools/catalogue_server/CatalogueServer.h"

namespace {

namespace fs = std::filesystem;
using launchertest::LauncherSandbox;
using launchertest::RunResult;

TEST(LauncherPromotion, TheSplashFetchesTheCatalogueOfTheServerTheConfigurationNames) {
    catalogueserver::ServerOptions options;
    options.root = GLINTMERE_PROMOTION_DEMO_DIR;
    options.certificate = std::string(GLINTMERE_PROMOTION_TLS_DIR) + "/server.pem";
    options.privateKey = std::string(GLINTMERE_PROMOTION_TLS_DIR) + "/server-key.pem";
    catalogueserver::CatalogueServer server(options);
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;

    LauncherSandbox sandbox;
    // A relative bundle lies beside the configuration file.
    fs::create_directories(sandbox.path("tls"));
    fs::copy_file(std::string(GLINTMERE_PROMOTION_TLS_DIR) + "/ca.pem", sandbox.path("tls/ca.pem"));
    sandbox.writeFile("accounts.json",
                      R"({"PROMOTION_HOST": ")" + server.host() + R"(", "HTTP_CA_BUNDLE": "tls/ca.pem"})");
    // Under a script each frame waits for the downloads in flight, so the pictures are ready in the
    // same frame on every run: a dump each second of game time, and the first that shows them all.
    constexpr int kDumps = 20;
    std::string script;
    for (int i = 0; i < kDumps; ++i) script += "wait 1\ndump d" + std::to_string(i) + ".json\n";
    const RunResult run = sandbox.runScript(script, {"--config", sandbox.path("accounts.json")});
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    nlohmann::json ready;
    for (int i = 0; i < kDumps && ready.is_null(); ++i) {
        const nlohmann::json dump =
            nlohmann::json::parse(sandbox.readFile("d" + std::to_string(i) + ".json"));
        ASSERT_TRUE(dump.contains("promotion")) << "the section is there from the splash on";
        const nlohmann::json& promotion = dump["promotion"];
        if (promotion["isInterstitialAdReady"] == true && promotion["isExitAdReady"] == true &&
            promotion["isIconAdReady"] == true) {
            ready = promotion;
        }
    }
    ASSERT_FALSE(ready.is_null()) << "no dump showed the pictures ready; the server saw "
                                  << server.requestedFiles().size() << " requests";
    const std::set<std::string> promoted = {"com.kestrilo.game.emberfall", "com.kestrilo.game.tidepool",
                                            "com.kestrilo.game.skyloom"};
    ASSERT_TRUE(ready["currentGame"].is_string());
    const std::string package = ready["currentGame"];
    EXPECT_TRUE(promoted.count(package)) << package;
    ASSERT_TRUE(ready["version"].is_number_integer());
    const std::string stem = fs::absolute(sandbox.dataDirectory()).string() + "/\\" + package + "_" +
                             std::to_string(ready["version"].get<int>());
    EXPECT_EQ(ready["intersAdPath"], stem + "_interstitial_portrait.jpg");
    EXPECT_EQ(ready["exitAdPath"], stem + "_exit.jpg");
    EXPECT_EQ(ready["iconAdPath"], stem + "_icon.jpg");
    for (const char* field : {"intersAdPath", "exitAdPath", "iconAdPath"}) {
        EXPECT_TRUE(fs::is_regular_file(ready[field].get<std::string>())) << field;
    }

    const nlohmann::json last =
        nlohmann::json::parse(sandbox.readFile("d" + std::to_string(kDumps - 1) + ".json"));
    EXPECT_NE(last["scene"], "SplashScene");
}

TEST(LauncherPromotion, AServerThatNeverAnswersHoldsUpNeitherTheSplashNorTheEnd) {
    testsupport::SilentServer silent;
    LauncherSandbox sandbox;
    sandbox.writeFile("accounts.json",
                      R"({"PROMOTION_HOST": "127.0.0.1:)" + std::to_string(silent.port()) + R"("})");
    const nlohmann::json early = sandbox.dumpAfter("frames 3", {"--config", sandbox.path("accounts.json")});
    ASSERT_TRUE(early["splash"]["loadedAtFrame"].is_number()) << early.dump();
    const long long loaded = early["splash"]["loadedAtFrame"].get<long long>();

    // The hand-over comes in the frame it comes without any catalogue: 5 s after the last picture.
    const nlohmann::json dump = sandbox.dumpAfter("frames " + std::to_string(loaded + 305),
                                                  {"--config", sandbox.path("accounts.json")});
    EXPECT_NE(dump["scene"], "SplashScene");
    EXPECT_EQ(dump["promotion"]["currentGame"], nullptr);
    EXPECT_EQ(dump["promotion"]["isExitAdReady"], false);
}

}  // namespace
