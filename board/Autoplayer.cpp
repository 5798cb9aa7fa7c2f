#include "board/Autoplayer.h"

#include <utility>

std::optional<BoardSwap> findLineMakingSwap(const BoardCells& cells) {
    BoardCells trial = cells;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            const Cell first{row, col};
            for (const Direction towards : {Direction::Right, Direction::Up}) {
                const std::optional<Cell> second = neighbour(first, towards);
                if (!second) continue;
                BoardCell& a = cellAt(trial, first);
                BoardCell& b = cellAt(trial, *second);
                if (a.empty || b.empty || a == b) continue;
                std::swap(a, b);
                const bool lines = standsInLine(trial, first) || standsInLine(trial, *second);
                std::swap(a, b);
                if (lines) return BoardSwap{row, col, second->row, second->col};
            }
        }
    }
    return std::nullopt;
}
