// Sums and products of stored numbers stop at the limits of int; truncation of a real never leaves them.

#include "app/SaturatingInt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Checks that int arithmetic clamps at INT_MIN and INT_MAX where plain operators would overflow,
// which is undefined behaviour for signed integers. Results inside the range must come out
// unchanged.
TEST(SaturatingIntTest, SumsDifferencesAndProductsStopAtTheLimits) {
    struct Case {
        char op;
        int a, b, result;
    };
    // The sign of the true result picks the limit: 210 - INT_MIN is 2147483858 and stops at
    // INT_MAX, as does -10 * INT_MIN, while 25 * INT_MIN stops at INT_MIN.
    for (const Case& c : {
             Case{'+', 2147483647, 5, INT_MAX},
             Case{'+', 2147483000, 1000, INT_MAX},
             Case{'+', INT_MIN, -1, INT_MIN},
             Case{'+', -5, 3, -2},
             Case{'-', 210, INT_MIN, INT_MAX},
             Case{'-', INT_MIN, 1, INT_MIN},
             Case{'-', 210, 200, 10},
             Case{'*', 25, INT_MAX, INT_MAX},
             Case{'*', 25, INT_MIN, INT_MIN},
             Case{'*', -10, INT_MIN, INT_MAX},
             Case{'*', 2, 2000000, 4000000},
         }) {
        SCOPED_TRACE(testing::Message() << c.a << ' ' << c.op << ' ' << c.b);
        const int result = c.op == '+'   ? saturatingAdd(c.a, c.b)
                           : c.op == '-' ? saturatingSub(c.a, c.b)
                                         : saturatingMul(c.a, c.b);
        EXPECT_EQ(result, c.result);
    }
}

// Truncation drops the fraction, so -1.99 gives -1, not -2. NaN has no nearest limit and gives 0.
TEST(SaturatingIntTest, ARealIsTruncatedTowardsZeroWithinInt) {
    EXPECT_EQ(saturatingTrunc(1.99), 1);
    EXPECT_EQ(saturatingTrunc(-1.99), -1);
    EXPECT_EQ(saturatingTrunc(0.4166), 0);
    EXPECT_EQ(saturatingTrunc(1e12), INT_MAX);
    EXPECT_EQ(saturatingTrunc(-1e12), INT_MIN);
    EXPECT_EQ(saturatingTrunc(std::nan("")), 0);
}

}  // namespace
