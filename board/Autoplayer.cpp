#include "board/Autoplayer.h"

#include <utility>

namespace {

bool sameColour(const BoardCell& a, const BoardCell& b) { return !a.empty && !b.empty && a.type == b.type; }

// The run of the cell's colour through (row, col) along one direction, the cell included.
int runLength(const BoardCells& cells, int row, int col, int dRow, int dCol) {
    const BoardCell& start = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    int length = 1;
    for (int sign : {-1, 1}) {
        for (int r = row + sign * dRow, c = col + sign * dCol;
             r >= 0 && r < kBoardSize && c >= 0 && c < kBoardSize; r += sign * dRow, c += sign * dCol) {
            if (!sameColour(start, cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])) break;
            ++length;
        }
    }
    return length;
}

bool standsInLine(const BoardCells& cells, int row, int col) {
    const BoardCell& cell = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell.empty || cell.type == JEWEL_MULTICOLOR) return false;
    return runLength(cells, row, col, 0, 1) >= 3 || runLength(cells, row, col, 1, 0) >= 3;
}

}  // namespace

std::optional<BoardSwap> findLineMakingSwap(const BoardCells& cells) {
    BoardCells trial = cells;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            for (const auto& [dRow, dCol] : {std::pair{0, 1}, std::pair{1, 0}}) {
                const int row2 = row + dRow;
                const int col2 = col + dCol;
                if (row2 >= kBoardSize || col2 >= kBoardSize) continue;
                BoardCell& a = trial[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
                BoardCell& b = trial[static_cast<std::size_t>(row2)][static_cast<std::size_t>(col2)];
                if (a.empty || b.empty || a == b) continue;
                std::swap(a, b);
                const bool lines = standsInLine(trial, row, col) || standsInLine(trial, row2, col2);
                std::swap(a, b);
                if (lines) return BoardSwap{row, col, row2, col2};
            }
        }
    }
    return std::nullopt;
}
