#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>
#include <nlohmann/json.hpp>

#include "core/Direction.hpp"

namespace dz {

// A saved game that cannot be used, with the reason in words a player can read.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One kind of item the player carries and how many of it.
struct SavedInventoryEntry {
    std::string type;
    unsigned count = 1;

    bool operator==(const SavedInventoryEntry&) const = default;
};

// A placed item of a scene's map that the player has taken. It is told from
// the scene's other items by its type and the tile it lay on.
struct SavedTakenItem {
    std::string type;
    sf::Vector2f tile;
    // Seconds of play until it lies there again; none when it never comes back.
    std::optional<float> respawnIn;

    bool operator==(const SavedTakenItem&) const = default;
};

// What a scene remembers between visits.
struct SavedScene {
    // Where the player arrives next time (the scene's own default when absent).
    std::optional<sf::Vector2f> arrival;
    std::vector<SavedTakenItem> taken;

    bool operator==(const SavedScene&) const = default;
};

// Everything that puts a player back where they left the game. Vehicles are
// not part of it: the city's traffic starts afresh.
struct SavedGame {
    // Written into every file; a file of another version is refused.
    static constexpr int FormatVersion = 1;

    std::string scene;
    sf::Vector2f tile;
    int facing = Direction::Down;
    int health = 100;
    float cash = 0.f;
    std::vector<SavedInventoryEntry> inventory;
    // The game clock, in microseconds since 1970.
    std::int64_t clock = 0;
    std::map<std::string, SavedScene> scenes;
    bool traffic = true;
    bool collisions = true;
    // The names of the city's doors the player has seen, which its map
    // names; older saves without them name none.
    std::vector<std::string> doorsSeen;
    // The scripts' persistent table, as a JSON object.
    nlohmann::json scriptState = nlohmann::json::object();
    // What the load window shows and "Continue" chooses by: when it was
    // saved (milliseconds since 1970 of the real clock, 0 when unknown), the
    // name of the place the player stood in, and whether they were safe
    // there. Older saves have none of them and count as safe.
    std::int64_t savedAt = 0;
    std::string place;
    bool safe = true;

    bool operator==(const SavedGame&) const = default;
};

// What only the game knows: which scenes and item types exist.
struct SaveChecks {
    std::function<bool(const std::string&)> knownScene;
    std::function<bool(const std::string&)> knownItemType;
};

nlohmann::json toJson(const SavedGame& game);

// Reads a saved game and checks every value; anything missing, of the wrong
// type, out of range or unknown throws a SaveError that names it.
SavedGame readSavedGame(const nlohmann::json& document, const SaveChecks& checks);

} // namespace dz
