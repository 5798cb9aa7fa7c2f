/*
 * Builds a private world for each cross-promotion test: a scratch directory with the served site
 * and the writable data, an HTTP client, and a manager configured in portrait. A test writes
 * catalogue entries and pictures into the site, starts the server, and then fetches, which pumps
 * the main queue until no request is pending. Starting the server also points the process-wide
 * account configuration at it, so that has to happen before a fetch. The log helpers read the
 * recent lines, which are cleared at set-up.
 */
#include "tests/promotion/PromotionFixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PictureCodec.h"
#include "platform/AccountConfig.h"

namespace promotiontest {
namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the six X characters inside the string itself, so the returned pattern is the
// name of the new directory. An unset or empty TMPDIR falls back to /tmp.
fs::path makeScratch() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/glintmere-promotion-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    return pattern;
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

}  // namespace

CatalogueEntry::CatalogueEntry(const std::string& package) {
    set("package", package);
    set("title", "A game of " + package);
    set("version", "1");
    // Written through element because set would wrap the value in a string element, and this one
    // is a boolean.
    element("enable", "<true/>");
    set("androidUrl", "https://play.google.com/store/apps/details?id=" + package);
    set("iosUrl", "https://apps.apple.com/app/" + package);
}

CatalogueEntry& CatalogueEntry::set(const std::string& key, const std::string& text) {
    return element(key, "<string>" + text + "</string>");
}

// The key is removed before it is added, so an entry holds each key once and the last value wins.
// Setting the title again on a fresh entry moves it behind iosUrl. The value goes into the XML
// unescaped, so a text with an ampersand or an angle bracket must already be escaped.
CatalogueEntry& CatalogueEntry::element(const std::string& key, const std::string& value) {
    without(key);
    elements_.emplace_back(key, value);
    return *this;
}

CatalogueEntry& CatalogueEntry::without(const std::string& key) {
    std::erase_if(elements_, [&](const auto& e) { return e.first == key; });
    return *this;
}

CatalogueEntry& CatalogueEntry::pictures(const std::string& folder) {
    // The port is known only once the server has started, while a catalogue may be written
    // earlier, so the addresses carry a placeholder for the host.
    const std::string base =
        std::string("https://") + catalogueserver::kHostPlaceholder + "/pictures/" + folder;
    set("intersAdP", base + "/interstitial_portrait.png");
    set("intersAdL", base + "/interstitial_landscape.png");
    set("exitAd", base + "/exit.png");
    return set("iconAd", base + "/icon.png");
}

std::string CatalogueEntry::text() const {
    std::string text = "  <dict>\n";
    for (const auto& [key, value] : elements_) text += "    <key>" + key + "</key>" + value + "\n";
    return text + "  </dict>\n";
}

std::string catalogueText(const std::vector<CatalogueEntry>& entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (const CatalogueEntry& e : entries) text += e.text();
    return text + "</array>\n</plist>\n";
}

void PromotionFixture::SetUp() {
    EngineTest::SetUp();
    engine::Log::setEcho(false);
    engine::Log::clearRecent();
    // site() and writable() are both derived from scratch_, so it has to be set before either is
    // used.
    scratch_ = makeScratch();
    fs::create_directories(site());
    fs::create_directories(writable());

    engine::FileUtils& files = engine::FileUtils::shared();
    files.clearSearchPaths();
    files.addSearchPath(GLINTMERE_ASSET_DIR);
    files.setWritablePath(writable());
    ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("promotion.plist"));

    client = std::make_unique<engine::HttpClient>();
    client->setCaBundlePath(buildCaBundle());
    restartManager();
    // A fixed seed makes whatever draws from drand48 or lrand48 repeat the same sequence in each
    // run.
    srand48(14);
}

void PromotionFixture::TearDown() {
    // The popups go with their scenes before the manager their buttons call goes.
    EngineTest::TearDown();
    // The client stops first and the queue is then drained while the manager still exists, so
    // completions already queued do not run after it has gone. The server stops only after its
    // client.
    client->shutdown();
    engine::MainQueue::drain();
    manager = nullptr;
    engine::AutoreleasePool::shared().drain();
    if (server) server->stop();
    accountConfig().resetToDefaults();
    engine::Log::setEcho(true);
    // With an error code, remove_all reports a failure here instead of throwing out of the
    // tear-down.
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
}

// Assigning the new manager drops the fixture's reference to the old one. The writable directory
// is left as it is, so files cached earlier are there for the new manager.
void PromotionFixture::restartManager() {
    manager = CrossPromotionManager::create(*client);
    ASSERT_TRUE(manager);
    manager->config(SCREEN_PORTRAIT, kOwnPackage);
    manager->setDelegate(&listener);
}

void PromotionFixture::writeSiteFile(const std::string& path, const std::string& bytes) const {
    writeBytes(site() / path, bytes);
}

void PromotionFixture::writeCatalogue(const std::vector<CatalogueEntry>& entries) const {
    writeSiteFile("promotion/cross_promotion_v2.plist", catalogueText(entries));
}

void PromotionFixture::writePicture(const std::string& folder, const std::string& picture, int width,
                                    int height, bool transparent) const {
    engine::Picture p;
    p.width = width;
    p.height = height;
    // Four bytes a pixel, widened before multiplying so that the product is not computed in int:
    // 640 by 960 takes 2457600 bytes.
    p.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
        p.pixels[i] = 200;
        p.pixels[i + 1] = static_cast<std::uint8_t>(i / 4 % 256);
        p.pixels[i + 2] = 40;
        // i / 4 is the pixel's index, so green climbs from 0 to 255 and starts again at pixel 256.
        // In a transparent picture the even pixels have alpha 0 and the odd ones 255; with an even
        // width that makes vertical stripes.
        p.pixels[i + 3] = transparent && i / 4 % 2 == 0 ? 0 : 255;
    }
    const fs::path file = site() / "pictures" / folder / (picture + ".png");
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(engine::PictureCodec::savePng(p, file.string())) << file;
}

// The file names must match those that CatalogueEntry::pictures puts into the addresses.
void PromotionFixture::writePictures(const std::string& folder) const {
    writePicture(folder, "interstitial_portrait", 640, 960);
    writePicture(folder, "interstitial_landscape", 960, 640);
    writePicture(folder, "exit", 500, 380, true);
    writePicture(folder, "icon", 114, 114, true);
}

// The order matters: a test's routes are added before the server starts, and the host is written
// to the configuration only after the start, when its port is known.
void PromotionFixture::startServer(const std::function<void(httplib::Server&)>& routes) {
    catalogueserver::ServerOptions options;
    options.root = site();
    options.certificate = std::string(GLINTMERE_PROMOTION_TLS_DIR) + "/server.pem";
    options.privateKey = std::string(GLINTMERE_PROMOTION_TLS_DIR) + "/server-key.pem";
    server = std::make_unique<catalogueserver::CatalogueServer>(options);
    ASSERT_TRUE(server->valid());
    if (routes) routes(server->routes());
    std::string error;
    ASSERT_TRUE(server->start(&error)) << error;
    const fs::path config = scratch_ / "accounts.json";
    writeBytes(config, "{\"PROMOTION_HOST\": \"" + server->host() + "\"}");
    ASSERT_TRUE(accountConfig().loadFile(config.string()));
}

// Requests sent by a completion raise the pending count again, so one call also waits for the
// downloads that a catalogue sets off. After 60 seconds the test fails rather than hanging.
void PromotionFixture::completeRequests() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A completion may send the next request; MainQueue runs them as a frame would.
    while (client->pendingCount() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "requests still pending";
        engine::MainQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine::AutoreleasePool::shared().drain();
}

void PromotionFixture::fetchCatalogue() {
    manager->getPromotionGames();
    completeRequests();
}

std::vector<std::string> PromotionFixture::requestedFiles() const {
    return server ? server->requestedFiles() : std::vector<std::string>{};
}

std::string PromotionFixture::cachedFile(int kind) const {
    return manager->getFilePath(manager->getCurrentGame(), manager->getScreenType(), kind);
}

std::string buildCaBundle() { return std::string(GLINTMERE_PROMOTION_TLS_DIR) + "/ca.pem"; }

// Counts whole lines that are equal to the text; a line that merely contains it does not count,
// and logContains follows the same rule.
int logCount(const std::string& line) {
    int count = 0;
    for (const std::string& l : engine::Log::recentLines()) count += l == line ? 1 : 0;
    return count;
}

bool logContains(const std::string& line) { return logCount(line) > 0; }

std::vector<std::string> logLinesStartingWith(const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& l : engine::Log::recentLines()) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test; an empty start matches every line.
        if (l.rfind(start, 0) == 0) found.push_back(l);
    }
    return found;
}

}  // namespace promotiontest
