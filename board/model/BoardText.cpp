/*
 * Converts between rows of text tokens and board cells, in both directions. Reading splits a row
 * at whitespace, turns its tokens into cells and fills a local grid, which is handed over only
 * when the whole board was good; the first problem ends the parse with an error text. Printing
 * walks the grid in the same row order and joins the tokens with single spaces.
 */
#include "board/model/BoardText.h"

#include <sstream>

namespace {

// Both directions use this string, so its order must follow the enum values. The marks are instead
// spelled out in two switches, here and in boardToken, which must change together.
constexpr std::string_view kColourLetters = "RGAYVWBD";  // indexed by JEWEL_TYPE

std::optional<JEWEL_SPECIAL_TYPE> specialOfMark(char mark) {
    switch (mark) {
        case 'h':
            return SPECIAL_THUNDER_ROW;
        case 'v':
            return SPECIAL_THUNDER_COLUMN;
        case 'b':
            return SPECIAL_BOMB;
        default:
            return std::nullopt;
    }
}

std::vector<std::string> splitTokens(const std::string& row) {
    std::vector<std::string> tokens;
    std::istringstream in(row);
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

}  // namespace

std::optional<BoardCell> parseBoardToken(std::string_view token) {
    if (token == ".") return BoardCell{};
    if (token == "M") return BoardCell{false, JEWEL_MULTICOLOR, SPECIAL_COLOR};
    // The length is checked before token[0] is read, so an empty token is refused rather than
    // indexed.
    if (token.empty() || token.size() > 2) return std::nullopt;
    const std::size_t colour = kColourLetters.find(token[0]);
    if (colour == std::string_view::npos) return std::nullopt;
    // The letter's position is the colour: "Yb" finds Y at 3, which is JEWEL_YELLOW, and its mark
    // then sets SPECIAL_BOMB.
    BoardCell cell{false, static_cast<JEWEL_TYPE>(colour), SPECIAL_NONE};
    if (token.size() == 2) {
        const std::optional<JEWEL_SPECIAL_TYPE> special = specialOfMark(token[1]);
        if (!special) return std::nullopt;
        cell.special = *special;
    }
    return cell;
}

std::string boardToken(JEWEL_TYPE type, JEWEL_SPECIAL_TYPE special) {
    // SPECIAL_COLOR and JEWEL_MULTICOLOR are valid only as a pair. The opposite mismatch,
    // JEWEL_MULTICOLOR (8) with another special, fails the range check below. parseBoardToken
    // refuses "?", so such a cell cannot be read back.
    if (special == SPECIAL_COLOR) return type == JEWEL_MULTICOLOR ? "M" : "?";
    if (type < JEWEL_RED || type > JEWEL_DARK_YELLOW) return "?";
    std::string token(1, kColourLetters[static_cast<std::size_t>(type)]);
    switch (special) {
        case SPECIAL_NONE:
            break;
        case SPECIAL_THUNDER_ROW:
            token += 'h';
            break;
        case SPECIAL_THUNDER_COLUMN:
            token += 'v';
            break;
        case SPECIAL_BOMB:
            token += 'b';
            break;
        default:
            return "?";
    }
    return token;
}

std::string boardToken(const BoardCell& cell) {
    return cell.empty ? "." : boardToken(cell.type, cell.special);
}

ParsedBoard parseBoardRows(const std::vector<std::string>& rowsBottomFirst) {
    ParsedBoard result;
    // Must come before the loop, which indexes kBoardSize rows without looking at the size again.
    if (rowsBottomFirst.size() != static_cast<std::size_t>(kBoardSize)) {
        result.error = "a board has 8 rows, not " + std::to_string(rowsBottomFirst.size());
        return result;
    }
    BoardCells cells{};
    for (int row = 0; row < kBoardSize; ++row) {
        const std::vector<std::string> tokens = splitTokens(rowsBottomFirst[static_cast<std::size_t>(row)]);
        if (tokens.size() != static_cast<std::size_t>(kBoardSize)) {
            result.error =
                "row " + std::to_string(row) + " has " + std::to_string(tokens.size()) + " cells, not 8";
            return result;
        }
        for (int col = 0; col < kBoardSize; ++col) {
            const std::string& token = tokens[static_cast<std::size_t>(col)];
            const std::optional<BoardCell> cell = parseBoardToken(token);
            if (!cell) {
                // Row and column count from 0, and row 0 is the bottom one.
                result.error = "row " + std::to_string(row) + ", column " + std::to_string(col) + ": '" +
                               token + "' is not a board cell";
                return result;
            }
            cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = *cell;
        }
    }
    // Reached only when all cells parsed, so cells and error are never both set.
    result.cells = cells;
    return result;
}

std::vector<std::string> printBoardRows(const BoardCells& cells) {
    std::vector<std::string> rows;
    for (const auto& row : cells) {
        std::string text;
        for (const BoardCell& cell : row) {
            // A token has at least one character, so text is empty only before the first cell and
            // no row starts with a space.
            if (!text.empty()) text += ' ';
            text += boardToken(cell);
        }
        rows.push_back(text);
    }
    return rows;
}
