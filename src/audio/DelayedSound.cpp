/*
 * Limits how often one sound effect plays. Construction caches the name with the sound service
 * installed at that moment, so the real service should be in place first.
 */
#include "audio/DelayedSound.hpp"

#include "audio/AudioLocator.hpp"

namespace dz {

std::unique_ptr<DelayedSound> DelayedSound::create(const std::string& name, float intervalMs, ResourceManager&)
{
    auto sound = std::make_unique<DelayedSound>(name);
    sound->interval = intervalMs;
    return sound;
}

DelayedSound::DelayedSound(std::string name) : name(std::move(name))
{
    AudioLocator::sound().cacheAudio(this->name);
}

void DelayedSound::play()
{
    const auto elapsed = static_cast<float>(clock.getElapsedTime().asMilliseconds());
    // The comparison is strict: with an interval of 200, a call at 200 ms is dropped and one at
    // 201 ms plays. Dropped calls leave the clock running, so they do not lengthen the wait.
    if (elapsed > interval) {
        AudioLocator::sound().play(name);
        clock.restart();
    }
}

} // namespace dz
