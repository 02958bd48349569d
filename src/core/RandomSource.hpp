#pragma once

#include <cstdint>
#include <mutex>
#include <random>

namespace dz {

// Where the game's chance comes from. Everything that changes what the
// player meets (the clock's first day, where items lie, which cars come, how
// fast they drive and where they turn) draws from one source, game(): given
// the same seed (--seed) and the same play, a run repeats.
//
// game() is shared by every thread and locked per draw: the loading worker
// places items while the main thread waits, then the main thread runs
// traffic; the two never draw at the same time, so the order stays the same
// from run to run. What only looks random and may be drawn a different
// number of times on every run (the loading screen's texts and timing) comes
// from presentation() instead, so it cannot shift the game's draws.
//
// A source is a uniform random bit generator for the standard distributions.
class RandomSource {
public:
    using result_type = std::mt19937::result_type;

    explicit RandomSource(result_type seed);

    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    result_type operator()();

    // Starts the sequence again from `seed`.
    void reseed(result_type seed);
    // The seed the current sequence started from.
    result_type seed() const;

    // While an object lives `source` plays the sequence that starts from
    // `seed` (or goes on with its own, reseeded as anyone likes); when it
    // goes the source goes on from where it was before, as if nothing had
    // drawn from it or reseeded it meanwhile.
    class Scope {
    public:
        explicit Scope(RandomSource& source);
        Scope(RandomSource& source, result_type seed);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RandomSource& source;
        std::mt19937 savedEngine;
        result_type savedSeed;
    };

    // Seeded from the system's random device on first use.
    static RandomSource& game();
    // One per thread, seeded from the system's random device.
    static RandomSource& presentation();

private:
    mutable std::mutex mutex;
    std::mt19937 engine;
    result_type startSeed;
};

} // namespace dz
