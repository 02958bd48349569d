#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <lua.hpp>
#include <nlohmann/json.hpp>

namespace dz {

// The scripts' persistent table, Game.state: one table shared by every scene
// script that is saved with the game. It holds booleans, numbers, texts and
// tables of them (lists or tables with text keys).
class ScriptState {
public:
    // Deeper tables than this are not saved; a table that holds itself is
    // refused where it comes round again.
    static constexpr int MaxDepth = 32;
    // At most this many values are saved; a table reached along several
    // paths counts once for each.
    static constexpr std::size_t MaxValues = 100'000;

    // Makes the global table Game with an empty Game.state.
    static void install(lua_State* L);

    // Game.state as a JSON object. Values that cannot be saved are left out
    // and each is described in `refused` ("Game.state.shop.onBuy: a function
    // cannot be saved"); the rest is saved. Never raises a Lua error.
    static nlohmann::json read(lua_State* L, std::vector<std::string>& refused);

    // Replaces Game.state by a new table holding `state` (a JSON object).
    // False, with the interpreter's message in `failure`, when the
    // interpreter runs out of memory; Game.state is then left as it was.
    static bool write(lua_State* L, const nlohmann::json& state, std::string& failure);
};

} // namespace dz
