#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <lua.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "core/Logging.hpp"
#include "support/LogCapture.hpp"

namespace dz::test {

// A fresh interpreter with the standard libraries, closed at the end.
class LuaState {
public:
    LuaState() : state(luaL_newstate()) { luaL_openlibs(state); }
    ~LuaState() { lua_close(state); }
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    operator lua_State*() const { return state; }

private:
    lua_State* state;
};


} // namespace dz::test
