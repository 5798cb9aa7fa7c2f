// Texts on their way into and out of Java: standard UTF-8 both ways, malformed bytes replaced.

#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Test, ValidTextSurvivesTheRoundTripThroughUtf16) {
    // The samples cover sequences of one, two, three and four bytes. The last one gives its
    // length, 10, because a string built from the literal alone would end at the zero after "nul".
    const std::string texts[] = {"",
                                 "click",
                                 "na\xC3\xAFve",
                                 "\xE2\x82\xAC 5",
                                 "dice \xF0\x9F\x8E\xB2",
                                 std::string("nul\0inside", 10)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utf8::fromUtf16(utf8::toUtf16(text)), text);
        EXPECT_EQ(utf8::sanitized(text), text);
    }
    // A code point above U+FFFF takes two UTF-16 units. For U+1F3B2, subtracting 0x10000 leaves
    // 0xF3B2; its upper bits give 0xD83C and its low ten bits 0xDFB2.
    EXPECT_EQ(utf8::toUtf16("\xF0\x9F\x8E\xB2"), (std::u16string{0xD83C, 0xDFB2}));
}

TEST(Utf8Test, MalformedSequencesBecomeTheReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // A sequence cut short costs one replacement, and the byte that broke it is kept: "\xE2(x"
    // keeps its "(x". Bytes that can't begin a valid sequence are replaced one by one, so the
    // encoded surrogate gives three. The literal "a\x80" "b" is split because b would otherwise be
    // read as another hex digit.
    const Case cases[] = {
        {"stray continuation byte",
         "a\x80"
         "b",
         "a" + replacement + "b"},
        {"lead byte at the end", "ab\xC3", "ab" + replacement},
        {"lead byte without continuation", "\xE2(x", replacement + "(x"},
        {"overlong slash", "\xC0\xAF", replacement + replacement},
        {"encoded surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
        {"invalid lead byte", "\xFF", replacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::sanitized(c.input), c.expected);
        // The way through UTF-16 must repair the input exactly as sanitized() does.
        EXPECT_EQ(utf8::fromUtf16(utf8::toUtf16(c.input)), c.expected);
    }
}

TEST(Utf8Test, UnpairedSurrogatesFromJavaBecomeTheReplacementCharacter) {
    EXPECT_EQ(utf8::fromUtf16(std::u16string{u'a', 0xD800}), "a\xEF\xBF\xBD");
    EXPECT_EQ(utf8::fromUtf16(std::u16string{0xDC00, u'b'}),
              "\xEF\xBF\xBD"
              "b");
    // The first 0xD800 is followed by another high surrogate and is replaced alone. The second
    // must still pair with 0xDC00 and give U+10000.
    EXPECT_EQ(utf8::fromUtf16(std::u16string{0xD800, 0xD800, 0xDC00}), "\xEF\xBF\xBD\xF0\x90\x80\x80");
}

}  // namespace
