#pragma once
// The launcher's built-in player. The swap it plays is the first the game's own move search finds
// (GameScene::findPossibleMatches, special pairs included), so the search's fixed order makes a game
// the same for the same seed; here is only which cell it taps, one a frame, to play that swap.

#include <optional>

#include "board/model/BoardModel.h"

// The cell to tap this frame to swap `first` with `second`, given the selection. A tap next to the
// selection swaps with it, so a selection next to the planned pair that is not part of it (a script's
// own tap) is moved away first, never swapped with the wrong jewel.
[[nodiscard]] Cell autoplayTap(Cell first, Cell second, std::optional<Cell> selected);
