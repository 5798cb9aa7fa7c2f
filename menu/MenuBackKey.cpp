// The back key in the main menu: it closes the menu's own popup; otherwise it counts towards the rate
// request and, until that is due, opens the exit advertisement of the cross-promotion. And the
// manager's reports about that advertisement, which keep the menu's buttons still while it is open.

#include "app/Globals.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/SettingsStore.h"
#include "menu/MenuClick.h"
#include "menu/MenuScene.h"
#include "promotion/CrossPromotionManager.h"

namespace {

constexpr const char* kExitAdsCategory = "Cross promotion: Exit Ads";
constexpr const char* kIconAdsCategory = "Cross promotion: Icon Ads";

// An event about the run's promoted game (its package and version; "" and 0 without one).
void logPromotionEvent(const char* category, const char* action) {
    const CrossPromotionManager* manager = CrossPromotionManager::getInstance();
    engine::Analytics& analytics = engine::Analytics::shared();
    analytics.logEvent(category, action, manager->promotedPackage(), manager->promotedVersion());
    analytics.dispatch();
}

}  // namespace

void MenuScene::onBackKey() {
    playClick();
    if (isPopupShowing && !isExitAdShowing) {
        closePopup();
        return;
    }
    if (countBackPressOrAskToRate()) return;
    if (!isPopupShowing) CrossPromotionManager::getInstance()->showExitAd(this, 0, extraSize.height / 2);
}

bool MenuScene::countBackPressOrAskToRate() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const int period = store.getInt(RATE_PERIOD_SETTING.key, RATE_PERIOD_SETTING.defaultValue);
    const int counter = store.getInt(RATE_SETTING.key, RATE_SETTING.defaultValue);
    // A period of 0 or less: the player has rated, or will never be asked.
    if (period <= 0) return false;
    if (counter < period) {
        store.setInt(RATE_SETTING.key, counter + 1);
        if (!store.flush()) engine::log("MENU: the settings store could not be flushed");
        return false;
    }
    if (isPopupShowing) return false;
    showRatePopup();
    return true;
}

void MenuScene::showCrossExitAd(bool) {
    isPopupShowing = true;
    isExitAdShowing = true;
    logPromotionEvent(kExitAdsCategory, "Show");
}

void MenuScene::showCrossIconAd(bool) { logPromotionEvent(kIconAdsCategory, "Show"); }

void MenuScene::onCrossIconAdSelected() { logPromotionEvent(kIconAdsCategory, "Clicked"); }

void MenuScene::onCrossExitAdSelected() { logPromotionEvent(kExitAdsCategory, "Clicked"); }

// The manager ends the application itself.
void MenuScene::onCrossExitYesSelected() {}

void MenuScene::onCrossExitNoSelected() {
    isPopupShowing = false;
    isExitAdShowing = false;
}
