#pragma once

struct lua_State;

namespace dz::lua {

// The engine objects the script functions reach through the interpreter
// registry, in the order they are registered.
enum class RegistrySlot { ItemFactory, ResourceManager };

// Stores `pointer` as a light pointer in the registry with the registry's
// reference mechanism and remembers the reference number for `slot`.
// Returns the reference number.
int registerPointer(lua_State* L, RegistrySlot slot, void* pointer);

// The reference number of `slot`, or LUA_NOREF when nothing was registered.
int registryReference(lua_State* L, RegistrySlot slot);

// The light pointer registered for `slot`, or null. Leaves the stack as it was.
void* registryPointer(lua_State* L, RegistrySlot slot);

} // namespace dz::lua
