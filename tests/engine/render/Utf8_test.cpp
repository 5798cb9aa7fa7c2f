/*
 * Checks that decodeUtf8 turns bytes into code points and gives one U+FFFD for each broken byte in
 * these cases.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    const struct {
        const char* text;
        std::vector<std::uint32_t> codePoints;
    } cases[] = {
        {"Ab1", {'A', 'b', '1'}},
        {"caf\xc3\xa9", {'c', 'a', 'f', 0xE9}},
        {"\xe2\x98\x83", {0x2603}},
        {"\xf0\x9f\x92\x8e", {0x1F48E}},
        {"\xc3", {0xFFFD}},                          // cut short
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},              // overlong
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"a\xffz", {'a', 0xFFFD, 'z'}},
    };
    // Worked by hand: c3 a9 is (3 << 6) + 0x29 = 0xE9, while ed a0 80 would be 0xD800, a
    // surrogate.
    for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.codePoints) << c.text;
}

}  // namespace
}  // namespace engine
