#pragma once
// Text to code points for laying out glyphs. Broken sequences become U+FFFD, one per bad byte.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

[[nodiscard]] std::vector<std::uint32_t> decodeUtf8(std::string_view text);

}  // namespace engine
