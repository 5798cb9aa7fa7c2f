// What the session's popups are made of: the pause popup and its exit confirmation on the board's
// layer, and the game-over popup with the level, the score and the best score on the scene's own
// layer. Each is a layer at z 10 holding the dimming picture and a content layer that slides in from
// the left; the buttons sit in a menu of their own in the content layer.

#include <functional>
#include <string>

#include "app/Globals.h"
#include "board/model/BoardConstants.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/services/SettingsStore.h"
#include "session/GameSession.h"

namespace {

constexpr engine::Vec2 kScreenCentre{320, 480};

void addPicture(engine::Node& parent, const char* file, engine::Vec2 position, int z) {
    engine::Sprite* picture = engine::Sprite::create(file);
    if (picture == nullptr) return;
    picture->setPosition(position);
    parent.addChild(picture, z);
}

engine::Menu* addButtonMenu(engine::Node& parent) {
    engine::Menu* menu = engine::Menu::create();
    if (menu == nullptr) return nullptr;
    menu->setPosition(0, 0);
    parent.addChild(menu, 2);
    return menu;
}

engine::MenuItem* addButton(engine::Menu* menu, const char* normalFrame, const char* selectedFrame,
                            engine::Vec2 position, std::function<void()> handler) {
    if (menu == nullptr) return nullptr;
    engine::MenuItemImage* button = engine::MenuItemImage::createWithSpriteFrameNames(
        normalFrame, selectedFrame, [handler = std::move(handler)](engine::MenuItem*) { handler(); });
    if (button == nullptr) {
        engine::log("GAME: button %s could not be made", normalFrame);
        return nullptr;
    }
    button->setPosition(position);
    menu->addChild(button);
    return button;
}

// A line of the game-over popup, held at its left end.
void addResultLabel(engine::Node& parent, const std::string& text, const char* font, engine::Vec2 position) {
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, font);
    if (label == nullptr) return;
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(position);
    parent.addChild(label, 2);
}

// The popup's layer with the dimming picture, and its content layer; null when they cannot be made.
engine::Layer* addPopupLayers(engine::Node& parent, engine::Layer*& popupLayer) {
    engine::Layer* popup = engine::Layer::create();
    engine::Layer* content = engine::Layer::create();
    if (popup == nullptr || content == nullptr) return nullptr;
    addPicture(*popup, "semi_trans_bg.png", kScreenCentre, 0);
    popup->addChild(content, 1);
    parent.addChild(popup, zPopup);
    popupLayer = popup;
    return content;
}

}  // namespace

void GameSession::addPausePopup() {
    pausePopup = addPopupLayers(board_.uiLayer(), popupLayer);
    if (pausePopup == nullptr) return;
    addPicture(*pausePopup, "pause_popup.png", kScreenCentre, 1);
    engine::Menu* buttons = addButtonMenu(*pausePopup);
    resumeButton_ = addButton(buttons, "resume_btn.png", "resume_btn_selected.png", {320, 500},
                              [this] { onPauseMenuResumeSelected(); });
    exitPauseButton_ = addButton(buttons, "exitpause_btn.png", "exitpause_btn_selected.png", {320, 390},
                                 [this] { onPauseMenuExitSelected(); });
    pausePopup->setPosition(-320, 0);
    pausePopup->runAction(engine::MoveBy::create(0.4, {320, 0}));
}

void GameSession::addConfirmPopup() {
    if (popupLayer == nullptr) return;
    confirmPopup = engine::Layer::create();
    if (confirmPopup == nullptr) return;
    popupLayer->addChild(confirmPopup, 1);
    // Half the extra height, added once more on top of the board layer's own offset, as designed.
    const float e = extraSize.height / 2;
    if (engine::Sprite* background = engine::Sprite::create("confirm_popup_bg.png")) {
        background->setPosition(320, 480 + e);
        background->setScaleY(0.8f);
        confirmPopup->addChild(background, 1);
    }
    if (engine::LabelTTF* text = engine::LabelTTF::create(
            mode.exitConfirmText, "Arial", 40, engine::Size(510, 200), engine::TextAlignment::Center)) {
        text->setPosition(320, 490 + e);
        confirmPopup->addChild(text, 2);
    }
    engine::Menu* buttons = addButtonMenu(*confirmPopup);
    okButton_ = addButton(buttons, "ok_btn.png", "ok_btn_selected.png", {200, 390 + e},
                          [this] { onMenuOKSelected(); });
    cancelButton_ = addButton(buttons, "cancel_btn.png", "cancel_btn_selected.png", {440, 390 + e},
                              [this] { onMenuCancelSelected(); });
}

void GameSession::addGameOverPopup() {
    engine::Layer* content = addPopupLayers(board_.sceneLayer(), popupLayer);
    if (content == nullptr) return;
    content->setPosition(-640, 0);
    addPicture(*content, "game_over_popup.png", kScreenCentre, 1);
    addResultLabel(*content, "LEVEL:", "popup_level_txt.fnt", {180, 580});
    addResultLabel(*content, std::to_string(level), "popup_level_txt.fnt", {350, 580});
    addResultLabel(*content, "SCORE:", "popup_score_txt.fnt", {180, 520});
    addResultLabel(*content, std::to_string(score), "popup_score_txt.fnt", {350, 520});
    addResultLabel(*content, "BEST:", "popup_best_txt.fnt", {180, 460});
    addResultLabel(*content, std::to_string(bestScoreShown()), "popup_best_txt.fnt", {350, 460});
    engine::Menu* buttons = addButtonMenu(*content);
    leaderboardButton_ = addButton(buttons, "leaderboard_btn.png", "leaderboard_btn_selected.png", {320, 380},
                                   [this] { onLeaderboardSelected(); });
    gameOverExitButton_ = addButton(buttons, "exit_btn.png", "exit_btn_selected.png", {320, 300},
                                    [this] { onGameOverExitSelected(); });
    content->runAction(engine::MoveBy::create(0.5, {640, 0}));
}

void GameSession::removePausePopup() {
    if (popupLayer != nullptr) popupLayer->removeFromParentAndCleanup(true);
    // The layers went with their parent's reference; nothing may reach them through these again.
    popupLayer = nullptr;
    pausePopup = nullptr;
    confirmPopup = nullptr;
    isExitConfirmShown = false;
    resumeButton_ = nullptr;
    exitPauseButton_ = nullptr;
    okButton_ = nullptr;
    cancelButton_ = nullptr;
}

int GameSession::bestScoreShown() const {
    if (mode.gameOverBest == GameOverBest::Score) return score;
    const int stored = engine::SettingsStore::shared().getInt(mode.savedGame->bestScores.key,
                                                              mode.savedGame->bestScores.defaultValue);
    return stored > score ? stored : score;
}
