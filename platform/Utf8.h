#pragma once
// UTF-8 <-> UTF-16 for texts that cross into Java. The JVM's own "UTF" functions use modified UTF-8
// (NUL as two bytes, characters beyond U+FFFF as two three-byte halves), so the bridge converts
// through UTF-16 itself: game texts stay standard UTF-8 both ways, and a malformed byte becomes
// U+FFFD instead of reaching the JVM.

#include <string>
#include <string_view>

namespace utf8 {

[[nodiscard]] std::u16string toUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
[[nodiscard]] std::string fromUtf16(std::u16string_view text);
// The text with every malformed sequence replaced by U+FFFD.
[[nodiscard]] std::string sanitized(std::string_view text);

}  // namespace utf8
