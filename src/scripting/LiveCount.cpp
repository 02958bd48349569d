#include "scripting/LiveCount.hpp"

namespace dz::lua {

namespace {

std::size_t memoryInUse(lua_State* L)
{
    const auto kilobytes = static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT));
    return kilobytes * 1024 + static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB));
}

} // namespace

bool LiveCount::roomFor(lua_State* L)
{
    if (shared->alive >= limit && memoryInUse(L) != shared->collectedAt) {
        // Collecting runs no script error back into this frame: errors in
        // finalisers become warnings.
        lua_gc(L, LUA_GCCOLLECT);
        shared->collectedAt = memoryInUse(L);
    }
    if (shared->alive >= limit) {
        return false;
    }
    shared->refusing = false;
    return true;
}

} // namespace dz::lua
