// The hooks through which the board tells the session what happens, and the session's part of the game
// scene's interface: the time bar, the level and score labels, the support items' icons.

#include "session/GameSession.h"

#include <string>

#include "app/Globals.h"
#include "app/SaturatingInt.h"
#include "board/model/BoardConstants.h"
#include "engine/actions/Actions.h"
#include "engine/render/Animation.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "platform/NativeUtils.h"

namespace {

engine::Sprite* addFrame(engine::Node& parent, const char* frame, engine::Vec2 position, int z) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(position);
    parent.addChild(sprite, z);
    return sprite;
}

// An item's icon and its charged picture share a place; the charged one starts hidden.
void addItemIcons(engine::Node& parent, const char* icon, const char* active, float x,
                  engine::Sprite*& iconField, engine::Sprite*& activeField) {
    constexpr float kItemBarY = 40;
    iconField = addFrame(parent, icon, {x, kItemBarY}, zInterfaceMark);
    activeField = addFrame(parent, active, {x, kItemBarY}, zInterfaceMark);
    if (activeField != nullptr) activeField->setVisible(false);
}

engine::LabelBMFont* addNumber(engine::Node& parent, int value, const char* font, engine::Vec2 position) {
    engine::LabelBMFont* label = engine::LabelBMFont::create(std::to_string(value), font);
    label->setPosition(position);
    label->setAnchorPoint({0.5f, 0.5f});
    parent.addChild(label, zInterface);
    return label;
}

}  // namespace

void GameSession::onBoardDealt() { gameState = GAME_STATE_PLAYING; }

void GameSession::onFrame(float dt) {
    // The shown score climbs 5 points a frame after a gain, in every state of the game.
    constexpr int kScoreStep = 5;
    const int stepped = saturatingAdd(displayedScore, kScoreStep);
    displayedScore = stepped < score ? stepped : score;
    updateScoreText(displayedScore);

    // Time runs only in play: not while paused, nor once the game has ended.
    if (gameState != GAME_STATE_PLAYING) return;
    if (!runClock(dt)) return;
    runItemTimers(dt);
}

bool GameSession::onTouchBegan() {
    if (gameState == GAME_STATE_ENDED) {
        // Only a completed level whose banner has finished moves on; a game over waits for its popup.
        if (awaitsTapToContinue()) onTapToContinue();
        return false;
    }
    return mayTouchBoard();
}

bool GameSession::mayTouchBoard() const { return gameState == GAME_STATE_PLAYING; }

bool GameSession::awaitsTapToContinue() const {
    return gameState == GAME_STATE_ENDED && isLevelUp && isLevelUpAnimDone && !wayOutChosen_;
}

void GameSession::onSwapLinedUp(JEWEL_TYPE first, JEWEL_TYPE second) { countSpecialItems(first, second); }

int GameSession::onPointsScored(int points) {
    if (isDoubleScore) points = saturatingMul(points, 2);
    score = saturatingAdd(score, points);
    levelScore = saturatingAdd(levelScore, points);
    updateProgressBar();
    return points;
}

SettleAnswer GameSession::onBoardSettled() {
    // A completed level or a game over ends the chain here, before the support items: what they would
    // do is lost with the level. The rules are not asked again once the game has ended, nor once the
    // player has chosen to leave it (a move cascading on under the exit confirmation's OK).
    const std::optional<SettleStep> rule =
        gameState != GAME_STATE_ENDED && !wayOutChosen_ ? runEndOfSettleRules() : std::nullopt;
    if (rule && *rule != SettleStep::Shuffle) return {*rule, 0};

    // The items fire even when the board has no move left, and play out before the shuffle gathers the
    // jewels up; jewels the remove-colour item took are refilled first, and the settle after the refill
    // asks the rules again.
    const bool removalDue = removeColorCharge > 1;
    const float itemTime = checkActiveSpecialItems();
    if (itemTime > 0 && isSoundOn) NativeUtils::playEffect("active_item2");
    if (isHintActive) board_.showHints();
    if (removalDue) return {SettleStep::Refill, itemTime};
    return {rule.value_or(SettleStep::Continue), itemTime};
}

void GameSession::addTimeBar() {
    engine::Layer& layer = board_.uiLayer();
    addFrame(layer, "game_time_bar.png", {320, 100}, zInterface);

    progressBar =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("game_time_progress.png"));
    progressBar->setType(engine::ProgressTimer::Type::Bar);
    progressBar->setMidpoint({0, 0.5f});
    progressBar->setBarChangeRate({1, 0});
    progressBar->setPosition(320, 100);
    layer.addChild(progressBar, zInterface);

    progressMarker = engine::Sprite::createWithSpriteFrameName("anim_time_progress_1.png");
    progressMarker->setPosition(progressBar->getPercentage() * 640 / 100, 100);
    progressMarker->setAnchorPoint({0.5f, 0.5f});
    layer.addChild(progressMarker, zInterfaceMark);
    progressMarker->runAction(
        engine::RepeatForever::create(engine::Animate::create(engine::Animation::createWithFrameNames(
            {"anim_time_progress_1.png", "anim_time_progress_2.png"}, 0.2f))));
    progressMarker->setVisible(false);
    updateProgressBar();
}

void GameSession::addLevelAndScore() {
    engine::Layer& layer = board_.uiLayer();
    levelLabel = addNumber(layer, level, "game_level.fnt", {195, 810});
    scoreLabel = addNumber(layer, score, "game_score.fnt", {500, 815});
    updateScoreText(score);
}

void GameSession::addItemBar() {
    engine::Layer& layer = board_.uiLayer();
    doubleScoreCharge = 0;
    hintCharge = 0;
    transformCharge = 0;
    removeColorCharge = 0;
    addItemIcons(layer, "double_score.png", "double_score_active.png", 110, doubleScoreIcon,
                 doubleScoreActiveIcon);
    addItemIcons(layer, "hint.png", "hint_active.png", 250, hintIcon, hintActiveIcon);
    addItemIcons(layer, "transform.png", "transform_active.png", 390, transformIcon, transformActiveIcon);
    addItemIcons(layer, "remove_color.png", "remove_color_active.png", 530, removeColorIcon,
                 removeColorActiveIcon);
}
