#pragma once

#include <cstdint>
#include <iterator>
#include <random>

namespace dz {

// The generator behind select_randomly: one process-wide Mersenne Twister,
// seeded from the system's random device on first use. Not locked; the game
// picks on the main thread only.
std::mt19937& selectionGenerator();

// Restarts the generator from `seed`, so tests can replay the same picks.
void seedSelection(std::uint32_t seed);

// An iterator to a uniformly chosen element of `container`, or its end when
// it is empty (there is nothing to choose).
template <typename Container>
auto select_randomly(Container& container) -> decltype(std::begin(container))
{
    auto chosen = std::begin(container);
    const auto size = std::size(container);
    if (size == 0) {
        return chosen;
    }
    std::uniform_int_distribution<std::size_t> pick(0, static_cast<std::size_t>(size) - 1);
    std::advance(chosen, pick(selectionGenerator()));
    return chosen;
}

} // namespace dz
