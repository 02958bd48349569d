// The scripts' table Log: lines on the logger "LuaScript", written as the
// script gives them ("{}" in a message is not a placeholder).

#include "core/Logging.hpp"
#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"

#include <string>

#include <spdlog/spdlog.h>

namespace dz {

namespace {

template <spdlog::level::level_enum level>
int write(lua_State* L, const char* function)
{
    const std::string message = lua::textArgument(L, 1, function);
    // Looked up on every call, not kept: the log set-up may be replaced
    // (tests, a new log file) and a kept logger would write to the old one.
    log::initializeLogger("LuaScript")->log(level, spdlog::string_view_t(message.data(), message.size()));
    return 0;
}

int Logger_trace(lua_State* L)
{
    return write<spdlog::level::trace>(L, "Log.trace");
}

int Logger_debug(lua_State* L)
{
    return write<spdlog::level::debug>(L, "Log.debug");
}

int Logger_info(lua_State* L)
{
    return write<spdlog::level::info>(L, "Log.info");
}

int Logger_warning(lua_State* L)
{
    return write<spdlog::level::warn>(L, "Log.warn");
}

int Logger_error(lua_State* L)
{
    return write<spdlog::level::err>(L, "Log.error");
}

int Logger_critical(lua_State* L)
{
    return write<spdlog::level::critical>(L, "Log.critical");
}

} // namespace

// The extern declaration in LuaApi.hpp gives this const array external linkage; without it the
// name would be local to this file and could not be linked from LuaApi.cpp. The null pair ends the
// list for luaL_setfuncs.
const luaL_Reg Logger_LuaMethods[] = {
    {"trace", lua::protect<&Logger_trace>},
    {"debug", lua::protect<&Logger_debug>},
    {"info", lua::protect<&Logger_info>},
    {"warn", lua::protect<&Logger_warning>},
    {"error", lua::protect<&Logger_error>},
    {"critical", lua::protect<&Logger_critical>},
    {nullptr, nullptr},
};

} // namespace dz
