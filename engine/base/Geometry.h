/*
 * Plain value types that compare member by member with exact float equality, so a caller can test
 * for a real change before acting. The transform holds a 2 by 2 matrix in a to d and a translation
 * in tx and ty; transforms are chained through concat, and points pass through apply.
 */
#pragma once
// Points, sizes, rectangles, colours and 2D affine transforms in design pixels (origin bottom left,
// y up).

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};
using Point = Vec2;

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    // Edges included.
    [[nodiscard]] constexpr bool containsPoint(Vec2 p) const {
        // A rectangle of zero size still contains its origin.
        return p.x >= origin.x && p.x <= origin.x + size.width && p.y >= origin.y &&
               p.y <= origin.y + size.height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // (this * other): apply `other` first, then this.
    [[nodiscard]] constexpr AffineTransform concat(const AffineTransform& o) const {
        // Moving by (10, 0) concat scaling by 2 takes (1, 1) to (2, 2), then to (12, 2); the other
        // order gives (22, 2).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Returns the identity when the determinant is zero, so the result alone cannot reveal a
    // failed inversion.
    [[nodiscard]] AffineTransform inverse() const;
};

}  // namespace engine
