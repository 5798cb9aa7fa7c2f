/*
 * Checks the text form of a board in both directions, from single tokens up to eight whole rows. A
 * token is a colour letter, optionally followed by h, v or b for a row thunder, a column thunder
 * or a bomb; the empty cell and the multicolour jewel are single characters. Parsing a token gives
 * an optional cell, while parsing rows gives either the cells or an error text. Most cases go
 * through the parser and the printer together, so a change to the notation has to be made in both.
 */
#include "board/model/BoardText.h"

#include <gtest/gtest.h>

namespace {

// All eight colours are read plain, but each suffix is tried on one colour only. A default
// BoardCell is the empty cell, and the first field of the others is their empty flag.
TEST(BoardText, EveryTokenReadsBackAsItsOwnCell) {
    const std::vector<std::pair<std::string, BoardCell>> cases = {
        {".", BoardCell{}},
        {"M", {false, JEWEL_MULTICOLOR, SPECIAL_COLOR}},
        {"R", {false, JEWEL_RED, SPECIAL_NONE}},
        {"G", {false, JEWEL_GREEN, SPECIAL_NONE}},
        {"A", {false, JEWEL_AQUA, SPECIAL_NONE}},
        {"Y", {false, JEWEL_YELLOW, SPECIAL_NONE}},
        {"V", {false, JEWEL_VIOLET, SPECIAL_NONE}},
        {"W", {false, JEWEL_WHITE, SPECIAL_NONE}},
        {"B", {false, JEWEL_BLUE, SPECIAL_NONE}},
        {"D", {false, JEWEL_DARK_YELLOW, SPECIAL_NONE}},
        {"Rh", {false, JEWEL_RED, SPECIAL_THUNDER_ROW}},
        {"Gv", {false, JEWEL_GREEN, SPECIAL_THUNDER_COLUMN}},
        {"Db", {false, JEWEL_DARK_YELLOW, SPECIAL_BOMB}},
    };
    for (const auto& [token, cell] : cases) {
        SCOPED_TRACE(token);
        const std::optional<BoardCell> parsed = parseBoardToken(token);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, cell);
        EXPECT_EQ(boardToken(cell), token);
    }
}

// Covers a missing, lower-case or unknown colour, an unknown or second suffix, a suffix with no
// colour, and a suffix on M, which takes none.
TEST(BoardText, MalformedTokensAreRefused) {
    for (const char* token : {"", "r", "X", "Rx", "RR", "Rhb", "Mh", "Mb", "..", "1", "h"}) {
        SCOPED_TRACE(token);
        EXPECT_FALSE(parseBoardToken(token).has_value());
    }
}

TEST(BoardText, CombinationsThatNeverOccurPrintAsUnknown) {
    EXPECT_EQ(boardToken(JEWEL_RED, SPECIAL_COLOR), "?");
    EXPECT_EQ(boardToken(JEWEL_MULTICOLOR, SPECIAL_NONE), "?");
    EXPECT_EQ(boardToken(static_cast<JEWEL_TYPE>(12), SPECIAL_NONE), "?");
}

// The first string is row 0, the bottom row, so cells[0][4] is the fifth token of the first
// string, Vb. The rows are spaced exactly as the printer spaces them, which lets the output be
// compared with the input.
TEST(BoardText, RowsParseBottomFirstAndPrintTheSame) {
    const std::vector<std::string> rows = {
        "R R Gh Y Vb M B D", "G G R R . A A W", "B B Y Y V V W W", "R G A Y V W B D",
        "D B W V Y A G R",   "R . R . R . R .", "M M M M M M M M", ". . . . . . . .",
    };
    const ParsedBoard parsed = parseBoardRows(rows);
    ASSERT_TRUE(parsed.cells.has_value()) << parsed.error;
    const BoardCells& cells = *parsed.cells;
    EXPECT_EQ(cells[0][2], (BoardCell{false, JEWEL_GREEN, SPECIAL_THUNDER_ROW}));
    EXPECT_EQ(cells[0][4], (BoardCell{false, JEWEL_VIOLET, SPECIAL_BOMB}));
    EXPECT_TRUE(cells[1][4].empty);
    EXPECT_EQ(cells[3][7], (BoardCell{false, JEWEL_DARK_YELLOW, SPECIAL_NONE}));
    EXPECT_TRUE(cells[7][0].empty);
    EXPECT_EQ(printBoardRows(cells), rows);
}

TEST(BoardText, ExtraSpacesBetweenTokensAreAccepted) {
    std::vector<std::string> rows(8, "R G A Y V W B D");
    rows[2] = "  R  G A Y V W B   D ";
    const ParsedBoard parsed = parseBoardRows(rows);
    ASSERT_TRUE(parsed.cells.has_value()) << parsed.error;
    EXPECT_EQ(printBoardRows(*parsed.cells)[2], "R G A Y V W B D");
}

// Each board has a single fault, so the expected message does not depend on which check runs
// first. Rows and columns are counted from 0 in the messages: Yq is the fourth token of its row
// and is reported at column 3.
TEST(BoardText, ABadBoardNamesWhereItIsWrong) {
    struct Case {
        std::vector<std::string> rows;
        std::string error;
    };
    const std::string good = "R G A Y V W B D";
    std::vector<Case> cases = {
        {std::vector<std::string>(7, good), "a board has 8 rows, not 7"},
        {std::vector<std::string>(9, good), "a board has 8 rows, not 9"},
    };
    std::vector<std::string> shortRow(8, good);
    shortRow[5] = "R G A Y V W B";
    cases.push_back({shortRow, "row 5 has 7 cells, not 8"});
    std::vector<std::string> longRow(8, good);
    longRow[0] = good + " R";
    cases.push_back({longRow, "row 0 has 9 cells, not 8"});
    std::vector<std::string> badToken(8, good);
    badToken[6] = "R G A Yq V W B D";
    cases.push_back({badToken, "row 6, column 3: 'Yq' is not a board cell"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const ParsedBoard parsed = parseBoardRows(c.rows);
        EXPECT_FALSE(parsed.cells.has_value());
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
