#pragma once
// Sums and products of the game's stored and accumulated numbers (a saved score, level or progress,
// the points a game gathers) stop at the limits of int instead of wrapping. Stored values are used as
// read, however extreme; only the arithmetic on them is held in range.

#include <cmath>
#include <cstdint>
#include <limits>

namespace saturating_detail {

constexpr int clampToInt(std::int64_t value) {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(value < kMin ? kMin : value > kMax ? kMax : value);
}

}  // namespace saturating_detail

[[nodiscard]] constexpr int saturatingAdd(int a, int b) {
    return saturating_detail::clampToInt(std::int64_t{a} + b);
}

[[nodiscard]] constexpr int saturatingSub(int a, int b) {
    return saturating_detail::clampToInt(std::int64_t{a} - b);
}

[[nodiscard]] constexpr int saturatingMul(int a, int b) {
    return saturating_detail::clampToInt(std::int64_t{a} * b);
}

// A real number truncated towards zero, held within int (NaN gives 0): converting a value out of
// range would be undefined.
[[nodiscard]] inline int saturatingTrunc(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (value <= kMin) return std::numeric_limits<int>::min();
    if (value >= kMax) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
