#pragma once

#include <memory>

#include "audio/IAudio.hpp"

namespace dz {

// The two process-wide audio services, installed by the engine.
class AudioLocator {
public:
    static std::shared_ptr<IAudio> _music;
    static std::shared_ptr<IAudio> _sound;

    // The installed services, or a silent one while none is installed.
    static IAudio& music();
    static IAudio& sound();
};

} // namespace dz
