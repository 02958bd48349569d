#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <nlohmann/json_fwd.hpp>

namespace dz {

class OpaqueArea;

// Hit boxes are measured in texture pixels relative to a frame's top-left corner.
using UnsignedRect = sf::Rect<unsigned>;

// One animation state of an item's sprite sheet.
struct ItemState {
    std::string id;
    // Where the state's frames lie: the texture rectangle's left edge is
    // frame index × frame width + source x (pixels) and its top edge
    // source y × frame height (frame rows). The game's sheets put one state
    // per row with source x 0.
    sf::Vector2i source;
    std::optional<unsigned> frameCount;
    std::optional<unsigned> timeStep; // milliseconds per frame
    std::optional<UnsignedRect> hitbox;
};

// The description of an item type, read from "items/{}.json", the player
// file or an entry of the city's vehicle list.
struct ItemInfo {
    std::string id;
    std::string name;
    std::string description;
    std::string texture;
    // Set by whoever caches the texture (the item factory, the game screen).
    sf::Texture* texturePointer = nullptr;
    std::optional<sf::Vector2u> size; // frame size; absent: the whole texture is one frame
    std::optional<sf::Vector2f> scale;
    std::string defaultState;
    std::map<std::string, ItemState> states;
    unsigned frameCount = 1;
    unsigned timeStep = 55;
    std::optional<UnsignedRect> hitbox;
    bool obtainable = false;
    // Stands in the player's way (people, animals, stalls); small things on
    // the ground do not.
    bool solid = false;
    float respawnDelay = 0.f;
    // Which parts of the sheet show anything, read back from the texture
    // the first time an item of this type is drawn in a batch.
    mutable std::shared_ptr<const OpaqueArea> opaqueArea;
};

// Where and how one item of a type is put into a scene.
struct ItemInstanceInfo {
    std::string id;
    std::optional<float> x; // tile column; -1 asks the scene for a random one
    std::optional<float> y;
    std::optional<float> respawnDelay;
    std::optional<sf::Vector2f> scale;
    std::string defaultState;
    std::optional<bool> obtainable;
    std::optional<std::string> onSelect;

    // Fills every field this record does not give from `other`; values the
    // record gives itself always win.
    void applyDefaults(const ItemInstanceInfo& other);
};

// JSON readers, found by nlohmann's get<T>() and get_to().
//
// A description that is not an object keeps its defaults. A state must have
// "id" and "source". A coordinate is a number or the text "random".
void from_json(const nlohmann::json& json, ItemState& state);
void from_json(const nlohmann::json& json, ItemInfo& info);
void from_json(const nlohmann::json& json, ItemInstanceInfo& instance);

} // namespace dz
