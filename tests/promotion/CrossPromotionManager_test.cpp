// The catalogue download, the draw and the picture cache, against the catalogue server over real TLS,
// with real JPEG files read back by the codec.

#include "promotion/CrossPromotionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PictureCodec.h"
#include "platform/AccountConfig.h"
#include "promotion/PromotionStateDump.h"
#include "tests/promotion/PromotionFixture.h"

namespace {

namespace fs = std::filesystem;
using promotiontest::entry;
using promotiontest::logContains;
using promotiontest::PromotionFixture;

// Read as binary so that picture bytes arrive unchanged. A file that cannot be opened gives an
// empty string, which callers must tell from real content.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `root`, as paths relative to it.
std::set<std::string> filesUnder(const fs::path& root) {
    // A set makes the comparison independent of the order in which the directory is walked.
    // Folders themselves are not listed, just the regular files in them.
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) files.insert(fs::relative(e.path(), root).string());
    }
    return files;
}

// A cached picture: a JPEG file of the size, colour only.
void expectCachedJpeg(const std::string& path, int width, int height) {
    // The size is asserted before the first three bytes are compared. The site serves .png files,
    // so the leading bytes matter as well as the decoding: a PNG body stored as it came would
    // decode but not begin like this.
    const std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 3u) << path;
    EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF") << path << " is a JPEG file";
    std::string error;
    const auto picture = engine::PictureCodec::decodeFile(path, &error);
    ASSERT_TRUE(picture) << path << ": " << error;
    EXPECT_EQ(picture->width, width) << path;
    EXPECT_EQ(picture->height, height) << path;
    bool opaque = true;
    // Pixels are four bytes each with the alpha last, so the loop visits bytes 3, 7, 11 and so on.
    // One value below 255 is enough to turn the flag.
    for (std::size_t i = 3; i < picture->pixels.size(); i += 4) opaque = opaque && picture->pixels[i] == 255;
    EXPECT_TRUE(opaque) << path << " carries no alpha";
}

class CrossPromotionManagerTest : public PromotionFixture {
protected:
    // The demo catalogue the build draws, as the desktop's server serves it.
    void serveDemo() {
        // Copied whole into the test's own site, so the served files can be changed without
        // touching the demo's.
        fs::copy(GLINTMERE_PROMOTION_DEMO_DIR, site(), fs::copy_options::recursive);
        startServer();
    }

    // Keeps the order and any repeats, so the size of the list is the number of downloads asked
    // for, and an unwanted second request shows.
    std::vector<std::string> pictureRequests() const {
        std::vector<std::string> pictures;
        for (const std::string& path : requestedFiles()) {
            if (path != PROMOTION_PATH) pictures.push_back(path);
        }
        return pictures;
    }
};

TEST_F(CrossPromotionManagerTest, TheDrawnGamesPicturesAreCachedAsJpegUnderTheirNames) {
    serveDemo();
    fetchCatalogue();

    const PromotionGame* game = manager->getCurrentGame();
    ASSERT_NE(game, nullptr);
    // Which of the three games is drawn is left open, so the expected folder is looked up from the
    // package that came out.
    const std::map<std::string, std::string> folders = {{"com.kestrilo.game.emberfall", "emberfall"},
                                                        {"com.kestrilo.game.tidepool", "tidepool"},
                                                        {"com.kestrilo.game.skyloom", "skyloom"}};
    // Asserted because folders.at() further down would throw for an unknown package.
    ASSERT_TRUE(folders.count(game->package)) << game->package << " is one of the three promoted games";
    EXPECT_TRUE(logContains("CROSS PROMOTION: Promotion game " + game->package));
    EXPECT_TRUE(logContains("PROMOTION PACKAGE: " + game->package));
    EXPECT_TRUE(logContains("PROMOTION PACKAGE IS VALID!"));

    EXPECT_TRUE(manager->interstitialAdReady());
    EXPECT_TRUE(manager->exitAdReady());
    EXPECT_TRUE(manager->iconAdReady());
    // The shared stem is folder, backslash, package, underscore, version: com.example.one in
    // version 1 gives \com.example.one_1, and the picture's kind and .jpg follow. The version in
    // the name is what makes an update miss the old files.
    const std::string name = writable() + "\\" + game->package + "_" + std::to_string(game->version);
    EXPECT_EQ(game->intersAdPath, name + "_interstitial_portrait.jpg");
    EXPECT_EQ(game->exitAdPath, name + "_exit.jpg");
    EXPECT_EQ(game->iconAdPath, name + "_icon.jpg");
    expectCachedJpeg(game->intersAdPath, 640, 960);
    expectCachedJpeg(game->exitAdPath, 500, 380);
    expectCachedJpeg(game->iconAdPath, 114, 114);

    const std::string folder = "/promotion/" + folders.at(game->package) + "/";
    std::vector<std::string> pictures = pictureRequests();
    // The downloads may be asked for in any order, so the list is sorted to match the alphabetical
    // one below. Exactly three entries also prove that neither the other games' pictures nor the
    // landscape one were fetched.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures, (std::vector<std::string>{folder + "exit.png", folder + "icon.png",
                                                  folder + "interstitial_portrait.png"}));

    // The copy of the catalogue is the body as it came, the server's address filled in.
    const std::string copy = readFile(writable() + "\\promotion.plist");
    EXPECT_NE(copy.find("https://" + server->host() + "/promotion/"), std::string::npos);
    // The placeholder must be gone from the stored copy, as the download addresses are built on
    // the real host that replaces it.
    EXPECT_EQ(copy.find("{{PROMOTION_HOST}}"), std::string::npos);

    const nlohmann::json dump = promotionStateDump(*manager);
    EXPECT_EQ(dump["currentGame"], game->package);
    EXPECT_EQ(dump["version"], game->version);
    EXPECT_EQ(dump["isInterstitialAdReady"], true);
    EXPECT_EQ(dump["intersAdPath"], game->intersAdPath);
    EXPECT_EQ(dump["exitAdPath"], game->exitAdPath);
    EXPECT_EQ(dump["iconAdPath"], game->iconAdPath);
}

TEST_F(CrossPromotionManagerTest, ALaterRunDrawingTheSameGameAsksForNoPicture) {
    serveDemo();
    fetchCatalogue();
    ASSERT_TRUE(manager->iconAdReady());
    // The package is copied and the requests are counted before the restart, because the game
    // belongs to the manager that is about to be replaced.
    const std::string drawn = manager->getCurrentGame()->package;
    const std::size_t before = requestedFiles().size();

    restartManager();
    // The seed makes the draw repeatable. It has to bring out the same game as before, which is
    // asserted below, since another game would rightly ask for its own pictures.
    srand48(14);
    manager->getPromotionGames();
    completeRequests();

    ASSERT_NE(manager->getCurrentGame(), nullptr);
    EXPECT_EQ(manager->getCurrentGame()->package, drawn);
    const std::vector<std::string> requests = requestedFiles();
    // The server's record runs on across the restart, so the first entries are cut off and what
    // the second run asked for is compared alone.
    EXPECT_EQ(
        std::vector<std::string>(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end()),
        std::vector<std::string>{PROMOTION_PATH})
        << "only the catalogue is asked for again";
    // Set as soon as the catalogue was read, since no download was sent.
    EXPECT_TRUE(manager->interstitialAdReady());
    EXPECT_TRUE(manager->exitAdReady());
    EXPECT_TRUE(manager->iconAdReady());
    // Kind 1 is the exit picture; the numbering is 0 for the interstitial, 1 for the exit and 2
    // for the icon.
    EXPECT_EQ(manager->getCurrentGame()->exitAdPath, cachedFile(1));
}

TEST_F(CrossPromotionManagerTest, ANewVersionIsFetchedUnderNewNames) {
    writePictures("one");
    writeCatalogue({entry("com.example.one").pictures("one").element("version", "<integer>1</integer>")});
    startServer();
    fetchCatalogue();
    ASSERT_TRUE(manager->exitAdReady());

    // Just the version changes, while the server keeps running and the cached files of version 1
    // stay in the folder.
    writeCatalogue({entry("com.example.one").pictures("one").element("version", "<integer>2</integer>")});
    restartManager();
    fetchCatalogue();
    // Three pictures for version 1 and three more for version 2. A cache that went by the package
    // alone would stop at three.
    EXPECT_EQ(pictureRequests().size(), 6u);
    EXPECT_EQ(manager->getCurrentGame()->exitAdPath, writable() + "\\com.example.one_2_exit.jpg");
    EXPECT_TRUE(fs::exists(writable() + "\\com.example.one_1_exit.jpg")) << "files are never deleted";
}

TEST_F(CrossPromotionManagerTest, ThisGameAndADisabledGameArePassedOverWithoutAPictureRequest) {
    writePictures("own");
    writePictures("off");
    writeCatalogue({entry(promotiontest::kOwnPackage).pictures("own"),
                    entry("com.example.off").pictures("off").element("enable", "<false/>")});
    startServer();
    fetchCatalogue();

    EXPECT_TRUE(logContains("CROSS PROMOTION: invalid promotion game!"));
    EXPECT_TRUE(pictureRequests().empty());
    EXPECT_FALSE(manager->interstitialAdReady());
    EXPECT_FALSE(manager->exitAdReady());
    EXPECT_FALSE(manager->iconAdReady());
    // The last one drawn stays the current game; nothing is left to draw.
    ASSERT_NE(manager->getCurrentGame(), nullptr);
    // Both entries were taken out of the draw when they were refused, which is what ends the
    // search. A current game therefore does not mean that there is something to show; the ready
    // flags say that.
    EXPECT_EQ(manager->remainingGames(), 0u);
    EXPECT_EQ(promotionStateDump(*manager)["intersAdPath"], nullptr);
}

TEST_F(CrossPromotionManagerTest, TheOnlyPromotableEntryAmongDisabledOnesIsAlwaysFound) {
    writePictures("on");
    std::vector<promotiontest::CatalogueEntry> entries;
    // The switch is given here as the string 0, where the test above uses a false element; both
    // must count as disabled.
    for (int i = 0; i < 6; ++i) {
        entries.push_back(
            entry("com.example.off" + std::to_string(i)).element("enable", "<string>0</string>"));
    }
    // The one usable entry goes in the middle and the game itself at the end, eight entries in
    // all, so that taking the first or the last one would fail.
    entries.insert(entries.begin() + 3, entry("com.example.on").pictures("on"));
    entries.push_back(entry(promotiontest::kOwnPackage));
    writeCatalogue(entries);
    startServer();
    // Ten seeds vary the order of the draw, so the search has to pass over different numbers of
    // refused entries. The pictures cached under seed 1 serve the later seeds.
    for (long seed = 1; seed <= 10; ++seed) {
        restartManager();
        srand48(seed);
        fetchCatalogue();
        ASSERT_NE(manager->getCurrentGame(), nullptr);
        EXPECT_EQ(manager->getCurrentGame()->package, "com.example.on") << "seed " << seed;
        EXPECT_TRUE(manager->interstitialAdReady()) << "seed " << seed;
    }
}

// A package name goes into the cached files' names: a catalogue naming anything else writes nothing.
TEST_F(CrossPromotionManagerTest, AnEntryWhoseNameIsNoPackageIsRefusedAndNothingIsWritten) {
    writePictures("bad");
    startServer();
    // The names cover a path leading upwards, both kinds of slash, an empty part in the middle and
    // at the end, no name at all, and a part that begins with a digit.
    for (const std::string package :
         {"../../escaped", "com/example", "com\\example", "com..example", "com.example.", "", "1com"}) {
        writeCatalogue({entry(package).pictures("bad")});
        // The log outlives the manager, so without this the lines of an earlier name would satisfy
        // the checks for a later one.
        engine::Log::clearRecent();
        restartManager();
        fetchCatalogue();
        EXPECT_TRUE(logContains("PROMOTION PACKAGE IS INVALID!")) << package;
        EXPECT_TRUE(logContains("CROSS PROMOTION: invalid promotion game!")) << package;
        EXPECT_FALSE(manager->interstitialAdReady()) << package;
    }
    EXPECT_TRUE(pictureRequests().empty());
    // The copy of the catalogue is the one file allowed. Its listed name begins with a backslash
    // because the manager joins names to the folder with one, and here that is an ordinary
    // character of the file name.
    EXPECT_EQ(filesUnder(writable()), std::set<std::string>{"\\promotion.plist"});
}

TEST_F(CrossPromotionManagerTest, TheOrientationChoosesTheInterstitialAndAMissingVersionIsZero) {
    writePictures("one");
    writeCatalogue({entry("com.example.one").pictures("one").without("version")});
    startServer();
    // The orientation must be set before the fetch, since the choice of picture is made when the
    // drawn game's downloads are asked for.
    manager->config(SCREEN_LANDSCAPE, promotiontest::kOwnPackage);
    fetchCatalogue();

    const PromotionGame* game = manager->getCurrentGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->version, 0);
    // The missing version counts as 0 and still appears in the name, so the names keep one pattern
    // for all entries.
    EXPECT_EQ(game->intersAdPath, writable() + "\\com.example.one_0_interstitial_landscape.jpg");
    EXPECT_EQ(game->exitAdPath, writable() + "\\com.example.one_0_exit.jpg");
    expectCachedJpeg(game->intersAdPath, 960, 640);
    const std::vector<std::string> pictures = pictureRequests();
    // Counted so that a second download of the same picture fails as well as none.
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), "/pictures/one/interstitial_landscape.png"), 1);
}

struct PictureCase {
    const char* name;
    // Picks the ready flag, the cached file and the completion method alike, so the numbers must
    // keep the order 0 interstitial, 1 exit, 2 icon.
    int kind;
    const char* file;
    // The beginning of the logged line; the reason follows it, such as an HTTP status. The line
    // for a missing response has no such ending.
    const char* failureLine;
    const char* noResponseLine;
};

class CrossPromotionPictures : public CrossPromotionManagerTest,
                               public ::testing::WithParamInterface<PictureCase> {
protected:
    // Any kind other than 0 and 1 is taken as the icon.
    [[nodiscard]] bool ready(int kind) const {
        if (kind == 0) return manager->interstitialAdReady();
        if (kind == 1) return manager->exitAdReady();
        return manager->iconAdReady();
    }

    // One game whose picture of this case's kind the server answers with `body` (no file: 404).
    void fetchWithPicture(const std::optional<std::string>& body) {
        // All three pictures are written first and then this case's one is removed or replaced, so
        // the other two downloads succeed and show that one failure stays with its own picture.
        writePictures("one");
        const fs::path file = site() / "pictures/one" / GetParam().file;
        fs::remove(file);
        if (body) writeSiteFile(fs::relative(file, site()).string(), *body);
        writeCatalogue({entry("com.example.one").pictures("one")});
        startServer();
        fetchCatalogue();
        ASSERT_NE(manager->getCurrentGame(), nullptr);
        // With the exit case, kinds 0 and 2 must be ready and kind 1 must not.
        for (int kind : {0, 1, 2}) EXPECT_EQ(ready(kind), kind != GetParam().kind) << "kind " << kind;
        EXPECT_FALSE(fs::exists(cachedFile(GetParam().kind)));
    }
};

TEST_P(CrossPromotionPictures, AFailedDownloadLeavesItsPictureNotReadyWithItsLine) {
    fetchWithPicture(std::nullopt);
    EXPECT_TRUE(logContains(std::string(GetParam().failureLine) + "HTTP status 404"));
}

TEST_P(CrossPromotionPictures, ABodyThatIsNoPictureIsNotCached) {
    // The server answers with success here, so the refusal has to come from decoding the body, not
    // from the status.
    fetchWithPicture("<html>this is no picture</html>");
    EXPECT_EQ(
        promotiontest::logLinesStartingWith(std::string(GetParam().failureLine) + "not a picture: ").size(),
        1u);
}

TEST_P(CrossPromotionPictures, AMissingResponseIsItsOwnLine) {
    using Completion = void (CrossPromotionManager::*)(engine::HttpClient*, engine::HttpResponse*);
    // The place in the array is the case's kind. The methods are called directly because a server
    // that answers gives a response of some sort and could not bring about the null one.
    const Completion completions[] = {&CrossPromotionManager::onDownloadMenuAdCompleted,
                                      &CrossPromotionManager::onDownloadExitAdCompleted,
                                      &CrossPromotionManager::onDownloadIconAdCompleted};
    ((*manager).*completions[GetParam().kind])(client.get(), nullptr);
    EXPECT_TRUE(logContains(GetParam().noResponseLine));
    EXPECT_FALSE(ready(GetParam().kind));
}

// The interstitial's file is the portrait one, as these tests leave the fixture's orientation as
// it is. The log lines must match the manager's letter for letter.
const PictureCase kPictureCases[] = {
    {"Interstitial", 0, "interstitial_portrait.png",
     "LOAD INTERSTITIAL ADS FAILED: ", "LOAD INTERSTITIAL ADS: No Response!"},
    {"Exit", 1, "exit.png", "DOWNLOAD MENU_AD FAILED: ", "EXIT_AD: No Response!"},
    {"Icon", 2, "icon.png", "DOWNLOAD ICON_AD FAILED: ", "ICON_AD: No Response!"},
};
// The case's name becomes the last part of the test's name, so it must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, CrossPromotionPictures, ::testing::ValuesIn(kPictureCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CrossPromotionManagerTest, APictureBeyondTheSizeLimitIsNotCached) {
    writePictures("one");
    // Replaces the exit picture alone. At 4097 by 2 it has 8194 pixels against 614400 in the
    // interstitial, so it is the width that is refused, not the amount of data.
    writePicture("one", "exit", 4097, 2);
    writeCatalogue({entry("com.example.one").pictures("one")});
    startServer();
    fetchCatalogue();
    EXPECT_TRUE(manager->interstitialAdReady());
    EXPECT_FALSE(manager->exitAdReady());
    EXPECT_FALSE(fs::exists(cachedFile(1)));
}

TEST_F(CrossPromotionManagerTest, APictureThatCannotBeWrittenIsNotReady) {
    writePictures("one");
    writeCatalogue({entry("com.example.one").pictures("one")});
    startServer();
    // A directory that cannot be made: its parent is a file.
    const std::string blocker = writable() + "blocker";
    std::ofstream(blocker) << "a file";
    // Switched after the site is ready, so that just the manager's own writing is hit. The
    // downloads succeed and the pictures decode; what keeps them from being ready is that they
    // cannot be stored.
    engine::FileUtils::shared().setWritablePath(blocker + "/data/");
    fetchCatalogue();

    ASSERT_NE(manager->getCurrentGame(), nullptr) << "the catalogue is read from what came";
    EXPECT_FALSE(manager->interstitialAdReady());
    EXPECT_FALSE(manager->exitAdReady());
    EXPECT_FALSE(manager->iconAdReady());
    EXPECT_TRUE(logContains("LOAD INTERSTITIAL ADS FAILED: cannot write " + cachedFile(0)));
}

TEST_F(CrossPromotionManagerTest, ABodyThatIsNoCatalogueDrawsNothing) {
    // Served with a success status, so the body has to be refused by what it holds.
    writeSiteFile("promotion/cross_promotion_v2.plist", "<html><body>Moved to a new home</body></html>");
    startServer();
    fetchCatalogue();
    EXPECT_EQ(manager->getCurrentGame(), nullptr);
    EXPECT_TRUE(pictureRequests().empty());
    EXPECT_TRUE(logContains("CROSS PROMOTION: the catalogue is not a list of games"));
    EXPECT_EQ(promotionStateDump(*manager)["currentGame"], nullptr);
    // Without a current game the dump gives null, not 0, so it can be told apart from a game in
    // version 0.
    EXPECT_EQ(promotionStateDump(*manager)["version"], nullptr);
}

// No catalogue for the run: nothing is drawn, nothing is written, and the manager says nothing.
enum class LostCatalogue { RedirectedToPlainHttp, LargerThanTheBodyLimit, Missing };

class CrossPromotionLostCatalogue : public CrossPromotionManagerTest,
                                    public ::testing::WithParamInterface<LostCatalogue> {};

TEST_P(CrossPromotionLostCatalogue, LeavesTheRunWithoutAGame) {
    writePictures("one");
    writeCatalogue({entry("com.example.one").pictures("one")});
    httplib::Server plain;
    // Atomic because the handler counts on the server's threads while the test reads the number.
    std::atomic<int> plainHits{0};
    plain.Get(R"(/.*)", [&plainHits](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        // A proper catalogue, so following the redirect would produce a current game as well as a
        // hit.
        res.set_content(promotiontest::catalogueText({entry("com.example.plain")}), "application/xml");
    });
    // Binding before the thread starts makes the port known for the redirect, while listening
    // blocks and so needs a thread of its own.
    const int plainPort = plain.bind_to_any_port("127.0.0.1");
    // Checked before the thread exists, as returning from the test with a thread that has not been
    // joined would end the program.
    ASSERT_GT(plainPort, 0);
    std::thread plainThread([&plain] { plain.listen_after_bind(); });

    switch (GetParam()) {
        case LostCatalogue::RedirectedToPlainHttp:
            startServer([plainPort](httplib::Server& routes) {
                routes.Get(PROMOTION_PATH, [plainPort](const httplib::Request&, httplib::Response& res) {
                    res.set_redirect("http://127.0.0.1:" + std::to_string(plainPort) + PROMOTION_PATH);
                });
            });
            break;
        case LostCatalogue::LargerThanTheBodyLimit:
            // Set before the fetch. A catalogue with even one game is longer than 100 bytes, so
            // the download is cut off by the limit although the server would serve it.
            client->setMaxBodyBytes(100);
            startServer();
            break;
        case LostCatalogue::Missing:
            // Removed after being written above, so this case differs from the others by the one
            // file and ends in a 404.
            fs::remove(site() / "promotion/cross_promotion_v2.plist");
            startServer();
            break;
    }
    fetchCatalogue();

    EXPECT_EQ(manager->getCurrentGame(), nullptr);
    EXPECT_TRUE(pictureRequests().empty());
    EXPECT_EQ(plainHits.load(), 0) << "a redirect from HTTPS goes only to HTTPS";
    // The copy is written from a body that arrived, so a lost catalogue must leave no file behind
    // for anyone to mistake for this run's.
    EXPECT_FALSE(fs::exists(writable() + "\\promotion.plist"));
    EXPECT_TRUE(promotiontest::logLinesStartingWith("CROSS PROMOTION").empty());
    // Stopping lets the listening call return, so the join can end. Both come before the server
    // and the counter go out of scope, since the thread uses them by reference.
    plain.stop();
    plainThread.join();
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossPromotionLostCatalogue,
                         ::testing::Values(LostCatalogue::RedirectedToPlainHttp,
                                           LostCatalogue::LargerThanTheBodyLimit, LostCatalogue::Missing),
                         [](const auto& testCase) {
                             switch (testCase.param) {
                                 case LostCatalogue::RedirectedToPlainHttp:
                                     return std::string("RedirectedToPlainHttp");
                                 case LostCatalogue::LargerThanTheBodyLimit:
                                     return std::string("LargerThanTheBodyLimit");
                                 case LostCatalogue::Missing:
                                     // Leaves the switch for the return below it, so the function
                                     // returns a name on every path.
                                     break;
                             }
                             return std::string("Missing");
                         });

TEST_F(CrossPromotionManagerTest, WithoutACurrentGameTheLabelIsEmptyAndTheValueZero) {
    EXPECT_EQ(manager->promotedPackage(), "");
    EXPECT_EQ(manager->promotedVersion(), 0);
    // A catalogue request that ends without a response must leave the manager as it was, with no
    // game drawn.
    manager->onHttpRequestCompleted(client.get(), nullptr);
    EXPECT_EQ(manager->getCurrentGame(), nullptr);
    // Without a game there is no name to build, so the bare folder comes back, not a path to a
    // file.
    EXPECT_EQ(manager->getFilePath(nullptr, SCREEN_PORTRAIT, 0), writable());
}

TEST_F(CrossPromotionManagerTest, AHostSettingThatIsNoHostAsksForNothing) {
    startServer();
    const fs::path config = fs::path(writable()) / "evil.json";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when it is loaded on the next line. The value holds a slash and a query, which a bare host
    // name cannot.
    std::ofstream(config) << R"({"PROMOTION_HOST": "evil.example/steal?x="})";
    ASSERT_TRUE(accountConfig().loadFile(config.string()));
    fetchCatalogue();
    EXPECT_TRUE(logContains("CROSS PROMOTION: PROMOTION_HOST is not a host name; no catalogue is asked for"));
    // The setting is refused before a request is built, so nothing waits in the client, and the
    // log line above is the one trace of the attempt.
    EXPECT_EQ(client->pendingCount(), 0u);
}

}  // namespace
