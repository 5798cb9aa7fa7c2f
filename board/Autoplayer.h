#pragma once
// The launcher's built-in player: which swap to play on a board at rest.

#include <optional>

#include "board/model/BoardText.h"

struct BoardSwap {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool operator==(const BoardSwap&) const = default;
};

// The first swap of two neighbouring jewels, in row-major order (each cell with its right, then its
// upper neighbour), after which one of them stands in a line of three or more of its colour. The
// multicolour jewel is in no colour's line (the board model's rule). Nothing when no such swap exists.
[[nodiscard]] std::optional<BoardSwap> findLineMakingSwap(const BoardCells& cells);
