/*
 * Runs a scene's script callbacks and turns what they return into decisions for the game. Every
 * callback goes through call(), which catches exceptions, and passes the scene's script object
 * first. That object is the reference adoptSceneObject() stores, so adoption has to come before
 * the first callback. The two onSelect calls also pass their result through answer(), which
 * reduces it to true, false or no decision.
 */
#include "world/SceneScript.hpp"

#include "world/Zone.hpp"

#include <fmt/format.h>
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
        return CallLuaFunction(luaState, function, sceneName, arguments);
    } catch (const std::exception& error) {
        logger->error("script function '{}' of scene '{}' failed: {}", function, sceneName, error.what());
        return std::nullopt;
    }
}

LuaValue SceneScript::sceneArgument() const
{
    // LUA_REGISTRYINDEX sits where number() puts LUA_TNUMBER: it marks the second member as a
    // registry reference, not a plain value.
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
    // Only a failed call has no value; a journal function that returns nothing still counts as
    // having answered.
    return call(JournalCallback, {sceneArgument()}).has_value();
}

std::optional<bool> SceneScript::onSelectItem(std::string_view function, int itemReference)
{
    return answer(function, call(function, {sceneArgument(), {LUA_REGISTRYINDEX, itemReference}}));
}

std::optional<bool> SceneScript::onSelectZone(const Zone& zone)
{
    // pushZone() uses the interpreter before call() is reached, so null has to be caught here.
    if (luaState == nullptr) {
        return std::nullopt;
    }
    pushZone(luaState, zone);
    // A named local keeps the registry entry alive until the call has returned.
    const lua::Reference zoneObject(luaState);
    return answer(zone.onSelect, call(zone.onSelect, {sceneArgument(), {LUA_REGISTRYINDEX, zoneObject.get()}}));
}

std::optional<bool> SceneScript::answer(std::string_view function, const std::optional<LuaValues>& result) const
{
    // The emptiness check must precede front(), which is undefined on an empty list.
    if (!result || result->empty() || result->front().type == LUA_TNIL) {
        return std::nullopt;
    }
    const auto& first = result->front();
    if (first.type == LUA_TBOOLEAN) {
        return GetLuaValue<bool>(first);
    }
    // A script returning 1 ends up here: it is logged as "the number 1" and does not count as
    // true.
    const auto given = first.type == LUA_TNUMBER ? fmt::format("the number {}", GetLuaValue<float>(first))
                                                 : fmt::format("the text \"{}\"", GetLuaValue<std::string>(first));
    logger->error("script function '{}' of scene '{}' answered {}: onSelect answers true, false or nothing, so the "
                  "game does the usual",
        function, sceneName, given);
    return std::nullopt;
}

} // namespace dz
