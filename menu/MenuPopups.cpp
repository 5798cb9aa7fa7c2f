// What the menu's popups share: a layer at z 10 over the menu with the dimming picture and a content
// layer, its buttons in a menu of their own, the scale entrance, and closing.

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "menu/MenuScene.h"

namespace {

constexpr int kPopupZ = 10;

}  // namespace

engine::Layer* MenuScene::beginPopup(MenuPopup kind) {
    isPopupShowing = true;
    popup = kind;
    continueItem = nullptr;
    newGameItem = nullptr;
    popupLayer = engine::Layer::create();
    engine::Layer* content = engine::Layer::create();
    if (popupLayer == nullptr || content == nullptr) return nullptr;
    if (engine::Sprite* dimming = engine::Sprite::create("semi_trans_bg.png")) {
        dimming->setPosition(320, extraSize.height / 2 + 480);
        popupLayer->addChild(dimming, 0);
    }
    content->setPosition(0, 0);
    popupLayer->addChild(content, 1);
    return content;
}

void MenuScene::showPopup() {
    if (popupLayer != nullptr) addChild(popupLayer, kPopupZ);
}

void MenuScene::closePopup() {
    isPopupShowing = false;
    popup = MenuPopup::None;
    continueItem = nullptr;
    newGameItem = nullptr;
    if (popupLayer != nullptr) popupLayer->removeFromParentAndCleanup(true);
    // The layer is gone with its parent's reference; nothing may reach it through this pointer again.
    popupLayer = nullptr;
}

void MenuScene::scaleIn(engine::Node& content) {
    content.setScale(0);
    content.runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.4, 1.2f), engine::ScaleTo::create(0.1, 1.0f)}));
}

engine::Menu* MenuScene::addPopupMenu(engine::Layer& content) {
    engine::Menu* menu = engine::Menu::create();
    if (menu == nullptr) return nullptr;
    menu->setPosition(0, 0);
    content.addChild(menu, 2);
    return menu;
}
