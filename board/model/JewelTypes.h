#pragma once
// What a jewel is: its colour and what it does when it is destroyed. Both are stored as 32-bit ints.

#include <cstdint>

enum JEWEL_TYPE : std::int32_t {
    JEWEL_RED = 0,
    JEWEL_GREEN = 1,
    JEWEL_AQUA = 2,
    JEWEL_YELLOW = 3,
    JEWEL_VIOLET = 4,
    JEWEL_WHITE = 5,
    JEWEL_BLUE = 6,
    JEWEL_DARK_YELLOW = 7,
    // Only with SPECIAL_COLOR; matches no colour in line detection.
    JEWEL_MULTICOLOR = 8,
};

enum JEWEL_SPECIAL_TYPE : std::int32_t {
    SPECIAL_NONE = 0,
    SPECIAL_THUNDER_ROW = 1,     // clears its row
    SPECIAL_THUNDER_COLUMN = 2,  // drawn turned by 90 degrees; clears its column
    SPECIAL_BOMB = 3,            // clears the 3 by 3 block around it
    SPECIAL_COLOR = 4,           // the multicolour jewel; clears every jewel of one colour
};
