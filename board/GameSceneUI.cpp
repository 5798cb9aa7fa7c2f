// The game scene's interface: the board picture, the top bar with the mode title, level and score,
// the time/progress bar with its marker, the pause button, the selection frame and the support-item bar.

#include <string>

#include "app/Globals.h"
#include "board/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/render/Animation.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

namespace {

const char* modeTitleFrame(int mode) {
    switch (mode) {
        case MODE_ARCADE:
            return "game_title_arcade.png";
        case MODE_TIME_ATTACK:
            return "game_title_time_attack.png";
        case MODE_ENDLESS:
            return "game_title_endless.png";
        default:
            return "game_title_classic.png";
    }
}

engine::Sprite* addFrame(engine::Node* parent, const char* frame, engine::Vec2 position, int z) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// An item's icon and its charged picture share a place; the charged one starts hidden.
void addItemIcons(engine::Node* parent, const char* icon, const char* active, float x,
                  engine::Sprite*& iconField, engine::Sprite*& activeField) {
    constexpr float kItemBarY = 40;
    iconField = addFrame(parent, icon, {x, kItemBarY}, 2);
    activeField = addFrame(parent, active, {x, kItemBarY}, 2);
    if (activeField != nullptr) activeField->setVisible(false);
}

}  // namespace

void GameScene::setupGameUI() {
    boardLayer = engine::Layer::create();
    boardLayer->setPosition(0, extraSize.height / 2);
    addChild(boardLayer, 1);

    if (engine::Sprite* boardPicture = engine::Sprite::create("game_board.png")) {
        boardPicture->setPosition(320, 440);
        boardLayer->addChild(boardPicture, 0);
    }
    addFrame(boardLayer, "game_top_bar.png", {320, 830}, 1);
    addFrame(boardLayer, "game_score_bar.png", {500, 830}, 1);
    addFrame(boardLayer, "shadow_title.png", {320, 930}, 1);
    if (engine::Sprite* title = addFrame(boardLayer, modeTitleFrame(selectedMode), {320, 925}, 1))
        title->setScale(0.8f);
    addFrame(boardLayer, "game_time_bar.png", {320, 100}, 1);

    progressBar =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("game_time_progress.png"));
    progressBar->setType(engine::ProgressTimer::Type::Bar);
    progressBar->setMidpoint({0, 0.5f});
    progressBar->setBarChangeRate({1, 0});
    progressBar->setPosition(320, 100);
    boardLayer->addChild(progressBar, 1);

    progressMarker = engine::Sprite::createWithSpriteFrameName("anim_time_progress_1.png");
    progressMarker->setPosition(progressBar->getPercentage() * 640 / 100, 100);
    progressMarker->setAnchorPoint({0.5f, 0.5f});
    boardLayer->addChild(progressMarker, 2);
    progressMarker->runAction(
        engine::RepeatForever::create(engine::Animate::create(engine::Animation::createWithFrameNames(
            {"anim_time_progress_1.png", "anim_time_progress_2.png"}, 0.2f))));
    progressMarker->setVisible(false);

    engine::MenuItemImage* pauseButton = engine::MenuItemImage::createWithSpriteFrameNames(
        "paused_btn_on.png", "paused_btn_off.png", [this](engine::MenuItem*) { onPauseSelected(); });
    pauseButton->setPosition(320, 830);
    pauseButton->setScale(0.8f);
    engine::Menu* menu = engine::Menu::create({pauseButton});
    menu->setPosition(0, 0);
    boardLayer->addChild(menu, 1);

    levelLabel = engine::LabelBMFont::create(std::to_string(level), "game_level.fnt");
    levelLabel->setPosition(195, 810);
    levelLabel->setAnchorPoint({0.5f, 0.5f});
    boardLayer->addChild(levelLabel, 1);

    scoreLabel = engine::LabelBMFont::create(std::to_string(score), "game_score.fnt");
    scoreLabel->setPosition(500, 815);
    scoreLabel->setAnchorPoint({0.5f, 0.5f});
    boardLayer->addChild(scoreLabel, 1);
    updateScoreText(score);

    selectedSquare = addFrame(boardLayer, "jewel_selected.png", {0, 0}, 3);
    if (selectedSquare != nullptr) selectedSquare->setVisible(false);

    updateProgressBar();

    doubleScoreCharge = 0;
    hintCharge = 0;
    transformCharge = 0;
    removeColorCharge = 0;
    addItemIcons(boardLayer, "double_score.png", "double_score_active.png", 110, doubleScoreIcon,
                 doubleScoreActiveIcon);
    addItemIcons(boardLayer, "hint.png", "hint_active.png", 250, hintIcon, hintActiveIcon);
    addItemIcons(boardLayer, "transform.png", "transform_active.png", 390, transformIcon,
                 transformActiveIcon);
    addItemIcons(boardLayer, "remove_color.png", "remove_color_active.png", 530, removeColorIcon,
                 removeColorActiveIcon);
}
