#pragma once

#include <random>
#include <type_traits>
#include <utility>

#include "core/RandomSource.hpp"

namespace dz {

// A uniformly drawn number between `min` and `max` (the bounds may come in
// either order), from the game's source unless another is given. Whole
// numbers include both ends; real numbers lie between them (`min` when the
// bounds are equal).
template <typename T>
T RandomNumber(T min, T max, RandomSource& source = RandomSource::game())
{
    static_assert(std::is_arithmetic_v<T>);
    if (min > max) {
        std::swap(min, max);
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (min == max) {
            return min;
        }
        return std::uniform_real_distribution<T>{min, max}(source);
    } else {
        return std::uniform_int_distribution<T>{min, max}(source);
    }
}

} // namespace dz
