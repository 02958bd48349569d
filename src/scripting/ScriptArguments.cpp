/*
 * Turns the arguments of script functions into C++ values: plain ones through Lua's own
 * conversions, engine objects through the type check of testObject. Objects pass through
 * objectAddress, which first rejects a wrong type and then an address that is gone.
 * sharedItemArgument goes through the same gate before it asks for a share, so each of its three
 * failures has its own message.
 */
#include "scripting/ScriptArguments.hpp"

#include "world/Item.hpp"

#include <fmt/format.h>

namespace dz::lua {

lua_Number numberArgument(lua_State* L, int argument)
{
    return lua_tonumber(L, argument);
}

lua_Integer integerArgument(lua_State* L, int argument)
{
    return lua_tointeger(L, argument);
}

bool booleanArgument(lua_State* L, int argument)
{
    return lua_toboolean(L, argument) != 0;
}

void* objectAddress(lua_State* L, int argument, const char* typeName)
{
    const ScriptObject* object = testObject(L, argument, typeName);
    if (object == nullptr) {
        throw ArgumentError::type(argument, typeName);
    }
    void* address = object->get();
    if (address == nullptr) {
        throw ArgumentError::message(argument, fmt::format("{} no longer exists", typeName));
    }
    return address;
}

std::shared_ptr<Item> sharedItemArgument(lua_State* L, int argument)
{
    // Called only for its exceptions: once it returns, testObject below cannot give null.
    objectAddress(L, argument, ItemType);
    auto item = testObject(L, argument, ItemType)->share<Item>();
    if (!item) {
        throw ArgumentError::message(argument, "Item cannot be kept: it is not shared with scripts");
    }
    return item;
}

} // namespace dz::lua
