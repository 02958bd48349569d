#pragma once

#include <cstdint>

namespace dz::content {

// SplitMix64: tiny, fast and the same on every compiler and library version,
// which the standard distributions are not. Every painting and synthesis
// procedure draws from one of these, seeded by a constant, so two builds give
// byte-identical files.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t next()
    {
        state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }

    // Uniform in [0, 1) with 53 bits.
    double unit() { return static_cast<double>(next() >> 11U) * (1.0 / 9007199254740992.0); }

    // Uniform in [low, high], both inclusive.
    int range(int low, int high)
    {
        if (high <= low) {
            return low;
        }
        const auto span = static_cast<std::uint64_t>(high - low) + 1U;
        return low + static_cast<int>(next() % span);
    }

    double between(double low, double high) { return low + (high - low) * unit(); }
    bool chance(double probability) { return unit() < probability; }

    // Uniform in [-1, 1): white noise for the synthesiser.
    double noise() { return unit() * 2.0 - 1.0; }

private:
    std::uint64_t state;
};

// A stable hash of a few integers, for per-tile or per-pixel variation that
// does not depend on the order things are painted in.
inline std::uint64_t hashCoordinates(std::uint64_t seed, std::int64_t x, std::int64_t y)
{
    Random mix(seed ^ (static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL)
        ^ (static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4FULL));
    return mix.next();
}

} // namespace dz::content
