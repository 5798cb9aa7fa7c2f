// Questions about lines, asked of the board model (board/model/BoardModel.h) on the board as it is
// now: the lines of one colour through a jewel and whether it stands in one, and whether a swapped pair
// is a special combination. Nothing here changes the board; the cascade scan that resolves the lines it
// finds belongs to the cascade step (board/Gravity.cpp).
//
// The lists put the jewel first, then its side towards column (row) 0, nearest first, then the other
// side: the resolution of matches reads the order.

#include "board/GameScene.h"

engine::RefArray* GameScene::getSameNeighboursOnRow(Jewel* jewel) const { return lineOf(jewel, Axis::Row); }

engine::RefArray* GameScene::getSameNeighboursOnCol(Jewel* jewel) const {
    return lineOf(jewel, Axis::Column);
}

engine::RefArray* GameScene::lineOf(Jewel* jewel, Axis axis) const {
    engine::RefArray* list = engine::RefArray::create();
    list->add(jewel);
    const LineCells line = lineThrough(boardCells(), jewel->cell(), jewel->kind(), axis);
    for (std::size_t i = 1; i < line.size(); ++i) list->add(jewelAt(line[i]));
    return list;
}

bool GameScene::checkMatchByJewel(Jewel* jewel) const {
    return standsInLine(boardCells(), jewel->cell(), jewel->kind());
}

bool GameScene::checkSpecialMatches(const Jewel* a, const Jewel* b) const {
    if (a->special == SPECIAL_COLOR || b->special == SPECIAL_COLOR) return true;
    return a->special != SPECIAL_NONE && b->special != SPECIAL_NONE;
}

bool GameScene::checkMatches(Jewel* a, Jewel* b) const {
    return checkSpecialMatches(a, b) || checkMatchByJewel(a) || checkMatchByJewel(b);
}
