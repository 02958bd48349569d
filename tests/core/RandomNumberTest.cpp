/*
 * Checks that RandomNumber draws from the closed range between its two bounds, given in either
 * order, for whole and real types. The draws come from the shared RandomSource::game(), so
 * reseeding that source repeats them, and a test that reseeds it holds a Scope to put the old
 * sequence back.
 */
#include "core/RandomNumber.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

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

TEST(RandomNumber, RealNumbersSpreadOverTheWholeRangeBetweenTheBounds)
{
    float lowest = 10.F;
    float highest = 0.F;
    int fractional = 0;
    for (int draw = 0; draw < 2000; ++draw) {
        // The larger bound comes first on purpose; the draws must still lie from 1.9 to 4.7.
        const float value = dz::RandomNumber<float>(4.7F, 1.9F);
        EXPECT_GE(value, 1.9F);
        EXPECT_LE(value, 4.7F);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        fractional += value != std::trunc(value) ? 1 : 0;
    }
    // About 0.1 / 2.8, or 3.6 percent, of even draws fall below 2.0, some 70 of 2000, so a miss is
    // practically impossible.
    EXPECT_LT(lowest, 2.0F);
    EXPECT_GT(highest, 4.6F);
    EXPECT_GT(fractional, 1990);
    EXPECT_EQ(dz::RandomNumber<double>(2.5, 2.5), 2.5);
}

TEST(RandomNumber, TheSameSeedDrawsTheSameNumbers)
{
    auto draws = [] {
        std::vector<double> values;
        for (int draw = 0; draw < 20; ++draw) {
            // Mixing both types shows that they advance one common sequence; the int is widened to
            // double by the conditional.
            values.push_back(draw % 2 == 0 ? dz::RandomNumber<int>(0, 1000) : dz::RandomNumber<double>(0.0, 1.0));
        }
        return values;
    };
    const dz::RandomSource::Scope kept(dz::RandomSource::game());
    dz::RandomSource::game().reseed(99);
    const auto first = draws();
    dz::RandomSource::game().reseed(99);
    EXPECT_EQ(draws(), first);
    dz::RandomSource::game().reseed(100);
    EXPECT_NE(draws(), first);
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
