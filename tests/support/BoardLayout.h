#pragma once
// Test boards written as changes to a neutral board. The neutral board uses the seven colours other
// than red in a pattern where no two neighbours in a row or a column share a colour, and a jewel moved
// by one cell never lines up with its new neighbours; red jewels put on it line up only with each
// other. So a test writes just the jewels its case is about:
//
//     BoardLayout layout;
//     layout.row(0, 0, "R R G R");     // row 0, from column 0 rightwards
//     layout.column(2, 2, "R R");      // column 2, from row 2 upwards

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "board/model/BoardConstants.h"

namespace boardchain {

class BoardLayout final {
public:
    BoardLayout() {
        static constexpr const char* kColours[] = {"G", "A", "Y", "V", "W", "B", "D"};
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) cell(row, col) = kColours[(col + 2 * row) % 7];
        }
    }

    // Tokens of Board text, placed from (row, col) towards column 7.
    BoardLayout& row(int row, int col, const std::string& tokens) {
        for (const std::string& token : split(tokens)) cell(row, col++) = token;
        return *this;
    }
    // Tokens placed from (row, col) towards row 7.
    BoardLayout& column(int row, int col, const std::string& tokens) {
        for (const std::string& token : split(tokens)) cell(row++, col) = token;
        return *this;
    }
    BoardLayout& put(int row, int col, const std::string& token) {
        cell(row, col) = token;
        return *this;
    }
    // A multicolour jewel in the top right corner, which is always a move: for a test whose board
    // settles as in play, where a settle without a move shuffles or ends the game.
    BoardLayout& withSpareMove() { return put(kBoardSize - 1, kBoardSize - 1, "M"); }

    [[nodiscard]] std::vector<std::string> rowsBottomFirst() const {
        std::vector<std::string> rows;
        for (const auto& cells : cells_) {
            std::string text;
            for (const std::string& token : cells) text += (text.empty() ? "" : " ") + token;
            rows.push_back(text);
        }
        return rows;
    }

private:
    std::string& cell(int row, int col) {
        return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
    }
    static std::vector<std::string> split(const std::string& tokens) {
        std::vector<std::string> result;
        std::istringstream in(tokens);
        for (std::string token; in >> token;) result.push_back(token);
        return result;
    }

    std::array<std::array<std::string, kBoardSize>, kBoardSize> cells_;
};

}  // namespace boardchain
