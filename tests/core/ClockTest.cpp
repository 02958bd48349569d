#include "core/Clock.hpp"

#include <chrono>

#include <gtest/gtest.h>

namespace {

// Whether the time source moves on its own: real time passes within a few
// microseconds, manual time only when advanced.
bool timeMovesOnItsOwn()
{
    const sf::Time before = dz::timeSourceNow();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::microseconds(50)) {
    }
    return dz::timeSourceNow() != before;
}

TEST(ManualTime, StandsStillUntilAdvancedAndRealTimeComesBackAfterIt)
{
    ASSERT_TRUE(timeMovesOnItsOwn());
    {
        dz::ManualTime time;
        const dz::Clock clock;
        EXPECT_FALSE(timeMovesOnItsOwn());
        time.advance(sf::milliseconds(250));
        EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(250));
    }
    EXPECT_TRUE(timeMovesOnItsOwn());
}

// A simulation that keeps its own manual time may run inside a test that
// keeps one too: when the inner one ends, the outer one's time still stands
// still, and goes on from where the inner one left it.
TEST(ManualTime, AnInnerManualTimeLeavesTheOuterOneManual)
{
    dz::ManualTime outer;
    const dz::Clock clock;
    {
        dz::ManualTime inner;
        inner.advance(sf::seconds(2));
        outer.advance(sf::seconds(1));
    }
    EXPECT_FALSE(timeMovesOnItsOwn());
    EXPECT_EQ(clock.getElapsedTime(), sf::seconds(3));
    outer.advance(sf::seconds(1));
    EXPECT_EQ(clock.getElapsedTime(), sf::seconds(4));
}

} // namespace
