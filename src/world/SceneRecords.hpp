#pragma once

#include <SFML/System/Vector2.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace dz {

// How the player looks and where it arrives in one scene: the map file's
// "player" object. Vectors are tiles for `start`, plain factors otherwise.
struct AvatarInfo {
    sf::Vector2f start;
    sf::Vector2f scale;
    sf::Vector2f source; // read, not used
    sf::Vector2f origin;
    float stepsize = 16.f; // pixels per walking step
    std::string state;     // the player's base state on every entry
};

// The names of the scene script's callbacks, from the map file's top level.
struct CallbackInfo {
    std::string onInit = "onInit";
    std::string onEnter = "onEnter";
    std::string onExit = "onExit";
    std::string onTileUpdate = "onTileUpdate";
};

// The map file's "background-music". Only `file` is acted on; the other keys
// are checked and kept for the map authors.
struct BackgroundMusic {
    std::string file;
    float volume = 100.f;
    bool loop = false;
    bool enabled = false;
};

// Missing keys keep the defaults above; a key of the wrong JSON type raises
// the JSON library's error.
void from_json(const nlohmann::json& json, AvatarInfo& avatar);
void from_json(const nlohmann::json& json, CallbackInfo& callbacks);
void from_json(const nlohmann::json& json, BackgroundMusic& music);

} // namespace dz
