#pragma once

#include <string>

#include <SFML/Audio/SoundSource.hpp>

namespace dz {

// A sound service that addresses every sound by its resource name, for
// example "sounds/pickup.wav". A name is cached once, then played, stopped,
// paused, looped or given a volume by name.
class IAudio {
public:
    using Status = sf::SoundSource::Status;

    virtual ~IAudio() = default;
    virtual void cacheAudio(const std::string& name) = 0;
    virtual void play(const std::string& name) = 0;
    virtual void stop(const std::string& name) = 0;
    virtual void pause(const std::string& name) = 0;
    virtual void setLoop(const std::string& name, bool loop) = 0;
    virtual void setAllVolume(float volume) = 0;
    virtual void setVolume(const std::string& name, float volume) = 0;
    virtual Status getStatus(const std::string& name) = 0;
};

} // namespace dz
