// The game scene's interface, step by step in the design's order: the board picture, the top bar with
// the mode title, the time bar, the pause button, the level and score, the selection frame and the
// support-item bar. The time bar, the labels and the item bar are the session's, which it builds and
// drives itself.

#include <string>

#include "app/Globals.h"
#include "board/GameScene.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

engine::Sprite* addFrame(engine::Node* parent, const char* frame, engine::Vec2 position, int z) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

void GameScene::setupGameUI() {
    addBoardLayer();
    addTopBar();
    session_.addTimeBar();
    addPauseButton();
    session_.addLevelAndScore();
    addSelectionFrame();
    session_.addItemBar();
}

void GameScene::addBoardLayer() {
    boardLayer = engine::Layer::create();
    boardLayer->setPosition(0, extraSize.height / 2);
    addChild(boardLayer, 1);

    if (engine::Sprite* boardPicture = engine::Sprite::create("game_board.png")) {
        boardPicture->setPosition(kBoardCentreX, kBoardCentreY);
        boardLayer->addChild(boardPicture, zBoardPicture);
    }
}

void GameScene::addTopBar() {
    addFrame(boardLayer, "game_top_bar.png", {320, 830}, zInterface);
    addFrame(boardLayer, "game_score_bar.png", {500, 830}, zInterface);
    addFrame(boardLayer, "shadow_title.png", {320, 930}, zInterface);
    if (engine::Sprite* title = addFrame(boardLayer, session_.mode.titleFrame, {320, 925}, zInterface))
        title->setScale(0.8f);
}

void GameScene::addPauseButton() {
    engine::MenuItemImage* pauseButton = engine::MenuItemImage::createWithSpriteFrameNames(
        "paused_btn_on.png", "paused_btn_off.png", [this](engine::MenuItem*) { onPauseSelected(); });
    pauseButton->setPosition(320, 830);
    pauseButton->setScale(0.8f);
    engine::Menu* menu = engine::Menu::create({pauseButton});
    menu->setPosition(0, 0);
    // P and the pad's Start press it; the arrows belong to the board's cursor.
    menu->setKeyFocusable(false);
    boardLayer->addChild(menu, zInterface);
}

void GameScene::addSelectionFrame() {
    selectedSquare = addFrame(boardLayer, "jewel_selected.png", {0, 0}, zEffect);
    if (selectedSquare != nullptr) selectedSquare->setVisible(false);
    cursor.attach(*boardLayer, zEffect);
}
