#include "scripting/ScriptState.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "core/Utf8.hpp"

namespace dz {

namespace {

using Json = nlohmann::json;

constexpr const char* GameTable = "Game";
constexpr const char* StateField = "state";

// Pushes the global table without calling metamethods.
void pushGlobals(lua_State* L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
}

// Pushes Game.state, or nil when either is not a table. Raw access only, so
// no script code runs.
void pushState(lua_State* L)
{
    pushGlobals(L);
    lua_pushstring(L, GameTable);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushstring(L, StateField);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

class Reader {
public:
    Reader(lua_State* L, std::vector<std::string>& refused)
        : L(L)
        , refused(refused)
    {
    }

    // The value on top of the stack; nothing when it cannot be saved.
    std::optional<Json> value(const std::string& path, int depth)
    {
        // A table met along many paths is saved along each; the count keeps
        // a script's web of shared tables from taking the game with it.
        if (++values > ScriptState::MaxValues) {
            if (values == ScriptState::MaxValues + 1) {
                refuse(path, fmt::format("more than {} values cannot be saved; the rest is left out",
                    ScriptState::MaxValues));
            }
            return std::nullopt;
        }
        switch (lua_type(L, -1)) {
        case LUA_TBOOLEAN:
            return Json(lua_toboolean(L, -1) != 0);
        case LUA_TNUMBER:
            return number(path);
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, -1, &length);
            // One cut character would keep the whole save from being written.
            if (!isValidUtf8(std::string_view(text, length))) {
                refuse(path, "not valid UTF-8, left out of the save");
                return std::nullopt;
            }
            return Json(std::string(text, length));
        }
        case LUA_TTABLE:
            return table(path, depth);
        default:
            refuse(path, fmt::format("a {} cannot be saved", lua_typename(L, lua_type(L, -1))));
            return std::nullopt;
        }
    }

private:
    std::optional<Json> number(const std::string& path)
    {
        if (lua_isinteger(L, -1)) {
            return Json(static_cast<std::int64_t>(lua_tointeger(L, -1)));
        }
        const double number = lua_tonumber(L, -1);
        if (!std::isfinite(number)) {
            refuse(path, "a number that is not finite cannot be saved");
            return std::nullopt;
        }
        return Json(number);
    }

    // A table whose keys are all whole numbers from 1 on is a list (its holes
    // read back as nothing); one whose keys are all texts is an object.
    // Anything else cannot be told apart on the way back.
    std::optional<Json> table(const std::string& path, int depth)
    {
        const void* address = lua_topointer(L, -1);
        if (std::find(open.begin(), open.end(), address) != open.end()) {
            refuse(path, "a table that holds itself cannot be saved");
            return std::nullopt;
        }
        if (depth >= ScriptState::MaxDepth || !lua_checkstack(L, 3)) {
            refuse(path, fmt::format("tables nested deeper than {} cannot be saved", ScriptState::MaxDepth));
            return std::nullopt;
        }
        const auto shape = shapeOf();
        if (shape.count > 0 && !shape.textKeys && !shape.listKeys) {
            refuse(path, "a table with keys other than texts that is not a list cannot be saved");
            return std::nullopt;
        }
        open.push_back(address);
        Json result = shape.count > 0 && shape.listKeys ? list(path, depth, shape.largestKey) : object(path, depth);
        open.pop_back();
        return result;
    }

    struct Shape {
        std::size_t count = 0;
        bool textKeys = true;
        bool listKeys = true;
        lua_Integer largestKey = 0;
    };

    // What keys the table on top of the stack has. A list may have holes,
    // but not so many that a few keys make a huge list.
    Shape shapeOf()
    {
        Shape shape;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            ++shape.count;
            const bool text = lua_type(L, -2) == LUA_TSTRING;
            const bool whole = lua_isinteger(L, -2) != 0 && lua_tointeger(L, -2) > 0;
            shape.textKeys = shape.textKeys && text;
            shape.listKeys = shape.listKeys && whole;
            if (whole) {
                shape.largestKey = std::max(shape.largestKey, lua_tointeger(L, -2));
            }
            lua_pop(L, 1);
        }
        const auto room = static_cast<lua_Integer>(2 * shape.count + 16);
        shape.listKeys = shape.listKeys && shape.largestKey <= room;
        return shape;
    }

    // How many values the value on top of the stack counts as (itself and
    // everything it holds), counting no further than just past `limit`.
    std::size_t countOf(std::size_t limit, int depth)
    {
        ++counted;
        if (lua_type(L, -1) != LUA_TTABLE || depth >= ScriptState::MaxDepth || !lua_checkstack(L, 3)) {
            return 1;
        }
        std::size_t count = 1;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            count += countOf(limit > count ? limit - count : 0, depth + 1);
            lua_pop(L, 1);
            if (count > limit) {
                lua_pop(L, 1);
                break;
            }
        }
        return count;
    }

    // The largest count of one value the table on top of the stack holds.
    std::size_t largestInside(std::size_t limit, int depth)
    {
        std::size_t largest = 0;
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            largest = std::max(largest, countOf(limit, depth + 1));
            lua_pop(L, 1);
        }
        return largest;
    }

    // Whether the value on top of the stack can be saved in the room left.
    // A table too large for it is left out alone, so one huge table does
    // not take the rest of the state with it; when the excess lies in one
    // value inside it, that value is the one left out (further down).
    bool fits(const std::string& path, int depth)
    {
        // Counting looks at a value once for every table it lies in, and a
        // web of shared tables could keep it looking; past its budget the
        // plain count in value() cuts the state off instead.
        if (lua_type(L, -1) != LUA_TTABLE || values >= ScriptState::MaxValues || counted > CountingBudget) {
            return true;
        }
        const std::size_t room = ScriptState::MaxValues - values;
        if (countOf(room, depth) <= room || largestInside(room, depth) >= room) {
            return true;
        }
        refuse(path, fmt::format("a table of more values than the save has room for (at most {} values in all), "
                                 "left out of the save",
                         ScriptState::MaxValues));
        return false;
    }

    Json list(const std::string& path, int depth, lua_Integer length)
    {
        Json result = Json::array();
        for (lua_Integer index = 1; index <= length; ++index) {
            lua_rawgeti(L, -1, index);
            std::optional<Json> item;
            const auto itemPath = fmt::format("{}[{}]", path, index);
            if (!lua_isnil(L, -1) && fits(itemPath, depth + 1)) {
                item = value(itemPath, depth + 1);
            }
            lua_pop(L, 1);
            // A list keeps its places: a hole or a value left out reads
            // back as nothing.
            result.push_back(item ? std::move(*item) : Json(nullptr));
        }
        return result;
    }

    Json object(const std::string& path, int depth)
    {
        Json result = Json::object();
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            std::size_t length = 0;
            const char* key = lua_tolstring(L, -2, &length);
            std::string name(key, length);
            const auto itemPath = fmt::format("{}.{}", path, name);
            std::optional<Json> item;
            if (!isValidUtf8(name)) {
                refuse(itemPath, "a key that is not valid UTF-8, left out of the save");
            } else if (fits(itemPath, depth + 1)) {
                item = value(itemPath, depth + 1);
            }
            if (item) {
                result[name] = std::move(*item);
            }
            lua_pop(L, 1);
        }
        return result;
    }

    void refuse(const std::string& path, const std::string& reason)
    {
        refused.push_back(fmt::format("{}: {}", path, reason));
    }

    lua_State* L;
    std::vector<std::string>& refused;
    // The tables being read, from Game.state down to the current one.
    std::vector<const void*> open;
    std::size_t values = 0;
    static constexpr std::size_t CountingBudget = 8 * ScriptState::MaxValues;
    std::size_t counted = 0;
};

// Pushes `value` as a Lua value. Runs inside a protected call: an allocation
// failure jumps out of here, so nothing below owns memory of its own.
void push(lua_State* L, const Json& value, int depth)
{
    luaL_checkstack(L, 3, "saved script state");
    switch (value.type()) {
    case Json::value_t::boolean:
        lua_pushboolean(L, value.get<bool>() ? 1 : 0);
        return;
    case Json::value_t::number_integer:
        lua_pushinteger(L, static_cast<lua_Integer>(value.get<std::int64_t>()));
        return;
    case Json::value_t::number_unsigned:
        lua_pushinteger(L, static_cast<lua_Integer>(value.get<std::uint64_t>()));
        return;
    case Json::value_t::number_float:
        lua_pushnumber(L, value.get<double>());
        return;
    case Json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        lua_pushlstring(L, text.data(), text.size());
        return;
    }
    case Json::value_t::array: {
        lua_createtable(L, static_cast<int>(value.size()), 0);
        lua_Integer index = 0;
        for (auto entry = value.cbegin(); entry != value.cend(); ++entry) {
            ++index;
            if (entry->is_null() || depth >= ScriptState::MaxDepth) {
                continue;
            }
            push(L, *entry, depth + 1);
            lua_rawseti(L, -2, index);
        }
        return;
    }
    case Json::value_t::object: {
        lua_createtable(L, 0, static_cast<int>(value.size()));
        for (auto entry = value.cbegin(); entry != value.cend(); ++entry) {
            if (entry->is_null() || depth >= ScriptState::MaxDepth) {
                continue;
            }
            const auto& key = entry.key();
            lua_pushlstring(L, key.data(), key.size());
            push(L, entry.value(), depth + 1);
            lua_rawset(L, -3);
        }
        return;
    }
    default:
        lua_pushnil(L);
        return;
    }
}

// The protected body of write: argument 1 is the JSON document as a light
// userdata. Leaves Game.state replaced.
int writeProtected(lua_State* L)
{
    const auto* state = static_cast<const Json*>(lua_touserdata(L, 1));
    pushGlobals(L);
    lua_pushstring(L, GameTable);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, GameTable);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_pushstring(L, StateField);
    // Not a conditional choosing between the document and an empty one: that
    // would copy the document, and an allocation failure jumping out of push
    // would then leak the copy.
    if (state->is_object()) {
        push(L, *state, 0);
    } else {
        lua_newtable(L);
    }
    lua_rawset(L, -3);
    return 0;
}

} // namespace

void ScriptState::install(lua_State* L)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_setfield(L, -2, StateField);
    lua_setglobal(L, GameTable);
}

Json ScriptState::read(lua_State* L, std::vector<std::string>& refused)
{
    const int top = lua_gettop(L);
    pushState(L);
    Json state = Json::object();
    if (lua_istable(L, -1)) {
        auto read = Reader(L, refused).value("Game.state", 0);
        if (read && read->is_object()) {
            state = std::move(*read);
        } else if (read) {
            refused.emplace_back("Game.state: a list cannot be saved; it must be a table with text keys");
        }
    } else {
        refused.emplace_back("Game.state: it is not a table, so nothing of it is saved");
    }
    lua_settop(L, top);
    return state;
}

bool ScriptState::write(lua_State* L, const Json& state, std::string& failure)
{
    const int top = lua_gettop(L);
    lua_pushcfunction(L, writeProtected);
    lua_pushlightuserdata(L, const_cast<Json*>(&state));
    const int status = lua_pcall(L, 1, 0, 0);
    if (status != LUA_OK) {
        const char* message = lua_tostring(L, -1);
        failure = message != nullptr ? message : "the script state could not be restored";
    }
    lua_settop(L, top);
    return status == LUA_OK;
}

} // namespace dz
