/*
 * Pairs a Mersenne Twister engine with the seed it started from and guards both with one mutex, so
 * a draw, a reseed and a Scope's save or restore cannot interleave.
 */
#include "core/RandomSource.hpp"

namespace dz {

namespace {

RandomSource::result_type seedFromDevice()
{
    return std::random_device{"/dev/urandom"}();
}

} // namespace

RandomSource::RandomSource(result_type seed) : engine(seed), startSeed(seed) {}

RandomSource::result_type RandomSource::operator()()
{
    const std::lock_guard lock(mutex);
    return engine();
}

void RandomSource::reseed(result_type seed)
{
    const std::lock_guard lock(mutex);
    engine.seed(seed);
    startSeed = seed;
}

RandomSource::result_type RandomSource::seed() const
{
    const std::lock_guard lock(mutex);
    return startSeed;
}

RandomSource::Scope::Scope(RandomSource& kept) : source(kept)
{
    const std::lock_guard lock(source.mutex);
    // The whole engine is copied because the seed alone would lose the position in the sequence.
    savedEngine = source.engine;
    savedSeed = source.startSeed;
}

// The delegated constructor saves the state first and has released the mutex by the time reseed
// locks it again.
RandomSource::Scope::Scope(RandomSource& kept, result_type seed) : Scope(kept)
{
    source.reseed(seed);
}

RandomSource::Scope::~Scope()
{
    const std::lock_guard lock(source.mutex);
    source.engine = savedEngine;
    source.startSeed = savedSeed;
}

RandomSource& RandomSource::game()
{
    static RandomSource source(seedFromDevice());
    return source;
}

RandomSource& RandomSource::presentation()
{
    thread_local RandomSource source(seedFromDevice());
    return source;
}

} // namespace dz
