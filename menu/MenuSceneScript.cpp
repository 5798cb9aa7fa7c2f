// The menu for the launcher: its part of the state dump, and the built-in player's way through the
// menu into a game.

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "engine/core/Director.h"
#include "engine/render/MenuItem.h"
#include "menu/MenuScene.h"

namespace {

constexpr int kAutoplayTouch = 7;
// The exit advertisement's No button, in the menu's own space above E/2.
constexpr engine::Vec2 kExitAdNo{400, 200};

nlohmann::json popupName(MenuPopup popup, bool exitAd) {
    if (exitAd) return "exit-ad";
    switch (popup) {
        case MenuPopup::Continue:
            return "continue";
        case MenuPopup::NewGame:
            return "newgame";
        case MenuPopup::Rate:
            return "rate";
        case MenuPopup::Help:
            return "help";
        case MenuPopup::None:
            break;
    }
    return nullptr;
}

// Still on its way in: the node or one of its parents is moving or scaling.
bool arriving(const engine::Node& node) {
    for (const engine::Node* at = &node; at != nullptr; at = at->getParent()) {
        if (at->getNumberOfRunningActions() > 0) return true;
    }
    return false;
}

void queueTap(engine::Vec2 point) {
    engine::Director& director = engine::Director::shared();
    director.queueTouch(engine::TouchPhase::Began, kAutoplayTouch, point);
    director.queueTouch(engine::TouchPhase::Ended, kAutoplayTouch, point);
}

// A tap at the centre of a button that is shown and has arrived; nothing otherwise.
void tapWhenSettled(const engine::MenuItem* button) {
    if (button == nullptr || !button->isVisible() || arriving(*button)) return;
    const engine::Size size = button->getContentSize();
    queueTap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
}

}  // namespace

void MenuScene::addToStateDump(nlohmann::json& dump) const {
    dump["menu"] = {
        {"isPopupShowing", isPopupShowing},
        {"isExitAdShowing", isExitAdShowing},
        {"popup", popupName(popup, isExitAdShowing)},
        {"helpPage", helpPage},
        {"continueVisible", continueItem != nullptr ? nlohmann::json(continueItem->isVisible()) : nullptr},
    };
}

bool MenuScene::autoplayFrame() {
    // A game asked for is applied at the start of the next frame; a tap now would land on its board.
    if (engine::Director::shared().getNextScene() != nullptr) return true;
    if (isExitAdShowing) {
        queueTap(convertToWorldSpace({kExitAdNo.x, extraSize.height / 2 + kExitAdNo.y}));
    } else if (popup == MenuPopup::Continue) {
        const bool saved = continueItem != nullptr && continueItem->isVisible();
        tapWhenSettled(saved ? continueItem : newGameItem);
    } else if (isPopupShowing) {
        engine::Director::shared().queueBackKey();
    } else {
        tapWhenSettled(modeButton(selectedMode));
    }
    return true;
}
