// The search for possible moves, the hint pictures and the shuffle of a board without moves.
// Not in play yet: every board counts as having a move, so no hint is shown and nothing is shuffled.

#include "board/GameScene.h"

bool GameScene::checkCanMatch(Jewel* jewel) const {
    (void)jewel;
    return true;
}

bool GameScene::checkNoMoreMatch() const { return false; }

engine::RefArray* GameScene::getPossibleSwap(Jewel* jewel) const {
    (void)jewel;
    return engine::RefArray::create();
}

bool GameScene::isContainsSwapInfo(engine::RefArray* list, SwapInfo* info) const {
    for (engine::Ref* object : *list) {
        if (auto* other = dynamic_cast<SwapInfo*>(object); other && other->isSameSwap(*info)) return true;
    }
    return false;
}

engine::RefArray* GameScene::findPossibleMatches() const { return engine::RefArray::create(); }

void GameScene::showHints() { removeHints(); }

void GameScene::removeHints() {
    if (!hints) return;
    for (engine::Ref* object : *hints) {
        if (auto* picture = dynamic_cast<engine::Node*>(object)) picture->removeFromParentAndCleanup(true);
    }
    hints->clear();
}

void GameScene::shuffleJewelsBoard() {}

void GameScene::startShuffleBoard() {}

void GameScene::swap(Jewel* a, Jewel* b) {
    (void)a;
    (void)b;
}

void GameScene::onShuffleBoardCompleted() {}
