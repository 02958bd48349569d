#pragma once

#include <optional>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <nlohmann/json_fwd.hpp>

struct luaL_Reg;
struct lua_State;

namespace dz {

// Where a zone leads. Only `scene` changes what happens; `enabled` and
// `onSelect` are kept for the scripts and the map authors.
struct Transition {
    bool enabled = false;
    std::string scene;
    std::string onSelect;

    bool operator==(const Transition&) const = default;
};

// A named area of the map, one rectangle of tiles. A zone written with
// several rects in the map file becomes one Zone per rect.
struct Zone {
    std::string name;
    std::string description;
    sf::FloatRect rect;
    std::optional<Transition> transition;
    std::string onSelect;

    bool operator==(const Zone&) const = default;

    // The methods of the scripts' "Zone" objects.
    static const luaL_Reg LuaMethods[];
};

// Reads a transition object: "enabled" and "scene" are required, "onSelect"
// is optional. A missing key or a wrong JSON type raises the JSON library's
// error.
Transition readTransition(const nlohmann::json& value);

// Reads a zone's own keys ("name" required; "description", "transition",
// "onSelect" optional); its "rects" are left to the map loader.
Zone readZone(const nlohmann::json& value);

// Pushes a "Zone" script object holding its own copy of `zone`.
void pushZone(lua_State* L, const Zone& zone);

} // namespace dz
