// Lines of one colour through a jewel, special pairs, and the board scan of a cascade step. The lists
// put the jewel first, then its side towards column (row) 0, nearest first, then the other side: the
// resolution of matches reads the order.

#include "board/GameScene.h"
#include "engine/base/RefPtr.h"

namespace {

constexpr int kLine = 3;

// Appends the like neighbours met walking from the jewel's cell by (dRow, dCol); a gap, another colour
// or a multicolour jewel ends the walk.
void appendRun(const BoardGrid<Jewel>& board, const Jewel& start, int dRow, int dCol,
               engine::RefArray& list) {
    for (int r = start.row + dRow, c = start.col + dCol; r >= 0 && r < kBoardSize && c >= 0 && c < kBoardSize;
         r += dRow, c += dCol) {
        Jewel* jewel = board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        if (jewel == nullptr || jewel->type != start.type || jewel->special == SPECIAL_COLOR) break;
        list.add(jewel);
    }
}

engine::RefArray* lineThrough(const BoardGrid<Jewel>& board, Jewel* jewel, int dRow, int dCol) {
    engine::RefArray* list = engine::RefArray::create();
    list->add(jewel);
    appendRun(board, *jewel, -dRow, -dCol, *list);
    appendRun(board, *jewel, dRow, dCol, *list);
    return list;
}

}  // namespace

engine::RefArray* GameScene::getSameNeighboursOnRow(Jewel* jewel) const {
    return lineThrough(board, jewel, 0, 1);
}

engine::RefArray* GameScene::getSameNeighboursOnCol(Jewel* jewel) const {
    return lineThrough(board, jewel, 1, 0);
}

bool GameScene::checkMatchByJewel(Jewel* jewel) const {
    const engine::RefArray* row = getSameNeighboursOnRow(jewel);
    const engine::RefArray* col = getSameNeighboursOnCol(jewel);
    return row->size() >= kLine || col->size() >= kLine;
}

bool GameScene::checkSpecialMatches(const Jewel* a, const Jewel* b) const {
    if (a->special == SPECIAL_COLOR || b->special == SPECIAL_COLOR) return true;
    return a->special != SPECIAL_NONE && b->special != SPECIAL_NONE;
}

bool GameScene::checkMatches(Jewel* a, Jewel* b) const {
    return checkSpecialMatches(a, b) || checkMatchByJewel(a) || checkMatchByJewel(b);
}

bool GameScene::checkMatchesOnBoard() {
    bool found = false;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            // Read afresh: resolving an earlier line empties cells and may place a new special jewel.
            const engine::RefPtr<Jewel> jewel(
                board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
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
