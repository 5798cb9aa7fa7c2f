#pragma once
// Colours as the drawing code uses them: straight (not premultiplied) components from 0 to 1.

#include <algorithm>
#include <cstdint>

namespace assetgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Color hex(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    [[nodiscard]] constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // t = 0 gives this colour, t = 1 gives other.
    [[nodiscard]] constexpr Color mix(const Color& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    [[nodiscard]] constexpr Color lighter(double t) const { return mix({1, 1, 1, a}, t); }
    [[nodiscard]] constexpr Color darker(double t) const { return mix({0, 0, 0, a}, t); }
};

}  // namespace assetgen
