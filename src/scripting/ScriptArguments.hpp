#pragma once

#include "bridge/LuaBoundary.hpp"
#include "bridge/ScriptObject.hpp"

#include <memory>
#include <string>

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
