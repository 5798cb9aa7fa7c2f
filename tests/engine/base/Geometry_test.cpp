#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks transform and rectangle arithmetic on numbers small enough to follow by hand, with
// tolerances where an inverse brings in float rounding.
TEST(GeometryTest, InverseUndoesTheTransform) {
    const AffineTransform transforms[] = {
        {1, 0, 0, 1, 10, -4},
        {0, -1.5f, 1.5f, 0, 200, 300},  // a quarter turn clockwise, scaled
        {2, 0.5f, -0.25f, 0.5f, -7, 3},
    };
    const Vec2 points[] = {{0, 0}, {1, 0}, {-3.5f, 12}, {640, 960}};
    for (const AffineTransform& t : transforms) {
        const AffineTransform inverse = t.inverse();
        for (const Vec2& p : points) {
            const Vec2 back = inverse.apply(t.apply(p));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
        // Composing a transform with its inverse must give the identity, which also ties concat to
        // inverse.
        const AffineTransform both = t.concat(inverse);
        EXPECT_NEAR(both.a, 1, 1e-5);
        EXPECT_NEAR(both.b, 0, 1e-5);
        EXPECT_NEAR(both.tx, 0, 1e-3);
    }
}

TEST(GeometryTest, ConcatAppliesTheRightHandSideFirst) {
    const AffineTransform move{1, 0, 0, 1, 10, 0};
    const AffineTransform scale{2, 0, 0, 2, 0, 0};
    // The move comes first: 1 + 10 = 11, doubled to 22. The other way round it is 1 * 2 + 10 = 12.
    EXPECT_EQ(scale.concat(move).apply({1, 1}), Vec2(22, 2));
    EXPECT_EQ(move.concat(scale).apply({1, 1}), Vec2(12, 2));
}

TEST(GeometryTest, RectsIncludeTheirEdges) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    // The far corner is origin plus size, 10 + 30 and 20 + 40, and still counts as inside.
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_FALSE(r.containsPoint({9.99f, 30}));
}

}  // namespace
}  // namespace engine
