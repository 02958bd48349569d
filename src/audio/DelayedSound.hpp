#pragma once

#include <memory>
#include <string>

#include "core/Clock.hpp"

namespace dz {

class ResourceManager;

// Plays one sound effect at most once per interval (footsteps, pick-ups).
class DelayedSound {
public:
    static std::unique_ptr<DelayedSound> create(const std::string& name, float intervalMs, ResourceManager& resources);

    explicit DelayedSound(std::string name);

    // Plays when more whole milliseconds than the interval have passed since
    // the last play (or since the sound was made).
    void play();

    const std::string& getName() const { return name; }
    float getInterval() const { return interval; }

private:
    std::string name;
    Clock clock;
    float interval = 0.f;
};

} // namespace dz
