// The catalogue download, the draw of the run's promoted game and the caching of its pictures.

#include "promotion/CrossPromotionManager.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/PictureCodec.h"
#include "platform/AccountConfig.h"
#include "promotion/PromotionStateDump.h"

// One picture of the promoted game: where it comes from, how it is asked for and reported, and where
// it is kept.
struct CrossPromotionManager::Picture {
    int kind;
    // Pointers to members, so that one row says which field of the game and which flag of the
    // manager belong to its kind, and fetchPicture and onPictureDownloaded serve all three kinds
    // with the same code.
    std::string PromotionGame::*address;
    std::string PromotionGame::*path;
    bool CrossPromotionManager::*ready;
    const char* tag;
    void (CrossPromotionManager::*completion)(engine::HttpClient*, engine::HttpResponse*);
    const char* noResponseLine;
    // Followed by the reason.
    const char* failurePrefix;
};

namespace {

constexpr const char* kCatalogueTag = "PROMOTION_GAMES";

}  // namespace

// The rows stand in the order that the indexes below expect. A kind that is neither the
// interstitial nor the exit picture gets the icon's row, the same fallback that getFilePath
// documents.
const CrossPromotionManager::Picture& CrossPromotionManager::picture(int kind) {
    static const Picture kPictures[] = {
        {kInterstitialPicture, &PromotionGame::intersAd, &PromotionGame::intersAdPath,
         &CrossPromotionManager::isInterstitialAdReady, "INTERSTITIAL_ADS",
         &CrossPromotionManager::onDownloadMenuAdCompleted, "LOAD INTERSTITIAL ADS: No Response!",
         "LOAD INTERSTITIAL ADS FAILED: "},
        {kExitPicture, &PromotionGame::exitAd, &PromotionGame::exitAdPath,
         &CrossPromotionManager::isExitAdReady, "EXIT_ADS", &CrossPromotionManager::onDownloadExitAdCompleted,
         "EXIT_AD: No Response!", "DOWNLOAD MENU_AD FAILED: "},
        {kIconPicture, &PromotionGame::iconAd, &PromotionGame::iconAdPath,
         &CrossPromotionManager::isIconAdReady, "ICON ADS", &CrossPromotionManager::onDownloadIconAdCompleted,
         "ICON_AD: No Response!", "DOWNLOAD ICON_AD FAILED: "},
    };
    if (kind == kInterstitialPicture) return kPictures[0];
    if (kind == kExitPicture) return kPictures[1];
    return kPictures[2];
}

CrossPromotionManager* CrossPromotionManager::getInstance() {
    // The lambda runs on the first call alone, so the state dump section is added once however
    // often the manager is asked for.
    static CrossPromotionManager* const instance = [] {
        CrossPromotionManager* manager = create(engine::HttpClient::shared());
        // Kept for the whole run.
        manager->retain();
        addPromotionStateDump(*manager);
        return manager;
    }();
    return instance;
}

// Keeps a pointer to the client without owning it, so the client must outlive the manager.
CrossPromotionManager* CrossPromotionManager::create(engine::HttpClient& client) {
    return engine::createAutoreleased<CrossPromotionManager>([&client](CrossPromotionManager& manager) {
        manager.http = &client;
        return manager.init();
    });
}

// Must come before getPromotionGames: the screen type decides how the catalogue is read and how
// the pictures are named, and the package name keeps this game from being drawn as its own
// promotion. A null name is stored as "".
void CrossPromotionManager::config(SCREEN_TYPE screen, const char* name) {
    screenType = screen;
    packageName = name != nullptr ? name : "";
}

void CrossPromotionManager::clearDelegateIf(CrossPromotionDelegate* listener) {
    // If a new scene registers before the old one is destroyed, the old scene's call finds another
    // listener here and leaves it in place.
    if (delegate == listener) delegate = nullptr;
}

void CrossPromotionManager::getPromotionGames() {
    const std::string host = accountConfig().getString("PROMOTION_HOST", "");
    // Checked before the host goes into the request's address. On a refusal nothing is sent, so no
    // game is drawn and no picture becomes ready.
    if (!isPromotionHost(host)) {
        engine::log("CROSS PROMOTION: PROMOTION_HOST is not a host name; no catalogue is asked for");
        return;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setUrl(promotionUrl(host));
    request->setTag(kCatalogueTag);
    request->setResponseCallback(this, &CrossPromotionManager::onHttpRequestCompleted);
    http->send(request);
}

void CrossPromotionManager::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // A failed download leaves the previous copy, the list and the current game as they were.
    if (response == nullptr || !response->isSucceed()) return;

    const std::vector<std::uint8_t>& body = response->getResponseData();
    const std::string copy = engine::FileUtils::shared().getWritablePath() + CATALOGUE_COPY_FILE;
    // A failed write is only logged, since the draw below doesn't depend on the copy.
    if (!engine::FileUtils::shared().writeFileAtomically(copy, body.data(), body.size())) {
        engine::log("CROSS PROMOTION: the catalogue copy %s could not be written", copy.c_str());
    }
    // Read from the bytes just written: a copy that could not be replaced is never taken for this one.
    promotionGames = readCatalogue(body, screenType);
    if (promotionGames.empty()) return;
    drawPromotionGame();
}

// Draws at random without putting back until an entry is promotable or none is left. Each pass
// removes one entry, so the loop ends even when the whole catalogue is disabled or invalid.
void CrossPromotionManager::drawPromotionGame() {
    bool promotable = false;
    while (!promotionGames.empty() && !promotable) {
        // lrand48 is never negative, so the remainder is a valid index: with 3 entries left, a
        // draw of 7 gives 7 % 3 = 1. The loop condition rules out a division by zero.
        const std::size_t index = static_cast<std::size_t>(lrand48()) % promotionGames.size();
        currentGame = promotionGames[index];
        promotionGames.erase(promotionGames.begin() + static_cast<std::ptrdiff_t>(index));
        // isValidPackage comes first because it also turns away a null entry, which the read of
        // enable would dereference.
        promotable = isValidPackage(currentGame.get()) && currentGame->enable;
    }
    // currentGame still holds the last entry drawn, but no picture is fetched for it.
    if (!promotable) {
        engine::log("CROSS PROMOTION: invalid promotion game!");
        return;
    }
    engine::log("CROSS PROMOTION: Promotion game %s", currentGame->package.c_str());
    for (int kind : {kInterstitialPicture, kExitPicture, kIconPicture}) fetchPicture(kind);
}

void CrossPromotionManager::fetchPicture(int kind) {
    const Picture& p = picture(kind);
    const std::string path = getFilePath(currentGame.get(), screenType, kind);
    // Existence alone makes the picture ready, without a request. Whether the file still decodes
    // is found out when it is shown.
    if (engine::FileUtils::shared().isFileExist(path)) {
        (*currentGame).*p.path = path;
        this->*p.ready = true;
        return;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setUrl((*currentGame).*p.address);
    request->setTag(p.tag);
    // The callback isn't told the kind, so each kind has its own completion, which passes it on to
    // onPictureDownloaded.
    request->setResponseCallback(this, p.completion);
    http->send(request);
}

void CrossPromotionManager::onDownloadMenuAdCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    onPictureDownloaded(kInterstitialPicture, response);
}

void CrossPromotionManager::onDownloadExitAdCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    onPictureDownloaded(kExitPicture, response);
}

void CrossPromotionManager::onDownloadIconAdCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    onPictureDownloaded(kIconPicture, response);
}

// Common end of the three downloads. Every failure returns before the path and the flag are set,
// so that advertisement stays as it was and there is no second attempt here.
void CrossPromotionManager::onPictureDownloaded(int kind, engine::HttpResponse* response) {
    const Picture& p = picture(kind);
    if (response == nullptr) {
        engine::log("%s", p.noResponseLine);
        return;
    }
    if (!response->isSucceed()) {
        engine::log("%s%s", p.failurePrefix, response->getErrorBuffer().c_str());
        return;
    }
    if (!currentGame) return;
    std::string error;
    // Decoded before anything is written: a later run takes a file at this path as ready merely
    // because it exists.
    const auto decoded = engine::PictureCodec::decode(response->getResponseData(), &error);
    if (!decoded) {
        engine::log("%snot a picture: %s", p.failurePrefix, error.c_str());
        return;
    }
    // Built as in fetchPicture, from the game, the screen type and the kind, so that the next
    // run's lookup finds the file.
    const std::string path = getFilePath(currentGame.get(), screenType, kind);
    if (!engine::PictureCodec::save(*decoded, path)) {
        engine::log("%scannot write %s", p.failurePrefix, path.c_str());
        return;
    }
    (*currentGame).*p.path = path;
    // Set last, because the show methods read the path as soon as the flag is true.
    this->*p.ready = true;
}

// Tells whether the name is well formed and not this game's own. It doesn't look at enable, which
// the draw checks separately.
bool CrossPromotionManager::isValidPackage(PromotionGame* game) {
    if (game == nullptr || !isPackageName(game->package)) {
        engine::log("PROMOTION PACKAGE IS INVALID!");
        return false;
    }
    if (game->package == packageName) return false;
    engine::log("PROMOTION PACKAGE: %s", game->package.c_str());
    engine::log("PROMOTION PACKAGE IS VALID!");
    return true;
}

std::string CrossPromotionManager::getFilePath(PromotionGame* game, SCREEN_TYPE screen, int kind) const {
    const std::string writable = engine::FileUtils::shared().getWritablePath();
    // Without a game the result is the bare directory, not a file's path.
    if (game == nullptr) return writable;
    return writable + cachedPictureName(game->package, game->version, screen, kind);
}

// The game session asks for this on the ad network's events too, which can come before any game is
// drawn, hence the check.
std::string CrossPromotionManager::promotedPackage() const { return currentGame ? currentGame->package : ""; }

int CrossPromotionManager::promotedVersion() const { return currentGame ? currentGame->version : 0; }
