// The rate request, which the back key opens once the player has pressed it often enough, and whose
// two answers both end the game; and the six help pages, shown one at a time in a cycle.

#include <string>

#include "app/Globals.h"
#include "app/SaturatingInt.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "menu/MenuClick.h"
#include "menu/MenuScene.h"
#include "platform/AccountConfig.h"
#include "platform/HostBridge.h"
#include "platform/NativeUtils.h"

namespace {

constexpr const char* kRateText = "Would you like to rate this game to support us ?";
// The rate period once the player has agreed to rate: never ask again.
constexpr int kNeverAskAgain = -1;

// Lets onMenuHelpNextPressed find the content layer again among popupLayer's children, where the
// dimming picture also sits, without a field for it.
constexpr int kHelpContentTag = 100;
constexpr int kHelpPageCount = 6;

// A failed flush is logged and nothing more, so the two rate answers still go on to end the game.
void flush(engine::SettingsStore& store) {
    if (!store.flush()) engine::log("MENU: the settings store could not be flushed");
}

// Ends the application through the host, as the player has answered.
void exitGame() { HostBridge::jniCommonVoidCall("exitGame", NativeUtils::kActivityClass, "Confirm"); }

}  // namespace

// Puts the popup together off screen and adds it to the menu only at the end. Unlike the help
// pages it has no scaleIn, so it appears at full size at once.
void MenuScene::showRatePopup() {
    engine::Layer* content = beginPopup(MenuPopup::Rate);
    if (content == nullptr) return;
    const float half = extraSize.height / 2;
    if (engine::Sprite* background = engine::Sprite::create("confirm_popup_bg.png")) {
        background->setPosition(320, half + 480);
        background->setScaleY(0.8f);
        content->addChild(background, 1);
    }
    if (engine::LabelTTF* text = engine::LabelTTF::create(kRateText, "Arial", 45, engine::Size(550, 200),
                                                          engine::TextAlignment::Center)) {
        text->setPosition(320, half + 485);
        content->addChild(text, 2);
    }
    if (engine::Menu* buttons = addPopupMenu(*content)) {
        addButton(*buttons, "ok_btn.png", "ok_btn_selected.png", {200, half + 400},
                  &MenuScene::onMenuRateOkPressed);
        addButton(*buttons, "cancel_btn.png", "cancel_btn_selected.png", {440, half + 400},
                  &MenuScene::onMenuRateCancelPressed);
    }
    showPopup();
}

// After this answer countBackPressOrAskToRate sees a period below zero and returns before it
// counts, so later presses of the back key go straight to the exit advertisement.
void MenuScene::onMenuRateOkPressed() {
    closePopup();
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setInt(RATE_PERIOD_SETTING.key, kNeverAskAgain);
    // The flush has to come before exitGame, as the application ends there and the new period
    // would otherwise depend on a later write.
    flush(store);
    playClick();
    NativeUtils::openURL(accountConfig().getString("GAME_STORE_URL", "").c_str());
    exitGame();
}

void MenuScene::onMenuRateCancelPressed() {
    closePopup();
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const int period = store.getInt(RATE_PERIOD_SETTING.key, RATE_PERIOD_SETTING.defaultValue);
    store.setInt(RATE_PERIOD_SETTING.key, saturatingAdd(period, 1));
    store.setInt(RATE_SETTING.key, 0);
    flush(store);
    playClick();
    exitGame();
}

// Makes all the pages up front, stacked on one spot with only the first visible, so that turning a
// page just switches visibility. Background, pages and buttons all sit in the content layer and
// grow together in scaleIn, while the dimming picture behind them keeps its size.
void MenuScene::showHelpPopup() {
    engine::Layer* content = beginPopup(MenuPopup::Help);
    if (content == nullptr) return;
    content->setTag(kHelpContentTag);
    const float half = extraSize.height / 2;
    if (engine::Sprite* background = engine::Sprite::create("help_popup_bg.png")) {
        background->setPosition(320, half + 480);
        content->addChild(background, 1);
    }
    for (int page = 1; page <= kHelpPageCount; ++page) {
        engine::Sprite* picture = engine::Sprite::create("help_page_" + std::to_string(page) + ".png");
        // A page whose picture is missing leaves a gap in the tags but does not shift the others.
        // Next still stops at that number and shows only the background.
        if (picture == nullptr) continue;
        picture->setPosition(320, half + 485);
        picture->setVisible(page == 1);
        // The page number doubles as the child's tag, which is how onMenuHelpNextPressed finds the
        // picture to hide and the one to show.
        content->addChild(picture, 2, page);
    }
    if (engine::Menu* buttons = addPopupMenu(*content)) {
        addButton(*buttons, "help_button_next_on.png", "help_button_next_off.png", {200, half + 150},
                  &MenuScene::onMenuHelpNextPressed);
        addButton(*buttons, "help_button_exit_on.png", "help_button_exit_off.png", {440, half + 150},
                  &MenuScene::onMenuHelpExitPressed);
    }
    showPopup();
    scaleIn(*content);
    // Must agree with the page made visible above, since Next hides the picture with this number.
    helpPage = 1;
}

// Hides the current page, steps the number and shows the new one: 2 leads to 3, and 6 wraps to 1.
// The tags start at 1, so 0 means that no help page has been opened yet. The click is heard even
// when there is nothing to turn.
void MenuScene::onMenuHelpNextPressed() {
    if (helpPage > 0 && popupLayer != nullptr) {
        engine::Node* content = popupLayer->getChildByTag(kHelpContentTag);
        engine::Node* shown = content != nullptr ? content->getChildByTag(helpPage) : nullptr;
        if (shown != nullptr) shown->setVisible(false);
        helpPage = helpPage < kHelpPageCount ? helpPage + 1 : 1;
        engine::Node* next = content != nullptr ? content->getChildByTag(helpPage) : nullptr;
        if (next != nullptr) next->setVisible(true);
    }
    playClick();
}

// helpPage keeps its last number after closing, and the state dump goes on reporting it;
// showHelpPopup sets it back to 1 on the next opening.
void MenuScene::onMenuHelpExitPressed() {
    closePopup();
    playClick();
}
