/*
 * Keeps one Mersenne Twister for the process, seeded from the system's random device on first use.
 */
#include "core/SelectRandomly.hpp"

namespace dz {

std::mt19937& selectionGenerator()
{
    static std::mt19937 generator{std::random_device{"/dev/urandom"}()};
    return generator;
}

void seedSelection(std::uint32_t seed)
{
    selectionGenerator().seed(seed);
}

} // namespace dz
