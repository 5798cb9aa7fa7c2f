// The continue or new-game popup of Classic, Arcade and Time Attack, and the confirmation that a new
// game clears the saved one. The popup's buttons work while it is open (they do not look at
// isPopupShowing); the click comes after each action.

#include "app/Globals.h"
#include "app/SavedGame.h"
#include "engine/base/Log.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "menu/MenuClick.h"
#include "menu/MenuScene.h"
#include "session/GameModes.h"

namespace {

// Without a saved game the Continue button is hidden and the two below it move up by these.
constexpr float kNewGameShift = 50;
constexpr float kMainShift = 25;

constexpr const char* kConfirmText = "Are you sure begin a new game? Your saved data will be cleared.";

void addPicture(engine::Node& parent, engine::Sprite* picture, engine::Vec2 position, int z) {
    if (picture == nullptr) return;
    picture->setPosition(position);
    parent.addChild(picture, z);
}

}  // namespace

void MenuScene::showConfirmPopup() {
    const bool saved = hasSavedGame(selectedMode, engine::SettingsStore::shared());
    engine::Layer* content = beginPopup(MenuPopup::Continue);
    if (content == nullptr) return;
    const float half = extraSize.height / 2;
    addPicture(*content, engine::Sprite::create("menu_popup_bg.png"), {320, half + 480}, 1);
    if (const char* title = gameModeFor(selectedMode).menuTitleFrame) {
        addPicture(*content, engine::Sprite::createWithSpriteFrameName(title), {320, half + 645}, 2);
    }

    if (engine::Menu* buttons = addPopupMenu(*content)) {
        continueItem = addButton(*buttons, "menu_button_continue_on.png", "menu_button_continue_off.png",
                                 {320, half + 540}, &MenuScene::onMenuPopupContinuePressed);
        if (continueItem != nullptr) continueItem->setVisible(saved);
        newGameItem =
            addButton(*buttons, "menu_button_new_game_on.png", "menu_button_new_game_off.png",
                      {320, half + 450 + (saved ? 0 : kNewGameShift)}, &MenuScene::onMenuPopupNewGamePressed);
        addButton(*buttons, "menu_button_main_on.png", "menu_button_main_off.png",
                  {320, half + 360 + (saved ? 0 : kMainShift)}, &MenuScene::onMenuPopupBackPressed);
    }
    scaleIn(*content);
    showPopup();
}

void MenuScene::onMenuPopupContinuePressed() {
    playGame();
    playClick();
}

void MenuScene::onMenuPopupNewGamePressed() {
    // Stricter than the test for Continue: a negative stored score or progress is not offered to
    // continue, but clearing it still asks first.
    const SavedGame saved = loadSavedGame(selectedMode, engine::SettingsStore::shared());
    if (saved.level <= 1 && saved.score == 0 && saved.levelScore == 0) {
        onMenuPopupOKPressed();
        return;
    }
    closePopup();
    engine::Layer* content = beginPopup(MenuPopup::NewGame);
    if (content != nullptr) {
        const float half = extraSize.height / 2;
        if (engine::Sprite* background = engine::Sprite::create("confirm_popup_bg.png")) {
            background->setScaleY(0.8f);
            addPicture(*content, background, {320, half + 480}, 1);
        }
        if (engine::LabelTTF* text = engine::LabelTTF::create(
                kConfirmText, "Arial", 40, engine::Size(510, 200), engine::TextAlignment::Center)) {
            text->setPosition(320, half + 490);
            content->addChild(text, 2);
        }
        if (engine::Menu* buttons = addPopupMenu(*content)) {
            addButton(*buttons, "ok_btn.png", "ok_btn_selected.png", {200, half + 390},
                      &MenuScene::onMenuPopupOKPressed);
            addButton(*buttons, "cancel_btn.png", "cancel_btn_selected.png", {440, half + 390},
                      &MenuScene::onMenuPopupCancelPresses);
        }
        showPopup();
    }
    playClick();
}

void MenuScene::onMenuPopupBackPressed() {
    closePopup();
    playClick();
}

void MenuScene::onMenuPopupOKPressed() {
    // The saved game's score and level count for the best result before they are cleared; flushed.
    clearSavedGame(selectedMode, engine::SettingsStore::shared());
    playGame();
    playClick();
}

void MenuScene::onMenuPopupCancelPresses() {
    closePopup();
    playClick();
}
