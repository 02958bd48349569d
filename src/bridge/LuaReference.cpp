#include "bridge/LuaReference.hpp"

#include <new>
#include <utility>

#include <lua.hpp>

namespace dz::lua {

namespace {

// Registry field of the sentinel whose life is the interpreter's.
constexpr const char* SentinelKey = "dz.reference.sentinel";

struct Sentinel {
    std::shared_ptr<void> alive;
};

// Runs when the interpreter is closed (or never, while it lives: the
// registry keeps the sentinel). Ends every reference's handle.
int collectSentinel(lua_State* L)
{
    static_cast<Sentinel*>(lua_touserdata(L, 1))->~Sentinel();
    return 0;
}

std::weak_ptr<void> sentinelOf(lua_State* L)
{
    if (lua_getfield(L, LUA_REGISTRYINDEX, SentinelKey) == LUA_TUSERDATA) {
        std::weak_ptr<void> alive = static_cast<Sentinel*>(lua_touserdata(L, -1))->alive;
        lua_pop(L, 1);
        return alive;
    }
    lua_pop(L, 1);
    auto token = std::make_shared<int>(0);
    auto* sentinel = new (lua_newuserdatauv(L, sizeof(Sentinel), 0)) Sentinel{token};
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, collectSentinel);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, SentinelKey);
    return sentinel->alive;
}

} // namespace

Reference::Reference(lua_State* state)
{
    if (state == nullptr) {
        return;
    }
    // The sentinel first: making it must not disturb the value on top.
    interpreterAlive = sentinelOf(state);
    L = state;
    number = luaL_ref(L, LUA_REGISTRYINDEX);
}

Reference::~Reference()
{
    reset();
}

Reference::Reference(Reference&& other) noexcept
    : L(std::exchange(other.L, nullptr))
    , number(std::exchange(other.number, 0))
    , interpreterAlive(std::move(other.interpreterAlive))
{
}

Reference& Reference::operator=(Reference&& other) noexcept
{
    if (this != &other) {
        reset();
        L = std::exchange(other.L, nullptr);
        number = std::exchange(other.number, 0);
        interpreterAlive = std::move(other.interpreterAlive);
    }
    return *this;
}

int Reference::get() const
{
    return L != nullptr && !interpreterAlive.expired() ? number : 0;
}

void Reference::reset() noexcept
{
    if (L != nullptr && !interpreterAlive.expired()) {
        luaL_unref(L, LUA_REGISTRYINDEX, number);
    }
    L = nullptr;
    number = 0;
    interpreterAlive.reset();
}

} // namespace dz::lua
