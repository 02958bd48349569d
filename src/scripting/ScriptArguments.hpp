#pragma once

#include "bridge/LuaBoundary.hpp"
#include "bridge/ScriptObject.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <lua.hpp>

namespace dz {
class Item;
}

namespace dz::lua {

// The conversions every script function applies to its arguments. None of
// them raises a Lua error, so they are safe inside a protected body.
//
// A number; a value that is not one (and no text of a number) counts as 0.
lua_Number numberArgument(lua_State* L, int argument);
// An integer; a number without an exact integer value counts as 0, so 2.5 is 0.
lua_Integer integerArgument(lua_State* L, int argument);
// The truth of the value: only nil and false are false.
bool booleanArgument(lua_State* L, int argument);

// The most text a script can hand the game in one piece: a caption, a
// window's text, a message, an option, a log line. Laying out and keeping a
// text costs what it is long; no text of the game comes near this.
constexpr std::size_t TextLimit = std::size_t{64} * 1024;

// How many bytes of `text` a cut to at most `limit` bytes keeps: all of a
// text that fits, otherwise up to the last whole UTF-8 character that fits,
// so that a valid text stays valid.
std::size_t cutLength(std::string_view text, std::size_t limit = TextLimit);

// A text to show or keep, taken like stringArgument, but at most `limit`
// bytes: a longer one is cut (cutLength) and the cut is logged as a script
// error naming `function` ("DescriptionText:setText"); the script goes on
// with the cut text shown, which says more than nothing shown would.
std::string textArgument(lua_State* L, int argument, std::string_view function, std::size_t limit = TextLimit);

// The engine object behind the script object at `argument`, which must be of
// type `typeName`. Throws ArgumentError::type(argument, typeName) for any
// other value, and an argument error "<type> no longer exists" when the
// object was only watched and the engine has dropped it since.
void* objectAddress(lua_State* L, int argument, const char* typeName);

template <typename T>
T& objectArgument(lua_State* L, int argument, const char* typeName)
{
    return *static_cast<T*>(objectAddress(L, argument, typeName));
}

// A share of the item behind the "Item" object at `argument`, for the
// inventory and the scene's item list, which keep what they are given.
// Throws like objectAddress, and also when the object holds a bare address
// that cannot be shared.
std::shared_ptr<Item> sharedItemArgument(lua_State* L, int argument);

} // namespace dz::lua
