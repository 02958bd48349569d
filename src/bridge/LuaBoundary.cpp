/*
 * Carries a C++ exception over to Lua in two steps: capture copies it into a plain Failure inside
 * the catch block, and raise later turns that into a Lua error. The text helpers read stack values
 * without raising a type error themselves.
 */
#include "bridge/LuaBoundary.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

namespace dz::lua {

ArgumentError::ArgumentError(Kind kind, int argument, const std::string& text)
    : std::runtime_error(text), category(kind), position(argument)
{
}

ArgumentError ArgumentError::type(int argument, const std::string& expected)
{
    // Holds just the expected type's name; luaL_typeerror adds the actual type when the error is
    // raised.
    return ArgumentError(Kind::Type, argument, expected);
}

ArgumentError ArgumentError::message(int argument, const std::string& reason)
{
    return ArgumentError(Kind::Message, argument, reason);
}

std::string stringArgument(lua_State* L, int argument)
{
    std::size_t length = 0;
    // Converts a number to a string in its stack slot, so the argument's type changes for later
    // reads.
    const char* text = lua_tolstring(L, argument, &length);
    if (text == nullptr) {
        throw ArgumentError::type(argument, "string");
    }
    return std::string(text, length);
}

std::string errorText(lua_State* L, int index)
{
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    return fmt::format("(error object is a {} value)", lua_typename(L, type));
}

namespace detail {

namespace {

void copyText(Failure& failure, const char* text)
{
    // Longer text is cut to leave room for the terminator: with the 512-byte buffer, 600
    // characters become 511.
    const std::size_t length = std::min(std::strlen(text), failure.text.size() - 1);
    std::memcpy(failure.text.data(), text, length);
    failure.text[length] = '\0';
}

} // namespace

void capture(Failure& failure) noexcept
{
    try {
        // Rethrows the current exception to sort it by type; ArgumentError must be caught before
        // its base, std::exception.
        throw;
    } catch (const ArgumentError& error) {
        failure.kind = error.kind() == ArgumentError::Kind::Type ? Failure::Kind::BadType : Failure::Kind::BadArgument;
        failure.argument = error.argument();
        copyText(failure, error.what());
    } catch (const std::exception& error) {
        failure.kind = Failure::Kind::Error;
        copyText(failure, error.what());
    } catch (...) {
        failure.kind = Failure::Kind::Error;
        copyText(failure, "unknown engine error");
    }
}

int raise(lua_State* L, const Failure& failure)
{
    switch (failure.kind) {
    case Failure::Kind::BadType:
        return luaL_typeerror(L, failure.argument, failure.text.data());
    case Failure::Kind::BadArgument:
        return luaL_argerror(L, failure.argument, failure.text.data());
    case Failure::Kind::Error:
        break;
    }
    // Passing the text through "%s" keeps any percent sign in it from being read as a format.
    return luaL_error(L, "%s", failure.text.data());
}

} // namespace detail

} // namespace dz::lua
