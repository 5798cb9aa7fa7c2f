/*
 * Turns the manager's current game, ready flags and picture paths into JSON and registers that as
 * a dump section. The values are read through the manager's getters each time the section's
 * callback runs, so a dump shows the state of that moment.
 */
#include "promotion/PromotionStateDump.h"

#include <nlohmann/json.hpp>

#include "app/StateDumpSections.h"
#include "promotion/CrossPromotionManager.h"

namespace {

// Makes a path that isn't set yet appear as null rather than as an empty string.
nlohmann::json textOrNull(const std::string& text) {
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

}  // namespace

nlohmann::json promotionStateDump(const CrossPromotionManager& manager) {
    const PromotionGame* game = manager.getCurrentGame();
    return {
        {"currentGame", game ? nlohmann::json(game->package) : nlohmann::json(nullptr)},
        {"version", game ? nlohmann::json(game->version) : nlohmann::json(nullptr)},
        {"isInterstitialAdReady", manager.interstitialAdReady()},
        {"isExitAdReady", manager.exitAdReady()},
        {"isIconAdReady", manager.iconAdReady()},
        {"intersAdPath", textOrNull(game ? game->intersAdPath : "")},
        {"exitAdPath", textOrNull(game ? game->exitAdPath : "")},
        {"iconAdPath", textOrNull(game ? game->iconAdPath : "")},
    };
}

void addPromotionStateDump(const CrossPromotionManager& manager) {
    // Captures the manager by reference and takes no reference count.
    addStateDumpSection(
        "promotion", [&manager](nlohmann::json& dump) { dump["promotion"] = promotionStateDump(manager); });
}
