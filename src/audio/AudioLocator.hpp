#pragma once

#include <functional>
#include <memory>
#include <string>

#include "audio/IAudio.hpp"
#include "audio/SoundCaptions.hpp"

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

    // Plays a sound effect the player should notice and tells `heard`,
    // which the game screen sets to caption it; `side` is where it comes from.
    static void playSound(const std::string& name, SoundSide side = SoundSide::None);
    static std::function<void(const std::string& name, SoundSide side)> heard;

    // The scripts' tables Audio.Music and Audio.Sound.
    static const luaL_Reg MusicLuaMethods[];
    static const luaL_Reg SoundLuaMethods[];
};

} // namespace dz
