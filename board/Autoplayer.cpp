#include "board/Autoplayer.h"

Cell autoplayTap(Cell first, Cell second, std::optional<Cell> selected) {
    if (!selected) return first;
    const Cell current = *selected;
    if (current == first) return second;
    if (current == second || !areNeighbours(current, first)) return first;
    if (!areNeighbours(current, second)) return second;
    // Next to both: move the selection two cells away first.
    return {current.row >= 2 ? current.row - 2 : current.row + 2, current.col};
}
