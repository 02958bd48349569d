#pragma once

#include <memory>

#include <lua.hpp>

namespace dz::lua {

// The names of the script object types; scripts see them in error messages
// ("bad argument #1 to 'addItem' (Item expected, got number)").
inline constexpr const char* SceneType = "Scene";
inline constexpr const char* PlayerType = "Player";
inline constexpr const char* DescriptionTextType = "DescriptionText";
inline constexpr const char* ItemType = "Item";
inline constexpr const char* ZoneType = "Zone";
inline constexpr const char* ModalWindowType = "ModalWindow";
inline constexpr const char* MessagesWindowType = "MessagesWindow";
inline constexpr const char* OptionsWindowType = "OptionsWindow";
inline constexpr const char* InventoryWindowType = "InventoryWindow";

// The payload of every script object (a full userdata with one of the
// registered metatables "Scene", "Player", "Item", …). It stands for one engine
// object in one of three ways:
// - by address only, for objects that outlive every script call (the scene,
//   the player, a scene's description text);
// - by a share of the object, which keeps it alive while the script holds it
//   (items made by scripts, windows);
// - by a weak handle, for objects the engine may drop while a script still
//   holds them (items placed in a scene): the object reads as gone afterwards.
struct ScriptObject {
    void* address = nullptr;
    std::shared_ptr<void> owner;
    std::weak_ptr<void> watcher;
    bool watched = false;

    // The object's address, or null once a watched object is gone.
    void* get() const { return watched && watcher.expired() ? nullptr : address; }

    // A share of the object when the script object has or can get one.
    template <typename T>
    std::shared_ptr<T> share() const
    {
        if (owner) {
            return std::static_pointer_cast<T>(owner);
        }
        if (watched) {
            return std::static_pointer_cast<T>(watcher.lock());
        }
        return nullptr;
    }
};

// Registers the metatable `typeName` in the interpreter: its __index is a
// table of its own holding `methods` (may be null) and nothing else, __gc
// releases what the object holds (safely, however often it runs), and
// __metatable hides the metatable from scripts: getmetatable(object) gives a
// table holding only __name, the type's name. Registering a name again adds
// the methods to its method table.
void registerObjectType(lua_State* L, const char* typeName, const luaL_Reg* methods);

// Pushes a new script object of the registered type `typeName`.
void pushObject(lua_State* L, const char* typeName, ScriptObject object);

template <typename T>
void pushAddress(lua_State* L, const char* typeName, T* address)
{
    pushObject(L, typeName, ScriptObject{static_cast<void*>(address), {}, {}, false});
}

template <typename T>
void pushShared(lua_State* L, const char* typeName, const std::shared_ptr<T>& object)
{
    pushObject(L, typeName, ScriptObject{static_cast<void*>(object.get()), object, {}, false});
}

template <typename T>
void pushWeak(lua_State* L, const char* typeName, const std::shared_ptr<T>& object)
{
    pushObject(L, typeName, ScriptObject{static_cast<void*>(object.get()), {}, object, true});
}

// The script object at `index` when it is a userdata of type `typeName`,
// otherwise null. Never raises a Lua error.
ScriptObject* testObject(lua_State* L, int index, const char* typeName);


} // namespace dz::lua
