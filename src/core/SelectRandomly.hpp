#pragma once

#include <iterator>
#include <random>

#include "core/RandomSource.hpp"

namespace dz {

// An iterator to a uniformly chosen element of `container`, or its end when
// it is empty (there is nothing to choose); drawn from the game's source
// unless another is given.
template <typename Container>
auto select_randomly(Container& container, RandomSource& source = RandomSource::game())
    -> decltype(std::begin(container))
{
    auto chosen = std::begin(container);
    const auto size = std::size(container);
    if (size == 0) {
        return chosen;
    }
    std::uniform_int_distribution<std::size_t> pick(0, static_cast<std::size_t>(size) - 1);
    std::advance(chosen, pick(source));
    return chosen;
}

} // namespace dz
