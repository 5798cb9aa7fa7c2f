#pragma once
// Strict number parsing for options and script lines: the whole token must be the number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

[[nodiscard]] std::optional<long long> parseInteger(std::string_view text);
// A finite decimal number ("nan" and "inf" are refused).
[[nodiscard]] std::optional<double> parseNumber(std::string_view text);
// Splits on spaces and tabs; no quoting.
[[nodiscard]] std::vector<std::string> splitTokens(std::string_view line);

}  // namespace launcher
