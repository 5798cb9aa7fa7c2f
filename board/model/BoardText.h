#pragma once
// Board text: the launcher's and the tests' way of writing a board. A cell is one token: a colour
// letter (R G A Y V W B D), optionally followed by a mark (h row thunder, v column thunder, b bomb);
// M is the multicolour jewel and . an empty cell. Tokens of a row are separated by spaces.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/BoardModel.h"

struct ParsedBoard {
    std::optional<BoardCells> cells;  // set when the text was good
    std::string error;                // otherwise what is wrong with it, naming the row and the token
};

// Nothing for a token that is not a board cell.
[[nodiscard]] std::optional<BoardCell> parseBoardToken(std::string_view token);
// The token of a jewel; "?" for a combination that never occurs on a board.
[[nodiscard]] std::string boardToken(JEWEL_TYPE type, JEWEL_SPECIAL_TYPE special);
[[nodiscard]] std::string boardToken(const BoardCell& cell);

// Eight rows of eight tokens, row 0 (the bottom) first.
[[nodiscard]] ParsedBoard parseBoardRows(const std::vector<std::string>& rowsBottomFirst);
// The same eight rows, as a state dump prints them.
[[nodiscard]] std::vector<std::string> printBoardRows(const BoardCells& cells);
