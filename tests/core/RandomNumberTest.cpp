#include "core/RandomNumber.hpp"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

TEST(RandomNumber, IntegersCoverTheWholeClosedRange)
{
    std::set<int> seen;
    for (int draw = 0; draw < 2000; ++draw) {
        seen.insert(dz::RandomNumber<int>(3, 5));
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(dz::RandomNumber<int>(7, 7), 7);
}

TEST(RandomNumber, FloatsDrawWholeNumbersBetweenTruncatedBounds)
{
    std::set<float> seen;
    for (int draw = 0; draw < 2000; ++draw) {
        const float value = dz::RandomNumber<float>(1.9F, 4.7F);
        EXPECT_EQ(value, std::trunc(value));
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<float>{1.0F, 2.0F, 3.0F, 4.0F}));
}

TEST(RandomNumber, BoundsInTheWrongOrderStillGiveTheRange)
{
    std::set<int> seen;
    for (int draw = 0; draw < 500; ++draw) {
        seen.insert(dz::RandomNumber<int>(2, 0));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

} // namespace
