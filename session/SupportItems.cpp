// The four support items: double score, hint, transform and remove colour. Each is charged by
// consecutive swaps that line up its colour and fires at the settle once it is charged twice; double
// score and hint then stay in force for 20 seconds of play. What the items do to jewels is the board's
// (board/SupportItemEffects.cpp); the session decides when, and shows the item bar's side.

#include <array>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "board/model/BoardConstants.h"
#include "engine/actions/Actions.h"
#include "engine/render/Animation.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "platform/CoreMultiplayer.h"
#include "session/ClockTolerance.h"
#include "session/GameSession.h"

namespace {

// A charge of 1 is kept through the settle; the item fires only at 2 or more.
constexpr int kChargeToFire = 2;
constexpr float kItemBarY = 40;
constexpr double kBlinkPeriod = 0.5;
constexpr float kTimedItemSeconds = 20;
// An upper limit: pickJewels returns fewer cells when fewer plain jewels are on the board.
constexpr int kTransformCount = 5;
constexpr int kRemoveCount = 10;
constexpr int kRemovedJewelPoints = kPlainLineTag;
constexpr float kJewelDotTime = 0.15f;
const engine::Vec2 kDoubleScoreLabelPlace{320, 760};

// One row per item, in the order the bar shows them and the items are charged and fired.
struct SupportItem {
    // Pointers to members let one loop serve all four items, so a new item needs a row here and
    // its own fields and fire method in GameSession, all accessible from this file.
    JEWEL_TYPE colour;
    int GameSession::*charge;
    engine::Sprite* GameSession::*icon;
    engine::Sprite* GameSession::*activeIcon;
    float x;
    float delay;  // the seconds the settle waits when this item fired last
    void (GameSession::*fire)();
};

// The delays outlast what the board does to the jewels. A transformed jewel waits 0.1 s and blinks
// for 0.5 s, done at 0.6 s of 0.65; a removed one waits 0.1 s and blinks for 0.3 s, done at 0.4 s
// of 0.55. Row order also matters for a seeded run, because transform and remove colour both draw
// random cells.
const std::array<SupportItem, 4> SUPPORT_ITEMS = {{
    {JEWEL_RED, &GameSession::doubleScoreCharge, &GameSession::doubleScoreIcon,
     &GameSession::doubleScoreActiveIcon, 110, 0.32f, &GameSession::fireDoubleScore},
    {JEWEL_GREEN, &GameSession::hintCharge, &GameSession::hintIcon, &GameSession::hintActiveIcon, 250, 0.02f,
     &GameSession::fireHint},
    {JEWEL_YELLOW, &GameSession::transformCharge, &GameSession::transformIcon,
     &GameSession::transformActiveIcon, 390, 0.65f, &GameSession::fireTransform},
    {JEWEL_AQUA, &GameSession::removeColorCharge, &GameSession::removeColorIcon,
     &GameSession::removeColorActiveIcon, 530, 0.55f, &GameSession::fireRemoveColor},
}};

engine::Vec2 placeOf(const SupportItem& item) { return {item.x, kItemBarY}; }

// A colour without an item gets the first row, so the reference is always valid; the callers here
// pass only colours from the table.
const SupportItem& itemOfColour(JEWEL_TYPE colour) {
    for (const SupportItem& item : SUPPORT_ITEMS) {
        if (item.colour == colour) return item;
    }
    return SUPPORT_ITEMS.front();
}

engine::RepeatForever* blinkingForEver() {
    return engine::RepeatForever::create(engine::Blink::create(kBlinkPeriod, 1));
}

engine::CallFuncN* removal() {
    return engine::CallFuncN::create([](engine::Node* node) { node->removeFromParentAndCleanup(true); });
}

// The blinking active icon replaces the plain one. This runs again on the second charge, when the
// blink of the first may have left the icon hidden, so it is made visible before blinking anew.
void showCharging(GameSession& session, const SupportItem& item) {
    if (engine::Sprite* active = session.*item.activeIcon) {
        active->stopAllActions();  // a blink already running would fight the new one
        active->setVisible(true);
        active->runAction(blinkingForEver());
    }
    if (engine::Sprite* icon = session.*item.icon) icon->setVisible(false);
}

// The blink is stopped before the icon is hidden, or its next step could show it again. Emptying
// an item that has no charge changes nothing.
void empty(GameSession& session, const SupportItem& item) {
    session.*item.charge = 0;
    if (engine::Sprite* active = session.*item.activeIcon) {
        active->stopAllActions();
        active->setVisible(false);
    }
    if (engine::Sprite* icon = session.*item.icon) icon->setVisible(true);
}

engine::Vec2 cellCentre(Cell cell) { return {cellX(cell.col), cellY(cell.row)}; }

}  // namespace

// Both colours of a swap count, but an item gains at most 1 even when both are its own. Red with
// green gives each 1; red with aqua next gives red 2 and aqua 1, and green falls back to 0. A swap
// with neither colour of an item empties it.
void GameSession::countSpecialItems(JEWEL_TYPE first, JEWEL_TYPE second) {
    for (const SupportItem& item : SUPPORT_ITEMS) {
        if (first == item.colour || second == item.colour) {
            this->*item.charge += 1;
            showCharging(*this, item);
        } else {
            empty(*this, item);
        }
    }
}

// Fires every item that is charged enough, in table order, and returns the seconds to wait, 0 when
// none fired. The delays are neither added nor compared: double score and hint together return
// hint's 0.02.
float GameSession::checkActiveSpecialItems() {
    float delay = 0;
    for (const SupportItem& item : SUPPORT_ITEMS) {
        if (this->*item.charge < kChargeToFire) continue;
        // Emptied before it acts, so that the refill it may ask for cannot fire it again.
        empty(*this, item);
        (this->*item.fire)();
        delay = item.delay;
    }
    return delay;
}

// Without the check a second firing would overwrite the pointer to the first label and leave that
// one blinking on screen. If the label cannot be made, the score is doubled all the same.
void GameSession::fireDoubleScore() {
    // Firing again while in force keeps the label on screen and starts the 20 seconds afresh.
    if (!isDoubleScore) {
        doubleScoreLabel = engine::LabelBMFont::create("SCORE x2", "scorex2.fnt");
        if (doubleScoreLabel != nullptr) {
            doubleScoreLabel->setPosition(kDoubleScoreLabelPlace);
            doubleScoreLabel->setScale(1.2f);
            board_.uiLayer().addChild(doubleScoreLabel, zInterfaceMark);
            doubleScoreLabel->setVisible(false);
            doubleScoreLabel->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.2), engine::CallFuncN::create([](engine::Node* label) {
                     // The endless blink starts as an action of its own, since a sequence needs
                     // steps that end.
                     label->setVisible(true);
                     label->runAction(blinkingForEver());
                 })}));
        }
    }
    isDoubleScore = true;
    doubleScoreTime = 0;
    const engine::Vec2 place = placeOf(itemOfColour(JEWEL_RED));
    animateActiveItem(place);
    addDotWhenActiveItem(place, kDoubleScoreLabelPlace, 0.3f);
    CoreMultiplayer::sharedObject()->increaseAchievement(ACH_17, 1.0f);
}

// Only the flag and the clock are set here; runItemTimers ends the hint and takes its pictures
// away.
void GameSession::fireHint() {
    isHintActive = true;
    hintTime = 0;
    animateActiveItem(placeOf(itemOfColour(JEWEL_GREEN)));
    CoreMultiplayer::sharedObject()->increaseAchievement(ACH_18, 1.0f);
}

void GameSession::fireTransform() {
    animateActiveItem(placeOf(itemOfColour(JEWEL_YELLOW)));
    activateTransformItem();
    CoreMultiplayer::sharedObject()->increaseAchievement(ACH_19, 1.0f);
}

void GameSession::fireRemoveColor() {
    animateActiveItem(placeOf(itemOfColour(JEWEL_AQUA)));
    removeJewelsBySupportItem();
    CoreMultiplayer::sharedObject()->increaseAchievement(ACH_20, 1.0f);
}

void GameSession::activateTransformItem() {
    const engine::Vec2 from = placeOf(itemOfColour(JEWEL_YELLOW));
    // The cells are picked once, before the first jewel is touched, so no jewel is chosen twice.
    for (const Cell cell : board_.pickJewels(kTransformCount, PlayBoard::JewelPick::PlainOnly)) {
        // The dot lands after 0.15 s, just after the jewel's own wait of 0.1 s has ended and its
        // blinking has begun.
        addDotWhenActiveItem(from, cellCentre(cell), kJewelDotTime);
        board_.transformJewel(cell);
    }
}

void GameSession::removeJewelsBySupportItem() {
    const engine::Vec2 from = placeOf(itemOfColour(JEWEL_AQUA));
    // Special jewels can be picked too, and each goes off with its own blast.
    for (const Cell cell : board_.pickJewels(kRemoveCount, PlayBoard::JewelPick::Any)) {
        addDotWhenActiveItem(from, cellCentre(cell), kJewelDotTime);
        board_.removeJewel(cell, kRemovedJewelPoints);
    }
}

void GameSession::animateActiveItem(engine::Vec2 point) {
    engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName("item_active1.png");
    if (burst == nullptr) return;
    burst->setPosition(point);
    board_.uiLayer().addChild(burst, zEffect);
    std::vector<std::string> frames;
    // The sprite starts on frame 1, so the animation adds frames 2 to 13: 12 frames of 0.04 s,
    // about 0.48 s before the burst removes itself.
    for (int i = 2; i <= 13; ++i) frames.push_back("item_active" + std::to_string(i) + ".png");
    burst->runAction(engine::Sequence::create(
        {engine::Animate::create(engine::Animation::createWithFrameNames(frames, 0.04f)), removal()}));
}

// The dot flies for the given duration, blinks once for 0.05 s and removes itself, so one sent to
// a jewel lives about 0.2 s.
void GameSession::addDotWhenActiveItem(engine::Vec2 from, engine::Vec2 to, float duration) {
    engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName("dot.png");
    if (dot == nullptr) return;
    dot->setPosition(from);
    dot->setScale(1.6f);
    board_.uiLayer().addChild(dot, zEffect);
    dot->runAction(engine::Sequence::create(
        {engine::MoveTo::create(duration, to), engine::Blink::create(0.05, 1), removal()}));
}

// Each clock advances only while its item is in force. Firing again sets it back to 0, so an item
// refired after 15 seconds lasts 35 in all.
void GameSession::runItemTimers(float dt) {
    if (isDoubleScore) {
        doubleScoreTime += dt;
        if (hasReached(doubleScoreTime, kTimedItemSeconds)) {
            doubleScoreTime = 0;
            isDoubleScore = false;
            if (doubleScoreLabel != nullptr) doubleScoreLabel->removeFromParentAndCleanup(true);
            // The label may be destroyed once it leaves its parent, so the pointer must not
            // outlive it; the next firing makes a new one.
            doubleScoreLabel = nullptr;
        }
    }
    if (isHintActive) {
        hintTime += dt;
        if (hasReached(hintTime, kTimedItemSeconds)) {
            hintTime = 0;
            isHintActive = false;
            board_.removeHints();
        }
    }
}
