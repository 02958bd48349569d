#pragma once

#include <random>
#include <type_traits>
#include <utility>

namespace dz {

// A uniformly drawn whole number in [min, max], both ends included (the
// bounds may come in either order). A floating-point T truncates the bounds
// to whole numbers and returns the drawn whole number as T.
//
// Each T has its own Mersenne twister, seeded once from the system's random
// device. It is kept per thread: the loading screen draws numbers on the main
// thread while the game is built on a worker that draws them too.
template <typename T>
T RandomNumber(T min, T max)
{
    static_assert(std::is_arithmetic_v<T>);
    thread_local std::mt19937 engine{std::random_device{"/dev/urandom"}()};
    if constexpr (std::is_floating_point_v<T>) {
        auto low = static_cast<long long>(min);
        auto high = static_cast<long long>(max);
        if (low > high) {
            std::swap(low, high);
        }
        return static_cast<T>(std::uniform_int_distribution<long long>{low, high}(engine));
    } else {
        if (min > max) {
            std::swap(min, max);
        }
        return std::uniform_int_distribution<T>{min, max}(engine);
    }
}

} // namespace dz
