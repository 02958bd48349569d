/*
 * Fills the scene records from the map file's JSON through the from_json overloads that the JSON
 * library finds by argument type. Each overload writes into a record that already holds its
 * defaults, so a partial object overrides just the keys it names.
 */
#include "world/SceneRecords.hpp"

#include "world/JsonReaders.hpp"

#include <nlohmann/json.hpp>

namespace dz {

void from_json(const nlohmann::json& json, AvatarInfo& avatar)
{
    // A value that is no object, null included, leaves the whole record untouched instead of
    // raising an error.
    if (!json.is_object()) {
        return;
    }
    if (const auto found = json.find("start"); found != json.end()) {
        readVector(*found, avatar.start);
    }
    if (const auto found = json.find("scale"); found != json.end()) {
        readVector(*found, avatar.scale);
    }
    if (const auto found = json.find("source"); found != json.end()) {
        readVector(*found, avatar.source);
    }
    if (const auto found = json.find("origin"); found != json.end()) {
        readVector(*found, avatar.origin);
    }
    readOptionalNumber(json, "stepsize", avatar.stepsize);
    readValue(json, "state", avatar.state);
}

void from_json(const nlohmann::json& json, CallbackInfo& callbacks)
{
    if (!json.is_object()) {
        return;
    }
    // With {"onEnter": "arrive"}, only onEnter changes and the other three keep their default
    // names.
    readValue(json, "onInit", callbacks.onInit);
    readValue(json, "onEnter", callbacks.onEnter);
    readValue(json, "onExit", callbacks.onExit);
    readValue(json, "onTileUpdate", callbacks.onTileUpdate);
}

void from_json(const nlohmann::json& json, BackgroundMusic& music)
{
    if (!json.is_object()) {
        return;
    }
    readValue(json, "file", music.file);
    readOptionalNumber(json, "volume", music.volume);
    readValue(json, "loop", music.loop);
    readValue(json, "enabled", music.enabled);
}

} // namespace dz
