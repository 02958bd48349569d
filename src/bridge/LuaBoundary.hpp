#pragma once

#include "bridge/Interpreter.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <lua.hpp>

namespace dz::lua {

// Thrown by the body of a script-facing function to report a bad argument.
// The boundary (protect) turns it into the interpreter's own argument error,
// "bad argument #n to 'f' (...)", once no C++ object is left to clean up.
class ArgumentError : public std::runtime_error {
public:
    enum class Kind {
        Type,   // "(<expected> expected, got <actual type>)"
        Message // "(<message>)"
    };

    // Argument `argument` is not of the type named `expected` ("string", "Item").
    static ArgumentError type(int argument, const std::string& expected);
    // Argument `argument` is wrong for the reason given.
    static ArgumentError message(int argument, const std::string& reason);

    int argument() const { return position; }
    Kind kind() const { return category; }

private:
    ArgumentError(Kind kind, int argument, const std::string& text);

    Kind category;
    int position;
};

// The text of argument `argument` (strings, and numbers as their text). Any
// other value throws ArgumentError::type(argument, "string"). Never raises a
// Lua error, so it is safe inside a protected body.
std::string stringArgument(lua_State* L, int argument);

// The error object at `index` as text, without calling metamethods: strings
// and numbers as they are, anything else described by its type.
std::string errorText(lua_State* L, int index);

namespace detail {

// What went wrong inside a protected body, kept in a form that needs no
// destructor so that the boundary can raise the Lua error (a longjmp) safely.
struct Failure {
    enum class Kind { Error, BadType, BadArgument };
    Kind kind = Kind::Error;
    int argument = 0;
    std::array<char, 512> text{};
};
static_assert(std::is_trivially_destructible_v<Failure>);

// Fills `failure` from the exception being handled. Call only inside a catch block.
void capture(Failure& failure) noexcept;

// Raises the Lua error described by `failure`. Does not return.
int raise(lua_State* L, const Failure& failure);

} // namespace detail

// The one exception boundary between Lua and the engine. Every C function the
// interpreter can call is registered as protect<&Body>: the body is ordinary
// C++ that may throw; whatever it throws becomes a Lua error (an ArgumentError
// the interpreter's standard argument error), raised after the body's frame
// and the exception are gone. A script error raised this way ends the running
// callback and is logged by CallLuaFunction.
//
//     int Player_setHealth(lua_State* L)
//     {
//         auto* player = checkPlayer(L, 1); // throws ArgumentError::type(1, "Player")
//         player->setHealth(static_cast<int>(lua_tointeger(L, 2)));
//         return 0;
//     }
//     const luaL_Reg LuaMethods[] = {{"setHealth", lua::protect<&Player_setHealth>}, {nullptr, nullptr}};
//
// Inside a body, never call luaL_check*, luaL_error, lua_error or lua_call:
// they would jump over the body's destructors. Throw instead, and call back
// into scripts with lua_pcall.
template <lua_CFunction Body>
int protect(lua_State* L)
{
    detail::Failure failure;
    try {
        // The body may go a little beyond the scripts' memory cap, so that it
        // never meets a memory error (a longjmp over its destructors).
        const Interpreter::EngineWork engine(L);
        return Body(L);
    } catch (...) {
        detail::capture(failure);
    }
    return detail::raise(L, failure);
}

} // namespace dz::lua
