/*
 * Measures a line by walking outwards from one cell, both ways along an axis, and judges a match
 * by the length reached.
 */
#include "board/model/BoardModel.h"

namespace {

// The two directions of an axis: towards column (row) 0 first.
constexpr std::array<Direction, 2> directionsOf(Axis axis) {
    return axis == Axis::Row ? std::array{Direction::Left, Direction::Right}
                             : std::array{Direction::Down, Direction::Up};
}

}  // namespace

LineCells lineThrough(const BoardCells& cells, Cell at, const BoardCell& start, Axis axis) {
    LineCells line;
    // Added unconditionally, so even an empty start gives size 1; with at inside the board, a full
    // row of 8 just fills LineCells.
    line.add(at);
    for (const Direction direction : directionsOf(axis)) {
        for (Cell next = stepFrom(at, direction); isInsideBoard(next); next = stepFrom(next, direction)) {
            // The first misfit ends this direction: red, red, blue, red from column 0 counts 2,
            // not 3.
            if (!extendsLine(start, cellAt(cells, next))) break;
            line.add(next);
        }
    }
    return line;
}

LineCells lineThrough(const BoardCells& cells, Cell at, Axis axis) {
    return lineThrough(cells, at, cellAt(cells, at), axis);
}

bool standsInLine(const BoardCells& cells, Cell at, const BoardCell& start) {
    constexpr auto kLine = static_cast<std::size_t>(kMatchLength);
    // Row and column lengths are never summed, so a corner of two and two is no match.
    return lineThrough(cells, at, start, Axis::Row).size() >= kLine ||
           lineThrough(cells, at, start, Axis::Column).size() >= kLine;
}

bool standsInLine(const BoardCells& cells, Cell at) { return standsInLine(cells, at, cellAt(cells, at)); }
