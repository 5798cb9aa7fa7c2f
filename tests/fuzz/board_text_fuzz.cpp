// Board text: tokens, and eight rows of them; what parses must print back to the same board.

#include <string>
#include <vector>

#include "board/model/BoardText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start <= text.size() && rows.size() < 9) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& row : rows) (void)parseBoardToken(row);
    const ParsedBoard parsed = parseBoardRows(rows);
    if (parsed.cells) {
        const ParsedBoard again = parseBoardRows(printBoardRows(*parsed.cells));
        if (!again.cells || *again.cells != *parsed.cells) __builtin_trap();
    }
    return 0;
}
