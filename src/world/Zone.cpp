#include "world/Zone.hpp"

#include "bridge/ScriptObject.hpp"

#include <memory>

#include <nlohmann/json.hpp>

namespace dz {

namespace {

void readOptionalText(const nlohmann::json& object, const char* key, std::string& target)
{
    if (const auto found = object.find(key); found != object.end()) {
        target = found->get<std::string>();
    }
}

} // namespace

Transition readTransition(const nlohmann::json& value)
{
    Transition transition;
    transition.enabled = value.at("enabled").get<bool>();
    transition.scene = value.at("scene").get<std::string>();
    readOptionalText(value, "onSelect", transition.onSelect);
    return transition;
}

Zone readZone(const nlohmann::json& value)
{
    Zone zone;
    zone.name = value.at("name").get<std::string>();
    readOptionalText(value, "description", zone.description);
    if (const auto found = value.find("transition"); found != value.end()) {
        zone.transition = readTransition(*found);
    }
    readOptionalText(value, "onSelect", zone.onSelect);
    return zone;
}

// Zones are small values the map may rebuild; a copy stays valid for as long
// as the script keeps the object.
void pushZone(lua_State* L, const Zone& zone)
{
    lua::pushShared(L, lua::ZoneType, std::make_shared<Zone>(zone));
}

} // namespace dz
