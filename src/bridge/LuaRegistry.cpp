/*
 * Keeps engine pointers in the Lua registry in two steps: a table under SlotTableKey maps a slot
 * to a reference number, and that number leads to the light userdata. registerPointer fills both
 * levels, and registryPointer goes through registryReference to read them back.
 */
#include "bridge/LuaRegistry.hpp"

#include <lua.hpp>

namespace dz::lua {

namespace {

// Registry field holding a table from slot number to reference number.
constexpr const char* SlotTableKey = "dz.registry.slots";

int slotKey(RegistrySlot slot)
{
    // One-based like a Lua array: ItemFactory (0) gets key 1, ResourceManager key 2.
    return static_cast<int>(slot) + 1;
}

} // namespace

int registerPointer(lua_State* L, RegistrySlot slot, void* pointer)
{
    lua_pushlightuserdata(L, pointer);
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    if (lua_getfield(L, LUA_REGISTRYINDEX, SlotTableKey) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        // lua_setfield pops this copy, leaving the new table on the stack for the write below.
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, SlotTableKey);
    }
    lua_pushinteger(L, reference);
    lua_rawseti(L, -2, slotKey(slot));
    lua_pop(L, 1);
    return reference;
}

int registryReference(lua_State* L, RegistrySlot slot)
{
    if (L == nullptr) {
        return LUA_NOREF;
    }
    int reference = LUA_NOREF;
    if (lua_getfield(L, LUA_REGISTRYINDEX, SlotTableKey) == LUA_TTABLE) {
        if (lua_rawgeti(L, -1, slotKey(slot)) == LUA_TNUMBER) {
            reference = static_cast<int>(lua_tointeger(L, -1));
        }
        lua_pop(L, 1);
    }
    // lua_getfield pushes nil for a missing field, so this pop is due on both paths.
    lua_pop(L, 1);
    return reference;
}

void* registryPointer(lua_State* L, RegistrySlot slot)
{
    const int reference = registryReference(L, slot);
    // A null `L` also ends here, before any Lua call.
    if (reference == LUA_NOREF) {
        return nullptr;
    }
    void* pointer = nullptr;
    if (lua_rawgeti(L, LUA_REGISTRYINDEX, reference) == LUA_TLIGHTUSERDATA) {
        pointer = lua_touserdata(L, -1);
    }
    lua_pop(L, 1);
    return pointer;
}

} // namespace dz::lua
