// The scripts' tables Audio.Music and Audio.Sound. Their functions are
// called with the dot syntax and take the resource name of the music or
// sound; the empty name does nothing.

#include "audio/AudioLocator.hpp"
#include "resources/ResourceManager.hpp"
#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"

#include <string>

namespace dz {

namespace {

using Operation = void (IAudio::*)(const std::string&);

// A name that was never cached makes the service throw std::out_of_range,
// which ends the script call with that message.
template <IAudio& (*Service)(), Operation operation>
int forward(lua_State* L)
{
    const std::string name = lua::stringArgument(L, 1);
    if (!name.empty()) {
        (Service().*operation)(name);
    }
    return 0;
}

// Caching reads the file, so a name outside the resource folder is refused
// here, whichever service is installed: a script fails the same way with
// the sound switched off.
template <IAudio& (*Service)()>
int cache(lua_State* L)
{
    const std::string name = lua::stringArgument(L, 1);
    if (!name.empty()) {
        ResourceManager::checkName(name);
        Service().cacheAudio(name);
    }
    return 0;
}

int AudioLocator_cacheMusic(lua_State* L)
{
    return cache<&AudioLocator::music>(L);
}

int AudioLocator_playMusic(lua_State* L)
{
    return forward<&AudioLocator::music, &IAudio::play>(L);
}

int AudioLocator_stopMusic(lua_State* L)
{
    return forward<&AudioLocator::music, &IAudio::stop>(L);
}

int AudioLocator_pauseMusic(lua_State* L)
{
    return forward<&AudioLocator::music, &IAudio::pause>(L);
}

int AudioLocator_cacheSound(lua_State* L)
{
    return cache<&AudioLocator::sound>(L);
}

// Through the locator, so a sound a script plays can be captioned.
int AudioLocator_playSound(lua_State* L)
{
    const std::string name = lua::stringArgument(L, 1);
    if (!name.empty()) {
        AudioLocator::playSound(name);
    }
    return 0;
}

int AudioLocator_stopSound(lua_State* L)
{
    return forward<&AudioLocator::sound, &IAudio::stop>(L);
}

int AudioLocator_pauseSound(lua_State* L)
{
    return forward<&AudioLocator::sound, &IAudio::pause>(L);
}

} // namespace

const luaL_Reg AudioLocator::MusicLuaMethods[] = {
    {"cache", lua::protect<&AudioLocator_cacheMusic>},
    {"play", lua::protect<&AudioLocator_playMusic>},
    {"stop", lua::protect<&AudioLocator_stopMusic>},
    {"pause", lua::protect<&AudioLocator_pauseMusic>},
    {nullptr, nullptr},
};

const luaL_Reg AudioLocator::SoundLuaMethods[] = {
    {"cache", lua::protect<&AudioLocator_cacheSound>},
    {"play", lua::protect<&AudioLocator_playSound>},
    {"stop", lua::protect<&AudioLocator_stopSound>},
    {"pause", lua::protect<&AudioLocator_pauseSound>},
    {nullptr, nullptr},
};

} // namespace dz
