// Game.state the way scripts leave it, through the save file and back: what a
// script can put there is saved, or named in a script error and left out
// alone; the file is never one the game refuses.

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "bridge/LuaTestSupport.hpp"
#include "scripting/ScriptState.hpp"
#include "world/SavedGame.hpp"

namespace {

using Json = nlohmann::json;

// Builds a random Game.state from a seed: texts with characters cut short,
// whole numbers to the ends of 64 bits, fractions from 1e-300 to 1e300,
// chains of tables deeper than a save holds and now and then a table of more
// values than it has room for.
const char* const RandomState = R"lua(
local seed = ...
math.randomseed(seed)
local pieces = { "a", "Z", " ", "é", "€", "😀", '"', "\\", "\n" }
local function text()
    local parts = {}
    for i = 1, math.random(0, 10) do parts[i] = pieces[math.random(#pieces)] end
    local whole = table.concat(parts)
    if #whole > 0 and math.random(4) == 1 then return whole:sub(1, #whole - 1) end
    return whole
end
local value
local function tableOf(depth)
    local t = {}
    if math.random(2) == 1 then
        for i = 1, math.random(0, 5) do t[i] = value(depth + 1) end
    else
        for _ = 1, math.random(0, 5) do t[math.random(3) == 1 and text() or ("k" .. math.random(30))] = value(depth + 1) end
    end
    return t
end
value = function(depth)
    local kind = math.random(depth > 5 and 5 or 7)
    if kind == 1 then return math.random(2) == 1 end
    if kind == 2 then return math.random(math.mininteger, math.maxinteger) end
    if kind == 3 then return (math.random() - 0.5) * 10.0 ^ math.random(-300, 300) end
    if kind <= 5 then return text() end
    return tableOf(depth)
end
local state = tableOf(0)
if math.random(5) == 1 then
    local chain = text()
    for _ = 1, math.random(20, 45) do chain = { chain } end
    state.chain = chain
end
if math.random(60) == 1 then
    local big = {}
    for i = 1, 100001 do big[i] = i end
    state.big = big
end
Game.state = state
)lua";

void makeRandomState(lua_State* L, int seed)
{
    if (luaL_loadstring(L, RandomState) != LUA_OK) {
        FAIL() << lua_tostring(L, -1);
    }
    lua_pushinteger(L, seed);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        FAIL() << lua_tostring(L, -1);
    }
}

// Every value of `saved` is in `read` or one of `refused` names it.
void expectKeptOrNamed(const Json& saved, const Json* read, const std::string& path,
    const std::vector<std::string>& refused)
{
    const bool named = std::any_of(refused.begin(), refused.end(),
        [&path](const std::string& reason) { return reason.rfind(path + ":", 0) == 0; });
    if (named) {
        return;
    }
    ASSERT_NE(read, nullptr) << path << " is neither saved nor named";
    ASSERT_EQ(read->is_object(), saved.is_object()) << path;
    ASSERT_EQ(read->is_array(), saved.is_array()) << path;
    if (saved.is_object()) {
        for (auto entry = saved.begin(); entry != saved.end(); ++entry) {
            const auto found = read->find(entry.key());
            expectKeptOrNamed(entry.value(), found == read->end() ? nullptr : &*found, path + "." + entry.key(), refused);
        }
    } else if (saved.is_array()) {
        ASSERT_EQ(read->size(), saved.size()) << path;
        for (std::size_t index = 0; index < saved.size(); ++index) {
            const Json* entry = (*read)[index].is_null() && !saved[index].is_null() ? nullptr : &(*read)[index];
            expectKeptOrNamed(saved[index], entry, fmt::format("{}[{}]", path, index + 1), refused);
        }
    } else {
        EXPECT_EQ(*read, saved) << path;
    }
}

// `state` as a Lua table sees it: a list's places after its last value are
// no places at all, and a list with none is an empty table.
Json asLuaSeesIt(const Json& state)
{
    if (state.is_object()) {
        Json result = Json::object();
        for (auto entry = state.begin(); entry != state.end(); ++entry) {
            result[entry.key()] = asLuaSeesIt(entry.value());
        }
        return result;
    }
    if (!state.is_array()) {
        return state;
    }
    Json result = Json::array();
    for (const auto& entry : state) {
        result.push_back(asLuaSeesIt(entry));
    }
    while (!result.empty() && result.back().is_null()) {
        result.erase(result.size() - 1);
    }
    return result.empty() ? Json::object() : result;
}

TEST(ScriptStateSave, RandomScriptStatesGoThroughTheSaveFileAndBack)
{
    int cut = 0;
    int tooDeep = 0;
    int tooLarge = 0;
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        dz::test::LuaState before;
        dz::ScriptState::install(before);
        makeRandomState(before, 1000 + round);
        std::vector<std::string> refused;
        dz::SavedGame game;
        game.scene = "City";
        game.clock = dz::save_limits::EarliestClock;
        game.scriptState = dz::ScriptState::read(before, refused);

        dz::SaveNotes notes;
        const auto text = dz::saveText(game, notes);
        ASSERT_LT(text.size(), dz::save_limits::LargestFile);
        std::vector<std::string> warnings;
        dz::SavedGame read;
        ASSERT_NO_THROW(read = dz::readSavedGame(dz::parseSaveText(text), dz::SaveChecks{}, &warnings));
        EXPECT_THAT(warnings, ::testing::IsEmpty());
        EXPECT_THAT(notes.game, ::testing::IsEmpty());
        // What the scripts had read out is what comes back, but for what the
        // writer named.
        expectKeptOrNamed(game.scriptState, &read.scriptState, "Game.state", notes.script);

        // The scripts of the loaded game have it, and it saves again as it is.
        dz::test::LuaState after;
        dz::ScriptState::install(after);
        std::string failure;
        ASSERT_TRUE(dz::ScriptState::write(after, read.scriptState, failure)) << failure;
        std::vector<std::string> again;
        EXPECT_EQ(dz::ScriptState::read(after, again), asLuaSeesIt(read.scriptState));
        EXPECT_THAT(again, ::testing::IsEmpty());
        for (const auto& reason : refused) {
            cut += reason.find("not valid UTF-8") != std::string::npos ? 1 : 0;
            tooDeep += reason.find("nested deeper") != std::string::npos ? 1 : 0;
            tooLarge += reason.find("a table of more values") != std::string::npos ? 1 : 0;
        }
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    // The rounds met every kind of value that cannot be saved.
    EXPECT_GT(cut, 100);
    EXPECT_GT(tooDeep, 10);
    EXPECT_GT(tooLarge, 2);
}

} // namespace
