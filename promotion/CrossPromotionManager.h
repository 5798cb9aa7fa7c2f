#pragma once
// The cross-promotion manager: once a run it downloads the catalogue of the maker's other games, draws
// one of them (enabled, and not this game) for the whole run, and keeps its three pictures, the
// interstitial, the exit picture and the icon, in the writable directory, downloading only those an
// earlier run has not cached. It then shows them as advertisements (CrossPromotionAds.cpp) and reports
// to one listener. Main thread only: the downloads complete through the engine's HTTP client, on the
// main thread.
//
// The catalogue's entries are outside input. A package name goes into file names, so only a valid
// application package name is promoted (Catalogue.h). Pictures are decoded within PictureLimits, on top
// of the HTTP client's body limit, and written atomically as JPEG; a picture that does not decode or
// cannot be written is not ready. A cached file that no longer decodes when it is to be shown counts as
// not ready for that showing.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Menu.h"
#include "promotion/Catalogue.h"
#include "promotion/CrossPromotionDelegate.h"
#include "promotion/PromotionGame.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class CrossPromotionManager final : public engine::Ref {
public:
    // The manager of the run, made on first use with the shared HTTP client; it lives until the process
    // ends and adds the `promotion` section to the launcher's state dump.
    static CrossPromotionManager* getInstance();
    // A manager of its own on `client` (autoreleased), for tests.
    [[nodiscard]] static CrossPromotionManager* create(engine::HttpClient& client);
    bool init() { return true; }

    void config(SCREEN_TYPE screen, const char* packageName);
    void setDelegate(CrossPromotionDelegate* listener) { delegate = listener; }
    [[nodiscard]] CrossPromotionDelegate* getDelegate() const { return delegate; }
    // For a listener's destructor: forgets it only when it is still the current one.
    void clearDelegateIf(CrossPromotionDelegate* listener);

    // --- the catalogue and the pictures (CrossPromotionManager.cpp) ---
    // Asks for the catalogue at PROMOTION_URL, on the configured PROMOTION_HOST.
    void getPromotionGames();
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onDownloadMenuAdCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onDownloadExitAdCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onDownloadIconAdCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    [[nodiscard]] bool isValidPackage(PromotionGame* game);
    // The writable directory followed by the picture's name: kind 0 the interstitial of `screen`, 1 the
    // exit picture, anything else the icon.
    [[nodiscard]] std::string getFilePath(PromotionGame* game, SCREEN_TYPE screen, int kind) const;

    // --- the advertisements (CrossPromotionAds.cpp) ---
    // Each popup is a layer at z 10 on `layer`, placed at (x, y); callers pass (0, E/2).
    void showInterstitialAd(engine::Node* layer, float x, float y);
    // Where the interstitial's close button stands in its popup, in the popup's design pixels.
    static constexpr engine::Vec2 kInterstitialCloseButton{585, 860};
    void showExitAd(engine::Node* layer, float x, float y);
    void showIconAd(engine::Node* layer, float x, float y);
    void hideIconAd();
    void onIntersitialAdSelected(engine::MenuItem* sender);
    void onAdCloseSelected(engine::MenuItem* sender);
    void onIconAdSelected(engine::MenuItem* sender);
    void onExitAdSelected(engine::MenuItem* sender);
    void onExitYesSelected(engine::MenuItem* sender);
    void onExitNoSelected(engine::MenuItem* sender);

    // --- what listeners, the state dump and tests read ---
    [[nodiscard]] SCREEN_TYPE getScreenType() const { return screenType; }
    [[nodiscard]] const std::string& getPackageName() const { return packageName; }
    // Null until a catalogue has been read; then the game drawn last, promotable or not.
    [[nodiscard]] PromotionGame* getCurrentGame() const { return currentGame.get(); }
    // The entries not drawn.
    [[nodiscard]] std::size_t remainingGames() const { return promotionGames.size(); }
    [[nodiscard]] bool interstitialAdReady() const { return isInterstitialAdReady; }
    [[nodiscard]] bool exitAdReady() const { return isExitAdReady; }
    [[nodiscard]] bool iconAdReady() const { return isIconAdReady; }
    [[nodiscard]] bool iconAdShowing() const { return isIconAdShowing; }
    [[nodiscard]] engine::Menu* getIconAdMenu() const { return iconAdMenu.get(); }
    // The analytics label and value of the current game: its package and version, "" and 0 without one.
    [[nodiscard]] std::string promotedPackage() const;
    [[nodiscard]] int promotedVersion() const;

    CrossPromotionManager() = default;

private:
    ~CrossPromotionManager() override = default;

    struct Picture;
    [[nodiscard]] static const Picture& picture(int kind);
    void drawPromotionGame();
    void fetchPicture(int kind);
    void onPictureDownloaded(int kind, engine::HttpResponse* response);
    // The current game's store link; "" without one.
    [[nodiscard]] std::string promotedUrl() const;

    engine::HttpClient* http = nullptr;
    SCREEN_TYPE screenType = SCREEN_LANDSCAPE;
    std::string packageName;
    CrossPromotionDelegate* delegate = nullptr;
    std::vector<engine::RefPtr<PromotionGame>> promotionGames;
    engine::RefPtr<PromotionGame> currentGame;
    // Held, not only pointed at: the icon's scene may be gone by the time it is hidden.
    engine::RefPtr<engine::Menu> iconAdMenu;
    bool isInterstitialAdReady = false;
    bool isIconAdReady = false;
    bool isExitAdReady = false;
    bool isIconAdShowing = false;
    // The open exit advertisement shows the promoted game's picture (not the built-in banner).
    bool isExitAdPromoted = false;
};
