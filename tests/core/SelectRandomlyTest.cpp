/*
 * Checks that select_randomly returns an iterator to an evenly chosen element, or the container's
 * end when there is none, so callers must test for end before dereferencing. When no source is
 * passed it draws from RandomSource::game(), which the tests seed inside a Scope.
 */
#include "core/SelectRandomly.hpp"
#include "core/RandomSource.hpp"

#include <array>
#include <list>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(SelectRandomly, EmptyContainerGivesItsEnd)
{
    std::vector<int> empty;
    EXPECT_EQ(dz::select_randomly(empty), empty.end());
    const std::list<int> none;
    EXPECT_EQ(dz::select_randomly(none), none.end());
}

TEST(SelectRandomly, ChoosesEveryElementAboutEquallyOften)
{
    // The fixed seed makes the counts the same on every run; the limits of 850 and 1150 lie more
    // than five standard deviations from 1000.
    const dz::RandomSource::Scope seeded(dz::RandomSource::game(), 7);
    const std::list<char> letters{'a', 'b', 'c', 'd'};
    std::map<char, int> counts;
    for (int draw = 0; draw < 4000; ++draw) {
        const auto chosen = dz::select_randomly(letters);
        ASSERT_NE(chosen, letters.end());
        ++counts[*chosen];
    }
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [letter, count] : counts) {
        SCOPED_TRACE(letter);
        // Expected 1000, standard deviation about 27.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

TEST(SelectRandomly, SameSeedReplaysTheSameChoices)
{
    std::array<int, 10> numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto draw = [&numbers] {
        std::vector<int> picks;
        for (int i = 0; i < 20; ++i) {
            // Dereferencing without a check is fine here because the array is never empty.
            picks.push_back(*dz::select_randomly(numbers));
        }
        return picks;
    };
    const dz::RandomSource::Scope kept(dz::RandomSource::game());
    dz::RandomSource::game().reseed(123);
    const auto first = draw();
    dz::RandomSource::game().reseed(123);
    EXPECT_EQ(draw(), first);
}

} // namespace
