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

// What the reader accepts. The writer keeps inside the same limits, so every
// file the game writes is one it reads back.
namespace save_limits {
// 1 January 1975 and 1 January 2075, in microseconds since 1970: the game
// clock starts in 1975 and a century of play is more than anyone plays.
inline constexpr std::int64_t EarliestClock = 157'766'400'000'000;
inline constexpr std::int64_t LatestClock = 3'313'526'400'000'000;
inline constexpr float LargestTile = 10'000.f;
inline constexpr float LargestCash = 1e9f;
inline constexpr float LongestRespawn = 365.f * 24.f * 3600.f;
// Of one item type, and of all the items carried together: each is an
// object in the game, so a few bytes of file must not make millions.
inline constexpr unsigned LargestCount = 10'000;
inline constexpr unsigned LargestInventory = 10'000;
// A save is a few kilobytes; anything this large is not one of ours and is
// not read into memory.
inline constexpr std::size_t LargestFile = 16u << 20u;
// Objects and lists inside each other, the document itself being the first;
// the scripts' tables are far shallower. Checked while parsing, before any
// part of a deeper document is built.
inline constexpr int DeepestNesting = 64;
} // namespace save_limits

// What the writer changed to keep a game inside the reader's limits: the
// scripts' values left out, each as "Game.state.path: why", and the game's
// own values clamped or left out, in words for the log.
struct SaveNotes {
    std::vector<std::string> script;
    std::vector<std::string> game;
};

nlohmann::json toJson(const SavedGame& game);

// The text of the save file for `game`: its document with every value inside
// the reader's limits (see save_limits) and the whole below LargestFile,
// leaving out the largest script values first. What was changed is added to
// `notes`; a game that needs no change is written exactly as toJson says.
std::string saveText(const SavedGame& game, SaveNotes& notes);

// Parses the text of a save file without building anything nested deeper
// than DeepestNesting (and without recursing on the file's depth); throws a
// SaveError for a text that is not JSON or is nested too deep.
nlohmann::json parseSaveText(const std::string& text);

// Reads a saved game. Only a document that is not a saved game at all (not an
// object, another format version, no scene or place of the player the game
// knows) throws a SaveError that says why. Anything else that is wrong is
// mended — an unknown item type drops its entry, a value out of range is
// clamped, a missing or mistyped value takes its default — and described
// in `warnings` when given. The scripts' state is passed on as it is.
SavedGame readSavedGame(
    const nlohmann::json& document, const SaveChecks& checks, std::vector<std::string>* warnings = nullptr);

} // namespace dz
