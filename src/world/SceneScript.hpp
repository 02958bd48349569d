#pragma once

#include "bridge/LuaBridge.hpp"
#include "bridge/LuaReference.hpp"
#include "world/SceneRecords.hpp"

#include <SFML/System/Vector2.hpp>
#include <spdlog/logger.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct lua_State;

namespace dz {

struct Zone;

// A scene's side of its script: the scene's own script object, the names
// of its callbacks and the calls into the script's table. A failing call is
// logged and counts as no result, so a broken script never ends the game.
class SceneScript {
public:
    // `lua` may be null: every call then gives no result.
    SceneScript(std::string sceneName, lua_State* lua, std::shared_ptr<spdlog::logger> logger);

    // Takes the scene's script object from the top of the interpreter's stack.
    void adoptSceneObject();
    void setCallbacks(const CallbackInfo& names) { callbacks = names; }

    // Calls a function of the scene's script. A failure, also one the bridge
    // raises for a result it cannot hand over, is logged and counts as no result.
    std::optional<LuaValues> call(std::string_view function, const LuaValues& arguments);
    // The scene's own script object as a callback argument.
    LuaValue sceneArgument() const;

    void onInit();
    void onEnter();
    void onExit();
    void onTileUpdate(sf::Vector2f tile);
    // J: the script's journal, found in the scene's own table or, through it,
    // among the globals a shared file such as common.lua defines. False when
    // no script answers.
    bool onJournal();
    // The item's onSelect answer about going on with the pickup (see answer()):
    // true takes the item away, false leaves it, none does the usual.
    std::optional<bool> onSelectItem(std::string_view function, int itemReference);
    // The zone's onSelect answer about following its transition, read as the
    // item's is: false keeps the player in place. The script
    // gets a "Zone" object with its own copy of the record; its registry
    // entry goes once the call ends.
    std::optional<bool> onSelectZone(const Zone& zone);


private:
    // What an onSelect's answer decides, one rule for items and zones: true
    // yes, false no, and nothing, nil or a failed call leave it to the game
    // ("do the usual"). Any other value is the script's mistake: logged as an
    // error naming the function, and then the game does the usual too.
    std::optional<bool> answer(std::string_view function, const std::optional<LuaValues>& result) const;

    std::string sceneName;
    lua_State* luaState; // not owned
    std::shared_ptr<spdlog::logger> logger;
    lua::Reference sceneObject;
    CallbackInfo callbacks;
};

} // namespace dz
