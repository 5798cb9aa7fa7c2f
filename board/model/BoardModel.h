#pragma once
// The board as cells, without a scene: where a cell is, its neighbours, and the one rule of lines. A
// line is a run of jewels of one colour in a row or a column; thunders and bombs count by their colour
// and the multicolour jewel extends no line, so its own line is itself alone. Match detection, the
// deal, the built-in player and the move search all ask here.
//
// A Cell is a place on the board; a BoardCell is what a place holds.

#include <array>
#include <cstddef>
#include <optional>

#include "board/model/BoardConstants.h"
#include "board/model/JewelTypes.h"

struct BoardCell {
    bool empty = true;
    JEWEL_TYPE type = JEWEL_RED;
    JEWEL_SPECIAL_TYPE special = SPECIAL_NONE;
    bool operator==(const BoardCell&) const = default;
};

// Indexed [row][col], row 0 at the bottom.
using BoardCells = std::array<std::array<BoardCell, kBoardSize>, kBoardSize>;

// Row 0 at the bottom, column 0 at the left.
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

[[nodiscard]] constexpr bool isInsideBoard(Cell cell) {
    return cell.row >= 0 && cell.row < kBoardSize && cell.col >= 0 && cell.col < kBoardSize;
}

// The cell must be inside the board.
[[nodiscard]] inline const BoardCell& cellAt(const BoardCells& cells, Cell cell) {
    return cells[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
}
[[nodiscard]] inline BoardCell& cellAt(BoardCells& cells, Cell cell) {
    return cells[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)];
}

// The four neighbours of a cell, in the order the move search tries them.
enum class Direction { Left, Right, Up, Down };
inline constexpr std::array<Direction, 4> kDirections = {Direction::Left, Direction::Right, Direction::Up,
                                                         Direction::Down};

// `steps` cells away in `direction`; the result may lie outside the board.
[[nodiscard]] constexpr Cell stepFrom(Cell cell, Direction direction, int steps = 1) {
    switch (direction) {
        case Direction::Left:
            return {cell.row, cell.col - steps};
        case Direction::Right:
            return {cell.row, cell.col + steps};
        case Direction::Up:
            return {cell.row + steps, cell.col};
        case Direction::Down:
            return {cell.row - steps, cell.col};
    }
    return cell;
}

// The neighbour in `direction`, or nothing at the board's edge.
[[nodiscard]] constexpr std::optional<Cell> neighbour(Cell cell, Direction direction) {
    const Cell next = stepFrom(cell, direction);
    if (!isInsideBoard(next)) return std::nullopt;
    return next;
}

// Two cells side by side in a row or a column.
[[nodiscard]] constexpr bool areNeighbours(Cell a, Cell b) {
    const int rows = a.row > b.row ? a.row - b.row : b.row - a.row;
    const int cols = a.col > b.col ? a.col - b.col : b.col - a.col;
    return rows + cols == 1;
}

// A line along a row (horizontal) or along a column (vertical).
enum class Axis { Row, Column };

// The shortest line that matches.
inline constexpr int kMatchLength = 3;

// The multicolour rule, once: `other` extends the line of `start` when it holds a jewel of start's
// colour that is not the multicolour jewel.
[[nodiscard]] constexpr bool extendsLine(const BoardCell& start, const BoardCell& other) {
    return !start.empty && !other.empty && other.type == start.type && other.special != SPECIAL_COLOR;
}

// The cells of one line, in the order its list is read.
class LineCells final {
public:
    void add(Cell cell) { cells_[size_++] = cell; }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] Cell operator[](std::size_t i) const { return cells_[i]; }
    [[nodiscard]] const Cell* begin() const { return cells_.data(); }
    [[nodiscard]] const Cell* end() const { return cells_.data() + size_; }

private:
    std::array<Cell, kBoardSize> cells_{};
    std::size_t size_ = 0;
};

// The line along `axis` through `at` of a jewel `start` standing there: `at` first, then the run
// towards column (row) 0, nearest first, then the run the other way, nearest first. What `at` itself
// holds is not read, so the line of a jewel about to be placed there can be asked too.
[[nodiscard]] LineCells lineThrough(const BoardCells& cells, Cell at, const BoardCell& start, Axis axis);
// The line of the jewel at `at`.
[[nodiscard]] LineCells lineThrough(const BoardCells& cells, Cell at, Axis axis);

// The jewel `start` at `at` stands in a line of three or more along its row or its column.
[[nodiscard]] bool standsInLine(const BoardCells& cells, Cell at, const BoardCell& start);
// The jewel at `at` does; an empty cell never does.
[[nodiscard]] bool standsInLine(const BoardCells& cells, Cell at);
