/*
 * Checks that scaledSteps scales and rounds each designed size, then carries on with the designed
 * sizes below the smallest scaled one.
 */
#include "ui/TextScale.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(TextScale, StepsStartAtTheScaledSizeAndStillReachTheDesignedSmallest)
{
    const std::vector<unsigned> designed{25, 22, 20, 18, 16, 14, 12};
    EXPECT_EQ(dz::scaledSteps(designed, 1.0F), designed);
    // 25 becomes 37.5, rounded up to 38; 12 becomes 18, so just 16, 14 and 12 follow.
    EXPECT_EQ(dz::scaledSteps(designed, 1.5F), (std::vector<unsigned>{38, 33, 30, 27, 24, 21, 18, 16, 14, 12}));
    EXPECT_EQ(dz::scaledSteps(designed, 1.25F), (std::vector<unsigned>{31, 28, 25, 23, 20, 18, 15, 14, 12}));
    // Sizes that round to the same whole size are taken once.
    EXPECT_EQ(dz::scaledSteps({21, 20}, 1.01F), (std::vector<unsigned>{21, 20}));
    EXPECT_EQ(dz::scaledSteps({11, 10}, 0.1F), (std::vector<unsigned>{1}));
}

} // namespace
