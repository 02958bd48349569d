/*
 * Unpacks script values for the engine: each GetLuaValue specialisation hands payload its expected
 * type code and error text, and payload checks the code before it casts.
 */
#include "bridge/LuaValue.hpp"

#include <stdexcept>

#include <lua.hpp>

namespace dz {

namespace {

template <typename T>
T payload(const LuaValue& value, int expectedType, const char* message)
{
    if (value.type != expectedType) {
        throw std::runtime_error(message);
    }
    // boost::any_cast wants the exact stored type: a double under LUA_TNUMBER throws
    // boost::bad_any_cast when T is float.
    return boost::any_cast<T>(value.value);
}

} // namespace

template <>
bool GetLuaValue<bool>(const LuaValue& value)
{
    return payload<bool>(value, LUA_TBOOLEAN, "Lua valid is not a boolean");
}

template <>
float GetLuaValue<float>(const LuaValue& value)
{
    return payload<float>(value, LUA_TNUMBER, "Lua valid is not a number");
}

template <>
std::string GetLuaValue<std::string>(const LuaValue& value)
{
    return payload<std::string>(value, LUA_TSTRING, "Lua valid is not a string");
}

} // namespace dz
