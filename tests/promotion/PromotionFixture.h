#pragma once
// The cross-promotion against the desktop's catalogue server, for real: HTTPS on 127.0.0.1 on a port
// the system chooses, with the build's private CA (the same server and certificates the desktop
// plays against), a libcurl client of the test's own, JPEG files in a writable directory of the
// test's own, and a manager of the test's own configured as the splash configures the run's one. A
// recording listener hears the reports.
//
//     writeCatalogue({entry("com.example.one").pictures("one")});   // the catalogue served
//     startServer();
//     fetchCatalogue();                  // getPromotionGames, then every download it starts
//     EXPECT_TRUE(manager->interstitialAdReady());

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/services/HttpClient.h"
#include "promotion/CrossPromotionManager.h"
#include "tests/support/EngineTest.h"
#include "tools/catalogue_server/CatalogueServer.h"

namespace promotiontest {

inline constexpr const char* kOwnPackage = "com.kestrilo.game.glintmere";

// Every report, in order, as "operation(argument)".
class RecordingListener final : public CrossPromotionDelegate {
public:
    void showCrossInterstitialAd(bool shown) override { add("showCrossInterstitialAd", shown); }
    void showCrossExitAd(bool promoted) override { add("showCrossExitAd", promoted); }
    void showCrossIconAd(bool shown) override { add("showCrossIconAd", shown); }
    void onCrossIntersitialAdSelected() override { reports.emplace_back("onCrossIntersitialAdSelected()"); }
    void onCrossIconAdSelected() override { reports.emplace_back("onCrossIconAdSelected()"); }
    void onCrossExitAdSelected() override { reports.emplace_back("onCrossExitAdSelected()"); }
    void onCrossAdCloseSelected() override { reports.emplace_back("onCrossAdCloseSelected()"); }
    void onCrossExitYesSelected() override { reports.emplace_back("onCrossExitYesSelected()"); }
    void onCrossExitNoSelected() override { reports.emplace_back("onCrossExitNoSelected()"); }

    std::vector<std::string> reports;

private:
    void add(const char* operation, bool value) {
        reports.push_back(std::string(operation) + (value ? "(true)" : "(false)"));
    }
};

// One dictionary of a catalogue, written as the catalogue's property list.
class CatalogueEntry final {
public:
    explicit CatalogueEntry(const std::string& package);
    // Any key, as a string element; `element` writes the value's element as it stands ("<true/>").
    CatalogueEntry& set(const std::string& key, const std::string& text);
    CatalogueEntry& element(const std::string& key, const std::string& element);
    CatalogueEntry& without(const std::string& key);
    // The four picture addresses at /pictures/<folder>/<picture>.png on the server.
    CatalogueEntry& pictures(const std::string& folder);
    [[nodiscard]] std::string text() const;

private:
    std::vector<std::pair<std::string, std::string>> elements_;
};

[[nodiscard]] inline CatalogueEntry entry(const std::string& package) { return CatalogueEntry(package); }
[[nodiscard]] std::string catalogueText(const std::vector<CatalogueEntry>& entries);

class PromotionFixture : public engine::testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server's folder; files may be written before or after the start.
    [[nodiscard]] std::filesystem::path site() const { return scratch_ / "site"; }
    // The manager's writable directory, with its trailing separator.
    [[nodiscard]] std::string writable() const { return (scratch_ / "data").string() + "/"; }
    void writeSiteFile(const std::string& path, const std::string& bytes) const;
    void writeCatalogue(const std::vector<CatalogueEntry>& entries) const;
    // A picture of the size (opaque, or half transparent) as PNG at /pictures/<folder>/<picture>.png.
    void writePicture(const std::string& folder, const std::string& picture, int width, int height,
                      bool transparent = false) const;
    // The three pictures an entry's pictures(folder) names, at sizes like the demo's.
    void writePictures(const std::string& folder) const;

    // Starts the server on the site, with routes of the test's own before the files; PROMOTION_HOST
    // then names it.
    void startServer(const std::function<void(httplib::Server&)>& routes = {});
    // getPromotionGames, then every completion: the catalogue's and those of the downloads it starts.
    void fetchCatalogue();
    // Every completion of requests sent so far.
    void completeRequests();
    [[nodiscard]] std::vector<std::string> requestedFiles() const;
    // The cached picture of `kind`, where the manager would keep it for the current game.
    [[nodiscard]] std::string cachedFile(int kind) const;

    // A new manager (a later run) on the same writable directory and server.
    void restartManager();

    std::unique_ptr<catalogueserver::CatalogueServer> server;
    std::unique_ptr<engine::HttpClient> client;
    engine::RefPtr<CrossPromotionManager> manager;
    RecordingListener listener;

private:
    std::filesystem::path scratch_;
};

// The build's private CA, which the desktop trusts through HTTP_CA_BUNDLE.
[[nodiscard]] std::string buildCaBundle();
[[nodiscard]] bool logContains(const std::string& line);
[[nodiscard]] int logCount(const std::string& line);
[[nodiscard]] std::vector<std::string> logLinesStartingWith(const std::string& start);

}  // namespace promotiontest
