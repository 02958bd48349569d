#pragma once

#include <string>

#include <boost/any.hpp>

namespace dz {

// One value crossing between the engine and a script. `type` is the
// interpreter's type code, which decides what `value` holds:
//
//   LUA_TNIL            nothing (results only: a script's explicit nil)
//   LUA_TBOOLEAN        bool
//   LUA_TLIGHTUSERDATA  void* (arguments only)
//   LUA_TNUMBER         double as an argument, float as a result
//   LUA_TSTRING         std::string
//   LUA_REGISTRYINDEX   int, a reference into the interpreter registry whose
//                       value is passed (arguments only)
struct LuaValue {
    int type = 0;
    boost::any value;
};

// The payload of a result as T (bool, float or std::string). Throws
// std::runtime_error when the value is of another type.
template <typename T>
T GetLuaValue(const LuaValue& value);

template <>
bool GetLuaValue<bool>(const LuaValue& value);
template <>
float GetLuaValue<float>(const LuaValue& value);
template <>
std::string GetLuaValue<std::string>(const LuaValue& value);

} // namespace dz
