// What the support items do to jewels, asked by the session (session/SupportItems.cpp), which decides
// when an item fires: picking jewels at random, turning plain jewels into thunders and bombs, and
// taking jewels away. A jewel that a blast takes while it blinks is not transformed or destroyed
// again when its blink ends (isOnBoard).

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/GameScene.h"
#include "engine/actions/Actions.h"

namespace {

constexpr double kItemWait = 0.1;
constexpr double kTransformBlinkTime = 0.5;
constexpr int kTransformBlinks = 3;
constexpr double kRemoveBlinkTime = 0.3;
constexpr int kRemoveBlinks = 2;

bool qualifies(const Jewel* jewel, PlayBoard::JewelPick pick) {
    if (jewel == nullptr) return false;
    if (pick == PlayBoard::JewelPick::Any) return true;
    return jewel->special == SPECIAL_NONE && jewel->type != JEWEL_MULTICOLOR;
}

}  // namespace

std::vector<Cell> GameScene::pickJewels(int count, JewelPick pick) {
    std::vector<Cell> qualifying;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            if (qualifies(jewelAt({row, col}), pick)) qualifying.push_back({row, col});
        }
    }
    if (static_cast<int>(qualifying.size()) < count) return qualifying;

    std::vector<Cell> picked;
    while (static_cast<int>(picked.size()) < count) {
        const Cell drawn{static_cast<int>(lrand48() % kBoardSize), static_cast<int>(lrand48() % kBoardSize)};
        if (!qualifies(jewelAt(drawn), pick)) continue;
        if (std::find(picked.begin(), picked.end(), drawn) == picked.end()) picked.push_back(drawn);
    }
    return picked;
}

void GameScene::transformJewel(Cell cell) {
    Jewel* jewel = jewelAt(cell);
    if (jewel == nullptr) return;
    jewel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kItemWait), engine::Blink::create(kTransformBlinkTime, kTransformBlinks),
         engine::CallFuncN::create(
             [this](engine::Node* node) { transformToSpecial(dynamic_cast<Jewel*>(node)); }, this)}));
}

void GameScene::transformToSpecial(Jewel* jewel) {
    if (!isOnBoard(jewel)) return;
    static constexpr JEWEL_SPECIAL_TYPE kKinds[] = {SPECIAL_THUNDER_ROW, SPECIAL_THUNDER_COLUMN,
                                                    SPECIAL_BOMB};
    replaceJewel(jewel, jewel->type, kKinds[lrand48() % 3]);
}

void GameScene::removeJewel(Cell cell, int points) {
    Jewel* jewel = jewelAt(cell);
    if (jewel == nullptr) return;
    jewel->setTag(points);
    jewel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kItemWait), engine::Blink::create(kRemoveBlinkTime, kRemoveBlinks),
         engine::CallFuncN::create([this](engine::Node* node) { destroyJewel(dynamic_cast<Jewel*>(node)); },
                                   this)}));
}
