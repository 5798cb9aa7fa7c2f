// Dealing the first board: 64 jewels with no line of three, dropped in row by row from above the
// screen, and in Arcade the cell backgrounds the player has to clear.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/ArcadeLayouts.h"
#include "board/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

void GameScene::initJewels() {
    board = {};
    const int numColors = session_.numColors;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            // Colours are drawn again until one makes no line. As up to two can be refused, the
            // loop needs numColors to be at least three to be sure of ending.
            int type = static_cast<int>(lrand48() % numColors);
            while (!isValidJewelType(type, row, col)) type = static_cast<int>(lrand48() % numColors);

            Jewel* jewel = Jewel::initJewel(static_cast<JEWEL_TYPE>(type), SPECIAL_NONE, row, col);
            if (jewel == nullptr) continue;
            board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = jewel;
            boardLayer->addChild(jewel, zJewel);

            // jewel->x and jewel->y stay the resting place; only the drawn position starts above
            // the board.
            jewel->setPosition(jewel->x, static_cast<float>(row * kCellSize + kDropStartY));
            // The row's delay lengthens the fall instead of postponing it: all jewels set off
            // together and higher rows land later.
            const float fall = static_cast<float>(row * kDealRowDelay + kDealFallTime);
            engine::Sequence* drop = nullptr;
            // Overshoots the resting place by kBounce, rises as far above it, then settles exactly
            // on it.
            engine::FiniteTimeAction* land = engine::MoveTo::create(fall, {jewel->x, jewel->y - kBounce});
            engine::FiniteTimeAction* rise =
                engine::MoveTo::create(kBounceTime, {jewel->x, jewel->y + kBounce});
            engine::FiniteTimeAction* settle = engine::MoveTo::create(kBounceTime, {jewel->x, jewel->y});
            // The top row falls longest and this is its last jewel, so one call-back here marks
            // the end of the whole deal.
            if (row == kBoardSize - 1 && col == kBoardSize - 1) {
                drop = engine::Sequence::create(
                    {land, rise, settle,
                     engine::CallFunc::create(this, &GameScene::onInitJewelsActionCompleted)});
            } else {
                drop = engine::Sequence::create({land, rise, settle});
            }
            jewel->runAction(drop);
        }
    }
}

// Tests the colour as if it already lay in the cell: with colour 3 at columns 0 and 1 of row 0,
// type 3 is refused at column 2.
bool GameScene::isValidJewelType(int type, int row, int col) const {
    // Only the cells to the left and below are dealt yet, so this refuses at most two colours.
    return !standsInLine(boardCells(), {row, col},
                         BoardCell{false, static_cast<JEWEL_TYPE>(type), SPECIAL_NONE});
}

void GameScene::onInitJewelsActionCompleted() {
    session_.onBoardDealt();
    scheduleUpdate();
    if (checkNoMoreMatch()) {
        // Set before the shuffle starts, so the board counts as busy from its first step.
        isBusy = true;
        shuffleJewelsBoard();
    }
}

void GameScene::initCellBgsForArcade() {
    cellBgs = {};
    hasCellBgs = true;
    // Level 1 takes layout 0; levels past the last layout keep using the last one, and anything
    // below 1 uses the first.
    const int layoutIndex = std::clamp(session_.level, 1, kArcadeLayoutCount) - 1;
    const auto& layout = ARCADE_CELL_BG_LAYOUT[static_cast<std::size_t>(layoutIndex)];
    std::size_t i = 0;
    for (int row = 0; row < kBoardSize; ++row) {
        // `i` advances in the loop header, so the `continue`s below cannot put it out of step; row
        // 2, column 3 reads entry 19.
        for (int col = 0; col < kBoardSize; ++col, ++i) {
            const int strength = layout[i];
            if (strength < 1 || strength > 3) continue;
            engine::Sprite* cell =
                engine::Sprite::createWithSpriteFrameName("cell_bg" + std::to_string(strength) + ".png");
            if (cell == nullptr) continue;
            cell->setPosition(cellX(col), cellY(row));
            boardLayer->addChild(cell, zCellBackground);
            // The tag carries the strength, the same number as in the picture's name.
            cell->setTag(strength);
            cellBgs[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = cell;
        }
    }
}
