/*
 * Checks the seeded number sequence behind the game's random choices: reseeding restarts it, a
 * Scope puts back the sequence it found, and game() is one source for all threads while
 * presentation() is separate for each. Most tests draw a run of numbers, bring the source back to
 * a known seed and compare a second run. Tests that reseed the shared game() first take a Scope on
 * it, so later tests find its sequence undisturbed.
 */
#include "core/RandomSource.hpp"

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/SelectRandomly.hpp"

namespace {

// Advances the caller's source by count steps and returns the numbers in order. The source is
// taken by reference, since drawing from a copy would leave the original where it was. The count
// must not be negative, as it is cast to an unsigned size.
std::vector<dz::RandomSource::result_type> draw(dz::RandomSource& source, int count)
{
    std::vector<dz::RandomSource::result_type> values(static_cast<std::size_t>(count));
    std::generate(values.begin(), values.end(), [&source] { return source(); });
    return values;
}

TEST(RandomSource, ASeedStartsTheSameSequenceAgainAndIsReported)
{
    dz::RandomSource source(5);
    EXPECT_EQ(source.seed(), 5u);
    const auto first = draw(source, 50);
    source.reseed(5);
    EXPECT_EQ(draw(source, 50), first);
    source.reseed(6);
    EXPECT_EQ(source.seed(), 6u);
    EXPECT_NE(draw(source, 50), first);
}

TEST(RandomSource, AScopePlaysItsSeedAndThenTheSequenceItFound)
{
    dz::RandomSource source(5);
    // The twin goes through the same draws outside the scopes, so it shows where the source should
    // stand after each one: 3 draws in after the first block, 23 after the second.
    dz::RandomSource twin(5);
    draw(source, 3);
    draw(twin, 3);
    {
        const dz::RandomSource::Scope seeded(source, 9);
        EXPECT_EQ(source.seed(), 9u);
        dz::RandomSource nine(9);
        EXPECT_EQ(draw(source, 20), draw(nine, 20));
    }
    EXPECT_EQ(source.seed(), 5u);
    EXPECT_EQ(draw(source, 20), draw(twin, 20));
    {
        // Without a seed the scope changes nothing at its start; it only remembers, so the reseed
        // and the 7 draws below are undone at the closing brace.
        const dz::RandomSource::Scope kept(source);
        source.reseed(6);
        draw(source, 7);
    }
    EXPECT_EQ(source.seed(), 5u);
    EXPECT_EQ(draw(source, 20), draw(twin, 20));
}

TEST(RandomSource, TheLoadingScreensDrawsLeaveTheGamesSequenceAlone)
{
    auto& game = dz::RandomSource::game();
    const dz::RandomSource::Scope kept(game);
    game.reseed(31);
    const auto undisturbed = draw(game, 10);

    game.reseed(31);
    std::vector<dz::RandomSource::result_type> interleaved;
    for (int i = 0; i < 10; ++i) {
        // A growing number of other draws, 1 to 10, goes before each game draw, so any shared
        // state would shift the game's numbers.
        draw(dz::RandomSource::presentation(), i + 1);
        interleaved.push_back(game());
    }
    EXPECT_EQ(interleaved, undisturbed);
}

TEST(RandomSource, EachThreadHasItsOwnPresentationSourceButSharesTheGames)
{
    auto* mainPresentation = &dz::RandomSource::presentation();
    auto* mainGame = &dz::RandomSource::game();
    const dz::RandomSource* workerPresentation = nullptr;
    const dz::RandomSource* workerGame = nullptr;
    std::thread worker([&] {
        workerPresentation = &dz::RandomSource::presentation();
        workerGame = &dz::RandomSource::game();
    });
    // The pointers written by the worker may be read only after the join. They are compared as
    // addresses and not followed, since a source of the worker's own need not outlive its thread.
    worker.join();
    EXPECT_NE(workerPresentation, mainPresentation);
    EXPECT_EQ(workerGame, mainGame);
}

TEST(RandomSource, DrawsFromTwoThreadsAtOnceAreEachHandedOutOnce)
{
    // The source is a plain sequence behind a lock: whatever two threads
    // interleave, together they get exactly the numbers one thread would.
    auto& game = dz::RandomSource::game();
    const dz::RandomSource::Scope kept(game);
    game.reseed(77);
    const auto expected = draw(game, 2000);
    game.reseed(77);
    std::vector<dz::RandomSource::result_type> first;
    std::vector<dz::RandomSource::result_type> second;
    std::thread other([&] { second = draw(game, 1000); });
    first = draw(game, 1000);
    other.join();
    // Which thread gets which number varies from run to run, so order is ignored; a multiset still
    // notices a number handed out twice or lost.
    std::multiset<dz::RandomSource::result_type> together(first.begin(), first.end());
    together.insert(second.begin(), second.end());
    EXPECT_EQ(together, std::multiset<dz::RandomSource::result_type>(expected.begin(), expected.end()));
}

TEST(RandomSource, SelectionDrawsFromTheSourceItIsGiven)
{
    const std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8, 9};
    dz::RandomSource source(3);
    std::vector<int> picks;
    for (int i = 0; i < 20; ++i) {
        picks.push_back(*dz::select_randomly(numbers, source));
    }
    source.reseed(3);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Reseeding only this source repeats the picks, so none of them can depend on the shared
        // game source.
        EXPECT_EQ(*dz::select_randomly(numbers, source), picks[static_cast<std::size_t>(i)]);
    }
}

} // namespace
