// The scripts' "Player" objects: cash, health, inventory, position and state
// of the one player.

#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"
#include "world/Player.hpp"

#include <algorithm>
#include <limits>

namespace dz {

namespace {

// Resolves the receiver, which a colon call such as player:getBalance() puts at argument 1. A
// value of another type, or a player the engine has dropped, throws ArgumentError, so the
// functions below need no null check.
Player& self(lua_State* L)
{
    return lua::objectArgument<Player>(L, 1, lua::PlayerType);
}

int Player_balance(lua_State* L)
{
    lua_pushnumber(L, self(L).getBalance());
    return 1;
}

int Player_setBalance(lua_State* L)
{
    auto& player = self(L);
    // The argument conversion gives 0 for a missing or non-numeric value, so setBalance("abc")
    // sets the balance to 0 instead of failing.
    player.setBalance(static_cast<float>(lua::numberArgument(L, 2)));
    return 0;
}

int Player_health(lua_State* L)
{
    lua_pushinteger(L, self(L).getHealth());
    return 1;
}

int Player_setHealth(lua_State* L)
{
    auto& player = self(L);
    // Any integer a script can write is clamped, not wrapped into int's range.
    constexpr lua_Integer Lowest = std::numeric_limits<int>::min();
    // Both limits are lua_Integer, like the argument, because std::clamp takes its three values as
    // one type.
    constexpr lua_Integer Highest = std::numeric_limits<int>::max();
    // The clamp has to come before the cast: 3000000000 becomes 2147483647 here. A fraction has
    // already turned into 0 by then, so setHealth(2.5) passes 0.
    player.setHealth(static_cast<int>(std::clamp(lua::integerArgument(L, 2), Lowest, Highest)));
    return 0;
}

int Player_addItem(lua_State* L)
{
    auto& player = self(L);
    // The item is resolved before the call, so a wrong or vanished one throws while the inventory
    // is still untouched.
    player.addItem(lua::sharedItemArgument(L, 2));
    return 0;
}

int Player_hasItem(lua_State* L)
{
    auto& player = self(L);
    lua_pushboolean(L, player.hasItem(lua::sharedItemArgument(L, 2)) ? 1 : 0);
    return 1;
}

int Player_hasItemByName(lua_State* L)
{
    auto& player = self(L);
    // Searches by text rather than by object, so unlike hasItem it needs no live item from the
    // script.
    lua_pushboolean(L, player.hasItem(lua::stringArgument(L, 2)) ? 1 : 0);
    return 1;
}

int Player_removeItem(lua_State* L)
{
    auto& player = self(L);
    player.removeItem(lua::sharedItemArgument(L, 2));
    return 0;
}

int Player_removeItemByName(lua_State* L)
{
    auto& player = self(L);
    player.removeItem(lua::stringArgument(L, 2));
    return 0;
}

int Player_setPosition(lua_State* L)
{
    auto& player = self(L);
    player.setPosition(static_cast<float>(lua::numberArgument(L, 2)), static_cast<float>(lua::numberArgument(L, 3)));
    return 0;
}

int Player_getPosition(lua_State* L)
{
    const auto position = self(L).getPosition();
    // The script gets two results in push order, as in local x, y = player:getPosition(); the
    // count returned below must match the pushes.
    lua_pushnumber(L, position.x);
    lua_pushnumber(L, position.y);
    return 2;
}

int Player_setState(lua_State* L)
{
    auto& player = self(L);
    player.setBaseState(lua::stringArgument(L, 2));
    return 0;
}

} // namespace

// The functions above report bad arguments by throwing, and a C++ exception must not travel
// through Lua's own frames, so each is entered through lua::protect. Script names can differ from
// the C++ ones: setBaseState is Player_setState. The null pair ends the list.
const luaL_Reg Player::LuaMethods[] = {
    {"getBalance", lua::protect<&Player_balance>},
    {"setBalance", lua::protect<&Player_setBalance>},
    {"getHealth", lua::protect<&Player_health>},
    {"setHealth", lua::protect<&Player_setHealth>},
    {"addItem", lua::protect<&Player_addItem>},
    {"hasItem", lua::protect<&Player_hasItem>},
    {"hasItemByName", lua::protect<&Player_hasItemByName>},
    {"removeItem", lua::protect<&Player_removeItem>},
    {"removeItemByName", lua::protect<&Player_removeItemByName>},
    {"setPosition", lua::protect<&Player_setPosition>},
    {"getPosition", lua::protect<&Player_getPosition>},
    {"setBaseState", lua::protect<&Player_setState>},
    {nullptr, nullptr},
};

// An empty pointer becomes nil, which a script can test for, instead of an object whose every
// method would fail.
void pushPlayer(lua_State* L, const std::shared_ptr<Player>& player)
{
    if (!player) {
        lua_pushnil(L);
        return;
    }
    // The script object only watches the player and does not keep it alive; a method called after
    // the player is gone fails in objectAddress.
    lua::pushWeak(L, lua::PlayerType, player);
}

} // namespace dz
