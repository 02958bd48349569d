#pragma once

#include <memory>

#include "audio/IAudio.hpp"

struct luaL_Reg;

namespace dz {

// The two process-wide audio services, installed by the engine.
class AudioLocator {
public:
    static std::shared_ptr<IAudio> _music;
    static std::shared_ptr<IAudio> _sound;

    // The installed services, or a silent one while none is installed.
    static IAudio& music();
    static IAudio& sound();

    // The scripts' tables Audio.Music and Audio.Sound.
    static const luaL_Reg MusicLuaMethods[];
    static const luaL_Reg SoundLuaMethods[];
};

} // namespace dz
