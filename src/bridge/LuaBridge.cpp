#include "bridge/LuaBridge.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>
#include <lua.hpp>

#include "bridge/Interpreter.hpp"
#include "bridge/LuaBoundary.hpp"
#include "bridge/LuaRegistry.hpp"
#include "core/Logging.hpp"
#include "files/RegularFile.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

namespace {

// Puts the stack back to the height it had when the guard was made, however
// the enclosing function is left.
class StackReset {
public:
    explicit StackReset(lua_State* L) : L(L), height(lua_gettop(L)) {}
    ~StackReset() { lua_settop(L, height); }
    StackReset(const StackReset&) = delete;
    StackReset& operator=(const StackReset&) = delete;

    int base() const { return height; }

private:
    lua_State* L;
    int height;
};

struct CallContext {
    std::string_view function;
    std::string_view table;
    const LuaValues& arguments;
    bool called = false;
    std::exception_ptr failure;
};

// Pushes container[key] for the container at the absolute `index`, with
// metamethods, as `container.key` would in a script.
void pushField(lua_State* L, int index, std::string_view key)
{
    lua_pushlstring(L, key.data(), key.size());
    lua_gettable(L, index);
}

void pushArgument(lua_State* L, const LuaValue& argument)
{
    switch (argument.type) {
    case LUA_TBOOLEAN:
        lua_pushboolean(L, boost::any_cast<bool>(argument.value) ? 1 : 0);
        break;
    case LUA_TLIGHTUSERDATA:
        lua_pushlightuserdata(L, boost::any_cast<void*>(argument.value));
        break;
    case LUA_TNUMBER:
        lua_pushnumber(L, boost::any_cast<double>(argument.value));
        break;
    case LUA_TSTRING:
        lua_pushstring(L, boost::any_cast<const std::string&>(argument.value).c_str());
        break;
    case LUA_REGISTRYINDEX:
        lua_rawgeti(L, LUA_REGISTRYINDEX, boost::any_cast<int>(argument.value));
        break;
    default:
        throw std::runtime_error("unsupported parameter type");
    }
}

// Pushes every argument; on a C++ error keeps it for the caller and returns false.
bool pushArguments(lua_State* L, CallContext& context) noexcept
{
    try {
        for (const auto& argument : context.arguments) {
            pushArgument(L, argument);
        }
        return true;
    } catch (...) {
        context.failure = std::current_exception();
        return false;
    }
}

// Looks the function up and calls it. Runs inside lua_pcall, so that a script
// that breaks the lookup itself (a scene global that is not a table, a strict
// mode __index on the globals) gives a reported error instead of a panic. No
// object with a destructor lives in this frame: lua_call may longjmp out of it.
int callInProtectedMode(lua_State* L)
{
    auto& context = *static_cast<CallContext*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    if (!context.table.empty()) {
        pushField(L, lua_gettop(L), context.table);
        if (lua_isnil(L, -1)) {
            return 0;
        }
    }
    pushField(L, lua_gettop(L), context.function);
    if (!lua_isfunction(L, -1)) {
        return 0;
    }
    const int functionIndex = lua_gettop(L);
    const auto count = context.arguments.size();
    if (count > static_cast<std::size_t>(LUAI_MAXSTACK) || !lua_checkstack(L, static_cast<int>(count))) {
        return luaL_error(L, "too many arguments");
    }
    if (!pushArguments(L, context)) {
        return 0;
    }
    context.called = true;
    lua_call(L, static_cast<int>(count), LUA_MULTRET);
    return lua_gettop(L) - functionIndex + 1;
}

LuaValue resultAt(lua_State* L, int index)
{
    switch (lua_type(L, index)) {
    case LUA_TNIL:
        return {};
    case LUA_TBOOLEAN:
        return {LUA_TBOOLEAN, lua_toboolean(L, index) != 0};
    case LUA_TNUMBER:
        return {LUA_TNUMBER, static_cast<float>(lua_tonumber(L, index))};
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return {LUA_TSTRING, std::string(text, length)};
    }
    default:
        throw std::runtime_error("unsupported return type");
    }
}

struct LoadContext {
    const char* sceneName;
    const char* fileName;
};

// Loads and runs a scene script in its own environment; runs inside lua_pcall.
int loadInOwnEnvironment(lua_State* L)
{
    const auto& context = *static_cast<const LoadContext*>(lua_touserdata(L, 1));
    lua_newtable(L);
    const int environment = lua_gettop(L);
    // A FIFO would block the loading thread for good.
    if (!RegularFile::isRegular(context.fileName)) {
        lua_pushfstring(L, "'%s' is not a regular file", context.fileName);
        return lua_error(L);
    }
    // Scripts are text; precompiled chunks can corrupt the interpreter.
    if (luaL_loadfilex(L, context.fileName, "t") != LUA_OK) {
        return lua_error(L);
    }
    const int chunk = lua_gettop(L);
    lua_newtable(L);
    lua_getglobal(L, "_G");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, environment);
    lua_pushvalue(L, environment);
    if (lua_setupvalue(L, chunk, 1) == nullptr) {
        lua_pop(L, 1);
    }
    lua_call(L, 0, 0);
    lua_setglobal(L, context.sceneName);
    return 0;
}

int requireFile(lua_State* L)
{
    const std::string name = lua::stringArgument(L, std::max(lua_gettop(L), 1));
    const auto* resources
        = static_cast<const ResourceManager*>(lua::registryPointer(L, lua::RegistrySlot::ResourceManager));
    if (resources == nullptr) {
        throw std::runtime_error("require: the interpreter has no resource folder");
    }
    const std::string resource = fmt::format("lua/{}", name);
    const auto logger = log::initializeLogger("Lua");
    // A name outside the resource folder is a script error (the boundary
    // adds the script line that asked for it), not a file that failed.
    const std::string fileName = resources->getFilename(resource);
    if (RegularFile::kindOf(fileName) == RegularFile::Kind::Other) {
        logger->error("could not load 'require' lua file '{}' because: '{}' is not a regular file", fileName, fileName);
        lua_settop(L, 0);
        return 0;
    }
    logger->debug("loading 'require' file '{}'", fileName);
    const auto what = fmt::format("required file '{}'", name);
    int status = LUA_OK;
    {
        const lua::Interpreter::Call call(L, what);
        status = luaL_loadfilex(L, fileName.c_str(), "t");
        if (status == LUA_OK) {
            status = lua_pcall(L, 0, 0, 0);
        }
    }
    if (status != LUA_OK) {
        logger->error("could not load 'require' lua file '{}' because: {}", fileName,
                      lua::Interpreter::failureText(L, status, lua::errorText(L, -1), what));
        lua_settop(L, 0);
        return 0;
    }
    lua_settop(L, 0);
    lua_pushboolean(L, 1);
    return 1;
}

} // namespace

std::optional<LuaValues> CallLuaFunction(lua_State* L, std::string_view function, std::string_view table,
                                         const LuaValues& arguments)
{
    if (L == nullptr || function.empty()) {
        return std::nullopt;
    }
    const StackReset reset(L);
    CallContext context{function, table, arguments, false, nullptr};
    const auto what = table.empty() ? fmt::format("function '{}'", function)
                                    : fmt::format("scene '{}': callback '{}'", table, function);
    int status = LUA_OK;
    {
        const lua::Interpreter::Call call(L, what);
        lua_pushcfunction(L, callInProtectedMode);
        lua_pushlightuserdata(L, &context);
        status = lua_pcall(L, 1, LUA_MULTRET, 0);
    }
    if (status != LUA_OK) {
        log::initializeLogger("Lua")->error("error running lua function '{}': {}", function,
                                            lua::Interpreter::failureText(L, status, lua::errorText(L, -1), what));
        return std::nullopt;
    }
    if (context.failure) {
        std::rethrow_exception(context.failure);
    }
    if (!context.called) {
        return std::nullopt;
    }
    LuaValues results;
    for (int index = reset.base() + 1; index <= lua_gettop(L); ++index) {
        results.push_back(resultAt(L, index));
    }
    return results;
}

bool loadSceneScript(lua_State* L, const std::string& sceneName, const std::string& fileName)
{
    if (L == nullptr) {
        return false;
    }
    const auto logger = log::initializeLogger("Lua");
    logger->debug("loading scene lua file {}", fileName);
    const StackReset reset(L);
    LoadContext context{sceneName.c_str(), fileName.c_str()};
    const auto what = fmt::format("scene '{}': the top level of its script", sceneName);
    int status = LUA_OK;
    {
        const lua::Interpreter::Call call(L, what);
        lua_pushcfunction(L, loadInOwnEnvironment);
        lua_pushlightuserdata(L, &context);
        status = lua_pcall(L, 1, 0, 0);
    }
    if (status != LUA_OK) {
        logger->error("could not load scene lua file '{}' because: {}", fileName,
                      lua::Interpreter::failureText(L, status, lua::errorText(L, -1), what));
        return false;
    }
    return true;
}

int dz_lua_require(lua_State* L)
{
    return lua::protect<&requireFile>(L);
}

} // namespace dz
