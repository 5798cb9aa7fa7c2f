// Touches into swaps: a tap selects a jewel, a tap on a neighbour of the selection or a drag of 50
// pixels from where the touch began swaps, and when the swap's animation ends it either stands and
// its lines are resolved, or the two jewels go back.

#include <cmath>

#include "board/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kDragDistance = 50;

}  // namespace

void GameScene::onTouchesBegan(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const engine::Touch& touch = touches.front();

    // Outside play the session takes the touch (after a completed level, the tap to continue).
    if (!session_.onTouchBegan() || isBusy) return;

    touchBeganLocation = touch.location;

    Jewel* touched = nullptr;
    for (int row = 0; row < kBoardSize && touched == nullptr; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            Jewel* jewel = board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (jewel != nullptr && jewel->containsTouch(touch)) {
                touched = jewel;
                break;
            }
        }
    }
    if (touched == nullptr) return;

    if (selectedJewel != nullptr && isNeighbour(touched, selectedJewel)) {
        targetJewel = touched;
        startSwap();
        return;
    }
    selectedJewel = touched;
    showSelectedSquare(touched->getPosition());
}

void GameScene::onTouchesMoved(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    if (selectedJewel == nullptr || isBusy || !session_.mayTouchBoard()) return;

    const engine::Vec2 at = touches.front().location;
    // Whole pixels, cut towards zero, before the sign is dropped: a drag of 50.7 pixels counts as 50.
    // Kept in float, so that no distance is too far to measure; a distance that is no number is no drag.
    const float dx = std::fabs(std::trunc(at.x - touchBeganLocation.x));
    const float dy = std::fabs(std::trunc(at.y - touchBeganLocation.y));
    const bool horizontal = dx > dy;
    if (!((horizontal ? dx : dy) >= kDragDistance)) return;

    int row = selectedJewel->row;
    int col = selectedJewel->col;
    if (horizontal) {
        col += at.x > touchBeganLocation.x ? 1 : -1;
    } else {
        row += at.y > touchBeganLocation.y ? 1 : -1;
    }
    if (!isInsideBoard({row, col})) return;
    Jewel* target = jewelAt({row, col});
    if (target == nullptr) return;
    targetJewel = target;
    startSwap();
}

void GameScene::onTouchesEnded(const std::vector<engine::Touch>& touches) { (void)touches; }

bool GameScene::isNeighbour(const Jewel* a, const Jewel* b) const {
    return areNeighbours(a->cell(), b->cell());
}

void GameScene::showSelectedSquare(engine::Vec2 point) {
    if (selectedSquare == nullptr) return;
    selectedSquare->setPosition(point);
    selectedSquare->stopAllActions();
    selectedSquare->setScale(1.0f);
    selectedSquare->setVisible(true);
    selectedSquare->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.2, 0.9f), engine::ScaleTo::create(0.2, 1.0f)})));
}

void GameScene::startSwap() {
    isBusy = true;
    if (selectedSquare != nullptr) selectedSquare->setVisible(false);
    swapJewels(selectedJewel, targetJewel, kSwapTime);
    runAction(engine::Sequence::create({engine::DelayTime::create(kSwapTime),
                                        engine::CallFunc::create(this, &GameScene::onJewelsSwapCompleted)}));
}

void GameScene::swapJewels(Jewel* a, Jewel* b, float duration) {
    const engine::Vec2 pa = a->getPosition();
    const engine::Vec2 pb = b->getPosition();
    const int rowA = a->row;
    const int colA = a->col;
    const int rowB = b->row;
    const int colB = b->col;

    a->row = rowB;
    a->col = colB;
    b->row = rowA;
    b->col = colA;
    a->x = pb.x;
    a->y = pb.y;
    b->x = pa.x;
    b->y = pa.y;

    const double moveTime = static_cast<double>(duration) - 0.02;
    a->runAction(engine::MoveTo::create(moveTime, pb));
    b->runAction(engine::MoveTo::create(moveTime, pa));

    board[static_cast<std::size_t>(rowA)][static_cast<std::size_t>(colA)] = b;
    board[static_cast<std::size_t>(rowB)][static_cast<std::size_t>(colB)] = a;
}

void GameScene::onJewelsSwapCompleted() {
    // Held for the whole resolution: the first jewel's lines or blasts may take the second from the board.
    const engine::RefPtr<Jewel> first(selectedJewel);
    const engine::RefPtr<Jewel> second(targetJewel);
    if (!first || !second) {
        selectedJewel = nullptr;
        targetJewel = nullptr;
        onProcessingCompleted();
        return;
    }

    comboCount = 0;
    moveScore = 0;

    if (!checkMatches(first.get(), second.get())) {
        swapJewels(first.get(), second.get(), kSwapTime);
        runAction(
            engine::Sequence::create({engine::DelayTime::create(kSwapBackWait),
                                      engine::CallFunc::create(this, &GameScene::onProcessingCompleted)}));
    } else {
        resolveStandingSwap(first.get(), second.get());
    }
    selectedJewel = nullptr;
    targetJewel = nullptr;
}

void GameScene::resolveStandingSwap(Jewel* first, Jewel* second) {
    removeHints();
    float delay = kNormalMatchWait;
    if (checkSpecialMatches(first, second)) {
        delay = processingForSpecialMatched(first, second);
    } else {
        JEWEL_TYPE colourA = JEWEL_MULTICOLOR;
        JEWEL_TYPE colourB = JEWEL_MULTICOLOR;
        if (checkMatchByJewel(first)) {
            colourA = first->type;
            processingForNormalMatched(first);
        }
        // Tested on the board as the first resolution left it, and only while still on it: a jewel
        // already taken by the first jewel's lines or blasts is neither resolved nor counted again.
        if (isOnBoard(second) && checkMatchByJewel(second)) {
            colourB = second->type;
            processingForNormalMatched(second);
        }
        session_.onSwapLinedUp(colourA, colourB);
    }
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create(this, &GameScene::fixJewelsBoard)}));
}
