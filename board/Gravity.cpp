// After a move's jewels are gone: the jewels above each hole fall, new ones drop in from above the
// screen, and the board is scanned again; every scan that finds lines is one more cascade step. When a
// refill leaves no line the board has settled: the move is praised, the rules of the mode and the
// support items get their turn, and the board goes back to the player.
//
// Each link schedules the next as a delay and a call-back on the scene, the delay matching the
// animations it has just started. The scan of a cascade step (checkMatchesOnBoard) resolves every line
// it meets and counts the step once.

#include <algorithm>
#include <cstdlib>

#include "app/Globals.h"
#include "board/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "platform/CoreMultiplayer.h"
#include "platform/NativeUtils.h"

namespace {

// The praise a move earns, by its cascade steps or its points; null for none.
const char* praisePicture(int comboCount, int moveScore) {
    if (comboCount > 9 || moveScore >= 1200) return "amazing.png";
    if (comboCount > 7 || moveScore >= 1000) return "awesome.png";
    if (comboCount > 5 || moveScore >= 800) return "fantastic.png";
    if (comboCount > 3 || moveScore >= 600) return "excellent.png";
    if (comboCount > 2 || moveScore >= 450) return "great.png";
    return nullptr;
}

// The fall ends 8 pixels below the cell and bounces back through 8 above it.
engine::Sequence* landingMoves(double fallTime, const Jewel& jewel) {
    return engine::Sequence::create({engine::MoveTo::create(fallTime, {jewel.x, jewel.y - kBounce}),
                                     engine::MoveTo::create(kBounceTime, {jewel.x, jewel.y + kBounce}),
                                     engine::MoveTo::create(kBounceTime, {jewel.x, jewel.y})});
}

}  // namespace

void GameScene::fixJewelsBoard() {
    const float fallTime = shiftJewelsBoard();
    const float dropTime = fillJewelsBoard();
    runAction(
        engine::Sequence::create({engine::DelayTime::create(std::max(fallTime, dropTime)),
                                  engine::CallFunc::create(this, &GameScene::checkBoardAfterFillCompleted)}));
}

float GameScene::shiftJewelsBoard() {
    int largestGap = 0;
    for (int col = 0; col < kBoardSize; ++col) {
        int gap = 0;
        for (int row = 0; row < kBoardSize; ++row) {
            Jewel* jewel = board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (jewel == nullptr) {
                ++gap;
            } else if (gap > 0) {
                shiftJewel(jewel, gap);
            }
        }
        largestGap = std::max(largestGap, gap);
    }
    return static_cast<float>(largestGap * kFallPerRow + kFallsOver);
}

void GameScene::shiftJewel(Jewel* jewel, int rows) {
    if (jewel == nullptr || rows <= 0) return;
    board[static_cast<std::size_t>(jewel->row)][static_cast<std::size_t>(jewel->col)] = nullptr;
    jewel->row -= rows;
    board[static_cast<std::size_t>(jewel->row)][static_cast<std::size_t>(jewel->col)] = jewel;
    jewel->calcPosition();
    jewel->runAction(landingMoves(rows * kFallPerRow + kFallTime, *jewel));
}

float GameScene::fillJewelsBoard() {
    double longest = 0;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            Jewel*& cell = board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (cell != nullptr) continue;
            const auto colour = static_cast<JEWEL_TYPE>(lrand48() % session_.numColors);
            Jewel* jewel = Jewel::initJewel(colour, SPECIAL_NONE, row, col);
            if (jewel == nullptr) continue;
            cell = jewel;
            boardLayer->addChild(jewel, zJewel);
            jewel->setPosition(jewel->x, static_cast<float>(row * kCellSize + kDropStartY));
            jewel->runAction(landingMoves(kRefillFallTime + row * kRefillRowDelay, *jewel));
            longest = std::max(longest, kRefillArrival + row * kRefillRowDelay);
        }
    }
    return static_cast<float>(longest);
}

bool GameScene::checkMatchesOnBoard() {
    bool found = false;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            // Read afresh: resolving an earlier line empties cells and may place a new special jewel.
            const engine::RefPtr<Jewel> jewel(jewelAt({row, col}));
            if (!jewel || !checkMatchByJewel(jewel.get())) continue;
            if (!found) {
                ++comboCount;
                found = true;
            }
            processingForNormalMatched(jewel.get());
        }
    }
    return found;
}

void GameScene::checkBoardAfterFillCompleted() {
    if (checkMatchesOnBoard()) {
        runAction(engine::Sequence::create({engine::DelayTime::create(kCascadeDelay),
                                            engine::CallFunc::create(this, &GameScene::fixJewelsBoard)}));
        return;
    }

    // The board has settled: the move is judged, then the session says what comes next.
    judgeMove();
    comboCount = 0;
    moveScore = 0;

    const SettleAnswer next = session_.onBoardSettled();
    switch (next.step) {
        case SettleStep::Continue:
            runAfter(next.wait, [this] { onProcessingCompleted(); });
            break;
        case SettleStep::Refill:
            runAfter(next.wait, [this] { fixJewelsBoard(); });
            break;
        case SettleStep::Shuffle:
            // The support items that fired in this settle play out before the jewels are gathered up.
            if (next.wait > 0) {
                runAfter(next.wait, [this] { shuffleJewelsBoard(); });
            } else {
                shuffleJewelsBoard();
            }
            break;
        case SettleStep::LevelUp:
        case SettleStep::GameOver:
            break;  // the board stays busy: the game has moved on
    }
}

void GameScene::judgeMove() {
    CoreMultiplayer* services = CoreMultiplayer::sharedObject();
    if (moveScore >= 3000) {
        services->unlockAchievement(ACH_11);
    } else if (moveScore >= 2000) {
        services->unlockAchievement(ACH_10);
    } else if (moveScore >= 1000) {
        services->unlockAchievement(ACH_09);
    }
    if (comboCount > 4) {
        services->unlockAchievement(ACH_13);
    } else if (comboCount > 2) {
        services->unlockAchievement(ACH_12);
    }

    if (const char* picture = praisePicture(comboCount, moveScore)) {
        if (engine::Sprite* praise = engine::Sprite::createWithSpriteFrameName(picture)) {
            praise->setPosition(kNoticeX, kNoticeY);
            boardLayer->addChild(praise, zNotice);
            praise->runAction(
                engine::Sequence::create({engine::DelayTime::create(0.1), engine::ScaleTo::create(0.15, 1.2f),
                                          engine::MoveBy::create(0.5, {0, 30}), engine::FadeOut::create(0.3),
                                          engine::CallFuncN::create(this, &GameScene::onClearSprite)}));
        }
        if (isSoundOn) NativeUtils::playEffect("combo");
    }
}

void GameScene::onProcessingCompleted() { isBusy = false; }
