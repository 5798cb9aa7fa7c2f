/*
 * Turns text into numbers and tokens, giving nullopt for a token that is not wholly a number.
 */
#include "launcher/TextParsing.h"

#include <charconv>
#include <cmath>

namespace launcher {

std::optional<long long> parseInteger(std::string_view text) {
    // std::from_chars does not accept a leading plus, so it is taken off here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12x" stops short of the end and a value beyond long long sets ec; both give nullopt.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const char* end = text.data() + text.size();
    // The fixed format takes no exponent: "1e3" stops after the 1 and is refused.
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::vector<std::string> splitTokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave start equal to i, so no empty token is added.
        if (i > start) tokens.emplace_back(line.substr(start, i - start));
    }
    return tokens;
}

}  // namespace launcher
