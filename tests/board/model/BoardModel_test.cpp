// The board model on boards written as Board text: the order of a line's cells, the multicolour rule,
// the line of a jewel about to be placed, and the neighbours at the board's edges.

#include "board/model/BoardModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/model/BoardText.h"

// Found by the test's messages through the argument's own (global) namespace.
std::ostream& operator<<(std::ostream& out, Cell cell) {
    return out << "(" << cell.row << "," << cell.col << ")";
}

namespace {

// Eight rows written top (row 7) first, as a script's set-board.
BoardCells board(const std::vector<std::string>& rowsTopFirst) {
    const ParsedBoard parsed = parseBoardRows({rowsTopFirst.rbegin(), rowsTopFirst.rend()});
    EXPECT_TRUE(parsed.cells.has_value()) << parsed.error;
    return parsed.cells.value_or(BoardCells{});
}

std::vector<Cell> cellsOf(const LineCells& line) { return {line.begin(), line.end()}; }

// No line anywhere; row 2 and column 4 are the ones the cases write into.
const std::vector<std::string> kQuiet = {
    "A Y V W B R G A", "G A Y V W B R G", "B R G A Y V W B", "W B R G A Y V W",
    "V W B R G A Y V", "Y V W B R G A Y", "R G A Y V W B R", "G A Y V W B R G",
};

BoardCells quietWith(int row, const std::string& rowText) {
    std::vector<std::string> rows = kQuiet;
    rows[static_cast<std::size_t>(7 - row)] = rowText;
    return board(rows);
}

struct LineCase {
    const char* name;
    std::string row2;  // row 2, column 0 first
    Cell at;
    std::vector<Cell> line;
};

TEST(BoardModel, ARowLineListsTheCellThenItsLeftThenItsRightNearestFirst) {
    const std::vector<LineCase> cases = {
        {"five reds from the middle", "G R R R R R G A", {2, 3}, {{2, 3}, {2, 2}, {2, 1}, {2, 4}, {2, 5}}},
        {"five reds from the left end", "G R R R R R G A", {2, 1}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},
        {"thunders and bombs by their colour", "G Rh Rb Rv G A Y V", {2, 1}, {{2, 1}, {2, 2}, {2, 3}}},
        {"stops at an empty cell", "G R . R R G A Y", {2, 3}, {{2, 3}, {2, 4}}},
        {"stops at the multicolour jewel", "R R M R R G A Y", {2, 3}, {{2, 3}, {2, 4}}},
        {"the multicolour jewel's line is itself", "R M M R R G A Y", {2, 1}, {{2, 1}}},
        {"at the board's right edge", "G A Y V W R R R", {2, 7}, {{2, 7}, {2, 6}, {2, 5}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cellsOf(lineThrough(quietWith(2, c.row2), c.at, Axis::Row)), c.line);
    }
}

TEST(BoardModel, AColumnLineGoesDownFirstThenUp) {
    std::vector<std::string> rows = kQuiet;
    for (int row = 1; row <= 4; ++row) rows[static_cast<std::size_t>(7 - row)][8] = 'D';  // column 4
    const BoardCells cells = board(rows);
    EXPECT_EQ(cellsOf(lineThrough(cells, {3, 4}, Axis::Column)),
              (std::vector<Cell>{{3, 4}, {2, 4}, {1, 4}, {4, 4}}));
    EXPECT_TRUE(standsInLine(cells, {1, 4}));
    EXPECT_FALSE(standsInLine(cells, {1, 3}));
}

TEST(BoardModel, ALineCanBeAskedForAJewelAboutToBePlaced) {
    // The deal asks before the cell holds anything: red between a red pair and one more red.
    const BoardCells cells = quietWith(2, "R R . R G A Y V");
    const BoardCell red{false, JEWEL_RED, SPECIAL_NONE};
    EXPECT_EQ(lineThrough(cells, {2, 2}, red, Axis::Row).size(), 4u);
    EXPECT_TRUE(standsInLine(cells, {2, 2}, red));
    EXPECT_FALSE(standsInLine(cells, {2, 2}, BoardCell{false, JEWEL_GREEN, SPECIAL_NONE}));
    EXPECT_FALSE(standsInLine(cells, {2, 2})) << "an empty cell stands in no line";
}

TEST(BoardModel, NeighboursStopAtTheBoardsEdges) {
    EXPECT_EQ(neighbour({0, 0}, Direction::Left), std::nullopt);
    EXPECT_EQ(neighbour({0, 0}, Direction::Down), std::nullopt);
    EXPECT_EQ(neighbour({0, 0}, Direction::Right), (Cell{0, 1}));
    EXPECT_EQ(neighbour({7, 7}, Direction::Up), std::nullopt);
    EXPECT_EQ(neighbour({7, 7}, Direction::Down), (Cell{6, 7}));
    EXPECT_EQ(stepFrom({3, 3}, Direction::Left, 2), (Cell{3, 1}));
    EXPECT_TRUE(areNeighbours({3, 3}, {4, 3}));
    EXPECT_FALSE(areNeighbours({3, 3}, {4, 4}));
    EXPECT_FALSE(areNeighbours({3, 3}, {3, 5}));
    EXPECT_FALSE(areNeighbours({3, 3}, {3, 3}));
}

}  // namespace
