/*
 * Checks that the registry slots keep their pointers apart. A null interpreter and a fresh one
 * must both read as empty. Two slots are then filled one after the other, and each look-up has to
 * return the pointer stored under its own slot.
 */
#include "bridge/LuaRegistry.hpp"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace {

using dz::lua::RegistrySlot;

TEST(LuaRegistry, SlotsHoldWhatWasRegisteredAndNothingElse)
{
    // No interpreter, or one where nothing was registered: nobody to reach.
    EXPECT_EQ(dz::lua::registryPointer(nullptr, RegistrySlot::ResourceManager), nullptr);
    EXPECT_EQ(dz::lua::registryReference(nullptr, RegistrySlot::ResourceManager), LUA_NOREF);

    lua_State* L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(dz::lua::registryPointer(L, RegistrySlot::ResourceManager), nullptr);

    // Only the addresses count: two distinct locals make a mix-up between slots show up as a wrong
    // pointer.
    int factory = 0;
    int resources = 0;
    const int factoryReference = dz::lua::registerPointer(L, RegistrySlot::ItemFactory, &factory);
    EXPECT_EQ(dz::lua::registryReference(L, RegistrySlot::ItemFactory), factoryReference);
    EXPECT_EQ(dz::lua::registryPointer(L, RegistrySlot::ItemFactory), &factory);
    EXPECT_EQ(dz::lua::registryPointer(L, RegistrySlot::ResourceManager), nullptr);

    // Filling the second slot must leave the first untouched, so both are read again.
    dz::lua::registerPointer(L, RegistrySlot::ResourceManager, &resources);
    EXPECT_EQ(dz::lua::registryPointer(L, RegistrySlot::ResourceManager), &resources);
    EXPECT_EQ(dz::lua::registryPointer(L, RegistrySlot::ItemFactory), &factory);
    EXPECT_EQ(lua_gettop(L), 0) << "the look-ups leave the stack as it was";
    lua_close(L);
}

} // namespace
