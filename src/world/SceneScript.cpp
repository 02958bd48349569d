/*
 * Turns scene events into calls of the scene's Lua functions and turns their results into optional
 * answers. Every event goes through call(), with the scene's own object as first argument, so
 * adoptSceneObject() and setCallbacks() belong before the first event.
 */
#include "world/SceneScript.hpp"

#include "world/Zone.hpp"

#include <lua.hpp>

#include <exception>
#include <utility>

namespace dz {

namespace {

const char* const JournalCallback = "onJournal";

LuaValue number(float value)
{
    return {LUA_TNUMBER, static_cast<double>(value)};
}

} // namespace

SceneScript::SceneScript(std::string sceneName, lua_State* lua, std::shared_ptr<spdlog::logger> logger)
    : sceneName(std::move(sceneName)), luaState(lua), logger(std::move(logger))
{
}

void SceneScript::adoptSceneObject()
{
    sceneObject = lua::Reference(luaState);
}

std::optional<LuaValues> SceneScript::call(std::string_view function, const LuaValues& arguments)
{
    try {
        // The scene name tells the bridge whose function is meant; exceptions stop here and become
        // nullopt.
        return CallLuaFunction(luaState, function, sceneName, arguments);
    } catch (const std::exception& error) {
        logger->error("script function '{}' of scene '{}' failed: {}", function, sceneName, error.what());
        return std::nullopt;
    }
}

LuaValue SceneScript::sceneArgument() const
{
    // LUA_REGISTRYINDEX in the type field marks the value as a registry reference rather than a
    // plain Lua value.
    return {LUA_REGISTRYINDEX, sceneObject.get()};
}

void SceneScript::onInit()
{
    call(callbacks.onInit, {sceneArgument()});
}

void SceneScript::onEnter()
{
    call(callbacks.onEnter, {sceneArgument()});
}

void SceneScript::onExit()
{
    call(callbacks.onExit, {sceneArgument()});
}

void SceneScript::onTileUpdate(sf::Vector2f tile)
{
    call(callbacks.onTileUpdate, {sceneArgument(), number(tile.x), number(tile.y)});
}

bool SceneScript::onJournal()
{
    // A journal function that returns nothing still counts as answered, since an empty result list
    // is a value; only a failed call is not.
    return call(JournalCallback, {sceneArgument()}).has_value();
}

std::optional<bool> SceneScript::onSelectItem(std::string_view function, int itemReference)
{
    return answer(call(function, {sceneArgument(), {LUA_REGISTRYINDEX, itemReference}}));
}

std::optional<bool> SceneScript::onSelectZone(const Zone& zone)
{
    // pushZone() works on the interpreter directly, before call() could deal with a null state.
    if (luaState == nullptr) {
        return std::nullopt;
    }
    pushZone(luaState, zone);
    // Takes the pushed object off the stack and must stay alive until the call returns, as the
    // argument carries only its number.
    const lua::Reference zoneObject(luaState);
    return answer(call(zone.onSelect, {sceneArgument(), {LUA_REGISTRYINDEX, zoneObject.get()}}));
}

std::optional<bool> SceneScript::answer(const std::optional<LuaValues>& result)
{
    if (!result || result->empty()) {
        return std::nullopt;
    }
    const auto& first = result->front();
    // A returned false gives false, while a returned 0 gives true.
    if (first.type == LUA_TBOOLEAN) {
        return GetLuaValue<bool>(first);
    }
    return true;
}

} // namespace dz
